// The dragon king's room, the dragon's nest and the five-elements mountain in the window:
// screenshots of the three popups, a nest fight with its "LV." label and the reward popup; a click-through by a seeded player past 500 stages who enters the nest
// from the dungeon tab, waits out the 30 s and sees the crystals paid.
#include <gtest/gtest.h>

#include "app/GameWindowFixture.h"
#include "battle/DungeonManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "growth/ArtifactManager.h"
#include "growth/UpgradeManager.h"
#include "support/LayoutAssert.h"

namespace {
constexpr int64_t kNow = 1798372800;  // 2026-12-27 12:00 UTC
constexpr const char* kCards = "PopupCanvas/DungeonScreen/Panel/Body/TabSlot1/";
constexpr const char* kNest = "PopupCanvas/DragonStagePopUp";
constexpr const char* kRoom = "PopupCanvas/DragonKingsRoomStagePopUp";
constexpr const char* kMountain = "PopupCanvas/MountainStagePopUp";
constexpr const char* kReward = "PopupCanvas/AdventureRewardPopUp";
}  // namespace

class DungeonsTwoWindow : public testing_support::GameWindowFixture {
 protected:
  void SetUp() override {
    GameWindowFixture::SetUp();
    if (IsSkipped()) return;
    online_.service->SetServerTime(kNow);
  }
  void Seed() {
    StageManager::iStageClearIndex = 500;
    DataManager::NORMAL_STAGE_CLEAR_INDEX = 500;
    DataManager::UPGRADE_ENCHANT_LEVEL_01 = 299999;
    UpgradeManager::LoadStoredLevels();
    ArtifactManager::SetArtifactLevel(0, 20);
  }
};

TEST_F(DungeonsTwoWindow, PopupsNestFightCrumbleAndRewardByClicks) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  Seed();
  auto* dm = engine::FindObjectOfType<DungeonManager>(true);
  ASSERT_NE(dm, nullptr);
  dm->list_ObjPoolIndex.clear();
  dm->ObjPoolSet();
  Frames(2);
  Click("GameCanvas/MenuBar/DungeonBtn");
  Click("PopupCanvas/DungeonScreen/Panel/Body/TabBtn1");
  Frames(3);

  // The room's stage popup and the mountain's popup.
  Click((std::string(kCards) + "DungeonCard2/EnterBtn").c_str());
  Frames(3);
  ASSERT_TRUE(Visible(kRoom));
  EXPECT_LAYOUT_OK(engine::FindObject(kRoom));
  Save("harudan-dungeons2-room-popup.png");
  dm->obj_DragonKingsRoomStagePopUp->SetActive(false);
  Click((std::string(kCards) + "DungeonCard3/EnterBtn").c_str());
  Frames(3);
  ASSERT_TRUE(Visible(kMountain));
  EXPECT_LAYOUT_OK(engine::FindObject(kMountain));
  Save("harudan-dungeons2-mountain-popup.png");
  dm->obj_MountainStagePopUp->SetActive(false);

  // The nest: popup, fight, its level label, the 30 s, the crystals.
  Click((std::string(kCards) + "DungeonCard1/EnterBtn").c_str());
  Frames(3);
  ASSERT_TRUE(Visible(kNest));
  EXPECT_LAYOUT_OK(engine::FindObject(kNest));
  Save("harudan-dungeons2-nest-popup.png");
  const auto crystals = CharacterInfo::instance->CurrentDragonCrystal();
  Click((std::string(kNest) + "/Panel/Body/BattleBtn").c_str());
  Play(0.4f);
  ASSERT_TRUE(StageManager::bDragonChallengeFlag);
  Play(6);
  Frames(2);
  ASSERT_NE(StageManager::instance->text_StageClearPer, nullptr);
  EXPECT_EQ(StageManager::instance->text_StageClearPer->text.rfind("LV.", 0), 0u);
  Save("harudan-dungeons2-nest-fight.png");
  for (int i = 0; i < 300 && StageManager::bDragonChallengeFlag; ++i) Play(0.1f);
  ASSERT_FALSE(StageManager::bDragonChallengeFlag);
  for (int i = 0; i < 30 && !Visible(kReward); ++i) Play(0.1f);
  ASSERT_TRUE(Visible(kReward));
  Play(1.5f);
  Frames(3);
  EXPECT_LAYOUT_OK(engine::FindObject(kReward));
  Save("harudan-dungeons2-nest-reward.png");
  EXPECT_GT(CharacterInfo::instance->CurrentDragonCrystal(), crystals);
  EXPECT_GT(DungeonManager::iDragonDungeonClearStage, 0);
  Click((std::string(kReward) + "/Panel/Body/ConfirmBtn").c_str());
}
