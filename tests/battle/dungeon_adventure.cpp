// The adventure dungeon in the play scene: formulas, gates, the free first clear, progress,
// the reward popup, time-out, sweeps; and the map switches of every dungeon kind.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle/CharacterController.h"
#include "battle/dungeon_fixture.h"
#include "data/Kinds.h"
#include "data/Utility.h"
#include "economy/RewardManager.h"
#include "growth/UISkillManager.h"
#include "support/LayoutAssert.h"

using namespace dungeon_test;
using platform::BigInteger;

TEST_F(DungeonScene, AdventureFormulasByMapAndDifficulty) {
  struct Row { int map, d; const char* hp; const char* def; int64_t gold; int stones; };
  const Row rows[] = {
      {0, 0, "3175", "633", 220000, 420},
      {9, 3, nullptr, nullptr, 14000LL * (40 * 6000 + 5000), 14000 * 60},
  };
  for (const Row& r : rows) {
    DungeonManager::iAdventureSelectStage = r.map;
    DungeonManager::iAdventureSelectChapter = r.d;
    if (r.hp) {
      EXPECT_EQ(DungeonManager::bi_AdventureEnemyHP().ToString(), r.hp);
    }
    if (r.def) {
      EXPECT_EQ(DungeonManager::bi_AdventureEnemyDefense().ToString(), r.def);
    }
    EXPECT_EQ(DungeonManager::lAdventureClearGold(r.d, r.map), r.gold);
    EXPECT_EQ(DungeonManager::iAdventureClearEnchantStone(r.d, r.map), r.stones);
  }
  EXPECT_GT(DungeonManager::lAdventureClearGold(3, 9), int64_t{INT32_MAX});
  // HELL map 10 in single precision: (40 x 45)^4.5, F0-rounded.
  DungeonManager::iAdventureSelectStage = 9;
  DungeonManager::iAdventureSelectChapter = 3;
  EXPECT_EQ(DungeonManager::bi_AdventureEnemyHP(), Utility::F0(Utility::Powf(1800.0f, 4.5f)));
  EXPECT_EQ(DungeonManager::iAdventureEnterLevelLimit[0], 20);
  EXPECT_EQ(DungeonManager::AdventureMonsterAmount[4], 40);
}

TEST_F(DungeonScene, AdventureGatesLevelProgressAndRunningChallenge) {
  Start(19);
  dm->AdventureMapStageBtn(0);
  dm->DungeonEnterBtn(0);
  EXPECT_EQ(Toast(), "20레벨 달성 시 입장 가능");
  EXPECT_FALSE(StageManager::bAdventureChallengeFlag);
  player->CurrentLevel(80);
  DungeonManager::iAdventureClearStage = 1;
  struct Case { int map, d; };
  for (Case c : {Case{2, 0}, Case{0, 1}}) {  // map 3 with one cleared; NORMAL before EASY is done
    ClearToast();
    dm->AdventureMapStageBtn(c.map);
    dm->AdventureDifficultyBtn(c.d);
    dm->DungeonEnterBtn(0);
    EXPECT_EQ(Toast(), "이전 스테이지를 클리어해야 합니다");
  }
  // At level 560 no level gate applies; a running challenge refuses with toast 6.
  player->CurrentLevel(600);
  DungeonManager::iAdventureClearChapter = 3;
  DungeonManager::iAdventureClearStage = 10;
  StageManager::bNormalBossChallengeFlag = true;
  dm->AdventureMapStageBtn(9);
  dm->AdventureDifficultyBtn(3);
  dm->DungeonEnterBtn(0);
  EXPECT_EQ(Toast(), GlobalToast::sToastText(6));
  StageManager::bNormalBossChallengeFlag = false;
  dm->DungeonEnterBtn(0);
  StepSeconds(0.3f);
  EXPECT_TRUE(StageManager::bAdventureChallengeFlag);
}

TEST_F(DungeonScene, FreeFirstClearThenATicketAndTheRewardPopup) {
  Start();
  OpenScreen();
  ASSERT_EQ(DungeonManager::iDungeonTicket[0], 6);
  // Level 20 opens map 1 only; the arrows stop at the ends; selections are stored.
  EXPECT_FALSE(dm->obj_AdventureLevelLockImage[0]->activeSelf());
  EXPECT_TRUE(dm->obj_AdventureLevelLockImage[1]->activeSelf());
  dm->AdventureMapStageBtn(9);
  EXPECT_TRUE(dm->obj_AdventureStageBtn[0]->activeSelf());
  EXPECT_FALSE(dm->obj_AdventureStageBtn[1]->activeSelf());
  EXPECT_EQ(DataManager::ADVENTURE_DUNGEON_SELECT_STAGE.get(), 9);
  dm->AdventureStageBtn(-1);
  EXPECT_EQ(DungeonManager::iAdventureSelectStage, 8);
  EXPECT_TRUE(dm->obj_AdventureStageSelectImage[8]->activeSelf());
  EXPECT_FALSE(dm->obj_AdventureStageSelectImage[9]->activeSelf());
  dm->AdventureMapStageBtn(0);
  EXPECT_FALSE(dm->obj_AdventureStageBtn[0]->activeSelf());
  EXPECT_TRUE(Shown(dm->obj_AdventureBattleFreeText));
  EXPECT_EQ(dm->info_AdventureReward[0].text_amount->text(), "1");
  {
    SCOPED_TRACE("stage popup");
    EXPECT_LAYOUT_OK();
  }
  dm->DungeonEnterBtn(0);
  StepSeconds(0.3f);
  ASSERT_TRUE(StageManager::bAdventureChallengeFlag);
  EXPECT_EQ(Alive(), 40);
  EXPECT_EQ(stage->text_CurrentStage->text(), "검은숲 1");
  EXPECT_EQ(stage->text_StageClearPer->text(), "40");
  EXPECT_TRUE(stage->obj_NormalStageMap_01[StageManager::kAdventureMapSlot]->activeSelf());
  EXPECT_FALSE(stage->obj_NormalStageMap_01[0]->activeSelf());
  EXPECT_TRUE(stage->obj_MapFog->activeSelf());
  EXPECT_FALSE(stage->obj_MapCloudGroup->activeSelf());
  KillAll();
  EXPECT_FALSE(StageManager::bBossChallengeTimerFlag[BossKind::kAdventure]);
  StepSeconds(0.25f);  // the success hook ran
  EXPECT_EQ(DungeonManager::iAdventureClearStage, 1);
  EXPECT_EQ(DataManager::ADVENTURE_DUNGEON_CLEAR_STAGE.get(), 1);
  EXPECT_EQ(DungeonManager::iDungeonTicket[0], 6);  // free
  StepSeconds(0.9f);                               // still in the notice's second
  EXPECT_FALSE(Shown(dm->obj_AdventureRewardPopUp));
  const BigInteger gold = player->CurrentGold(), stones = player->CurrentEnchantStone();
  StepSeconds(0.4f);  // 1 s, the fade, 0.2 s
  ASSERT_TRUE(Shown(dm->obj_AdventureRewardPopUp));
  EXPECT_TRUE(Shown(dm->obj_DungeonScreen));
  EXPECT_EQ(player->CurrentGold() - gold, BigInteger(220000));
  EXPECT_EQ(player->CurrentEnchantStone() - stones, BigInteger(420));
  EXPECT_EQ(stage->text_CurrentStage->text(), "STAGE 1");
  EXPECT_FALSE(stage->obj_NormalStageMap_01[StageManager::kAdventureMapSlot]->activeSelf());
  EXPECT_TRUE(stage->obj_NormalStageMap_01[0]->activeSelf());
  EXPECT_FALSE(StageManager::bAdventureChallengeFlag);
  EXPECT_TRUE(dm->obj_AdventureMapFlag[0]->activeSelf());
  EXPECT_FALSE(dm->obj_AdventureMapFlag[1]->activeSelf());
  // The title in markup; a new player's books are all active; slots read gold, books, stones.
  EXPECT_EQ(dm->text_AdventureRewardPopUpTitle->text(), "검은숲 1 <color=#91FF3D>[EASY]</color>");
  EXPECT_EQ(UISkillManager::iActiveSkill_Amount[1], 1);
  EXPECT_TRUE(Shown(dm->info_GetAdventureReward[0].text_amount->gameObject));
  EXPECT_FALSE(Shown(dm->info_GetAdventureReward[1].text_amount->gameObject));
  engine::GameObject* cell3 = dm->info_GetAdventureReward[3].image_icon->gameObject->parent();
  EXPECT_EQ(cell3->GetSiblingIndex(), 0);
  EXPECT_TRUE(Shown(dm->obj_AdventureRewardRetryBtn));
  EXPECT_FALSE(Shown(dm->obj_TrainingNextStageBtn));
  {
    SCOPED_TRACE("reward popup");
    EXPECT_LAYOUT_OK();
  }
  // A second win of map 1 takes a ticket and moves nothing.
  dm->obj_AdventureRewardPopUp->SetActive(false);
  WinFight(0, 0);
  EXPECT_EQ(DungeonManager::iDungeonTicket[0], 5);
  EXPECT_EQ(DataManager::ADVENTURE_DUNGEON_TICKET.get(), 5);
  EXPECT_EQ(DungeonManager::iAdventureClearStage, 1);
  EXPECT_EQ(dm->text_DungeonTicket[0]->text(), "5/6");
}

TEST_F(DungeonScene, TenthMapOpensTheNextDifficultyAndHellEndsProgress) {
  Start(600);
  OpenScreen();
  DungeonManager::iAdventureClearStage = 9;
  WinFight(9, 0);
  EXPECT_EQ(DungeonManager::iAdventureClearChapter, 1);
  EXPECT_EQ(DungeonManager::iAdventureClearStage, 0);
  EXPECT_EQ(DataManager::ADVENTURE_DUNGEON_CLEAR_CHAPTER.get(), 1);
  EXPECT_FALSE(dm->obj_AdventureDifficultyDisableBtn[1]->activeSelf());
  EXPECT_TRUE(dm->obj_AdventureDifficultyDisableBtn[2]->activeSelf());
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(dm->obj_AdventureMapFlag[static_cast<size_t>(i)]->activeSelf()) << i;
    EXPECT_EQ(dm->image_AdventureFlag[static_cast<size_t>(i)]->sprite, dm->sprt_Flag[0]);
  }
  DungeonManager::iAdventureClearChapter = 3;
  DungeonManager::iAdventureClearStage = 9;
  dm->obj_AdventureRewardPopUp->SetActive(false);
  WinFight(9, 3);
  EXPECT_EQ(DungeonManager::iAdventureClearChapter, 3);
  EXPECT_EQ(DungeonManager::iAdventureClearStage, 10);
  dm->obj_AdventureRewardPopUp->SetActive(false);
  WinFight(4, 3);
  EXPECT_EQ(DungeonManager::iAdventureClearStage, 10);
  EXPECT_EQ(dm->image_AdventureFlag[9]->sprite, dm->sprt_Flag[3]);
  EXPECT_EQ(dm->info_AdventureReward[0].text_amount->text(), "1~4");
}

TEST_F(DungeonScene, TimeOutEndsTheFightLostWithNothingPaid) {
  Start(50);
  const BigInteger gold = player->CurrentGold();
  DungeonManager::iAdventureClearStage = 2;
  Fight(1, 0);
  ASSERT_TRUE(StageManager::bAdventureChallengeFlag);
  StepSeconds(19.5f);
  EXPECT_TRUE(StageManager::bAdventureChallengeFlag);
  StepSeconds(0.9f);  // the 20 s limit and the switch
  EXPECT_FALSE(StageManager::bAdventureChallengeFlag);
  EXPECT_FALSE(Shown(dm->obj_AdventurePopUp));
  EXPECT_FALSE(Shown(dm->obj_DungeonScreen));
  EXPECT_FALSE(Shown(dm->obj_AdventureRewardPopUp));
  EXPECT_EQ(DungeonManager::iDungeonTicket[0], 6);
  EXPECT_EQ(player->CurrentGold(), gold);
  int forest = 0;  // the forest's enemies are cleared (the stage's own waves come back)
  for (EnemyController* e : pool->_EnemyController) forest += e->gameObject->activeSelf() && e->iEnemyType == 1;
  EXPECT_EQ(forest, 0);
  EXPECT_EQ(stage->text_CurrentStage->text(), "STAGE 1");
  EXPECT_FALSE(stage->obj_NormalStageMap_01[StageManager::kAdventureMapSlot]->activeSelf());
}

TEST_F(DungeonScene, MendAGiveUpAfterTheFightIsDecidedIsIgnored) {
  Start();
  Fight(0, 0);
  KillAll();
  stage->BossGiveUpBtn();  // in the 0.2 s after the last kill
  StepSeconds(0.25f);
  EXPECT_EQ(DungeonManager::iAdventureClearStage, 1);
  stage->BossGiveUpBtn();  // during the leaving switch
  dm->AdventureBattleFailed();
  StepSeconds(1.4f);
  EXPECT_TRUE(Shown(dm->obj_AdventureRewardPopUp));
  EXPECT_TRUE(dm->bBattleClearSuccess);
  EXPECT_FALSE(StageManager::bAdventureChallengeFlag);
  // A give-up in a running fight still ends it.
  dm->obj_AdventureRewardPopUp->SetActive(false);
  Fight(0, 0);
  stage->BossGiveUpBtn();
  StepSeconds(0.3f);
  EXPECT_FALSE(StageManager::bAdventureChallengeFlag);
  EXPECT_FALSE(dm->bBattleClearSuccess);
}

TEST_F(DungeonScene, SweepsNeedAClearedMapAndPayTheRewardList) {
  Start();
  ClearToast();
  dm->AdventureMapStageBtn(0);
  dm->AdventureSweepBtn();  // the next uncleared map
  EXPECT_EQ(Toast(), GlobalToast::sToastText(10));
  DungeonManager::iAdventureClearChapter = 2;
  DungeonManager::iAdventureClearStage = 0;
  auto* rewards = engine::FindObjectOfType<RewardManager>(true);
  ASSERT_NE(rewards, nullptr);
  // NORMAL map 3 (cleared: below the difficulty being cleared): 2 books drawn 0 and 1 -> one of each.
  dm->AdventureMapStageBtn(2);
  dm->AdventureDifficultyBtn(1);
  StageManager::bNormalBossChallengeFlag = true;  // allowed during a normal boss fight
  const BigInteger gold = player->CurrentGold();
  platform::Random::ScriptInts({0, 1});
  dm->AdventureSweepBtn();
  StageManager::bNormalBossChallengeFlag = false;
  Step();
  EXPECT_EQ(player->CurrentGold() - gold, BigInteger(DungeonManager::lAdventureClearGold(1, 2)));
  EXPECT_EQ(UISkillManager::iActiveSkill_Amount[3], 1);
  EXPECT_EQ(UISkillManager::iPassiveSkill_Amount[3], 1);
  EXPECT_EQ(DungeonManager::iDungeonTicket[0], 5);
  EXPECT_EQ(DungeonManager::iAdventureClearStage, 0);
  // Another running challenge refuses with toast 6.
  StageManager::bAdventureChallengeFlag = true;
  ClearToast();
  dm->AdventureSweepBtn();
  EXPECT_EQ(Toast(), GlobalToast::sToastText(6));
  StageManager::bAdventureChallengeFlag = false;
  // No ticket and no ad entry: toast 8.
  DungeonManager::iDungeonTicket[0] = 0;
  DungeonManager::iDungeonAdsEnter[0] = 2;
  ClearToast();
  dm->AdventureSweepBtn();
  EXPECT_EQ(Toast(), GlobalToast::sToastText(8));
}

// Entering and leaving each kind's map: slots, clouds, title, opponents, and the room's advance.
TEST_F(DungeonScene, MapSwitchesOfEveryKind) {
  Start();
  auto slotShown = [&](int s) { return stage->obj_NormalStageMap_01[static_cast<size_t>(s)]->activeSelf(); };
  ASSERT_EQ(stage->obj_NormalStageMap_01.size(), 7u);
  // Dragon king's room: slot 6, the sunset, no clouds, 30 enemies in pairs 15 apart.
  StageManager::bDragonKingsRommChallengeFlag = true;
  DungeonManager::iDragonKingsRoomSelectStage = 4;
  DungeonManager::iDragonKingsRoomClearStage = 4;
  const float heroX = engine::FindObjectOfType<CharacterController>(true)->trs_Character->position().x;
  pool->EnemyClear();  // as the room's battle start does
  stage->DragonKingsRoomMapSet(true, false);
  StepSeconds(0.25f);
  EXPECT_TRUE(slotShown(6));
  EXPECT_FALSE(slotShown(0));
  EXPECT_TRUE(stage->obj_Map_07_Sunset->activeSelf());
  EXPECT_FALSE(stage->obj_MapCloudGroup->activeSelf());
  EXPECT_EQ(stage->text_CurrentStage->text(), "용왕의 방 - 5");
  EXPECT_EQ(Alive(), 30);
  float maxX = 0;
  for (EnemyController* e : pool->list_Enemy) maxX = std::max(maxX, e->trs_Enemy->position().x - heroX);
  EXPECT_GT(maxX, 225.0f);
  EXPECT_LT(maxX, 225.0f + 25.0f);  // plus the 15..20 ahead and the hero's walk
  // Won: the stage advance stores the clear and the selection; the screen stays closed.
  stage->DragonKingsRoomMapSet(false, true);
  StepSeconds(1.3f);
  EXPECT_EQ(DungeonManager::iDragonKingsRoomClearStage, 5);
  EXPECT_EQ(DataManager::DRAGONKINGSROOM_CLEAR_STAGE.get(), 5);
  EXPECT_EQ(DataManager::DRAGONKINGSROOM_SELECT_STAGE.get(), 5);
  EXPECT_EQ(dm->text_DungeonBestScore[0]->text(), "최고 단계 : 5");
  EXPECT_FALSE(StageManager::bDragonKingsRommChallengeFlag);
  EXPECT_FALSE(slotShown(6));
  EXPECT_TRUE(slotShown(0));
  EXPECT_TRUE(stage->obj_MapCloudGroup->activeSelf());
  EXPECT_FALSE(Shown(dm->obj_DungeonScreen));
  EXPECT_EQ(stage->text_CurrentStage->text(), "STAGE 1");
  // A lower stage won again moves nothing.
  DungeonManager::iDragonKingsRoomSelectStage = 2;
  stage->DragonKingsRoomMapSet(false, true);
  StepSeconds(1.3f);
  EXPECT_EQ(DungeonManager::iDragonKingsRoomClearStage, 5);
  // The mountain and training ground on normal slot 0: slot 0 stays; the nest shows slot 3.
  pool->EnemyClear();
  stage->MountainDestroydMapSet(true, false);
  StepSeconds(0.25f);
  EXPECT_TRUE(slotShown(0));
  EXPECT_EQ(stage->text_CurrentStage->text(), "오행산 파괴");
  EXPECT_EQ(Alive(), 10);
  stage->MountainDestroydMapSet(false, false);
  StepSeconds(0.25f);
  EXPECT_TRUE(slotShown(0));
  pool->EnemyClear();
  stage->DragonMapSet(true, false);
  StepSeconds(0.25f);
  EXPECT_TRUE(slotShown(3));
  EXPECT_FALSE(slotShown(0));
  EXPECT_TRUE(stage->obj_MapFog->activeSelf());
  EXPECT_EQ(stage->text_CurrentStage->text(), "용의 둥지");
  stage->DragonMapSet(false, false);
  StepSeconds(0.25f);
  EXPECT_FALSE(slotShown(3));
  EXPECT_TRUE(slotShown(0));
  EXPECT_FALSE(stage->obj_MapFog->activeSelf());
  // A lost fight: no notice wait, the switch is done after the fade's 0.2 s.
  stage->TrainingGroundMapSet(true, false);
  StepSeconds(0.25f);
  EXPECT_EQ(stage->text_CurrentStage->text(), "수련장 - 1");
  EXPECT_TRUE(stage->obj_BossTimerGroup->activeSelf());
  stage->TrainingGroundMapSet(false, false);
  StepSeconds(0.25f);
  EXPECT_FALSE(stage->obj_BossTimerGroup->activeSelf());
  EXPECT_EQ(stage->text_CurrentStage->text(), "STAGE 1");
}

// The clear rewards of every map and difficulty fit their slots on one line, in the stage popup
// and in the reward popup of the last map's HELL (the largest amounts a clear pays).
TEST_F(DungeonScene, RewardAmountsFitTheirSlotsOnOneLine) {
  Start();
  player->CurrentLevel(600);
  DungeonManager::iAdventureClearChapter = 3;
  DungeonManager::iAdventureClearStage = 10;
  OpenScreen();
  for (int d = 0; d < DungeonManager::kDifficulties; ++d)
    for (int m = 0; m < DungeonManager::kMaps; ++m) {
      dm->AdventureMapStageBtn(m);
      dm->AdventureDifficultyBtn(d);
      Step();
      SCOPED_TRACE("map " + std::to_string(m) + " difficulty " + std::to_string(d));
      EXPECT_LAYOUT_OK(dm->obj_AdventurePopUp);
    }
  dm->obj_AdventurePopUp->SetActive(false);
  WinFight(DungeonManager::kMaps - 1, DungeonManager::kDifficulties - 1);
  ASSERT_TRUE(Shown(dm->obj_AdventureRewardPopUp));
  EXPECT_NE(dm->info_GetAdventureReward[3].text_amount->text().find(' '), std::string::npos)
      << "a gold amount of two unit groups: " << dm->info_GetAdventureReward[3].text_amount->text();
  EXPECT_LAYOUT_OK(dm->obj_AdventureRewardPopUp);
}
