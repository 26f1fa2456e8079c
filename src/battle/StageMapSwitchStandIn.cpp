// The map switches into and out of the four score and ladder dungeons, in their least form:
// the entering side spawns the opponents after the fade, the leaving side shows the clear
// notice, waits, runs the reward step and gives the stage back. The challenge switches proper
// replace this file.
#include <string>

#include "battle/BossController.h"
#include "battle/CharacterController.h"
#include "battle/DungeonManager.h"
#include "battle/DungeonView.h"
#include "battle/EnemyContainer.h"
#include "battle/StageManager.h"
#include "data/Kinds.h"
#include "ui/BatterySafeModeManager.h"
#include "ui/GlobalToast.h"

using namespace dungeon_view;

// Moves the player into and out of four dungeon fights through one coroutine, Cou_DungeonMapSet,
// started by a small method per kind. Leaving stops the clock first, then a win adds a notice and
// a one-second pause, and both directions pass the fade before anything visible changes. The
// challenge flags and timers are statics shared with the rest of the stage manager, and the
// rewards and popups belong to the DungeonManager. The dragon king's room has a delayed hook that
// reports its win there.
void StageManager::TrainingGroundMapSet(bool enable, bool _Clear) {
  StartCoroutine(Cou_DungeonMapSet(BossKind::kTrainingGround, enable, _Clear));
}
void StageManager::MountainDestroydMapSet(bool enable, bool _Clear) {
  StartCoroutine(Cou_DungeonMapSet(BossKind::kMountain, enable, _Clear));
}
void StageManager::DragonKingsRoomMapSet(bool enable, bool _Clear) {
  StartCoroutine(Cou_DungeonMapSet(BossKind::kDragonKingsRoom, enable, _Clear));
}
void StageManager::DragonMapSet(bool enable, bool _Clear) {
  StartCoroutine(Cou_DungeonMapSet(BossKind::kDragonNest, enable, _Clear));
}

void StageManager::DragonKingsRoomSuccess() {
  // Cleared before the coroutine starts, so the clock is already still during the 0.2 s delay.
  bBossChallengeTimerFlag[BossKind::kDragonKingsRoom] = false;
  StartCoroutine(Cou_DragonKingsRoomSuccessDelay());
}

engine::Routine StageManager::Cou_DragonKingsRoomSuccessDelay() {
  co_await engine::WaitForSeconds(0.2f);
  // Tested after the wait, since the reference may have changed by then.
  if (_DungeonManager) _DungeonManager->DragonKingsRoomSuccess();
}

void StageManager::DragonDungeonSuccess() { bBossChallengeTimerFlag[BossKind::kDragonNest] = false; }

engine::Routine StageManager::Cou_DungeonMapSet(int kind, bool enable, bool clear) {
  DungeonManager* dm = _DungeonManager;
  if (!enable) {
    // Has to come before the waits: leaving after a win takes 1.2 s, and a running clock could
    // reach its limit in that time.
    bBossChallengeTimerFlag[kind] = false;
    if (kind == BossKind::kDragonKingsRoom) bDragonKingsRommEscape = false;
    if (kind == BossKind::kMountain) bMountainDestroydEscape = false;
    // A won fight skips these resets, so its counts still stand when the reward step runs.
    if (!clear && kind == BossKind::kDragonKingsRoom) DungeonManager::iDragonKingsRoomEnemyKillCnt = 0;
    if (!clear && kind == BossKind::kMountain) DungeonManager::iMountainDestroydKillCnt = DungeonManager::iMountainDestroydCreateCnt = 0;
  }
  if (clear) {
    // The battery saver suppresses only the notice; the one-second wait below happens either way,
    // so the timing stays the same.
    if (obj_ClearNotice && !BatterySafeModeManager::bBatterySafeMode) {
      // Switched off first so that a notice still on screen is activated afresh.
      obj_ClearNotice->SetActive(false);
      obj_ClearNotice->SetActive(true);
    }
    co_await engine::WaitForSeconds(1.0f);
  }
  if (GlobalToast::instance) GlobalToast::instance->FadeInOut(0);
  co_await engine::WaitForSeconds(0.2f);
  if (clear && dm) {
    switch (kind) {
      case BossKind::kTrainingGround: dm->TrainingGroundGetRewardPopUpSet(); break;
      case BossKind::kMountain: dm->MountainDestroydGetRewardPopUpSet(); break;
      case BossKind::kDragonKingsRoom:
        dm->DragonKingsRoomGetRewardPopUpSet();
        // The advance sits between the reward popup and the stage popup, so the latter is set from
        // the new selection.
        dm->DragonKingsRoomStageAdvance();
        dm->DragonKingsRoomStagePopUpSet();
        break;
      case BossKind::kDragonNest: dm->DragonGetRewardPopUpSet(); break;
      default: break;
    }
  } else if (!clear && dm && kind == BossKind::kDragonKingsRoom) {
    // Reached on entering and on giving up; after a win the branch above sets this popup instead.
    SetActive(dm->obj_DragonKingsRoomStagePopUp, false);
  }
  if (enable) {
    if (dm) SetActive(dm->obj_DungeonScreen, false);
    if (text_CurrentStage) {
      switch (kind) {
        case BossKind::kTrainingGround:
          text_CurrentStage->text = "수련장 - " + std::to_string(DungeonManager::iTrainingGroundClearStage + 1);
          break;
        case BossKind::kMountain: text_CurrentStage->text = "오행산 파괴"; break;
        case BossKind::kDragonKingsRoom:
          // The selection counts from 0, so 4 is shown as 5.
          text_CurrentStage->text = "용왕의 방 - " + std::to_string(DungeonManager::iDragonKingsRoomSelectStage + 1);
          break;
        default: text_CurrentStage->text = "용의 둥지"; break;
      }
    }
    SetActive(obj_BossTimerGroup, true);
    // Only the dragon king's room, fought against a crowd, takes gauge index 0.
    BossRunBtnSet(kind == BossKind::kDragonKingsRoom ? 0 : 1, true);
    if (kind == BossKind::kTrainingGround && dm) SetActive(dm->obj_AdventureRewardPopUp, false);
    EnemyContainer* c = _EnemyContainer;
    if (c) {
      switch (kind) {
        case BossKind::kTrainingGround: c->BossCreate(BossKind::kTrainingGround); break;
        case BossKind::kDragonNest: c->BossCreate(BossKind::kDragonNest); break;
        case BossKind::kMountain:
          // The hero's position is stored before any opponent is created.
          if (dm && _CharacterController && _CharacterController->trs_Character)
            dm->v3_MountainCreatePos = _CharacterController->trs_Character->position();
          // Each step of the create count adds 4.2 to the base of 10, so a count of 1 gives 14.2.
          for (int i = 0; i < 10; ++i) c->EnemyCreate(3, DungeonManager::iMountainDestroydCreateCnt * 4.2f + 10);
          break;
        case BossKind::kDragonKingsRoom:
          // Two opponents share each value: 15 for the first pair, then 30, up to 15 * 15 = 225
          // for the fifteenth.
          for (int i = 0; i < 30; ++i) c->EnemyCreate(2, static_cast<float>((i / 2 + 1) * 15));
          break;
        default: break;
      }
    }
  } else {
    SetActive(obj_BossTimerGroup, false);
    BossRunBtnSet(0, false);
    switch (kind) {
      // Cleared only here, after the waits, so the challenge still counts as running during the
      // notice and the fade.
      case BossKind::kTrainingGround: bTrainingGroundChallengeFlag = false; break;
      case BossKind::kMountain: bMountainDestroydChallengeFlag = false; break;
      case BossKind::kDragonKingsRoom: bDragonKingsRommChallengeFlag = false; break;
      case BossKind::kDragonNest: bDragonChallengeFlag = false; break;
      default: break;
    }
    fBossClearTimer[kind] = 0;
    if (kind == BossKind::kMountain || kind == BossKind::kTrainingGround) BossHPFillStepReset();
    StageTextSet();
    // The boss object is hidden, not destroyed, and the container keeps its pointer to it.
    if (kind == BossKind::kTrainingGround && _EnemyContainer && _EnemyContainer->BossController_)
      _EnemyContainer->BossController_->gameObject->SetActive(false);
  }
}
