// The dragon king's room, the dragon's nest and the five-elements mountain in the window:
// screenshots of the three popups, a nest fight with its "LV." label and the reward popup; a
// click-through by a seeded player past 500 stages who enters the nest from the dungeon tab,
// waits out the 30 s and sees the crystals paid, then goes back to the dungeon tab, enters the
// mountain and sees its rocks crumble.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/GameWindowFixture.h"
#include "battle/DungeonManager.h"
#include "battle/EnemyContainer.h"
#include "battle/EnemyController.h"
#include "battle/RockPieceController.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "growth/ArtifactManager.h"
#include "growth/UpgradeManager.h"
#include "support/LayoutAssert.h"
#include "ui/RewardGrid.h"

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
  // A mountain look whose rocks are in mid-flight: every fragment well on its way sideways and
  // none arrived yet.
  static RockPieceController* CrumblingRocks() {
    auto* pool = engine::FindObjectOfType<EnemyContainer>(true);
    if (!pool) return nullptr;
    for (EnemyController* e : pool->_EnemyController) {
      if (!e || e->iEnemyType != 3 || !e->gameObject->activeInHierarchy()) continue;
      for (RockPieceController* rock : e->_RockPieceController) {
        if (!rock || !rock->gameObject->activeInHierarchy() || !rock->bMountainDie || rock->_DropInfo.empty()) continue;
        bool midFlight = true;
        for (const DropInfo& d : rock->_DropInfo)
          midFlight = midFlight && d.running() && !d.landed() && d.px >= 0.35f && d.px <= 0.8f;
        if (midFlight) return rock;
      }
    }
    return nullptr;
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
  EXPECT_EQ(StageManager::instance->text_StageClearPer->text().rfind("LV.", 0), 0u);
  Save("harudan-dungeons2-nest-fight.png");
  for (int i = 0; i < 300 && StageManager::bDragonChallengeFlag; ++i) Play(0.1f);
  ASSERT_FALSE(StageManager::bDragonChallengeFlag);
  for (int i = 0; i < 30 && !Visible(kReward); ++i) Play(0.1f);
  ASSERT_TRUE(Visible(kReward));
  Play(1.5f);
  Frames(3);
  EXPECT_TRUE(DrawnOnTop(kReward)) << "the nest's reward";
  EXPECT_LAYOUT_OK(engine::FindObject(kReward));
  Save("harudan-dungeons2-nest-reward.png");
  EXPECT_GT(CharacterInfo::instance->CurrentDragonCrystal(), crystals);
  EXPECT_GT(DungeonManager::iDragonDungeonClearStage, 0);
  Click((std::string(kReward) + "/Panel/Body/ConfirmBtn").c_str());

  // Back to the dungeon tab as a player would, into the mountain from its popup.
  Frames(2);
  // The nest's leaving switch left no fight running, so the mountain's battle button may start one.
  ASSERT_FALSE(StageManager::bDungeonChallengeFlag());
  ASSERT_FALSE(Visible(kReward));
  if (!Visible("PopupCanvas/DungeonScreen")) Click("GameCanvas/MenuBar/DungeonBtn");
  Click("PopupCanvas/DungeonScreen/Panel/Body/TabBtn1");
  Frames(2);
  Click((std::string(kCards) + "DungeonCard3/EnterBtn").c_str());
  Frames(2);
  ASSERT_TRUE(Visible(kMountain));
  Click((std::string(kMountain) + "/Panel/Body/BattleBtn").c_str());
  ASSERT_TRUE(StageManager::bMountainDestroydChallengeFlag);
  RockPieceController* rock = nullptr;
  for (int i = 0; i < 600 && !(rock = CrumblingRocks()); ++i) Play(1.0f / 60);
  ASSERT_NE(rock, nullptr) << "no mountain crumbled; kills " << DungeonManager::iMountainDestroydKillCnt;
  // What a player sees: the fragments fly off, away from where the mountain stood, and spin.
  std::vector<engine::Vec2> before;
  for (engine::Transform* t : rock->trs_RockPiece) before.push_back(t->position());
  Frames(4);
  size_t moved = 0, off = 0, inView = 0;
  const engine::Camera* camera = engine::Camera::main;
  ASSERT_NE(camera, nullptr);
  for (size_t i = 0; i < rock->trs_RockPiece.size(); ++i) {
    const engine::Vec2 now = rock->trs_RockPiece[i]->position();
    if (now.x > before[i].x) ++moved;
    if (camera->viewport.Contains(camera->WorldToCanvas(now))) ++inView;
    if (std::fabs(rock->trs_RockPiece[i]->localPosition().x - rock->v3_RockPieceOrgPos[i].x) > 1) ++off;
    if (rock->trs_RockPieceRot[i]->localRotation() == 0) ADD_FAILURE() << "piece " << i << " does not spin";
  }
  EXPECT_EQ(moved, rock->trs_RockPiece.size());
  EXPECT_EQ(off, rock->trs_RockPiece.size());
  EXPECT_EQ(inView, rock->trs_RockPiece.size());
  EXPECT_TRUE(StageManager::bMountainDestroydChallengeFlag);
  EXPECT_GT(DungeonManager::iMountainDestroydKillCnt, 0);
  EXPECT_LAYOUT_OK(engine::FindObject("GameCanvas"));
  Save("harudan-dungeons2-mountain-crumble.png");
}

// A won fight's reward is drawn over what the fight reopens: the room's result over its next
// stage's popup (shown in the same step, and built after it), a sweep's reward over the room's
// popup, the mountain's result over the dungeon screen. The result popup is the one reward
// grid: 24 rewards scroll to the 24th, a short row is centred.
TEST_F(DungeonsTwoWindow, AFightsRewardIsDrawnOverThePopupsItAnswers) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  Seed();
  auto* dm = engine::FindObjectOfType<DungeonManager>(true);
  ASSERT_NE(dm, nullptr);
  // Opens a dungeon card's popup from the dungeon tab, starts its fight and plays to the result.
  auto fightToResult = [&](const char* card, const char* popup, const bool& challenge) {
    if (!Visible("PopupCanvas/DungeonScreen")) Click("GameCanvas/MenuBar/DungeonBtn");
    Click("PopupCanvas/DungeonScreen/Panel/Body/TabBtn1");
    Frames(3);
    Click((std::string(kCards) + card + "/EnterBtn").c_str());
    Frames(3);
    ASSERT_TRUE(Visible(popup)) << popup;
    Click((std::string(popup) + "/Panel/Body/BattleBtn").c_str());
    ASSERT_TRUE(challenge) << card << "'s fight did not start";
    for (int i = 0; i < 1200 && !Visible(kReward); ++i) Play(0.1f);
    ASSERT_TRUE(Visible(kReward)) << card << "'s fight gave no result";
    Play(1.5f);
    Frames(3);
  };
  fightToResult("DungeonCard2", kRoom, StageManager::bDragonKingsRommChallengeFlag);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(Visible(kRoom)) << "the next stage's popup opens with the result";
  EXPECT_TRUE(DrawnOnTop(kReward)) << "the room's result over its next stage's popup";
  EXPECT_LAYOUT_OK(engine::FindObject(kReward));
  Save("harudan-dungeons2-room-reward.png");
  Click((std::string(kReward) + "/Panel/Body/ConfirmBtn").c_str());
  Frames(2);
  EXPECT_TRUE(DrawnOnTop(kRoom));

  // The beaten stage swept: the reward popup over the room's popup.
  ASSERT_EQ(DungeonManager::iDragonKingsRoomClearStage, 1);
  Click((std::string(kRoom) + "/Panel/Body/StageBack").c_str());
  Click((std::string(kRoom) + "/Panel/Body/SweepBtn").c_str());
  Frames(3);
  EXPECT_TRUE(DrawnOnTop("PopupCanvas/RewardPopUp")) << "the sweep's reward over the room's popup";
  Click("PopupCanvas/RewardPopUp/Panel/Body/ConfirmBtn");
  dm->obj_DragonKingsRoomStagePopUp->SetActive(false);
  Frames(2);

  // The mountain's fight to its end.
  fightToResult("DungeonCard3", kMountain, StageManager::bMountainDestroydChallengeFlag);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(DrawnOnTop(kReward)) << "the mountain's result";
  EXPECT_LAYOUT_OK(engine::FindObject(kReward));
  Save("harudan-dungeons2-mountain-reward.png");

  // One shown slot sits in the middle of the popup.
  const std::string slots = std::string(kReward) + "/Panel/Body/Slots";
  engine::GameObject* view = engine::FindObject(slots);
  ASSERT_NE(view, nullptr);
  auto* grid = view->GetComponent<Widgets::RewardGrid>();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->Shown(), 1);
  const engine::Rect panel = engine::FindObject((std::string(kReward) + "/Panel").c_str())->rect->WorldRect();
  for (engine::GameObject* c : grid->content->children())
    if (c->activeSelf()) {
      EXPECT_NEAR(c->rect->WorldRect().Center().x, panel.Center().x, 1.0f) << "a lone reward is centred";
    }

  // 24 rewards in the same grid: the 24th is reached by the wheel.
  Click((std::string(kReward) + "/Panel/Body/ConfirmBtn").c_str());
  ASSERT_NE(grid->Cell(23), nullptr);
  for (int i = 0; i < 24; ++i) {
    engine::GameObject* cell = grid->Cell(i);
    cell->SetActive(true);
    if (auto* t = cell->Find("Amount")) t->GetComponent<engine::Text>()->SetText(std::to_string(1000 * (i + 1)));
    if (auto* icon = cell->Find("Icon")) icon->GetComponent<engine::Image>()->sprite = "icon_gold";
  }
  dm->obj_AdventureRewardPopUp->SetActive(true);
  Frames(3);
  EXPECT_EQ(grid->Shown(), 24);
  EXPECT_TRUE(DrawnOnTop(kReward));
  EXPECT_LAYOUT_OK(engine::FindObject(kReward));
  engine::GameObject* last = grid->Cell(23);
  EXPECT_GT(last->rect->WorldRect().y + last->rect->WorldRect().h, view->rect->WorldRect().y + view->rect->WorldRect().h)
      << "the 24th starts below the view";
  Save("harudan-dungeons2-reward-24-top.png");
  EXPECT_TRUE(WheelIntoView(view, last)) << "the 24th reward is reachable";
  EXPECT_LAYOUT_OK(engine::FindObject(kReward));
  Save("harudan-dungeons2-reward-24-bottom.png");
}
