// Leaderboards on the scripted service: uploads, both loads, the popup, tabs, profile and the
// entries other players' clients wrote.
#include "PlayOnlineFixture.h"

#include "battle/StageManager.h"
#include "data/DataManager.h"
#include "data/Utility.h"
#include "support/LayoutAssert.h"

using platform::Json;
using platform::ServiceOp;
using testing_support::PlayOnlineTest;

namespace {
constexpr const char* kPopup = "PopupCanvas/RankingPopUp";
constexpr const char* kList = "PopupCanvas/RankingPopUp/Panel/Body/RankList/Content";
}  // namespace

TEST_F(PlayOnlineTest, RankScenesFirstLoadOpensNothingAndTheButtonOpensThePopup) {
  online.service->SetBoard(RankManager::sStageRankUUID, Json::array({Entry("하나", "1", "41"), Entry("둘", "2", "30")}));
  online.service->SetBoard(RankManager::sDamageRankUUID, Json::array({Entry("셋", "1", "900")}));
  StageManager::iStageClearIndex = 41;
  Build();
  Step(3);
  EXPECT_TRUE(rank->bAwakeFlag);
  EXPECT_FALSE(Shown(kPopup));
  EXPECT_EQ(Calls(ServiceOp::BoardTop), 2);
  // The uploads: damage 123456789 / 10000 = 12345, the stage 41, the info of both.
  Json dmg = online.service->BoardScores(RankManager::sDamageRankUUID);
  EXPECT_EQ(dmg["damage"], 12345);
  EXPECT_EQ(dmg["info"], R"({"t":["4321","0","0"]})");
  EXPECT_EQ(online.service->BoardScores(RankManager::sStageRankUUID)["stage"], 41);

  rank->RankingPopUpBtn();
  Step(2);
  ASSERT_TRUE(Shown(kPopup));
  // Tab 1 is shown: stage scores + 1, spare rows hidden, the own slot from the own entry.
  EXPECT_EQ(rank->_RankSlot[0]->text_Scrore->text(), "42");
  EXPECT_EQ(rank->_RankSlot[1]->text_Scrore->text(), "31");
  EXPECT_FALSE(rank->_RankSlot[2]->gameObject->activeSelf());
  EXPECT_EQ(rank->text_RankingScoreTitle->text(), "스테이지");
  ASSERT_TRUE(rank->_MyStageRankData);
  EXPECT_TRUE(rank->_MyRankSlot->gameObject->activeSelf());
  EXPECT_LAYOUT_OK(host->Find(kPopup));

  // The damage tab by its button, then a profile.
  ASSERT_TRUE(host->Click(std::string(kPopup) + "/Panel/Body/TabBtn0"));
  Step();
  EXPECT_EQ(RankManager::iRankTabIndex, 0);
  EXPECT_EQ(rank->text_RankingScoreTitle->text(), "전투력");
  EXPECT_EQ(rank->_RankSlot[0]->text_NickName->text(), "셋");
  EXPECT_EQ(rank->_RankSlot[0]->text_Scrore->text(), "900만 ");
  EXPECT_FALSE(rank->_RankSlot[1]->gameObject->activeSelf());
  EXPECT_TRUE(rank->obj_tabEnableButton[0]->activeSelf());
  EXPECT_FALSE(rank->obj_tabEnableButton[1]->activeSelf());
  ASSERT_TRUE(host->Click(std::string(kList) + "/Row0"));
  Step();
  ASSERT_TRUE(Shown("PopupCanvas/RankProfilePopUp"));
  EXPECT_EQ(rank->_RankProfileManager->text_Stat[0]->text(), "닉네임 : 셋");
  EXPECT_EQ(rank->_RankProfileManager->text_Stat[1]->text(), "공격력 : 900만 ");
  EXPECT_LAYOUT_OK(host->Find("PopupCanvas/RankProfilePopUp"));
  // On the stage tab the attack line is the damage its uploader sent (info t[0]).
  rank->tabBtn(1);
  rank->_RankSlot[0]->ProfileBtn();
  EXPECT_EQ(rank->_RankProfileManager->text_Stat[1]->text(), "공격력 : " + Utility::GetUnitText(platform::BigInteger(5000)));
}

TEST_F(PlayOnlineTest, RankEdgeCases) {
  struct Case {
    const char* name;
    Json rank;
    Json score;
    int tab;
    const char* rankText;
    const char* scoreText;
    int medal;  // own slot: the medal shown, -1 none
  };
  const Case cases[] = {
      {"stage 41 shows 42", "5", "41", 1, "5", "42", -1},
      {"own rank 2: second medal", "2", "10", 1, "2", "11", 1},
      {"rank 1", "1", "0", 1, "1", "1", 0},
      {"rank 10000 out", "10000", "3", 1, "순위 밖", "4", -1},
      {"rank 0 out", "0", "3", 1, "순위 밖", "4", -1},
      {"rank 9999 in", "9999", "3", 1, "9999", "4", -1},
      {"negative rank", "-4", "3", 1, "순위 밖", "4", -1},
      {"64-bit score", "7", "5000000000", 1, "7", "5000000001", -1},
      {"score past 64 bits reads 0", "7", "99999999999999999999999", 1, "7", "1", -1},
      {"rank as a number", Json(3), "3", 1, "3", "4", 2},
      {"rank missing reads 0", Json(), "3", 1, "순위 밖", "4", -1},
      {"damage tab units", "8", "1234", 0, "8", "1234만 ", -1},
      {"damage 64-bit score", "8", "9223372036854775807", 0, "8", nullptr, -1},
  };
  Build();
  Step(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json e = Entry("나", "1", "1");
    if (c.rank.is_null()) e.erase("rank");
    else e["rank"]["N"] = c.rank;
    e["score"]["N"] = c.score;
    RankData d = RankData::FromEntry(e);
    RankManager::iRankTabIndex = c.tab;
    rank->_MyRankSlot->myRankInfoSet(d);
    EXPECT_EQ(rank->_MyRankSlot->text_Ranking->text(), c.rankText);
    if (c.scoreText) {
      EXPECT_EQ(rank->_MyRankSlot->text_Scrore->text(), c.scoreText);
    }
    for (int m = 0; m < 3; ++m) EXPECT_EQ(rank->_MyRankSlot->obj_RankingImage[static_cast<size_t>(m)]->activeSelf(), m == c.medal);
    EXPECT_EQ(rank->_MyRankSlot->text_Ranking->gameObject->activeSelf(), c.medal < 0);
  }
}

TEST_F(PlayOnlineTest, RankMalformedInfoAndEntriesReadAsZero) {
  struct Case {
    const char* name;
    Json info;  // text of "info", or a non-text cell
    int weapon, costume;
    const char* infoDamage;
  };
  const Case cases[] = {
      {"texts", R"({"t":["77","7","2"]})", 7, 2, "77"},
      {"top values", R"({"t":["1","23","7"]})", 23, 7, "1"},
      {"two items", R"({"t":["1","9"]})", 9, 0, "1"},
      {"weapon 24", R"({"t":["1","24","1"]})", 0, 1, "1"},
      {"negative", R"({"t":["-5","-1","-3"]})", 0, 0, "0"},
      {"huge", R"({"t":["1","99999999999999","1e40"]})", 0, 0, "1"},
      {"floats and words", R"({"t":[1.5,2.5,"x"]})", 0, 0, "0"},
      {"markup damage", R"({"t":["<b>1</b>","1","1"]})", 1, 1, "0"},
      {"not json", "garbage", 0, 0, "0"},
      {"t not a list", R"({"t":"1,2,3"})", 0, 0, "0"},
      {"empty", "", 0, 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RankData d = RankData::FromEntry(Entry("a", "1", "1", c.info.get<std::string>()));
    EXPECT_EQ(d.iItemID, c.weapon);
    EXPECT_EQ(d.iCostume, c.costume);
    EXPECT_EQ(d.biInfoDamage.ToString(), c.infoDamage);
  }
  // Missing or mistyped cells, and entries that are not objects.
  Json odd = Entry("b", "1", "1");
  odd["info"] = Json{{"N", 5}};
  odd["nickname"] = Json{{"N", 5}};
  RankData d = RankData::FromEntry(odd);
  EXPECT_EQ(d.sNick, "");
  EXPECT_EQ(d.iItemID, 0);
  EXPECT_EQ(RankData::FromEntry(Json(7)).iScore, 0);
  EXPECT_EQ(RankData::FromEntry(Json{{"score", "12"}}).iScore, 0);

  // A board with junk, a markup nickname and more entries than row slots loads and shows them plainly.
  Json board = Json::array({Entry("<color=red>왕</color>", "1", "10"), Json(7), Json::array()});
  for (int i = 0; i < kRankRowSlots + 5; ++i) board.push_back(Entry("p" + std::to_string(i), i + 4, "1"));
  online.service->SetBoard(RankManager::sStageRankUUID, board);
  online.service->Stick(ServiceOp::BoardTop, platform::ServiceResult::Ok(Json{{"rows", board}}));
  Build();
  Step(2);
  EXPECT_EQ(rank->list_StageRankData.size(), static_cast<size_t>(kRankRowSlots));
  EXPECT_EQ(rank->_RankSlot[0]->text_NickName->text(), "<color=red>왕</color>");
  EXPECT_FALSE(rank->_RankSlot[0]->text_NickName->richText);
  EXPECT_EQ(rank->_RankSlot[1]->text_NickName->text(), "");
}

TEST_F(PlayOnlineTest, RankUploadsSkipsAndFailures) {
  Build();
  Step(2);
  // A damage score equal to the cached one skips the upload but the boards are still read.
  int updates = Calls(ServiceOp::BoardScoreUpdate);
  int tops = Calls(ServiceOp::BoardTop);
  rank->RankingPopUpBtn();
  Step(2);
  EXPECT_EQ(Calls(ServiceOp::BoardScoreUpdate), updates + 1);  // only the stage score (0 is uploaded every time)
  EXPECT_EQ(Calls(ServiceOp::BoardTop), tops + 2);
  EXPECT_TRUE(Shown(kPopup));

  // Below 10000 attack the score is 1; a huge attack clamps to the 64-bit maximum.
  rank->rankDamage = platform::BigInteger(9999);
  EXPECT_EQ(rank->DamageScore(), 1);
  rank->rankDamage = platform::BigInteger::Pow(platform::BigInteger(10), 40);
  EXPECT_EQ(rank->DamageScore(), INT64_MAX);
  ASSERT_TRUE(rank->UpdateDamageScoreTry());
  EXPECT_EQ(online.service->BoardScores(RankManager::sDamageRankUUID)["damage"], INT64_MAX);

  // A failed score update reports false; the load still reads both boards.
  rank->rankDamage = platform::BigInteger(50000);
  online.service->QueueFailure(ServiceOp::BoardScoreUpdate, "500", "server error");
  EXPECT_FALSE(rank->UpdateDamageScoreTry());
  online.service->QueueFailure(ServiceOp::BoardScoreUpdate, "500", "server error");
  tops = Calls(ServiceOp::BoardTop);
  rank->RankingPopUpBtn();
  Step(2);
  EXPECT_EQ(Calls(ServiceOp::BoardTop), tops + 2);

  // A failed own-row read stops the load before any board is read.
  rank->rankDamage = platform::BigInteger(70000);
  online.service->QueueFailure(ServiceOp::OwnRows, "500", "server error");
  tops = Calls(ServiceOp::BoardTop);
  rank->RankingPopUpBtn();
  Step(2);
  EXPECT_EQ(Calls(ServiceOp::BoardTop), tops);

  // An empty own-rank answer logs and keeps the entry it had.
  online.service->SetOwnBoardEntry(RankManager::sStageRankUUID, Json());
  rank->GetMyStageRank();
  EXPECT_NE(platform::CapturedLog().find("GetMyStageRank callback success data empty - "), std::string::npos);
}

TEST_F(PlayOnlineTest, RankFailedFirstLoadThenTheSecondButtonPressOpens) {
  online.service->QueueFailure(ServiceOp::BoardTop, "500", "server error");
  Build();
  Step(2);
  EXPECT_FALSE(rank->bAwakeFlag);
  rank->RankingPopUpBtn();
  Step(2);
  EXPECT_TRUE(rank->bAwakeFlag);
  EXPECT_FALSE(Shown(kPopup));
  rank->RankingPopUpBtn();
  Step(2);
  EXPECT_TRUE(Shown(kPopup));
}

TEST_F(PlayOnlineTest, RankWithoutARecordForTenSecondsEndsSilently) {
  Build(false);
  host->StepSeconds(10.5f);
  EXPECT_EQ(Calls(ServiceOp::OwnRows), 0);
  EXPECT_EQ(Calls(ServiceOp::BoardTop), 0);
  EXPECT_FALSE(rank->bAwakeFlag);
}
