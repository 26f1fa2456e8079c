// Mail, coupons, leaderboards and chat of the local service, with the admin side in-process.
#include "LocalServiceFixture.h"
#include "platform/LocalServiceAdmin.h"

using namespace platform;
using testutil::LocalServiceTest;

// Checks the social side of the service: mail and coupons handed out by an admin, ranked boards,
// and chat between two clients. The admin object works on the same folder and clock as the game
// client, so what it creates is visible to the client at once and expires on the same time.
// NewGuest switches a client to a fresh account, which lets one service object play several
// players in turn. Chat differs from the rest in that its results arrive later, through handlers
// run by ChatPoll.
class LocalSocial : public LocalServiceTest {
 protected:
  // Failure is reported with EXPECT because the ASSERT macros return without a value and cannot be
  // used in a function that returns one.
  std::unique_ptr<LocalServiceAdmin> Admin() {
    auto o = Options();
    auto a = LocalServiceAdmin::Open(dir.path(), nullptr, o.clock);
    EXPECT_TRUE(a);
    return a;
  }
};

TEST_F(LocalSocial, MailReachesItsRecipientsAndIsClaimedOncePerAccount) {
  auto s = Open();
  NewGuest(*s, "하나");
  NewGuest(*s, "둘째");
  auto admin = Admin();
  std::string toAll, toOne;
  // An empty recipient addresses everybody. The item ids and amounts are comma-separated lists
  // that pair up by position, here 10 of 102 and 500 of 100, and they reach the client as the same
  // strings.
  ASSERT_TRUE(admin->SendMail("", "전체", "모두에게", "102,100", "10,500", 7, &toAll));
  ASSERT_TRUE(admin->SendMail("하나", "개인", "", "103", "5", 1, &toOne));
  // "둘째" is signed in: sees the mail to all only.
  ServiceResult list = s->MailList(MailKind::Admin, 100);
  ASSERT_EQ(list.body["postList"].size(), 1u);
  // Refers into list, which has to stay alive while m is used.
  const Json& m = list.body["postList"][0];
  EXPECT_EQ(m["title"], "전체");
  EXPECT_EQ(m["items"][0]["item"]["itemID"], "102,100");
  EXPECT_EQ(m["items"][0]["item"]["itemEA"], "10,500");
  EXPECT_TRUE(ParseServiceTime(m["expirationDate"].get<std::string>()).has_value());
  ASSERT_TRUE(s->MailClaim(MailKind::Admin, toAll).success);
  EXPECT_TRUE(s->MailClaim(MailKind::Admin, toAll).IsStatus("409"));
  // Mail addressed to someone else looks the same as mail that does not exist, while mail already
  // claimed is a 409.
  EXPECT_TRUE(s->MailClaim(MailKind::Admin, toOne).IsStatus("404"));
  EXPECT_TRUE(s->MailList(MailKind::Admin, 100).body["postList"].empty());
  // Having nothing to claim is a 404, not a success with an empty list.
  EXPECT_TRUE(s->MailClaimAll(MailKind::Admin).IsStatus("404"));
  // "하나" claims both at once; claim-all answers exactly what it claimed, even mail that
  // arrived after the listing.
  s->SignOut();
  ASSERT_TRUE(s->FederatedSignIn(IdToken("x")).success);  // a third account
  ASSERT_TRUE(s->NicknameCreate("셋째").success);
  // This account was created after the mail to all was sent and still receives it.
  EXPECT_EQ(s->MailList(MailKind::Admin, 100).body["postList"].size(), 1u);
  ASSERT_TRUE(admin->SendMail("셋째", "늦게", "", "", "", 7));
  ServiceResult all = s->MailClaimAll(MailKind::Admin);
  ASSERT_TRUE(all.success);
  // The mail to all plus the one sent after the listing.
  EXPECT_EQ(all.body["postList"].size(), 2u);
  EXPECT_TRUE(all.body["postList"][0]["items"].empty());  // the late one, without items
  EXPECT_TRUE(s->MailClaimAll(MailKind::Admin).IsStatus("404"));
}

TEST_F(LocalSocial, ExpiredMailIsNeitherListedNorClaimable) {
  auto s = Open();
  NewGuest(*s, "기한");
  auto admin = Admin();
  std::string id;
  ASSERT_TRUE(admin->SendMail("기한", "곧 만료", "", "102", "1", 1, &id));
  // Mail for one day lives 86400 seconds: at 86399 it is still listed, and two seconds later, at
  // 86401, it is gone from the list and can no longer be claimed.
  clocks->Pass(86400 - 1);
  ASSERT_TRUE(s->GuestSignIn().success);  // the access token has lapsed meanwhile
  EXPECT_EQ(s->MailList(MailKind::Admin, 100).body["postList"].size(), 1u);
  clocks->Pass(2);
  EXPECT_TRUE(s->MailList(MailKind::Admin, 100).body["postList"].empty());
  EXPECT_TRUE(s->MailClaim(MailKind::Admin, id).IsStatus("404"));
}

TEST_F(LocalSocial, CouponsAreUsedOncePerAccountWithinTheirLimits) {
  auto s = Open();
  auto admin = Admin();
  ASSERT_TRUE(admin->CreateCoupon("KWAZ", "102,101", "100,5000", std::nullopt, std::nullopt));
  // The fourth argument caps uses over all accounts and the fifth is the life in days; nullopt
  // leaves either one open.
  ASSERT_TRUE(admin->CreateCoupon("ONCE", "102", "1", 1, std::nullopt));
  ASSERT_TRUE(admin->CreateCoupon("SHORT", "102", "1", std::nullopt, 1));
  NewGuest(*s, "쿠폰일");
  ServiceResult r = s->CouponUse("KWAZ");
  ASSERT_TRUE(r.success);
  const Json& item = r.body["itemObject"][0]["item"];
  EXPECT_EQ(item["name"], "coupon");
  EXPECT_EQ(item["itemID"], "102,101");
  EXPECT_EQ(item["amount"], "100,5000");
  EXPECT_TRUE(s->CouponUse("KWAZ").IsStatus("409"));
  // Codes are matched with regard to case, unlike nicknames.
  EXPECT_TRUE(s->CouponUse("kwaz").IsStatus("404"));
  EXPECT_TRUE(s->CouponUse("ONCE").success);
  NewGuest(*s, "쿠폰이");
  EXPECT_TRUE(s->CouponUse("KWAZ").success);
  // This account never used the code, but its single use is spent. A 409 therefore covers both a
  // repeat by the same account and a code that has run out.
  EXPECT_TRUE(s->CouponUse("ONCE").IsStatus("409"));
  clocks->Pass(86401);
  // The day that ends the coupon also ends the access token, so without this sign-in the answer
  // would be a 401 and prove nothing about the coupon.
  ASSERT_TRUE(s->GuestSignIn().success);
  EXPECT_TRUE(s->CouponUse("SHORT").IsStatus("404"));
  EXPECT_TRUE(s->CouponUse("").IsStatus("404"));
}

TEST_F(LocalSocial, BoardsRankBestFirstWithOwnRankAndCarryTheRowsInfo) {
  auto s = Open();
  struct P {
    const char* nick;
    int64_t stage;
  };
  std::vector<P> players{{"일번", 30}, {"이번", 50}, {"삼번", 40}, {"사번", 50}};
  // Each player is a new account with its own row, scored while it is signed in. The clock moves
  // one second per player so that the two scores of 50 have a clear order: the second player
  // reaches it before the fourth.
  for (const auto& p : players) {
    NewGuest(*s, p.nick);
    ServiceResult ins = s->InsertRow("stageranking", Json{{"stage", 0}, {"info", "{\"t\":[\"1\",\"2\",\"3\"]}"}});
    ASSERT_TRUE(ins.success);
    ASSERT_TRUE(s->BoardScoreUpdate("stage-board", "stageranking", ins.rowId, Json{{"stage", p.stage}}).success);
    clocks->Pass(1);
  }
  ServiceResult top = s->BoardTop("stage-board", 3);
  ASSERT_EQ(top.Rows().size(), 3u);
  EXPECT_EQ(top.Rows()[0]["nickname"]["S"], "이번");  // 50, first to reach it
  EXPECT_EQ(top.Rows()[1]["nickname"]["S"], "사번");
  EXPECT_EQ(top.Rows()[2]["nickname"]["S"], "삼번");
  // Equal scores do not share a rank, so the later 50 is second. Numbers come back as strings
  // under "N" and texts under "S".
  EXPECT_EQ(top.Rows()[1]["rank"]["N"], "2");
  EXPECT_EQ(top.Rows()[1]["score"]["N"], "50");
  EXPECT_EQ(top.Rows()[0]["info"]["S"], "{\"t\":[\"1\",\"2\",\"3\"]}");
  ServiceResult own = s->BoardOwnRank("stage-board");  // signed in as 사번
  ASSERT_EQ(own.Rows().size(), 1u);
  EXPECT_EQ(own.Rows()[0]["rank"]["N"], "2");
  // A known board without a score of one's own answers without rows, while an unknown board is a
  // 404.
  EXPECT_FALSE(s->BoardOwnRank("damage-board").body.contains("rows"));
  EXPECT_TRUE(s->BoardOwnRank("no-board").IsStatus("404"));
  // The table has to be the one the board ranks.
  EXPECT_TRUE(s->BoardScoreUpdate("stage-board", "damageranking", "x", Json{{"damage", 1}}).IsStatus("400"));
  // A limit above the number of ranked players just returns them all.
  EXPECT_EQ(s->BoardTop("stage-board", 1000).Rows().size(), 4u);
}

TEST_F(LocalSocial, ChatEventsComeFromPollAndReachOtherClientsOfTheSameFolder) {
  auto a = Open();
  NewGuest(*a, "에이");
  // A second client with its own sign-in file but the same service file.
  auto ob = Options();
  // Without its own file the second client would share the first one's credentials, and signing in
  // here would disturb them.
  ob.clientFile = dir.File("client-b.json");
  auto b = LocalGameService::Open(ob);
  ASSERT_TRUE(b);
  ASSERT_TRUE(b->ServiceInitialise({kAppId, kKey}).success);
  NewGuest(*b, "비비");
  std::vector<std::string> seenA, seenB;
  // The handlers write into the vector they are given by reference, so each test step can compare
  // exactly which events a client saw and in what order.
  auto handlers = [](std::vector<std::string>& seen) {
    ChatHandlers h;
    h.onJoin = [&seen](const ChatJoinEvent& e) { seen.push_back(e.error.isError ? "join-error" : "join:" + e.nickname); };
    h.onLeave = [&seen](const ChatLeaveEvent& e) { seen.push_back(e.own ? "leave:own" : "leave"); };
    h.onMessage = [&seen](const ChatMessageEvent& e) { seen.push_back(e.senderNickname + ":" + e.text); };
    h.onRecent = [&seen](const ChatRecentEvent& e) {
      for (const auto& m : e.messages) seen.push_back("recent " + m.senderNickname + ":" + m.text);
    };
    return h;
  };
  a->SetChatHandlers(handlers(seenA));
  b->SetChatHandlers(handlers(seenB));
  ServiceResult ch = a->ChatChannelList("Server_01");
  ASSERT_EQ(ch.Rows().size(), 1u);
  const Json& row = ch.Rows()[0];
  std::string addr = row["serverAddress"], in = row["inDate"];
  uint16_t port = static_cast<uint16_t>(row["serverPort"].get<int>());
  EXPECT_TRUE(a->ChatChannelList("Server_02").Rows().empty());
  ASSERT_TRUE(a->ChatJoin(ChatChannelType::Public, addr, port, "Server_01", in).success);
  // ChatJoin only accepts the request; the event itself waits for ChatPoll.
  EXPECT_TRUE(seenA.empty());
  // A send right after the join request, before the join event, is not lost.
  ASSERT_TRUE(a->ChatSend(ChatChannelType::Public, "{\"sChat\":\"first\"}").success);
  a->ChatPoll();
  // The join comes before the early message, and the sender receives its own text back.
  EXPECT_EQ(seenA, (std::vector<std::string>{"join:에이", "에이:{\"sChat\":\"first\"}"}));
  ASSERT_TRUE(b->ChatJoin(ChatChannelType::Public, addr, port, "Server_01", in).success);
  b->ChatPoll();
  // The second client joined after the message was sent, so it gets it as a recent one and not as
  // a live message.
  EXPECT_EQ(seenB, (std::vector<std::string>{"join:비비", "recent 에이:{\"sChat\":\"first\"}"}));
  ASSERT_TRUE(b->ChatSend(ChatChannelType::Public, "hi <color=red>x</color>").success);
  // Overlong text is refused with a 400. The markup above is within the limit and is delivered
  // unchanged.
  EXPECT_TRUE(b->ChatSend(ChatChannelType::Public, std::string(3000, 'x')).IsStatus("400"));
  a->ChatPoll();
  EXPECT_EQ(seenA.back(), "비비:hi <color=red>x</color>");
  a->ChatLeave(ChatChannelType::Public);
  // Leaving takes effect at once for the connection state and for sending, though its event still
  // waits for the next poll.
  EXPECT_FALSE(a->ChatConnected(ChatChannelType::Public));
  EXPECT_FALSE(a->ChatSend(ChatChannelType::Public, "gone").success);
  a->ChatPoll();
  EXPECT_EQ(seenA.back(), "leave:own");
  // The wrong port does not fail the request; the failure shows up later as a join event that
  // carries an error.
  ASSERT_TRUE(a->ChatJoin(ChatChannelType::Public, addr, 1234, "Server_01", in).success);
  a->ChatPoll();
  EXPECT_EQ(seenA.back(), "join-error");
}
