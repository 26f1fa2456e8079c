// The attendance board and the level and stage passes on their real screen objects: the day
// check, the cycle reset, claims and claim-all, ownership, the ad of a paid attendance cell,
// the notices, damaged stored input, and the day clock through the local service.
#include <memory>

#include "battle/BuffManager.h"
#include "battle/StageManager.h"
#include "data/DataManager.h"
#include "data/GuardedStore.h"
#include "data/Kinds.h"
#include "data/Serialization.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "economy/PassScreen.h"
#include "economy/PassSystemManager.h"
#include "economy/ShopManager.h"
#include "growth/inventory_fixture.h"
#include "platform/Format.h"
#include "platform/GameService.h"
#include "platform/LocalGameService.h"
#include "platform/Log.h"
#include "platform/ScriptedGameService.h"
#include "platform/ScriptedRewardedAds.h"
#include "platform/Statics.h"
#include "platform/service/LocalServiceFixture.h"
#include "scenes/IntroManager.h"
#include "support/LayoutAssert.h"
#include "ui/Style.h"

using platform::BigInteger;

namespace {

// Replaces the real mission handling with one tally. It adds up val for type 1, index 5, which is
// what a finished ad reports; other mission reports are dropped without a trace.
struct PassTallyMission : MissionManager {
  int adsWatched = 0;
  void MissionCondtionApply(int type, int index, int val) override {
    if (type == 1 && index == 5) adsWatched += val;
  }
};

// Keeps the last state sent for each red dot in place of drawing it. States stay until the next
// call for the same index, so a dot that should go out must be switched off explicitly.
struct PassTallyUI : UIManager {
  std::array<bool, RedDot::kCount> lit{};
  void NoticeSet(int index, bool enable) override { lit[static_cast<size_t>(index)] = enable; }
};

constexpr int64_t kDay = 86400;
// Noon leaves twelve hours on either side, so adding or taking away whole days lands on the middle
// of a date and never near its border.
constexpr int64_t kDay1 = 1798372800;  // 2026-12-27 12:00 UTC

// Builds a stored claim list whose first n flags are set: Ones(2, 5) holds 1, 1, 0, 0, 0. n must
// not be larger than total, because the loop writes by index without a check.
std::string Ones(int n, int total) {
  std::vector<int> v(static_cast<size_t>(total), 0);
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = 1;
  return Serialization<int>(v).ToJson();
}
// Decodes the saved text and not the manager's own lists, so a check made through it proves that a
// claim was written to the store.
std::vector<int> Flags(const TextProperty& p) { return Serialization<int>::FromJson(p.get()).t; }
// The flags are 0 or 1, so their sum is the number of claimed cells.
int Count(const std::vector<int>& v) {
  int n = 0;
  for (int f : v) n += f;
  return n;
}

}  // namespace

class PassTest : public InventoryScene {
 protected:
  void SetUp() override {
    InventoryScene::SetUp();
    // Pass ownership, the attendance step and the cleared stage are statics that outlive a test.
    // They are reset before the new store is made, so each test starts without passes or progress.
    platform::ResetAllStatics();
    NewPlayerStore();
    // Every currency starts at "0", so the amounts checked in the tests are exactly what the
    // claims paid.
    for (const TextProperty* p : {&DataManager::PLAYER_GOLD, &DataManager::PLAYER_RUBY, &DataManager::PLAYER_SAPPHIRE,
                                  &DataManager::PLAYER_ENCHANTSTONE, &DataManager::PLAYER_MILEAGE, &DataManager::PLAYER_EXP})
      *p = "0";
    auto s = std::make_unique<platform::ScriptedGameService>();
    service = s.get();
    // The scripted service needs its time before the passes are built, because their start already
    // runs the first day check.
    service->SetServerTime(kDay1);
    platform::SetService(std::move(s));
    auto ad = std::make_unique<platform::ScriptedRewardedAds>();
    ads = ad.get();
    platform::SetAds(std::move(ad));
    platform::SetLogCapture(true);
  }
  void TearDown() override {
    // The scene goes first, while the service and the ads it may still use are installed. Removing
    // them then leaves nothing for the next test.
    InventoryScene::TearDown();
    platform::SetService(nullptr);
    platform::SetAds(nullptr);
    platform::SetLogCapture(false);
  }
  // The play scene's pass slice: the title's load, creation, start.
  void BuildPasses(int level = 1) {
    Build();
    {
      engine::BuildScope scope;
      ui = root->AddComponent<PassTallyUI>();
      mission = root->AddComponent<PassTallyMission>();
      pass = root->AddComponent<PassSystemManager>();
      pass->_RewardManager = reward;
      pass->_UIManager = ui;
      pass->_MissionManager = mission;
      // The link runs both ways: the passes pay through the reward manager, and the reward manager
      // reports a bought pass back to them. The purchase test depends on this second direction.
      reward->_PassSystemManager = pass;
      BuildPassScreen(pass, nullptr, engine::CreateCanvas("PassCanvas", Style::kOrderPopup));
    }
    Step();
    // The level is set after the components have started and before Restart, so the start that
    // counts sees the requested level when it works out the covers and the notices.
    player->current_level = level;
    Restart();
  }
  // The title loader and the play scene's initialisers again, from the store.
  void Restart() {
    // The order matters: the title's loader copies the store into the statics, the awake step
    // prepares the manager, and the start step runs the day check and draws. A test can therefore
    // change a stored value, call this and see the effect.
    IntroManager::AwakeInit_PassSystemData();
    pass->AwakeInit_PassSystemData();
    pass->StartInit_PassSystemData();
  }
  void Open() {
    // Opening the screen repeats the day check, so this is also how the tests let a new day be
    // noticed without a restart.
    pass->PassScreenOpen();
    Step();
  }
  // Moves the service's clock and leaves the device's alone, since attendance days are counted by
  // server time.
  void NextDay(int days = 1) { service->AdvanceServerTime(days * kDay); }
  BigInteger Ruby() const { return player->CurrentRuby(); }
  // True while the cover lies over the cell, which means its step has not been reached. A claimed
  // cell is marked by other objects.
  bool Lock(std::vector<PassSystemSlot*>& v, int i) { return v[static_cast<size_t>(i)]->obj_PassStepDisable->activeSelf(); }
  std::string ToastShown() const { return toast && toast->Text_Toast ? toast->Text_Toast->text() : std::string(); }

  platform::ScriptedGameService* service = nullptr;
  platform::ScriptedRewardedAds* ads = nullptr;
  PassTallyUI* ui = nullptr;
  PassTallyMission* mission = nullptr;
  PassSystemManager* pass = nullptr;
};

TEST_F(PassTest, CheckInsCountOnePerNewServerDayOfPlay) {
  BuildPasses();
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 1) << "first check-in ever";
  EXPECT_EQ(DataManager::ATTENDANCE_STEP.get(), 1);
  const std::string day1 = DataManager::ATTENDANCE_REWARD_GET_TIME;
  // The saved moment comes from the service: its day is that of kDay1 and does not depend on the
  // date the test runs.
  EXPECT_EQ(platform::ParseDateTime(day1)->day, platform::DateTime::FromUnixSeconds(kDay1).day);
  EXPECT_FALSE(Lock(pass->slot_Attendance, 0));
  EXPECT_TRUE(Lock(pass->slot_Attendance, 1));
  EXPECT_EQ(pass->slot_Attendance[0]->text_FreePassReward->text(), Utility::GetUnitText("800"));
  EXPECT_EQ(pass->slot_Attendance[0]->text_PaidPassReward->text(), Utility::GetUnitText("2000"));
  EXPECT_EQ(pass->slot_Attendance[9]->text_FreePassReward->text(), Utility::GetUnitText("1600"));
  EXPECT_TRUE(ui->lit[RedDot::kAttendance]);

  Open();
  // The same server day is checked twice more, by opening and by restarting. The step staying at 1
  // shows that the saved time, and not a flag in memory, prevents the second count.
  Restart();
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 1) << "the same day, opened and restarted";
  NextDay();
  Open();
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 2);
  EXPECT_FALSE(Lock(pass->slot_Attendance, 1));
  // Seven days pass between two visits, yet the step goes from 2 to 3. The board counts days of
  // play, not days of the calendar.
  NextDay(7);
  Open();
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 3) << "a skipped week is one day";
  // The last check-in was eight days after kDay1, on 4 January 2027, and this sets 30 December
  // 2025. The date is earlier but different, and a different date is what makes a new day.
  service->SetServerTime(kDay1 + 3 * kDay - 365 * kDay);
  Open();
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 4) << "another month and day, earlier or later, is a new day";
}

TEST_F(PassTest, ClaimsPayOnceAndOnlyReachedSides) {
  BuildPasses();
  Open();
  // The button acts on the tab in view, here the attendance board. The direct calls below name
  // their list themselves, with a cell index and a side: 0 for free, 1 for paid.
  pass->FreeRewardBtn(0);
  EXPECT_EQ(Ruby(), BigInteger(800));
  EXPECT_TRUE(pass->slot_Attendance[0]->obj_FreePassRewardGet->activeSelf());
  EXPECT_FALSE(pass->slot_Attendance[0]->obj_FreePassRewardEffect->activeSelf());
  EXPECT_EQ(Flags(DataManager::ATTENDANCE_REWARD_FREE_GET)[0], 1) << "written at the claim";
  pass->FreeRewardBtn(0);
  pass->AttendanceReward(1, 0);  // not reached: the covers are not the rule
  pass->AttendanceReward(1, 1);
  // The valid cells are 0 to 29. Indexes on both sides of that range are refused instead of
  // reaching outside the lists.
  pass->AttendanceReward(-1, 0);
  pass->AttendanceReward(30, 0);
  EXPECT_EQ(Ruby(), BigInteger(800));
  EXPECT_FALSE(ui->lit[RedDot::kAttendance]) << "the paid side waits for an ad, which lights no dot";

  // Level 10 reaches exactly the first step. No restart follows, so the claim has to read the
  // level at the moment it is made.
  player->current_level = 10;
  pass->tabBtn(1);
  pass->LevelReward(1, 0);  // level 20 not reached
  pass->StageReward(0, 0);  // nothing cleared
  EXPECT_EQ(Ruby(), BigInteger(800));
  // On the level tab the same button now claims level step 0, worth 100, which brings 800 to 900.
  // The second press finds the flag set and adds nothing.
  pass->FreeRewardBtn(0);
  pass->FreeRewardBtn(0);
  EXPECT_EQ(Ruby(), BigInteger(900));
}

TEST_F(PassTest, DayThirtyResetsAfterTheLastFreeClaimWithoutNoAds) {
  // The stored board stands one short of the end with yesterday as its last day. The check at
  // start therefore adds the thirtieth step itself, which leaves one free cell open.
  DataManager::ATTENDANCE_STEP = 29;
  DataManager::ATTENDANCE_REWARD_FREE_GET = Ones(29, 30);
  DataManager::ATTENDANCE_REWARD_GET_TIME = platform::FormatDateTime(platform::DateTime::FromUnixSeconds(kDay1 - kDay));
  BuildPasses();
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 30);
  EXPECT_TRUE(ui->lit[RedDot::kAttendance]);
  Open();
  pass->FreeRewardBtn(29);
  EXPECT_EQ(Ruby(), BigInteger(1600));
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 0) << "unclaimed paid cells hold nothing back without no-ads";
  EXPECT_EQ(DataManager::ATTENDANCE_STEP.get(), 0);
  EXPECT_EQ(Count(Flags(DataManager::ATTENDANCE_REWARD_FREE_GET)), 0);
  // The reset clears the flags but keeps the list at its full 30 entries, so every cell can still
  // be addressed by its index.
  EXPECT_EQ(Flags(DataManager::ATTENDANCE_REWARD_FREE_GET).size(), 30u);
  EXPECT_FALSE(ui->lit[RedDot::kAttendance]);
  EXPECT_TRUE(Lock(pass->slot_Attendance, 0));
  EXPECT_FALSE(pass->slot_Attendance[29]->obj_FreePassRewardGet->activeSelf());
  Open();
  // The saved day is kept through the reset. If it were cleared too, opening the screen again
  // would count a second check-in on the same date.
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 0) << "the reset day is used";
  NextDay();
  Open();
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 1);
  EXPECT_FALSE(Lock(pass->slot_Attendance, 0));
}

TEST_F(PassTest, DayThirtyWithNoAdsWaitsForAllSixtyRewards) {
  // A value of 1 means no-ads is owned. The paid cells then pay without an ad, so the board also
  // waits for them before it starts again.
  BuffManager::iBuffAdsBuy = 1;
  DataManager::ATTENDANCE_STEP = 30;
  DataManager::ATTENDANCE_REWARD_FREE_GET = Ones(30, 30);
  DataManager::ATTENDANCE_REWARD_PAID_GET = Ones(29, 30);
  const std::string before = platform::FormatDateTime(platform::DateTime::FromUnixSeconds(kDay1 - kDay));
  // Yesterday's date would normally earn a step. With the board at 30 none can be added, and the
  // date is left untouched, so once the board has been emptied a check-in is still due.
  DataManager::ATTENDANCE_REWARD_GET_TIME = before;
  BuildPasses();
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 30);
  EXPECT_EQ(DataManager::ATTENDANCE_REWARD_GET_TIME.get(), before) << "a full board uses no day";
  NextDay(3);
  Open();
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 30);
  EXPECT_TRUE(ui->lit[RedDot::kAttendance]);
  // This is the sixtieth claim, 30 free and 30 paid. It pays 4,000 and empties both lists at once.
  pass->PiadRewardBtn(29);
  EXPECT_EQ(ads->CountLog("show primary"), 0) << "no ad with no-ads";
  EXPECT_EQ(Ruby(), BigInteger(4000));
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 0);
  EXPECT_EQ(Count(Flags(DataManager::ATTENDANCE_REWARD_PAID_GET)), 0);
  EXPECT_FALSE(ui->lit[RedDot::kAttendance]);
}

TEST_F(PassTest, LevelOneTwentyFiveReachesTwelveSteps) {
  // The first four entries are the level passes and the stage passes follow, so entry 0 is level
  // page 0, and entry 5 in the next test is stage page 1.
  ShopManager::iPassBuyCount[0] = 1;
  BuildPasses(125);
  Open();
  pass->tabBtn(1);
  auto& s = pass->slot_LevelPass;
  // A step takes ten levels. Level 125 completes twelve of them, so cells 0 to 11 are open and the
  // five spare levels count for nothing.
  for (int j = 0; j < 30; ++j) EXPECT_EQ(Lock(s, j), j >= 12) << j;
  EXPECT_EQ(s[0]->text_step->text(), "10");
  EXPECT_EQ(s[11]->text_step->text(), "120");
  EXPECT_EQ(s[0]->text_FreePassReward->text(), "100");
  // The free reward is 100 plus 10 for each step, giving 100 + 110 = 210 at step 11. On this page
  // the paid side is ten times that, 2,100.
  EXPECT_EQ(s[11]->text_FreePassReward->text(), "210");
  EXPECT_EQ(s[0]->text_PaidPassReward->text(), "1,000");
  EXPECT_EQ(s[11]->text_PaidPassReward->text(), "2,100");
  EXPECT_EQ(pass->text_LevelPassBuyText[0]->text(), "레벨 패스 1");
  // The promised amount is the whole paid column of the page: 30 x 1,000 plus 100 x (0 + ... +
  // 29), or 30,000 + 43,500 = 73,500.
  EXPECT_EQ(pass->text_LevelPassBuyText[1]->text(),
            "<color=#FFDD00>[레벨 패스 1]</color> 구매시\n최대 <color=#FF4285>73,500루비</color> 추가 획득!!");
  EXPECT_EQ(pass->text_LevelPassBuyText[2]->text(), "990");
  EXPECT_EQ(pass->text_LevelPassBuyText[3]->text(), "9,900");
  EXPECT_TRUE(pass->obj_LevelPassBuyDisableBtn->activeSelf()) << "page 0 is owned";
  EXPECT_TRUE(ui->lit[RedDot::kLevelPass]);
  EXPECT_TRUE(pass->obj_LevelPassNumberNotice[0]->activeSelf());
  EXPECT_FALSE(pass->obj_LevelPassNumberNotice[1]->activeSelf());
  EXPECT_LAYOUT_OK(pass->obj_PassScreen);

  // Claimed on its own before claim-all, so the total below also proves that claim-all skips a
  // cell that was already paid.
  pass->PiadRewardBtn(11);
  EXPECT_EQ(Ruby(), BigInteger(2100));
  pass->PiadRewardBtn(12);  // level 130 not reached
  EXPECT_EQ(Ruby(), BigInteger(2100));
  pass->AllReceiveBtn(0);
  // Free 100..210 (12 steps) and paid 1,000..2,000 (steps 0..10).
  EXPECT_EQ(Ruby(), BigInteger(2100 + 1860 + 16500));
  EXPECT_FALSE(ui->lit[RedDot::kLevelPass]);
  EXPECT_FALSE(pass->obj_LevelPassNumberNotice[0]->activeSelf());
}

TEST_F(PassTest, StagePageOneClaimAllPaysBothColumnsInOnePopup) {
  ShopManager::iPassBuyCount[5] = 1;
  // A stage step takes 15 clears, so 900 of them complete 60 steps: the whole of pages 0 and 1.
  // The cells of page 1 are labelled from 15 x 31 = 465 to 15 x 60 = 900.
  StageManager::iStageClearIndex = 900;
  BuildPasses();
  Open();
  pass->tabBtn(2);
  pass->PassPageBtn(1);
  EXPECT_TRUE(pass->obj_StagePassPageBtnEnable[1]->activeSelf());
  EXPECT_FALSE(pass->obj_StagePassPageBtnEnable[0]->activeSelf());
  EXPECT_EQ(pass->slot_StagePass[0]->text_step->text(), "465");
  EXPECT_EQ(pass->slot_StagePass[29]->text_step->text(), "900");
  EXPECT_EQ(pass->text_StagePassBuyText[0]->text(), "스테이지 패스 2");
  // Claim-all covers the page in view, in both columns. The paid side of page 1 is eleven times
  // the free one, which gives 11 x 16,350 = 179,850.
  pass->AllReceiveBtn(1);
  // Free 10 x (30 + ... + 59) + 30 x 100 = 16,350; paid 179,850.
  EXPECT_EQ(Ruby(), BigInteger(16350 + 179850));
  std::vector<int> free = Flags(DataManager::STAGE_REWARD_FREE_GET), paid = Flags(DataManager::STAGE_REWARD_PAID_GET);
  ASSERT_EQ(free.size(), 120u);
  // All four pages share one list of 120 flags. Cell j of page p is entry 30 x p + j, so page 1
  // fills entries 30 to 59 and must leave its neighbours alone.
  for (int k = 0; k < 120; ++k) {
    EXPECT_EQ(free[static_cast<size_t>(k)], k >= 30 && k < 60) << k;
    EXPECT_EQ(paid[static_cast<size_t>(k)], k >= 30 && k < 60) << k;
  }
  pass->AllReceiveBtn(1);
  EXPECT_EQ(Ruby(), BigInteger(16350 + 179850)) << "nothing left to claim";
  // The first 30 steps were reached as well, and their free side is unclaimed, so claiming page 1
  // must not put out the notice of page 0.
  EXPECT_TRUE(pass->obj_StagePassNumberNotice[0]->activeSelf()) << "page 0 is still waiting";
  EXPECT_FALSE(pass->obj_StagePassNumberNotice[1]->activeSelf());
}

TEST_F(PassTest, UnownedPaidClaimAsksForThePassAndAttendanceAsksForAnAd) {
  BuildPasses(50);
  Open();
  pass->tabBtn(1);
  pass->PiadRewardBtn(0);
  EXPECT_EQ(ToastShown(), "패스권을 구매해 보세요");
  EXPECT_EQ(Ruby(), BigInteger(0));
  // The refusal leaves no mark in the store, so the cell can still be claimed once the pass is
  // owned.
  EXPECT_EQ(Count(Flags(DataManager::LEVEL_REWARD_PAID_GET)), 0);
  EXPECT_FALSE(pass->obj_LevelPassBuyDisableBtn->activeSelf());
  // The claim method refuses as well, without the button in front of it. The ownership rule
  // therefore holds on both paths.
  pass->LevelReward(0, 1);
  EXPECT_EQ(Ruby(), BigInteger(0));
  pass->tabBtn(0);
  pass->PiadRewardBtn(0);
  // An attendance cell has no pass to buy. Its paid side goes straight to an ad, and no ruby is
  // paid while that ad is pending.
  EXPECT_TRUE(toast->bAdsBusy()) << "the attendance paid side starts an ad";
  EXPECT_EQ(Ruby(), BigInteger(0));
}

TEST_F(PassTest, Code703OwnsLevelPageTwo) {
  BuildPasses(1000);
  Open();
  pass->tabBtn(1);
  // The purchase arrives as an ordinary reward code. It raises the count in memory and in the
  // store, and the buy panel already names pass 3 before page 2 is pressed.
  reward->RewardPopUpSet(703, "1", 0);
  EXPECT_EQ(ShopManager::iPassBuyCount[2], 1);
  EXPECT_EQ(DataManager::SHOP_PASS_BUY_COUNT_03.get(), 1);
  EXPECT_EQ(pass->text_LevelPassBuyText[0]->text(), "레벨 패스 3");
  EXPECT_EQ(pass->text_LevelPassBuyText[2]->text(), "5,900");
  EXPECT_EQ(pass->text_LevelPassBuyText[3]->text(), "59,000");
  pass->PassPageBtn(2);
  EXPECT_TRUE(pass->obj_LevelPassBuyDisableBtn->activeSelf());
  EXPECT_TRUE(pass->obj_LevelPassNumberNotice[2]->activeSelf());
  pass->PiadRewardBtn(0);  // step 60: level 610
  // Slot 0 of page 2 is step 60, whose free reward is 100 + 600 = 700. The paid side of this page
  // is twelve times that, 8,400.
  EXPECT_EQ(Ruby(), BigInteger(12 * 700));
  pass->PiadRewardBtn(10);  // step 70: level 710
  EXPECT_EQ(Ruby(), BigInteger(12 * 700 + 12 * 800));
}

TEST_F(PassTest, AttendanceAdPaysTheCellAskedForOnce) {
  BuildPasses();
  // The second day makes cell 1 reachable, so the ad can be asked for a cell other than the first.
  NextDay();
  Open();
  ASSERT_EQ(PassSystemManager::iAttendanceStep, 2);
  ads->outcomes.push_back(platform::ScriptedAdOutcome::Watched);
  pass->PiadRewardBtn(1);
  pass->AdsTry(1);  // the request flag is still set: nothing
  pass->AdsTry(0);
  // The tab changes while the ad is running. The reward must go to the attendance cell remembered
  // at the request and not to the list now in view.
  pass->tabBtn(2);  // another tab when the ad ends
  Step(6);
  EXPECT_EQ(ads->CountLog("show primary"), 1);
  EXPECT_EQ(Ruby(), BigInteger(2000));
  // Cells 0 and 1 both pay 2,000, so the ruby alone cannot tell which one was paid. The flags can.
  EXPECT_EQ(Flags(DataManager::ATTENDANCE_REWARD_PAID_GET)[1], 1);
  EXPECT_EQ(Flags(DataManager::ATTENDANCE_REWARD_PAID_GET)[0], 0);
  EXPECT_EQ(mission->adsWatched, 1);

  ads->outcomes.push_back(platform::ScriptedAdOutcome::ClosedEarly);
  pass->tabBtn(0);
  pass->PiadRewardBtn(0);
  Step(6);
  EXPECT_EQ(Ruby(), BigInteger(2000)) << "an ad closed early pays nothing";
  EXPECT_EQ(mission->adsWatched, 2) << "and still counts the mission";
  pass->PiadRewardBtn(1);  // already claimed: no ad
  pass->PiadRewardBtn(5);  // not reached: no ad
  Step(6);
  // Two ads in all: the watched one and the one closed early. A claimed cell and an unreached one
  // are turned away before an ad is requested.
  EXPECT_EQ(ads->CountLog("show primary"), 2);
}

TEST_F(PassTest, NoticeWalksEndAtTheLastStep) {
  struct Case {
    int level, clears;
    int freeClaimed;  // of 120, from step 0
    bool dot6, badge3, dot7;
  };
  // Level 1215 would make 121 steps and 1,900 clears 126, but the lists end at 120, so the search
  // for a waiting reward must stop there. With 119 claimed, the last step alone lights the dot and
  // the badge of page 3. Level 9 and 14 clears are each one short of a first step.
  const Case cases[] = {
      {1215, 0, 120, false, false, false},
      {1215, 0, 119, true, true, false},
      {100000, 1900, 120, false, false, true},
      {9, 14, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    platform::ResetAllStatics();
    DataManager::LEVEL_REWARD_FREE_GET = Ones(c.freeClaimed, 120);
    DataManager::STAGE_REWARD_FREE_GET = Ones(0, 120);
    StageManager::iStageClearIndex = c.clears;
    // The scene is built by the first row and kept for the rest. The dots keep their state too, so
    // the third row's unlit level dot also proves that the notice switches off what the second row
    // lit.
    if (!pass) BuildPasses(c.level);
    player->current_level = c.level;
    Restart();
    pass->LevelPassNotice();
    pass->StagePassNotice();
    EXPECT_EQ(ui->lit[RedDot::kLevelPass], c.dot6);
    EXPECT_EQ(pass->obj_LevelPassNumberNotice[3]->activeSelf(), c.badge3);
    EXPECT_EQ(ui->lit[RedDot::kStagePass], c.dot7);
  }
}

TEST_F(PassTest, DamagedStoredInputLosesNoClaim) {
  struct Case {
    const char* name;
    std::function<void()> store;
    int expectClaimed;  // level free flags set after start (level 55 reaches 5 steps)
    bool logged, rewritten;
  };
  // A list that cannot be trusted is taken as claimed up to the reached step, so damage cannot
  // make a reward pay twice: level 55 gives 5. A list that is readable but too short or too long
  // keeps its flags and is filled with zeros or cut to 120.
  const Case cases[] = {
      {"malformed", [] { DataManager::LEVEL_REWARD_FREE_GET = "{\"t\":[1,1"; }, 5, true, true},
      {"not a flag", [] { DataManager::LEVEL_REWARD_FREE_GET = "{\"t\":[1,2,0]}"; }, 5, true, true},
      {"check fails",
       [] {
         // The first write stores a good value together with its check. The second goes past the
         // property and changes the text alone, so the two no longer agree.
         DataManager::LEVEL_REWARD_FREE_GET = Ones(2, 120);
         platform::Prefs().SetString("LEVEL_REWARD_FREE_GET", "{\"t\":[0]}");  // value changed, check kept
       },
       5, true, true},
      {"short list", [] { DataManager::LEVEL_REWARD_FREE_GET = "{\"t\":[1,1]}"; }, 2, false, false},
      {"extra entries", [] { DataManager::LEVEL_REWARD_FREE_GET = Ones(3, 150); }, 3, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Prefs().DeleteAll();
    // Starting the capture again also empties it. Otherwise the lines logged by the first three
    // rows would still be there when the last two expect none.
    platform::SetLogCapture(true);
    c.store();
    if (!pass) BuildPasses(55);
    player->current_level = 55;
    Restart();
    EXPECT_EQ(Count(pass->iLevel_reward_free_get), c.expectClaimed);
    EXPECT_EQ(pass->iLevel_reward_free_get.size(), 120u);
    const bool logged = platform::CapturedLog().find("LEVEL_REWARD_FREE_GET") != std::string::npos;
    EXPECT_EQ(logged, c.logged) << platform::CapturedLog();
    if (c.rewritten) {
      // The repaired list is saved as well, so the next start reads a sound value and does not
      // meet the same damage again.
      EXPECT_EQ(DataManager::LEVEL_REWARD_FREE_GET.get(), Ones(5, 120));
    }
    pass->tabBtn(1);
    // Presses every cell of the page, although only 5 are reached. The damaged rows gain nothing,
    // the short list goes from 2 to 5 and the long one from 3 to 5.
    for (int j = 0; j < 30; ++j) pass->FreeRewardBtn(j);
    EXPECT_EQ(Count(pass->iLevel_reward_free_get), 5) << "every reached step claimed once";
  }
}

TEST_F(PassTest, BadDayInputChangesNothingOrTakesToday) {
  DataManager::ATTENDANCE_STEP = 4;
  DataManager::ATTENDANCE_REWARD_GET_TIME = "어제";
  BuildPasses();
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 4) << "an unreadable day gives no day";
  EXPECT_NE(platform::CapturedLog().find("ATTENDANCE_REWARD_GET_TIME"), std::string::npos);
  // The unreadable text is replaced by today's date without adding a step. From then on days count
  // normally, and the next one gives step 5.
  EXPECT_TRUE(platform::ParseDateTime(DataManager::ATTENDANCE_REWARD_GET_TIME.get()));
  NextDay();
  Open();
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 5);

  // No "utcTime", or a failed call: nothing changes and the site writes no log line.
  const std::string stored = DataManager::ATTENDANCE_REWARD_GET_TIME;
  NextDay();
  platform::SetLogCapture(true);
  // The queued answer succeeds but lacks the time, and the next one fails outright. Both must be
  // treated as not knowing the day.
  service->Queue(platform::ServiceOp::ServerTime, platform::ServiceResult::Ok(platform::Json{{"x", 1}}));
  Open();
  service->QueueFailure(platform::ServiceOp::ServerTime, "503", "down");
  Open();
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 5);
  EXPECT_EQ(DataManager::ATTENDANCE_REWARD_GET_TIME.get(), stored);
  EXPECT_EQ(platform::CapturedLog().find("DayChk"), std::string::npos) << platform::CapturedLog();
  // The queue is used up, so this call gets the real time again. The step it adds shows that the
  // two bad answers did not use up the day.
  Open();
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 6);

  // The board has 30 cells, so a stored step of 45 is brought down to 30 before it can be used as
  // an index.
  DataManager::ATTENDANCE_STEP = 45;
  Restart();
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 30) << "an out-of-range step is held to the board";
}

// ---- The day clock through the local service.

class PassClockTest : public testutil::LocalServiceTest {
 protected:
  void SetUp() override {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::ResetAllStatics();
    // Sets the device clock, in milliseconds, to the same noon as above. The boot clock is a
    // separate value, and the test below moves the two independently.
    clocks->wallMs = kDay1 * 1000;
    host = std::make_unique<engine::HeadlessHost>();
    engine::BuildScope scope;
    toast = BuildGlobalToast();
    root = engine::GameObject::Create("Managers");
    pass = root->AddComponent<PassSystemManager>();
    // No reward manager is attached in this scene, so the tests compare the claim flags and not
    // the amounts paid.
    BuildPassScreen(pass, nullptr, engine::CreateCanvas("PassCanvas", Style::kOrderPopup));
  }
  void TearDown() override {
    // The scene is destroyed while the service is still installed, and the service is removed
    // afterwards.
    host.reset();
    platform::SetService(nullptr);
  }
  // A new run of the game: the service opened again from its file, the title load, the start.
  void Restart() {
    // The old service is dropped first, so two of them never work on the same file at once. What
    // the new one knows about time can then come only from what was saved.
    platform::SetService(nullptr);
    platform::SetService(Open());
    IntroManager::AwakeInit_PassSystemData();
    pass->AwakeInit_PassSystemData();
    pass->StartInit_PassSystemData();
  }
  std::unique_ptr<engine::HeadlessHost> host;
  GlobalToast* toast = nullptr;
  engine::GameObject* root = nullptr;
  PassSystemManager* pass = nullptr;
};

TEST_F(PassClockTest, ChangedDeviceClockGivesNoSecondDay) {
  Restart();
  ASSERT_EQ(PassSystemManager::iAttendanceStep, 1);
  pass->AttendanceReward(0, 0);
  const std::string claimed = DataManager::ATTENDANCE_REWARD_FREE_GET;

  // Within one boot the boot clock decides how much time has passed. The device clock goes one day
  // back and then to two days ahead, and neither move gives a step.
  clocks->wallMs -= kDay * 1000;  // device clock back a day
  Restart();
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 1);
  clocks->wallMs += 3 * kDay * 1000;  // then forward two days
  Restart();
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 1) << "the boot clock has not moved a day";
  EXPECT_EQ(DataManager::ATTENDANCE_REWARD_FREE_GET.get(), claimed);
  pass->AttendanceReward(0, 0);
  EXPECT_EQ(DataManager::ATTENDANCE_REWARD_FREE_GET.get(), claimed) << "no day claimed twice";

  // Only now does a day really pass. The device clock, still two days ahead, adds nothing to it,
  // so the step rises by exactly one.
  clocks->monoMs += kDay * 1000;  // a day on the boot clock
  Restart();
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 2);
  Restart();
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 2) << "exactly one new day";

  clocks->Reboot("boot-2");  // a new boot with the device clock still set back
  // The device clock is now back at the time the test began, a day behind the last answer. Any
  // different date counts as a new day, so a service that followed this clock would hand out a
  // third step.
  clocks->wallMs -= 2 * kDay * 1000;
  Restart();
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 2) << "never below the last answer";
}
