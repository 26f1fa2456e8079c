// A boss kill's map change during a popup move, and stage indexes read from a damaged save.
#include <climits>
#include <cmath>

#include "battle/StageFormulas.h"
#include "economy/QuestManager.h"
#include "growth/CollectionManager.h"
#include "ui/OptionManager.h"
#include "scenes/IntroManager.h"
#include "platform/Log.h"
#include "stage_fixture.h"

TEST(StageMove, PopupMoveSurvivesAMapChangeDuringItsFade) {
  // The kill's StageMove comes at several points of the popup move's 0.3 s wait.
  for (float after : {0.0f, 0.1f, 0.25f}) {
    StageScene s({.stageIndex = 3, .clearIndex = 600});
    s.sm->StagePopUpBtn();
    s.sm->StagePopupStageSelectChanged(500.0f / 600.0f);  // stage index 500, chapter 2
    s.sm->StagePopUpStageMoveBtn();
    if (after > 0) s.host.StepSeconds(after);
    s.sm->StageMove();
    s.host.StepSeconds(0.7f);
    EXPECT_EQ(StageManager::iStageIndex, 500) << after;
    EXPECT_EQ(DataManager::NORMAL_STAGE_INDEX.get(), 500) << after;
    EXPECT_EQ(StageManager::iNormalStageChapterIndex, 2) << after;
    EXPECT_TRUE(s.sm->obj_NormalStageMap_01[2]->activeSelf()) << after;
    EXPECT_EQ(s.sm->text_CurrentStage->text(), "STAGE 501") << after;
    EXPECT_EQ(s.pool->iEnemyCreateCnt, s.pool->AliveCount()) << after;
  }
}

TEST(StageStored, DamagedIndexesAreClampedAndLogged) {
  struct Case {
    int stored;
    int expected;
  };
  const Case cases[] = {{-5, 0}, {INT_MIN, 0}, {INT_MAX, StageManager::kMaxStageIndex}, {41, 41}};
  for (const Case& c : cases) {
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    DataManager::NORMAL_STAGE_INDEX = c.stored;
    DataManager::NORMAL_STAGE_CLEAR_INDEX = c.stored;
    platform::SetLogCapture(true);
    IntroManager::AwakeInit_StageData();
    std::string log = platform::CapturedLog();
    platform::SetLogCapture(false);
    EXPECT_EQ(StageManager::iStageIndex, c.expected) << c.stored;
    EXPECT_EQ(StageManager::iStageClearIndex, c.expected) << c.stored;
    EXPECT_EQ(log.find("NORMAL_STAGE_INDEX") != std::string::npos, c.stored != c.expected) << log;
    // The loop's arithmetic on it stays sound: a kill target above zero, a finite gauge.
    EXPECT_GT(StageFormulas::StageClearKill(StageManager::iStageIndex), 0);
    float fill = StageFormulas::StageFillAmount(3, StageManager::iStageIndex);
    EXPECT_TRUE(std::isfinite(fill) && fill >= 0) << c.stored;
    EXPECT_GT(StageManager::iStageIndex + 1, 0);
  }
  StageManager::iStageIndex = StageManager::iStageClearIndex = 0;
}

// Other stored ints that feed arithmetic: read clamped (the loader) or added saturating.
TEST(StageStored, StoredIntsInArithmeticStayInRange) {
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  DataManager::BGM_VOLUME = INT_MIN;
  DataManager::SFX_VOLUME = 99;
  DataManager::COLLECTION_LEVEL = INT_MAX;
  IntroManager::AwakeInit_PlayerData();
  IntroManager::AwakeInit_CollectionData();
  EXPECT_EQ(OptionManager::bgm_volume, 0);
  EXPECT_EQ(OptionManager::sfx_volume, 10);
  EXPECT_GT(CollectionManager::iCollectionAbilty(), 0);

  engine::HeadlessHost host;
  auto* quest = engine::GameObject::Create("Quest")->AddComponent<QuestManager>();
  quest->iRepeatQuestCount[0] = INT_MAX - 1;
  quest->IncreaseCount(1, 0, 5);
  EXPECT_EQ(quest->GetQuestCount(1, 0), INT_MAX);
  CollectionManager::iCollectionLevel = 0;
  OptionManager::bgm_volume = OptionManager::sfx_volume = 0;
}
