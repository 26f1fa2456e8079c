// The dungeon framework in the play scene: the daily refill by the server's day, ticket and ad
// labels, entry gates, ad entries and their charge, the unlock notices, stored-value clamps.
#include "battle/BuffManager.h"
#include "battle/dungeon_fixture.h"
#include "growth/DragonAltarManager.h"
#include "mainscreen/UIManager.h"
#include "platform/Log.h"
#include "scenes/IntroManager.h"
#include "support/LayoutAssert.h"

using namespace dungeon_test;

namespace {

struct RefillCase {
  const char* name;
  int storedDay;  // "DUNGEON_TICKET_DAY" before the check (-1: today's)
  std::array<int, 4> tickets;
  std::array<int, 4> adsUsed;
  std::array<int, 4> wantTickets;
  std::array<int, 4> wantAds;
};

}  // namespace

TEST_F(DungeonScene, DailyRefillByTheServersDayOfTheMonth) {
  const RefillCase cases[] = {
      {"fresh install", 0, {0, 0, 0, 0}, {0, 0, 0, 0}, {6, 3, 3, 3}, {0, 0, 0, 0}},
      {"new day keeps reward surplus", 1, {10, 2, 0, 5}, {2, 1, 2, 0}, {10, 3, 3, 5}, {0, 0, 0, 0}},
      {"same day refills nothing", -1, {2, 0, 1, 0}, {1, 2, 0, 0}, {2, 0, 1, 0}, {1, 2, 0, 0}},
  };
  Start();
  const int today = LocalDay(kMarch5);
  for (const RefillCase& c : cases) {
    SCOPED_TRACE(c.name);
    DungeonManager::iDungeonTicketDay = c.storedDay < 0 ? today : c.storedDay;
    DungeonManager::iDungeonTicket = c.tickets;
    DungeonManager::iDungeonAdsEnter = c.adsUsed;
    dm->TicketDayChk();
    EXPECT_EQ(DungeonManager::iDungeonTicket, c.wantTickets);
    EXPECT_EQ(DungeonManager::iDungeonAdsEnter, c.wantAds);
    EXPECT_EQ(DungeonManager::iDungeonTicketDay, today);
    EXPECT_EQ(DataManager::DUNGEON_TICKET_DAY.get(), c.storedDay < 0 ? DataManager::DUNGEON_TICKET_DAY.get() : today);
    if (c.storedDay >= 0) {  // a refill stores the ad entries and the tickets it raised
      EXPECT_EQ(DataManager::DRAGON_DUNGEON_ADS_ENTER.get(), 0);
      EXPECT_EQ(DataManager::DRAGON_DUNGEON_TICKET.get(), c.wantTickets[1]);
    }
  }
  // The labels: tickets "n/6", and ad mode where none is held.
  DungeonManager::iDungeonTicket = {6, 0, 3, 3};
  DungeonManager::iDungeonAdsEnter = {0, 1, 0, 0};
  dm->TicketDayChk();
  EXPECT_EQ(dm->text_DungeonTicket[0]->text(), "6/6");
  EXPECT_TRUE(dm->obj_DungeonTicketText[0]->activeSelf());
  EXPECT_FALSE(dm->obj_DungeonTicketText[1]->activeSelf());
  EXPECT_TRUE(dm->obj_DungeonAdsTicketText[1]->activeSelf());
  EXPECT_TRUE(dm->obj_DungeonAdsEnterText[1]->activeSelf());
  EXPECT_EQ(dm->text_DungeonAdsEnter[1]->text(), "1/2");
}

TEST_F(DungeonScene, SameDayOfTheNextMonthRefillsNothingAndAClockChangeNeither) {
  Start();
  dm->TicketDayChk();
  DungeonManager::iDungeonTicket[0] = 1;
  // 31 days later in March -> April 5: the day of the month alone is compared.
  online.service->SetServerTime(kMarch5 + 31 * kDay);
  ASSERT_EQ(LocalDay(kMarch5 + 31 * kDay), LocalDay(kMarch5));
  dm->TicketDayChk();
  EXPECT_EQ(DungeonManager::iDungeonTicket[0], 1);
  // The device clock plays no part: only the service's time is read.
  online.service->SetServerTime(kMarch5 + 32 * kDay);
  dm->TicketDayChk();
  EXPECT_EQ(DungeonManager::iDungeonTicket[0], 6);
}

TEST_F(DungeonScene, ServerTimeFailuresRefillNothingStoreNothingAndKeepTheLabels) {
  Start();
  DungeonManager::iDungeonTicketDay = 1;
  DungeonManager::iDungeonTicket = {0, 1, 0, 0};
  DungeonManager::iDungeonAdsEnter = {1, 0, 0, 0};
  DataManager::DUNGEON_TICKET_DAY = 1;
  struct Bad { const char* name; std::function<void()> script; };
  const Bad bad[] = {
      {"call fails", [&] { online.service->QueueFailure(platform::ServiceOp::ServerTime, "500", "down"); }},
      {"no utcTime", [&] { online.service->Queue(platform::ServiceOp::ServerTime, platform::ServiceResult::Ok(platform::Json::object())); }},
      {"unparsable", [&] {
         online.service->Queue(platform::ServiceOp::ServerTime,
                               platform::ServiceResult::Ok(platform::Json{{"utcTime", "yesterday"}}));
       }},
      {"not a text", [&] {
         online.service->Queue(platform::ServiceOp::ServerTime, platform::ServiceResult::Ok(platform::Json{{"utcTime", 5}}));
       }},
  };
  platform::SetLogCapture(true);
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    b.script();
    dm->TicketDayChk();
    EXPECT_EQ(DungeonManager::iDungeonTicket, (std::array<int, 4>{0, 1, 0, 0}));
    EXPECT_EQ(DungeonManager::iDungeonTicketDay, 1);
    EXPECT_EQ(DataManager::DUNGEON_TICKET_DAY.get(), 1);
    EXPECT_EQ(dm->text_DungeonAdsEnter[0]->text(), "1/2");
    EXPECT_EQ(dm->text_DungeonTicket[1]->text(), "1/3");
  }
  EXPECT_NE(platform::CapturedLog().find("TicketDayChk Error Message : "), std::string::npos);
  platform::SetLogCapture(false);
  // The next check that succeeds refills.
  dm->TicketDayChk();
  EXPECT_EQ(DungeonManager::iDungeonTicket[0], 6);
}

TEST_F(DungeonScene, EntryGatesByStagesCleared) {
  struct Gate { int battle; int below; const char* refused; };
  const Gate gates[] = {{2, 49, "50 스테이지 클리어 후 도전 가능"},
                        {3, 99, "100 스테이지 클리어 후 도전 가능"},
                        {4, 199, "200 스테이지 클리어 후 도전 가능"},
                        {1, 499, "500 스테이지 클리어 후 도전 가능"}};
  Start();
  for (const Gate& g : gates) {
    SCOPED_TRACE(g.refused);
    StageManager::iStageClearIndex = g.below;
    ClearToast();
    dm->DungeonEnterBtn(g.battle);
    EXPECT_EQ(Toast(), g.refused);
    StageManager::iStageClearIndex = g.below + 1;
    ClearToast();
    dm->DungeonEnterBtn(g.battle);
    EXPECT_EQ(Toast(), "");  // passed: the dungeon's own entry (its popup, or the training fight)
    if (g.battle == 4) {
      EXPECT_TRUE(StageManager::bTrainingGroundChallengeFlag);
    }
  }
  ClearToast();
  dm->DungeonEnterBtn(5);
  dm->DungeonEnterBtn(-1);
  EXPECT_EQ(Toast(), "");
  // Covers and best scores: a cover hides once its stage count is reached, and never comes back.
  StageManager::iStageClearIndex = 120;
  DungeonManager::iDragonKingsRoomClearStage = 7;
  OpenScreen();
  EXPECT_FALSE(dm->obj_DungeonBtnLock[0]->activeSelf());  // room, 50
  EXPECT_TRUE(dm->obj_DungeonBtnLock[1]->activeSelf());   // training, 200
  EXPECT_FALSE(dm->obj_DungeonBtnLock[2]->activeSelf());  // mountain, 100
  EXPECT_TRUE(dm->obj_DungeonBtnLock[3]->activeSelf());   // nest, 500
  EXPECT_TRUE(dm->obj_DungeonBsetScoreBG[0]->activeSelf());
  EXPECT_EQ(dm->text_DungeonBestScore[0]->text(), "최고 단계 : 7");
  EXPECT_FALSE(dm->obj_DungeonBsetScoreBG[1]->activeSelf());
  {
    SCOPED_TRACE("adventure tab");
    EXPECT_LAYOUT_OK();
  }
  StageManager::iStageClearIndex = 0;
  dm->DungeonPopUpSet();
  EXPECT_FALSE(dm->obj_DungeonBtnLock[0]->activeSelf());
  dm->TabSlotBtn(1);
  Step();
  SCOPED_TRACE("dungeon tab");
  EXPECT_LAYOUT_OK();
}

TEST_F(DungeonScene, UnlockNoticesQueueShowOpenAndDrop) {
  // Sources: the stage and level tables.
  const std::pair<int, int> stages[] = {{50, 1}, {200, 2}, {100, 3}, {500, 4}, {49, 0}, {501, 0}, {1000, 0}};
  for (auto [s, want] : stages) EXPECT_EQ(DungeonManager::iDungeonEnterStage(s), want) << s;
  const std::pair<int, int> levels[] = {{20, 1}, {19, 0}, {40, 2}, {560, 10}, {561, 0}, {21, 0}};
  for (auto [l, want] : levels) EXPECT_EQ(DungeonManager::iAdventureEnterLevel(l), want) << l;
  Start(19);
  player->CurrentLevel(20);  // exactly the first map's level
  ASSERT_EQ(dm->list_ObjPoolIndex, std::vector<int>{5});
  EXPECT_EQ(dm->text_ObjPool[0]->text(), "[모험] 검은숲 1 오픈");
  player->CurrentLevel(22);  // a jump past 40 gives none
  EXPECT_EQ(dm->list_ObjPoolIndex.size(), 1u);
  // Outside 0..14 nothing happens.
  dm->ObjPoolIndexSort(-1);
  dm->ObjPoolIndexSort(15);
  dm->ObjPoolActive(99);
  EXPECT_EQ(dm->list_ObjPoolIndex.size(), 1u);
  // More notices than banners: the first ones show; dropping one brings the next.
  dm->ObjPoolIndexSort(2);
  dm->ObjPoolIndexSort(4);
  ASSERT_EQ(dm->obj_ObjPool.size(), 2u);
  EXPECT_TRUE(dm->obj_ObjPool[1]->activeSelf());
  EXPECT_EQ(dm->text_ObjPool[1]->text(), "[던전] 오행산 파괴 오픈");
  dm->ObjPoolHideBtn(0);
  EXPECT_EQ(dm->text_ObjPool[0]->text(), "[던전] 오행산 파괴 오픈");
  EXPECT_EQ(dm->text_ObjPool[1]->text(), "용의 제단 오픈");
  // Pressing the mountain's banner: dungeon tab, its hand pointer, the screen open.
  ASSERT_TRUE(host.Click("GameCanvas/ObjPool0"));
  Step();
  EXPECT_TRUE(Shown(dm->obj_DungeonScreen));
  EXPECT_EQ(dm->iTabSlotIndex, 1);
  EXPECT_TRUE(dm->obj_TutorialHandPoint[2]->activeSelf());
  EXPECT_TRUE(dm->bTutorialdHandPointActive);
  // Closing the screen hides the pointer.
  dm->obj_DungeonScreen->SetActive(false);
  EXPECT_FALSE(dm->obj_TutorialHandPoint[2]->activeSelf());
  EXPECT_FALSE(dm->bTutorialdHandPointActive);
  // The altar's notice opens the altar screen alone.
  ASSERT_EQ(dm->list_ObjPoolIndex, std::vector<int>{4});
  dm->ObjPoolActiveBtn(0);
  Step();
  auto* altar = engine::FindObjectOfType<DragonAltarManager>(true);
  ASSERT_TRUE(altar && altar->obj_DragonAltarScreen);
  EXPECT_TRUE(Shown(altar->obj_DragonAltarScreen));
  EXPECT_FALSE(Shown(dm->obj_DungeonScreen));
  EXPECT_TRUE(dm->list_ObjPoolIndex.empty());
  EXPECT_FALSE(dm->obj_ObjPool[0]->activeSelf());
  // A map's notice: adventure tab and hand pointer 4 + map - 1.
  dm->ObjPoolIndexSort(7);  // map 3
  dm->ObjPoolActiveBtn(0);
  EXPECT_EQ(dm->iTabSlotIndex, 0);
  EXPECT_TRUE(dm->obj_TutorialHandPoint[6]->activeSelf());
  EXPECT_TRUE(Shown(dm->obj_DungeonScreen));
}

TEST_F(DungeonScene, AdEntriesLabelsLimitAndTheNoAdsPurchase) {
  Start();
  OpenScreen();
  DungeonManager::iDungeonTicket[0] = 0;
  DungeonManager::iAdventureClearStage = 3;  // map 1 is cleared: no free entry
  dm->TicketDayChk();
  EXPECT_EQ(dm->text_DungeonAdsEnter[0]->text(), "2/2");
  EXPECT_TRUE(dm->obj_DungeonAdsEnterText[0]->activeSelf());
  // An ad watched to the end: the fight starts, marked for the adventure.
  ads->outcomes.push_back(platform::ScriptedAdOutcome::Watched);
  Fight(0, 0);
  StepSeconds(0.5f);
  ASSERT_TRUE(StageManager::bAdventureChallengeFlag);
  EXPECT_TRUE(DungeonManager::bAdsEnterFlag);
  KillAll();
  StepSeconds(1.6f);
  EXPECT_EQ(DungeonManager::iDungeonAdsEnter[0], 1);
  EXPECT_EQ(DataManager::ADVENTURE_DUNGEON_ADS_ENTER.get(), 1);
  EXPECT_EQ(DungeonManager::iDungeonTicket[0], 0);
  EXPECT_FALSE(DungeonManager::bAdsEnterFlag);
  dm->obj_DungeonScreen->SetActive(false);
  OpenScreen();
  EXPECT_EQ(dm->text_DungeonAdsEnter[0]->text(), "1/2");
  // An ad closed early grants nothing and uses no entry.
  ads->outcomes.push_back(platform::ScriptedAdOutcome::ClosedEarly);
  dm->obj_AdventureRewardPopUp->SetActive(false);
  Fight(0, 0);
  StepSeconds(0.5f);
  EXPECT_FALSE(StageManager::bAdventureChallengeFlag);
  EXPECT_FALSE(DungeonManager::bAdsEnterFlag);
  EXPECT_EQ(DungeonManager::iDungeonAdsEnter[0], 1);
  // The no-ads purchase grants at once but still uses the day's entries.
  BuffManager::iBuffAdsBuy = 1;
  const int adsShown = ads->CountLog("show primary");
  WinFight(0, 0);
  EXPECT_EQ(DungeonManager::iDungeonAdsEnter[0], 2);
  EXPECT_EQ(ads->CountLog("show primary"), adsShown);
  ClearToast();
  dm->DungeonEnterBtn(0);
  EXPECT_EQ(Toast(), GlobalToast::sToastText(8));
  EXPECT_FALSE(StageManager::bAdventureChallengeFlag);
}

// The ad mark belongs to the dungeon it was granted for and dies with a lost fight.
TEST_F(DungeonScene, MendAdMarkIsDroppedByALostFightAndChargesOnlyItsDungeon) {
  Start(50);
  DungeonManager::iDungeonTicket = {0, 3, 3, 3};
  DungeonManager::iAdventureClearStage = 3;
  BuffManager::iBuffAdsBuy = 1;  // ad entries granted at once
  Fight(0, 0);
  ASSERT_TRUE(StageManager::bAdventureChallengeFlag);
  ASSERT_TRUE(DungeonManager::bAdsEnterFlag);
  StepSeconds(21);  // the limit ends it: lost
  EXPECT_FALSE(StageManager::bAdventureChallengeFlag);
  EXPECT_FALSE(DungeonManager::bAdsEnterFlag);
  EXPECT_EQ(DungeonManager::iDungeonAdsEnter[0], 0);
  // A later win with a ticket takes the ticket, not an ad entry.
  DungeonManager::iDungeonTicket[0] = 2;
  WinFight(1, 0);
  EXPECT_EQ(DungeonManager::iDungeonTicket[0], 1);
  EXPECT_EQ(DungeonManager::iDungeonAdsEnter[0], 0);
  // A mark granted for the adventure never charges another dungeon.
  DungeonManager::bAdsEnterFlag = true;
  DungeonManager::iAdsEnterTicket = 0;
  dm->DungeonCharge(2, 1);
  EXPECT_EQ(DungeonManager::iDungeonTicket[2], 2);
  EXPECT_EQ(DungeonManager::iDungeonAdsEnter[2], 0);
  EXPECT_TRUE(DungeonManager::bAdsEnterFlag);
}

TEST_F(DungeonScene, MendABattleAdEndingDuringAnotherFightStartsNothing) {
  Start();
  DungeonManager::iDungeonTicket[0] = 0;
  DungeonManager::iAdventureClearStage = 3;
  dm->AdventureMapStageBtn(0);
  ads->outcomes.push_back(platform::ScriptedAdOutcome::Watched);
  dm->DungeonEnterBtn(0);  // the ad is requested
  // A second request while it is pending is ignored.
  dm->AdsTry(0);
  StageManager::bNormalBossChallengeFlag = true;  // an automatic boss began meanwhile
  ClearToast();
  StepSeconds(0.5f);
  EXPECT_EQ(Toast(), GlobalToast::sToastText(6));
  EXPECT_FALSE(StageManager::bAdventureChallengeFlag);
  EXPECT_FALSE(DungeonManager::bAdsEnterFlag);
  EXPECT_EQ(DungeonManager::iDungeonAdsEnter[0], 0);
  EXPECT_EQ(ads->CountLog("show primary"), 1);
}

TEST_F(DungeonScene, StoredValuesAreClampedAtLoadAndLabelsNeverNegative) {
  DataManager::ADVENTURE_DUNGEON_SELECT_STAGE = 12;
  DataManager::ADVENTURE_DUNGEON_SELECT_CHAPTER = -3;
  DataManager::ADVENTURE_DUNGEON_CLEAR_CHAPTER = 9;
  DataManager::ADVENTURE_DUNGEON_CLEAR_STAGE = 40;
  DataManager::ADVENTURE_DUNGEON_TICKET = -5;
  DataManager::ADVENTURE_DUNGEON_ADS_ENTER = 7;
  DataManager::DUNGEON_TICKET_DAY = 44;
  platform::SetLogCapture(true);
  IntroManager::AwakeInit_DungeonData();
  EXPECT_NE(platform::CapturedLog().find("out of range"), std::string::npos);
  platform::SetLogCapture(false);
  EXPECT_EQ(DungeonManager::iAdventureSelectStage, 9);
  EXPECT_EQ(DungeonManager::iAdventureSelectChapter, 0);
  EXPECT_EQ(DungeonManager::iAdventureClearChapter, 3);
  EXPECT_EQ(DungeonManager::iAdventureClearStage, 10);
  EXPECT_EQ(DungeonManager::iDungeonTicket[0], 0);
  EXPECT_EQ(DungeonManager::iDungeonTicketDay, 31);
  // The stored values stay as they were: nothing is lost.
  EXPECT_EQ(DataManager::ADVENTURE_DUNGEON_SELECT_STAGE.get(), 12);
  // 10 maps cleared exists only on HELL.
  DungeonManager::iAdventureClearChapter = 1;
  DungeonManager::ClampStoredDungeonValues();
  EXPECT_EQ(DungeonManager::iAdventureClearStage, 9);
  // Seven ad entries used of two: the label shows 0 left.
  online.service->SetServerTime(kMarch5);
  DungeonManager::iDungeonTicketDay = LocalDay(kMarch5);
  Start();
  EXPECT_EQ(dm->text_DungeonAdsEnter[0]->text(), "0/2");
}
