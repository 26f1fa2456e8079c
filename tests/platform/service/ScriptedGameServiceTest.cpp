/*
 * Pins down how the scripted game service and games sign-in behave, so that tests built on them
 * can rely on it. An operation with a queued or stuck answer gives that answer; otherwise a small
 * model replies, keeping the guest, nickname, rows, mail and coupons between calls. Chat events
 * and sign-in answers wait for a poll, so the test decides when its callbacks run. The last tests
 * cover the service time format and the replies given when no service is set.
 */
#include <gtest/gtest.h>

#include "platform/ScriptedGameService.h"

using namespace platform;

TEST(ScriptedGameService, GuestNicknameAndOwnRowsWithoutScript) {
  ScriptedGameService s;
  EXPECT_FALSE(s.ServiceInitialised());
  EXPECT_TRUE(s.ServiceInitialise({"app", "key"}).success);
  EXPECT_TRUE(s.ServiceInitialised());
  EXPECT_EQ(s.LatestVersion().body["version"], "4");
  EXPECT_TRUE(s.GuestId().empty());
  ASSERT_TRUE(s.GuestSignIn().success);
  EXPECT_FALSE(s.GuestId().empty());
  ServiceResult info = s.UserInfo();
  ASSERT_TRUE(info.success);
  // Before a nickname is created the field is absent rather than empty, so a reader has to check
  // for it first.
  EXPECT_FALSE(info.body["row"].contains("nickname"));
  EXPECT_TRUE(s.NicknameDuplicateCheck("하루").success);
  EXPECT_TRUE(s.NicknameCreate("하루").success);
  EXPECT_EQ(s.UserInfo().body["row"]["nickname"], "하루");
  EXPECT_TRUE(s.OwnRows("UserData", Json::object()).Rows().empty());
  ServiceResult ins = s.InsertRow("UserData", Json{{"LoginData", "x"}, {"stage", 3}});
  ASSERT_TRUE(ins.success);
  EXPECT_FALSE(ins.rowId.empty());
  std::string owner = info.body["row"]["gamerId"];
  EXPECT_TRUE(s.UpdateRow("UserData", ins.rowId, owner, Json{{"LoginData", "y"}}).success);
  // The row belongs to the gamer id in owner, so another id gets 403 and the write is dropped: the
  // read below still finds y, not z.
  EXPECT_TRUE(s.UpdateRow("UserData", ins.rowId, "someone-else", Json{{"LoginData", "z"}}).IsStatus("403"));
  Json rows = s.OwnRows("UserData", Json::object()).body["rows"];
  ASSERT_EQ(rows.size(), 1u);
  // Values come back wrapped by type, strings under S and numbers as text under N, so the stored 3
  // reads as "3". The update sent LoginData alone and stage survived it: an update merges into the
  // row instead of replacing it.
  EXPECT_EQ(rows[0]["LoginData"]["S"], "y");
  EXPECT_EQ(rows[0]["stage"]["N"], "3");
  // A row read back carries its own id here, the same one UpdateRow takes.
  EXPECT_EQ(rows[0]["inDate"]["S"], ins.rowId);
}

TEST(ScriptedGameService, QueuedAndStickyAnswersComeFirstInOrder) {
  ScriptedGameService s;
  s.QueueFailure(ServiceOp::ServerTime, "408", "timeout");
  // A failure may carry no status at all; Status then gives an empty string, and HasStatus tells
  // the two kinds of failure apart.
  s.QueueFailure(ServiceOp::ServerTime, std::nullopt, "");
  ServiceResult a = s.ServerTime();
  EXPECT_FALSE(a.success);
  EXPECT_TRUE(a.IsStatus("408"));
  ServiceResult b = s.ServerTime();
  EXPECT_FALSE(b.success);
  EXPECT_FALSE(b.HasStatus());
  EXPECT_EQ(b.Status(), "");
  EXPECT_TRUE(s.ServerTime().success);  // queue drained: the model answers again
  // Unlike a queued answer, a stuck one is not used up by a call: it repeats until Unstick hands
  // the operation back to the model.
  s.Stick(ServiceOp::LatestVersion, ServiceResult::Ok(Json{{"version", "5"}}));
  EXPECT_EQ(s.LatestVersion().body["version"], "5");
  EXPECT_EQ(s.LatestVersion().body["version"], "5");
  s.Unstick(ServiceOp::LatestVersion);
  EXPECT_EQ(s.LatestVersion().body["version"], "4");
  // Scripted answers count as calls too: two queued failures and one model answer make 3.
  EXPECT_EQ(s.CallCount(ServiceOp::ServerTime), 3);
}

TEST(ScriptedGameService, ServerClockIsSettableAndInTheOneUtcForm) {
  ScriptedGameService s;
  s.SetServerTime(1767225600);
  EXPECT_EQ(s.ServerTime().body["utcTime"], "2026-01-01T00:00:00Z");
  // 86400 + 61 is one day, one minute and one second, so the clock must carry into the next date.
  s.AdvanceServerTime(86400 + 61);
  EXPECT_EQ(s.ServerTime().body["utcTime"], "2026-01-02T00:01:01Z");
}

TEST(ScriptedGameService, CallLogHoldsNoTokenOrKey) {
  ScriptedGameService s;
  s.ServiceInitialise({"app", "very-secret-signature"});
  s.FederatedSignIn("eyJ-secret-id-token");
  s.AccountExists("eyJ-secret-id-token");
  s.AccountLinkFederated("eyJ-secret-id-token");
  std::string log = s.CallLogText();
  EXPECT_EQ(log.find("very-secret-signature"), std::string::npos);
  EXPECT_EQ(log.find("eyJ-secret-id-token"), std::string::npos);
  // Shows that the call was logged with its argument masked; without this an empty log would pass
  // the two checks above.
  EXPECT_NE(log.find("FederatedSignIn(<secret>)"), std::string::npos);
}

TEST(ScriptedGameService, MailAndCouponsOncePerAccount) {
  ScriptedGameService s;
  s.GuestSignIn();
  std::string id = s.AddMail("t", "c", "102,100", "10,500", s.ServerNow() + 3600);
  ServiceResult list = s.MailList(MailKind::Admin, 100);
  ASSERT_EQ(list.body["postList"].size(), 1u);
  // The comma-separated ids stay together as one string in a single item entry.
  EXPECT_EQ(list.body["postList"][0]["items"][0]["item"]["itemID"], "102,100");
  EXPECT_TRUE(s.MailClaim(MailKind::Admin, id).success);
  EXPECT_TRUE(s.MailClaim(MailKind::Admin, id).IsStatus("404"));
  s.AddCoupon("KWAZ", "102", "100");
  ServiceResult c = s.CouponUse("KWAZ");
  ASSERT_TRUE(c.success);
  EXPECT_EQ(c.body["itemObject"][0]["item"]["name"], "coupon");
  EXPECT_FALSE(s.CouponUse("KWAZ").success);
  EXPECT_TRUE(s.CouponUse("NOPE").IsStatus("404"));
}

TEST(ScriptedGameService, ChatEventsArriveOnlyFromPoll) {
  ScriptedGameService s;
  s.GuestSignIn();
  s.SetNickname("하루");
  std::vector<std::string> seen;
  ChatHandlers h;
  h.onJoin = [&](const ChatJoinEvent& e) { seen.push_back(std::string("join:") + (e.own ? "own" : "other")); };
  h.onMessage = [&](const ChatMessageEvent& e) { seen.push_back("msg:" + e.senderNickname + ":" + e.text); };
  h.onLeave = [&](const ChatLeaveEvent&) { seen.push_back("leave"); };
  h.onException = [&](const ChatExceptionEvent& e) { seen.push_back("ex:" + e.text); };
  s.SetChatHandlers(h);
  ServiceResult ch = s.ChatChannelList("Server_01");
  ASSERT_EQ(ch.Rows().size(), 1u);
  EXPECT_TRUE(s.ChatJoin(ChatChannelType::Public, ch.Rows()[0]["serverAddress"], 7000, "Server_01", "chat-1").success);
  // The join has succeeded and the channel already counts as connected, yet no handler has run:
  // the event waits for ChatPoll.
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(s.ChatConnected(ChatChannelType::Public));
  s.ChatPoll();
  s.ChatSend(ChatChannelType::Public, "hello");
  s.PushChatEvent(ChatExceptionEvent{"boom"});
  s.ChatPoll();
  s.ChatLeave(ChatChannelType::Public);
  s.ChatPoll();
  // One poll delivers both the sent message and the pushed exception, in the order they were
  // queued.
  EXPECT_EQ(seen, (std::vector<std::string>{"join:own", "msg:하루:hello", "ex:boom", "leave"}));
}

TEST(ScriptedGamesSignIn, AuthenticateAnswersOnALaterPoll) {
  ScriptedGamesSignIn g;
  int answers = 0;
  bool last = false;
  g.Authenticate([&](bool ok) { ++answers, last = ok; });
  EXPECT_EQ(answers, 0);
  EXPECT_FALSE(g.IsAuthenticated());
  g.Poll();
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(last);
  EXPECT_TRUE(g.IsAuthenticated());
  EXPECT_FALSE(g.IdToken().empty());
  g.SignOut();
  g.SetNextAnswer(false);
  // Holding keeps the answer pending through a poll, so the count stays at 1 until the hold is
  // lifted and Poll runs again.
  g.Hold(true);
  g.Authenticate([&](bool ok) { ++answers, last = ok; });
  g.Poll();
  EXPECT_EQ(answers, 1);
  g.Hold(false);
  g.Poll();
  EXPECT_EQ(answers, 2);
  EXPECT_FALSE(last);
  EXPECT_TRUE(g.IdToken().empty());
}

TEST(ServiceTime, ParsesOnlyTheOneFormAndGivesLocalMonthDay) {
  EXPECT_EQ(ParseServiceTime("2026-01-01T00:00:00Z"), 1767225600);
  // A fraction is accepted but dropped, so .750 gives the same whole second.
  EXPECT_EQ(ParseServiceTime("2026-01-01T00:00:00.750Z"), 1767225600);
  // Each entry breaks one rule, such as a missing T or Z, a day or month that does not exist,
  // trailing text, or a fraction point without digits.
  for (const char* bad : {"", "2026-01-01 00:00:00", "2026-01-01T00:00:00", "2026-02-30T00:00:00Z",
                          "2026-13-01T00:00:00Z", "x026-01-01T00:00:00Z", "2026-01-01T00:00:00Zjunk",
                          "2026-01-01T00:00:00.Z"})
    EXPECT_FALSE(ParseServiceTime(bad).has_value()) << bad;
  EXPECT_EQ(FormatServiceTime(*ParseServiceTime("2031-07-09T13:14:15Z")), "2031-07-09T13:14:15Z");
  // tzset makes the C library take up the changed TZ before the conversion below.
  setenv("TZ", "Asia/Seoul", 1);
  tzset();
  auto md = ServiceLocalMonthDay("2026-01-31T16:00:00Z");  // 01:00 on 1 February in Seoul
  ASSERT_TRUE(md);
  EXPECT_EQ(*md, (MonthDay{2, 1}));
}

TEST(GameService, WithoutAServiceEveryCallFailsWithoutStatus) {
  // Service() must still return a usable object after this, so callers need no null check.
  SetService(nullptr);
  EXPECT_FALSE(HasService());
  ServiceResult r = Service().UserInfo();
  EXPECT_FALSE(r.success);
  EXPECT_FALSE(r.HasStatus());
  EXPECT_FALSE(Service().ServiceInitialised());
}
