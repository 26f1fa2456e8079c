// Leaderboards, chat and mail end to end on the local service in a temporary folder: two
// accounts (two clients of one service file), mail from the admin tool, the built-in coupons.
#include "PlayOnlineFixture.h"

#include "battle/StageManager.h"
#include "online/OnlineSetup.h"
#include "platform/LocalGameService.h"
#include "platform/LocalServiceAdmin.h"
#include "platform/TempDir.h"

using platform::Json;
using testing_support::PlayOnlineTest;

namespace {

// Plays the ranking, chat and mail screens against services that share one folder, so what one
// account writes the other can read. An account is a client file: Client opens it and signs in,
// and PlayAs builds the whole scene around such a client. Each PlayAs replaces the scene before
// it, so after two calls the checks see the second account's view. An account that only has to act
// beside the scene is opened with Client alone.
class LocalOnlineTest : public PlayOnlineTest {
 protected:
  void SetUp() override {
    PlayOnlineTest::SetUp();
    platform::Settings::Get().dataDir = dir.path();
  }
  // A signed-in client with its own client file (its own account).
  std::unique_ptr<platform::LocalGameService> Client(const std::string& name, const std::string& nick) {
    platform::LocalServiceOptions o = platform::LocalServiceOptions::FromSettings();
    o.clientFile = dir.File(name + "-client.json");
    auto s = platform::LocalGameService::Open(o);
    // ASSERT_TRUE needs a void function, so a failed open is recorded here and the null pointer is
    // handed back by the next line.
    EXPECT_TRUE(s);
    if (!s) return s;
    platform::ServiceConfig cfg{platform::Settings::Get().serviceAppId, platform::Settings::Get().signatureKey};
    EXPECT_TRUE(s->ServiceInitialise(cfg).IsSuccess());
    EXPECT_TRUE(s->GuestSignIn().IsSuccess());
    platform::ServiceResult info = s->UserInfo();
    // Opening the same client file again finds the account already named; only a new account is
    // given the nickname.
    if (!info.body["row"].contains("nickname")) {
      EXPECT_TRUE(s->NicknameCreate(nick).IsSuccess());
    }
    return s;
  }
  // The scene played by one account.
  void PlayAs(const std::string& name, const std::string& nick, int64_t attack, int stage) {
    // The old scene goes before the statics are reset, so none of its objects outlives the values
    // it may use. Tab, service, name and stage are set after the reset, which would otherwise wipe
    // them, and before Build, so the first load already sees them.
    host.reset();
    platform::ResetAllStatics();
    APIManager::ServiceSettingsSet();
    RankManager::iRankTabIndex = 1;
    host = std::make_unique<engine::HeadlessHost>();
    platform::SetService(Client(name, nick));
    DataManager::TempPlayerName = nick;
    StageManager::iStageClearIndex = stage;
    Build();
    rank->rankDamage = platform::BigInteger(static_cast<long long>(attack));
    rank->RankingPopUpBtn();  // the first load ran with the fixture's attack; this one uploads the test's
    Step(3);
  }
  // Googletest makes a new fixture for each test, so accounts, scores and mail do not carry over
  // from one test to the next.
  testutil::TempDir dir;
};

std::vector<std::string> Names(const std::vector<RankData>& list) {
  std::vector<std::string> out;
  for (const RankData& d : list) out.push_back(d.sNick);
  return out;
}

}  // namespace

TEST_F(LocalOnlineTest, TwoAccountsUploadAndBothBoardsRankThem) {
  // The two accounts lead on different boards, 900000000 against 500000000 in attack and 30
  // against 12 in stage, so swapped boards would show up in the order of names.
  PlayAs("a", "에이스", 500000000, 30);
  PlayAs("b", "비버", 900000000, 12);
  EXPECT_EQ(Names(rank->list_DamageRankData), (std::vector<std::string>{"비버", "에이스"}));
  EXPECT_EQ(Names(rank->list_StageRankData), (std::vector<std::string>{"에이스", "비버"}));
  // The board holds the attack divided by 10000: 900000000 becomes 90000.
  EXPECT_EQ(rank->list_DamageRankData[0].iScore, 90000);
  EXPECT_EQ(rank->list_StageRankData[0].iScore, 30);
  ASSERT_TRUE(rank->_MyStageRankData);
  // The own row belongs to the account played last, "비버", whose stage 12 is second to 30.
  EXPECT_EQ(rank->_MyStageRankData->iRanking, 2);
  EXPECT_EQ(rank->_RankSlot[0]->text_Scrore->text(), "31");  // tab 1 shown: stage + 1
}

TEST_F(LocalOnlineTest, ALineFromAccountAReachesB) {
  PlayAs("b", "비버", 100000, 1);
  chat->ChatConnectTry();
  host->StepSeconds(0.5f);
  ASSERT_TRUE(chat->bChatConnected);

  // A second PlayAs would tear down the scene that has to receive the line, so the sender is a
  // bare client.
  auto a = Client("a", "에이스");
  platform::ServiceResult list = a->ChatChannelList("Server_01");
  const Json& rows = list.Rows();
  ASSERT_FALSE(rows.empty());
  ASSERT_TRUE(a->ChatJoin(platform::ChatChannelType::Public, rows[0].value("serverAddress", ""),
                          static_cast<uint16_t>(rows[0].value("serverPort", 0)), "Server_01", rows[0].value("inDate", ""))
                  .IsSuccess());
  // sNick stays empty: the name in the mini-chat comes from the sending account, the tag from
  // iRanking, so 7 gives "[7위]".
  ChatData d;
  d.sChat = "안녕 비";
  d.iRanking = 7;
  ASSERT_TRUE(a->ChatSend(platform::ChatChannelType::Public, d.ToJson()).IsSuccess());
  host->StepSeconds(0.5f);
  EXPECT_EQ(chat->text_miniChat->text(), "[7위] 에이스 : 안녕 비");
}

TEST_F(LocalOnlineTest, AdminMailIsListedClaimedAndGrantedOnceAndTheCouponsExist) {
  PlayAs("b", "비버", 100000, 1);
  auto admin = platform::LocalServiceAdmin::Open(dir.path());
  ASSERT_TRUE(admin);
  ASSERT_TRUE(admin->SendMail("", "점검 보상", "감사합니다", "102,101", "500,1000", 7));
  PostManager::iNewbieRewardGet = 1;
  post->PostGetList();
  ASSERT_EQ(post->iPostCount, 1);
  PostSlot* row = post->_PostList[0];
  EXPECT_EQ(row->text_title->text(), "점검 보상");
  EXPECT_EQ(row->text_expirationDate->text(), "남은 시간 : 7 일");
  row->PostReceiveBtn();
  ASSERT_EQ(post->grants.size(), 1u);
  EXPECT_EQ(post->grants[0].codes, (std::vector<int>{102, 101}));
  // The row is pressed again, then everything is claimed and the list read anew; the single grant
  // from the first press must remain the only one.
  row->PostReceiveBtn();
  post->PostAllReceiveBtn();
  post->PostGetList();
  EXPECT_EQ(post->iPostCount, 0);
  EXPECT_EQ(post->grants.size(), 1u);

  // The notices' coupons are created at the game's first start, once.
  CreateNoticeCoupons(dir.path());
  CreateNoticeCoupons(dir.path());
  std::vector<std::string> codes;
  for (const auto& c : admin->Coupons()) codes.push_back(c.code);
  EXPECT_NE(std::find(codes.begin(), codes.end(), "KWAZ"), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), "MIRVEK318"), codes.end());
  // Redeemed through the client PlayAs opened before the coupons were written, so an open service
  // must see what is added to the folder later.
  EXPECT_TRUE(platform::Service().CouponUse("KWAZ").IsSuccess());
}
