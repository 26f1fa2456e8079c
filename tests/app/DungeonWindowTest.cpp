// The dungeon screen in the window: screenshots of both tabs, the stage popup, a forest fight
// and the reward popup; a click-through by a level-20 player with attack growth who opens
// "던전", fights map 1 EASY and sees the reward popup, and a refused gate's toast.
#include <gtest/gtest.h>

#include "app/GameWindowFixture.h"
#include "battle/DungeonManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "growth/UpgradeManager.h"
#include "support/LayoutAssert.h"
#include "ui/GlobalToast.h"

namespace {
constexpr int64_t kNow = 1798372800;  // 2026-12-27 12:00 UTC
constexpr const char* kScreen = "PopupCanvas/DungeonScreen";
constexpr const char* kStagePopup = "PopupCanvas/DungeonScreen/AdventurePopUp";
constexpr const char* kReward = "PopupCanvas/AdventureRewardPopUp";
}  // namespace

class DungeonWindow : public testing_support::GameWindowFixture {
 protected:
  void SetUp() override {
    GameWindowFixture::SetUp();
    if (IsSkipped()) return;
    online_.service->SetServerTime(kNow);
  }
};

TEST_F(DungeonWindow, TabsStagePopupForestFightAndRewardByClicks) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  // The player: level 20, attack upgrades enough to hurt the forest's enemies.
  CharacterInfo::instance->CurrentLevel(20);
  DataManager::UPGRADE_ENCHANT_LEVEL_01 = 3000;
  UpgradeManager::LoadStoredLevels();
  auto* dm = engine::FindObjectOfType<DungeonManager>(true);
  ASSERT_NE(dm, nullptr);
  dm->list_ObjPoolIndex.clear();
  dm->ObjPoolSet();
  Frames(2);

  Click("GameCanvas/MenuBar/DungeonBtn");
  Frames(3);
  ASSERT_TRUE(Visible(kScreen));
  EXPECT_LAYOUT_OK(engine::FindObject(kScreen));
  Save("harudan-dungeon-adventure-tab.png");

  // The dungeon tab: the dragon king's room is locked; its gate answers with a toast.
  Click("PopupCanvas/DungeonScreen/Panel/Body/TabBtn1");
  Frames(3);
  EXPECT_LAYOUT_OK(engine::FindObject(kScreen));
  Save("harudan-dungeon-dungeon-tab.png");
  Click("PopupCanvas/DungeonScreen/Panel/Body/TabSlot1/DungeonCard2/EnterBtn");
  Frames(2);
  EXPECT_EQ(GlobalToast::instance->Text_Toast->text(), "50 스테이지 클리어 후 도전 가능");

  // Map 1 on the adventure tab: the stage popup.
  Click("PopupCanvas/DungeonScreen/Panel/Body/TabBtn0");
  Click("PopupCanvas/DungeonScreen/Panel/Body/TabSlot0/MapBtn0");
  Frames(3);
  ASSERT_TRUE(Visible(kStagePopup));
  EXPECT_LAYOUT_OK(engine::FindObject(kStagePopup));
  Save("harudan-dungeon-stage-popup.png");

  Click("PopupCanvas/DungeonScreen/AdventurePopUp/Panel/Body/BattleBtn");
  Play(0.4f);
  ASSERT_TRUE(StageManager::bAdventureChallengeFlag);
  EXPECT_FALSE(Visible(kScreen));
  Play(1.5f);
  Frames(2);
  Save("harudan-dungeon-forest-fight.png");
  for (int i = 0; i < 250 && StageManager::bAdventureChallengeFlag; ++i) Play(0.1f);
  ASSERT_FALSE(StageManager::bAdventureChallengeFlag);
  for (int i = 0; i < 30 && !Visible(kReward); ++i) Play(0.1f);
  ASSERT_TRUE(Visible(kReward)) << "the fight was not won";
  EXPECT_TRUE(Visible(kScreen));
  EXPECT_EQ(DungeonManager::iAdventureClearStage, 1);
  Play(1.5f);  // the fade curtain has lifted
  Frames(3);
  EXPECT_TRUE(DrawnOnTop(kReward)) << "the fight's reward over the dungeon screen it reopens";
  EXPECT_LAYOUT_OK(engine::FindObject(kReward));
  Save("harudan-dungeon-reward-popup.png");
  Click("PopupCanvas/AdventureRewardPopUp/Panel/Body/ConfirmBtn");
  EXPECT_FALSE(Visible(kReward));
}

// A late player: the last map's HELL pays amounts of two unit groups; the stage popup and the
// reward popup of a sweep show them on one line in their slots.
TEST_F(DungeonWindow, LateRewardsFitTheirSlots) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  CharacterInfo::instance->CurrentLevel(600);
  DungeonManager::iAdventureClearChapter = 3;
  DungeonManager::iAdventureClearStage = 10;
  auto* dm = engine::FindObjectOfType<DungeonManager>(true);
  ASSERT_NE(dm, nullptr);
  Click("GameCanvas/MenuBar/DungeonBtn");
  Frames(3);
  ASSERT_TRUE(Visible(kScreen));
  dm->AdventureMapStageBtn(DungeonManager::kMaps - 1);
  dm->AdventureDifficultyBtn(DungeonManager::kDifficulties - 1);
  Frames(3);
  ASSERT_TRUE(Visible(kStagePopup));
  EXPECT_NE(dm->info_AdventureReward[3].text_amount->text().find(' '), std::string::npos);
  EXPECT_LAYOUT_OK(engine::FindObject(kStagePopup));
  Save("harudan-dungeon-stage-popup-late.png");

  DungeonManager::iDungeonTicket[0] = 6;
  dm->AdventureSweepTry(1);  // the sweep's grant shows in the one reward popup
  Frames(3);
  engine::GameObject* reward = engine::FindObject("PopupCanvas/RewardPopUp");
  ASSERT_TRUE(reward && reward->activeInHierarchy());
  EXPECT_LAYOUT_OK(reward);
  Save("harudan-dungeon-reward-popup-late.png");
}
