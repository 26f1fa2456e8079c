// Guide and cycle missions: the banner's texts and colours, the steps that test their own
// condition, claims through the guide into the cycle, the cycle's growth, no-ads, the store
// throttling with the scene's own save marks, and damaged stored positions and counts.
#include "economy/quest_mission_fixture.h"
#include "data/Serialization.h"
#include "scenes/IntroManager.h"
#include "support/LayoutAssert.h"

namespace {

// The cases set MissionManager's static state before Build, then compare the banner, the values in
// memory and the values in the store. Guide steps run from 0 to 13, and an iTutorialIndex of 14
// means the guide is over and the cycle missions take its place.
class MissionTest : public QuestMissionScene {
 protected:
  // Reads one guide count back from the stored JSON text. The result is -1 when no list was
  // written or the list is too short, which keeps "never saved" apart from a saved 0.
  static int StoredGuide(int step) {
    Msg<int> m;
    Msg<int>::Parse(DataManager::TUTORIAL_COUNT.get(), m);
    return m.d.empty() || m.d[0].t.size() <= static_cast<size_t>(step) ? -1 : m.d[0].t[static_cast<size_t>(step)];
  }
  // Only the blue channel is tested, since yellow is the colour with little blue in it.
  static bool Yellow(const engine::Text* t) { return t->color.b < 0.5f; }
};

}  // namespace

TEST_F(MissionTest, FreshBannerThroughTheFirstClaim) {
  Build();
  EXPECT_EQ(BannerTitle(), "[하루단-강화]\n공격력 강화(0/20)");
  EXPECT_EQ(BannerReward(), "300");
  EXPECT_FALSE(BannerLit());
  EXPECT_FALSE(Yellow(mission->text_MissionTitle));
  EXPECT_LAYOUT_OK(mission->text_MissionTitle->gameObject->parent());
  // Twenty attack levels bought at once, as the upgrade track reports them.
  mission->MissionCondtionApply(0, 0, 20);
  // The first argument picks the kind, 0 for the guide and 1 for the cycle. The same purchase is
  // reported to both, so cycle progress builds up while the guide is still running.
  mission->MissionCondtionApply(1, 0, 20);
  EXPECT_TRUE(BannerLit());
  EXPECT_TRUE(Yellow(mission->text_MissionTitle));
  EXPECT_TRUE(Yellow(mission->text_MissionRewardAmount));
  const long before = Rubies();
  mission->MissionRewardGetBtn();
  EXPECT_EQ(Rubies() - before, 300);
  EXPECT_EQ(MissionManager::iTutorialIndex, 1);
  EXPECT_EQ(DataManager::TUTORIAL_INDEX.get(), 1);
  EXPECT_EQ(BannerTitle(), "몬스터 퇴치\n(0/200)");
  EXPECT_EQ(BannerReward(), "400");
  EXPECT_FALSE(BannerLit());
  // Not complete: the button does nothing.
  mission->MissionRewardGetBtn();
  // Step 1 has 0 of 200 kills here, so neither the index nor the reward may move.
  EXPECT_EQ(MissionManager::iTutorialIndex, 1);
  Kills(37);
  EXPECT_EQ(BannerTitle(), "몬스터 퇴치\n(37/200)");
}

TEST_F(MissionTest, EveryTitleFitsTheBanner) {
  Build();
  engine::GameObject* banner = mission->text_MissionTitle->gameObject->parent();
  // At 14 the banner shows the cycle missions. The count list has fourteen entries, so the index
  // into it is held at 13.
  for (int t = 0; t <= 14; ++t) {
    MissionManager::iTutorialIndex = t;
    MissionManager::iTutorialCount[static_cast<size_t>(std::min(t, 13))] = 1000;
    for (int i = 0; i < MissionManager::kCycleMissions; ++i) {
      MissionManager::iMissionIndex = i;
      MissionManager::iMissionStepIndex = 999;
      // Large counts and a high cycle number make the titles long, which is the hard case for the
      // layout.
      MissionManager::iMissionCount[static_cast<size_t>(i)] = 99999;
      mission->MissionInfoSet();
      Step();  // the title takes its size
      SCOPED_TRACE(BannerTitle());
      EXPECT_LAYOUT_OK(banner);
    }
  }
}

TEST_F(MissionTest, LevelTwentyEarlyCompletesStepTwoOnArrival) {
  MissionManager::iTutorialIndex = 1;
  MissionManager::iTutorialCount[1] = 200;
  Build();
  // Step 2 takes reports while step 1 is still the current one, so the level is already known when
  // the guide arrives there.
  mission->MissionCondtionApply(0, 2, 20);  // the level, set not added
  mission->MissionCondtionApply(0, 2, 21);
  // Adding the two reports would give 41.
  EXPECT_EQ(MissionManager::iTutorialCount[2], 21);
  mission->MissionRewardGetBtn();
  EXPECT_EQ(MissionManager::iTutorialIndex, 2);
  EXPECT_TRUE(BannerLit());
  EXPECT_EQ(BannerTitle(), "20레벨 달성\n(21/20)");
}

TEST_F(MissionTest, StepsThatTestTheirOwnCondition) {
  struct Case {
    int step;
    const char* title;
    // Changes the game state that the step reads for itself. No MissionCondtionApply call is
    // involved.
    void (*meet)();
  } cases[] = {
      {3, "[던전-모험]\n검은숲1 클리어", [] { DungeonManager::iAdventureClearStage = 1; }},
      {3, "[던전-모험]\n검은숲1 클리어", [] { DungeonManager::iAdventureClearChapter = 1; }},
      {4, "[스킬]\n천뢰격참 배우기", [] { UISkillManager::iActiveSkill_Level[1] = 1; }},
      {5, "[스킬]\n천뢰격참 장착하기",
       [] {
         // Slot 2 is filled with an open index of 2, so the highest open slot still counts.
         QuickSlotSkillManager::iQuickSlotOpenIndex = 2;
         QuickSlotSkillManager::iQuickSlotSkillIndex[static_cast<size_t>(QuickSlotSkillManager::iSkillFreeSetIndex)][2] = 1;
       }},
      {13, "승급하기\n(1/1)", [] { PromotionManager::iPromotionGradeIndex = 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    // Each row needs fresh state. Step 3 appears twice because a cleared stage or a cleared
    // chapter is enough alone, and a leftover from the first row would hide a failure of the
    // second.
    TearDown();
    SetUp();
    MissionManager::iTutorialIndex = c.step;
    Build();
    EXPECT_FALSE(BannerLit()) << "not met yet";
    c.meet();
    // The condition is tested during this refresh, which also sets the count to 1 and saves it.
    mission->MissionInfoSet();
    EXPECT_EQ(BannerTitle(), c.title);
    EXPECT_TRUE(BannerLit());
    EXPECT_EQ(StoredGuide(c.step), 1) << "written at once";
  }
}

TEST_F(MissionTest, AFifthSlotOutsideTheOpenOnesDoesNotCount) {
  MissionManager::iTutorialIndex = 5;
  QuickSlotSkillManager::iQuickSlotOpenIndex = 1;
  QuickSlotSkillManager::iQuickSlotSkillIndex[static_cast<size_t>(QuickSlotSkillManager::iSkillFreeSetIndex)][4] = 1;
  Build();
  EXPECT_FALSE(BannerLit());
  EXPECT_EQ(MissionManager::iTutorialCount[5], 0);
}

TEST_F(MissionTest, LastGuideStepIntoTheCycle) {
  MissionManager::iTutorialIndex = 13;
  MissionManager::iTutorialCount[13] = 1;
  Build();
  EXPECT_EQ(BannerReward(), "1600");
  const long before = Rubies();
  mission->MissionRewardGetBtn();
  EXPECT_EQ(Rubies() - before, 1600);
  EXPECT_EQ(BannerTitle(), "캐릭터 강화\n(0/10)");
  EXPECT_EQ(BannerReward(), "300");
  // Upgrade levels bought during the guide count already.
  TearDown();
  SetUp();
  MissionManager::iTutorialIndex = 13;
  MissionManager::iTutorialCount[13] = 1;
  // Twelve is above the first cycle target of 10, so the mission is complete as soon as the guide
  // ends.
  MissionManager::iMissionCount[0] = 12;
  Build();
  mission->MissionRewardGetBtn();
  EXPECT_EQ(BannerTitle(), "캐릭터 강화\n(12/10)");
  EXPECT_TRUE(BannerLit());
}

TEST_F(MissionTest, CycleGrowsAfterMissionSix) {
  MissionManager::iTutorialIndex = 14;
  MissionManager::iMissionIndex = 6;
  Build();
  // Ten single reports reach the target of 10 that mission 6 has in the first cycle.
  for (int i = 0; i < 10; ++i) mission->MissionCondtionApply(1, 6, 1);
  ASSERT_TRUE(mission->bMissionComplete());
  const long before = Rubies();
  mission->MissionRewardGetBtn();
  EXPECT_EQ(Rubies() - before, 300);
  // Mission 6 is the last, so the claim wraps the index to 0 and raises the cycle step by one.
  // Mission 0 then asks for 20 instead of 10 and pays 350 instead of 300.
  EXPECT_EQ(MissionManager::iMissionIndex, 0);
  EXPECT_EQ(MissionManager::iMissionStepIndex, 1);
  EXPECT_EQ(DataManager::MISSION_STEP.get(), 1);
  EXPECT_EQ(DataManager::MISSION_INDEX.get(), 0);
  // The stored keys count from 1, so mission 6 is kept under 07.
  EXPECT_EQ(DataManager::MISSION_COUNT_07.get(), 0) << "the claimed mission starts again from 0";
  EXPECT_EQ(mission->iMissionCompleteAmount(1), 20);
  EXPECT_EQ(BannerReward(), "350");
}

TEST_F(MissionTest, TargetsAndRewardsByCycle) {
  struct Case {
    // Here s is the cycle step. Rewards fit 300 + 50 x s up to a ceiling of 3000: step 53 gives
    // 2950, step 54 gives 3000 and step 400 still gives 3000. Targets have no such ceiling in
    // these rows: mission 1 fits 3 + 2 x s, so 109 at step 53, and mission 3 fits 10 + 5 x s, so
    // 2010 at step 400.
    int s, index, target, reward;
  } cases[] = {{0, 0, 10, 300}, {0, 1, 3, 300},  {0, 2, 100, 300},  {0, 3, 10, 300},   {0, 4, 100, 300},
               {0, 5, 1, 300},  {2, 6, 30, 400}, {53, 1, 109, 2950}, {54, 2, 2800, 3000}, {400, 3, 2010, 3000}};
  Build();
  for (const Case& c : cases) {
    MissionManager::iTutorialIndex = 14;
    MissionManager::iMissionStepIndex = c.s;
    MissionManager::iMissionIndex = c.index;
    EXPECT_EQ(mission->iMissionCompleteAmount(1), c.target) << c.s << "/" << c.index;
    EXPECT_EQ(mission->iMissionRewardAmount(1), c.reward) << c.s;
  }
  // A kind other than guide or cycle pays nothing.
  EXPECT_EQ(mission->iMissionRewardAmount(2), 0);
  EXPECT_EQ(mission->iMissionCompleteAmount(0), 0) << "guide over";
}

TEST_F(MissionTest, NoAdsMakesTheAdMissionComplete) {
  MissionManager::iTutorialIndex = 14;
  MissionManager::iMissionIndex = 5;
  // With this set, the count reads 1 of 1 although no ad view was ever reported.
  BuffManager::iBuffAdsBuy = 1;
  Build();
  EXPECT_EQ(BannerTitle(), "광고 보기\n(1/1)");
  EXPECT_TRUE(BannerLit());
  const long before = Rubies();
  mission->MissionRewardGetBtn();
  EXPECT_EQ(Rubies() - before, 300);
  EXPECT_EQ(MissionManager::iMissionIndex, 6);
}

TEST_F(MissionTest, KillsOfAnotherMissionAreLost) {
  MissionManager::iTutorialIndex = 14;
  MissionManager::iMissionIndex = 1;
  Build();
  Kills(30);
  // With the guide over, kills count only while the kill mission is the current one.
  EXPECT_EQ(MissionManager::iMissionCount[2], 0);
  mission->MissionCondtionApply(1, 1, 3);
  mission->MissionRewardGetBtn();
  ASSERT_EQ(MissionManager::iMissionIndex, 2);
  Kills(30);
  EXPECT_EQ(BannerTitle(), "몬스터 퇴치\n(30/100)");
  // An unknown kind, a negative index and a guide index one past the last must all be accepted
  // without harm.
  mission->MissionCondtionApply(7, 0, 1);
  mission->MissionCondtionApply(1, -1, 1);
  mission->MissionCondtionApply(0, 14, 1);
}

TEST_F(MissionTest, ThrottledWritesWithTheScenesOwnMarks) {
  // Guide kills every 60 (not at the claim), cycle kills every 50 and at the claim.
  MissionManager::iTutorialIndex = 1;
  // Guide step 1 and cycle mission 2 both count kills, so every kill below advances two counters
  // with separate save marks.
  MissionManager::iMissionIndex = 2;
  Build();
  Kills(49);
  EXPECT_EQ(DataManager::MISSION_COUNT_03.get(), 0);
  Kills(1);
  EXPECT_EQ(DataManager::MISSION_COUNT_03.get(), 50);
  Kills(9);
  // At 59 kills the guide is one short of its first write, so the store holds no list at all.
  EXPECT_EQ(StoredGuide(1), -1) << "nothing written yet";
  Kills(1);
  EXPECT_EQ(StoredGuide(1), 60);
  EXPECT_EQ(DataManager::MISSION_COUNT_03.get(), 50);
  Kills(49);
  // The total is now 109. The cycle count was written again at 100, while the guide's next write
  // is not due before 120.
  EXPECT_EQ(DataManager::MISSION_COUNT_03.get(), 100);
  EXPECT_EQ(StoredGuide(1), 60);
  // Ending the guide by hand makes the claim apply to the cycle mission, whose 109 kills exceed
  // the target of 100.
  MissionManager::iTutorialIndex = 14;
  mission->MissionRewardGetBtn();
  EXPECT_EQ(DataManager::MISSION_COUNT_03.get(), 0);

  // A new play scene starts its marks at 0: a stored 300 writes 301 at the first kill.
  TearDown();
  SetUp();
  MissionManager::iTutorialIndex = 1;
  MissionManager::iTutorialCount[1] = 150;
  MissionManager::iMissionIndex = 2;
  MissionManager::iMissionCount[2] = 300;
  Build();
  EXPECT_EQ(mission->iTutorial_01_SaveCount, 0);
  EXPECT_EQ(mission->iMission_02_SaveCount, 0);
  Kills(1);
  // The distance from the mark is 301 - 0, well past 50, so the first kill writes. The guide does
  // the same with 151 against 60.
  EXPECT_EQ(DataManager::MISSION_COUNT_03.get(), 301);
  EXPECT_EQ(StoredGuide(1), 151);
  // Everything else is written at every change.
  MissionManager::iMissionIndex = 3;
  mission->MissionCondtionApply(1, 3, 1);
  EXPECT_EQ(DataManager::MISSION_COUNT_04.get(), 1);
}

TEST_F(MissionTest, StoredGuideCountsAndPositions) {
  struct Case {
    const char* what;
    std::string text;
    int first, last;  // counts of steps 0 and 13 after the load
    // Short and overlong lists load silently, with missing steps at 0 and extra ones dropped. A
    // list with one bad entry is discarded whole, so its readable first value of 1 is lost too.
    bool logged;
  } cases[] = {{"fourteen", R"({"d":[{"t":[5,1,2,3,4,5,6,7,8,9,10,11,12,13]}]})", 5, 13, false},
               {"shorter", R"({"d":[{"t":[7,8]}]})", 7, 0, false},
               {"past fourteen", R"({"d":[{"t":[1,1,2,3,4,5,6,7,8,9,10,11,12,13,99,98]}]})", 1, 13, false},
               {"malformed", R"({"d":[{"t":[1,"x"]}]})", 0, 0, true},
               {"not json", "{{", 0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    DataManager::TUTORIAL_COUNT = c.text;
    // Loads the stored texts into the static state, so it has to run after the store is filled and
    // before the scene is built.
    IntroManager::AwakeInit_MissionData();
    Build();
    EXPECT_EQ(MissionManager::iTutorialCount.size(), 14u);
    EXPECT_EQ(MissionManager::iTutorialCount[0], c.first);
    EXPECT_EQ(MissionManager::iTutorialCount[13], c.last);
    EXPECT_EQ(platform::CapturedLog().find("TUTORIAL_COUNT") != std::string::npos, c.logged);
  }
  // Saving writes the compact form with fourteen plain integers.
  mission->SaveMissionData(0);
  // The last row was unreadable and loaded as zeros, and the save replaces that text with a full
  // list.
  EXPECT_EQ(DataManager::TUTORIAL_COUNT.get(), R"({"d":[{"t":[0,0,0,0,0,0,0,0,0,0,0,0,0,0]}]})");

  // Positions outside their range read as the start, logged.
  struct Pos {
    // Each value is checked alone, so a bad one falls back to 0 and its neighbours keep theirs.
    // Mission index 7 is the first one out of range.
    int tutorial, step, index;
    int wantTutorial, wantStep, wantIndex;
  } positions[] = {{3, 2, 6, 3, 2, 6}, {-3, 4, 1, 0, 4, 1}, {5, -1, 2, 5, 0, 2}, {5, 1, 7, 5, 1, 0}, {5, 1, -1, 5, 1, 0}};
  for (const Pos& p : positions) {
    // The capture is restarted for each row, so that a message from an earlier row cannot satisfy
    // the search below.
    platform::SetLogCapture(false);
    platform::SetLogCapture(true);
    DataManager::TUTORIAL_INDEX = p.tutorial;
    DataManager::MISSION_STEP = p.step;
    DataManager::MISSION_INDEX = p.index;
    IntroManager::AwakeInit_MissionData();
    EXPECT_EQ(MissionManager::iTutorialIndex, p.wantTutorial);
    EXPECT_EQ(MissionManager::iMissionStepIndex, p.wantStep);
    EXPECT_EQ(MissionManager::iMissionIndex, p.wantIndex);
    const bool bad = p.tutorial != p.wantTutorial || p.step != p.wantStep || p.index != p.wantIndex;
    EXPECT_EQ(platform::CapturedLog().find("read as 0") != std::string::npos, bad);
  }
}
