// The dungeons' map switches and success hooks. Each switch: the kind's start resets at once;
// after a won fight the clear notice and 1 s; the fade and 0.2 s; the reward step (or the
// kind's popup closed); then entering (title, timer, opponents, music) or leaving (the stage
// back); then the map slot and clouds.
#include <algorithm>
#include <string>

#include "battle/BossController.h"
#include "battle/CharacterController.h"
#include "battle/DungeonManager.h"
#include "battle/EnemyContainer.h"
#include "battle/StageManager.h"
#include "data/DataManager.h"
#include "data/Kinds.h"
#include "ui/GlobalToast.h"
#include "ui/SoundManager.h"
#include "ui/ViewSteps.h"

namespace {

using view::Show;

// Carries the hero into and out of the five dungeon fights. The starters all run one coroutine,
// Cou_DungeonMapSet, which takes the kind both as the selector of its switches and as the index
// into the per-kind timer and decided arrays. It resets at once, waits, then sets up or tears down
// the fight and ends in DungeonMapSlotSet, which swaps the map layers and clouds. The success
// hooks work ahead of it: they mark the fight decided and hand the win to the DungeonManager after
// a short delay. Its waits let other code run in between, so shared state is read again or tested
// after them.
void SetText(engine::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}

// The map slot each kind fights on.
int KindMapSlot(int kind) {
  // Slots 0 and 3 are also normal chapter maps, so a dungeon can fight on the very map the stage
  // already shows. DungeonMapSlotSet depends on this when it shows and hides layers.
  switch (kind) {
    case BossKind::kAdventure: return StageManager::kAdventureMapSlot;
    case BossKind::kDragonNest: return 3;
    case BossKind::kDragonKingsRoom: return StageManager::kDragonKingsRoomMapSlot;
    default: return 0;  // mountain, training ground
  }
}

// Returns a reference so the leaving step can clear the flag through it. Kinds 0 and 1 would fall
// to the training ground's flag, so pass dungeon kinds only.
bool& ChallengeFlag(int kind) {
  switch (kind) {
    case BossKind::kAdventure: return StageManager::bAdventureChallengeFlag;
    case BossKind::kDragonNest: return StageManager::bDragonChallengeFlag;
    case BossKind::kDragonKingsRoom: return StageManager::bDragonKingsRommChallengeFlag;
    case BossKind::kMountain: return StageManager::bMountainDestroydChallengeFlag;
    default: return StageManager::bTrainingGroundChallengeFlag;
  }
}

}  // namespace

// ---- Success hooks.

void StageManager::AdventureSuccess() {
  bBossChallengeTimerFlag[BossKind::kAdventure] = false;
  bChallengeDecided[BossKind::kAdventure] = true;
  // The lambda looks at _DungeonManager when it fires, not when it is scheduled, so the null test
  // holds for that later moment.
  Invoke("AdventureSuccessDelay", 0.2f, [this] {
    if (_DungeonManager) _DungeonManager->AdventureBattleSuccess();
  });
}

void StageManager::DragonKingsRoomSuccess() {
  bBossChallengeTimerFlag[BossKind::kDragonKingsRoom] = false;
  bChallengeDecided[BossKind::kDragonKingsRoom] = true;
  Invoke("DragonKingsRoomSuccessDelay", 0.2f, [this] {
    if (_DungeonManager) _DungeonManager->DragonKingsRoomSuccess();
  });
}

void StageManager::DragonDungeonSuccess() {
  bBossChallengeTimerFlag[BossKind::kDragonNest] = false;
  bChallengeDecided[BossKind::kDragonNest] = true;
  Invoke("DragonSuccessDelay", 0.2f, [this] {
    if (_DungeonManager) _DungeonManager->DragonBattleSuccess();
  });
}

// ---- Starters.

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
void StageManager::AdventureMapSet(bool enable, bool _Clear) {
  StartCoroutine(Cou_DungeonMapSet(BossKind::kAdventure, enable, _Clear));
}

// ---- The switch.

engine::Routine StageManager::Cou_DungeonMapSet(int kind, bool enable, bool clear) {
  // The per-kind arrays have seven entries, so kind must lie in 0 to 6.
  const auto k = static_cast<size_t>(kind);
  DungeonManager* dm = _DungeonManager;

  // 1. Start resets.
  if (enable) {
    // Reopens the kind to give-up and time-out, which the previous fight's end had shut, and
    // starts its clock from 0.
    bChallengeDecided[k] = false;
    fBossClearTimer[k] = 0;
  } else {
    bChallengeDecided[k] = true;  // a give-up during the leaving switch is ignored
  }
  switch (kind) {
    case BossKind::kTrainingGround:
      if (!enable) bBossChallengeTimerFlag[k] = false;
      break;
    case BossKind::kMountain:
      // Runs on entering and on leaving without a win. After a win both counts are left alone
      // here, so the reward step further down still finds them.
      if (DungeonManager::iMountainDestroydKillCnt > 0 && !clear) {
        DungeonManager::iMountainDestroydKillCnt = 0;
        DungeonManager::iMountainDestroydCreateCnt = 0;
      }
      if (!enable) {
        bMountainDestroydEscape = false;
        bBossChallengeTimerFlag[k] = false;
      }
      break;
    case BossKind::kDragonKingsRoom:
      if (DungeonManager::iDragonKingsRoomEnemyKillCnt > 0 && !clear) DungeonManager::iDragonKingsRoomEnemyKillCnt = 0;
      if (!enable) {
        bDragonKingsRommEscape = false;
        bBossChallengeTimerFlag[k] = false;
      }
      break;
    case BossKind::kDragonNest:
      if (!enable) bBossChallengeTimerFlag[k] = false;
      break;
    case BossKind::kAdventure:
      // Adventure raises its own challenge flag here; for the other four kinds this routine only
      // clears the flag on leaving.
      if (enable) bAdventureChallengeFlag = true;
      bAdventureEscape = enable;
      bBossChallengeTimerFlag[k] = enable;
      break;
    default: break;
  }

  // 2. The clear notice, then 1 s.
  if (clear) {
    // The dungeon map stays on screen during this second, because the layers change only in the
    // last step.
    ClearNotice();
    co_await engine::WaitForSeconds(1.0f);
  }

  // 3. The fade and 0.2 s; the forest's fog just before it.
  if (kind == BossKind::kAdventure) Show(obj_MapFog, enable);
  if (GlobalToast::instance) GlobalToast::instance->FadeInOut(0);
  // Popups, title, opponents and map layers all change after this wait. A won fight therefore
  // reaches its reward step 1.2 s after the switch began, and an entering switch spawns after 0.2
  // s.
  co_await engine::WaitForSeconds(0.2f);
  // Read again because the field may have changed while the coroutine was waiting.
  dm = _DungeonManager;

  // 4. The reward step, or the kind's popup closed.
  if (kind == BossKind::kAdventure) DungeonManager::iAdventureEnemyKillCnt = 0;
  if (clear && dm) {
    switch (kind) {
      case BossKind::kTrainingGround: dm->TrainingGroundGetRewardPopUpSet(); break;
      case BossKind::kMountain: dm->MountainDestroydGetRewardPopUpSet(); break;
      case BossKind::kDragonKingsRoom: {
        dm->DragonKingsRoomGetRewardPopUpSet();
        // Beating the highest open stage opens the next; the selection moves with it and is
        // stored too, so the next start selects what this one showed.
        dm->DragonKingsRoomStageAdvance();
        // Has to follow the advance, so the popup is set from the selection as it stands
        // afterwards.
        dm->DragonKingsRoomStagePopUpSet();
        break;
      }
      case BossKind::kDragonNest: dm->DragonGetRewardPopUpSet(); break;
      case BossKind::kAdventure: dm->AdventureGetRewardPopUpSet(); break;
      default: break;
    }
  } else if (!clear && dm) {
    if (kind == BossKind::kAdventure) Show(dm->obj_AdventurePopUp, false);
    if (kind == BossKind::kDragonKingsRoom) Show(dm->obj_DragonKingsRoomStagePopUp, false);
  }

  if (enable) {
    // 5. Entering.
    if (dm) Show(dm->obj_DungeonScreen, false);
    std::string title;
    // Passed to BossRunBtnSet as its gauge index. The training ground, the mountain and the nest
    // keep 1; the two fights against a fixed crowd set 0.
    int bar = 1;
    switch (kind) {
      case BossKind::kTrainingGround:
        // Stages are stored from 0 and shown from 1: a stored 0 reads as stage 1.
        title = "수련장 - " + std::to_string(DungeonManager::iTrainingGroundClearStage + 1);
        break;
      case BossKind::kMountain: title = "오행산 파괴"; break;
      case BossKind::kDragonKingsRoom:
        title = "용왕의 방 - " + std::to_string(DungeonManager::iDragonKingsRoomSelectStage + 1);
        bar = 0;
        break;
      case BossKind::kDragonNest: title = "용의 둥지"; break;
      case BossKind::kAdventure:
        title = "검은숲 " + std::to_string(DungeonManager::iAdventureSelectStage + 1);
        bar = 0;
        break;
      default: break;
    }
    SetText(text_CurrentStage, title);
    Show(obj_BossTimerGroup, true);
    BossRunBtnSet(bar, true);
    if ((kind == BossKind::kAdventure || kind == BossKind::kTrainingGround) && dm)
      Show(dm->obj_AdventureRewardPopUp, false);
    EnemyContainer* c = _EnemyContainer;
    switch (kind) {
      case BossKind::kTrainingGround:
        if (c) c->BossCreate(BossKind::kTrainingGround);
        break;
      case BossKind::kMountain:
        // Taken before the loop, so the hero's position is on record when the first opponent is
        // made.
        if (dm && _CharacterController && _CharacterController->trs_Character)
          dm->v3_MountainCreatePos = _CharacterController->trs_Character->position();
        // The count is read anew for each call. At 0 the argument is 0 * 4.2 + 10 = 10, at 3 it is
        // 22.6.
        for (int n = 0; n < 10 && c; ++n) c->EnemyCreate(3, DungeonManager::iMountainDestroydCreateCnt * 4.2f + 10);
        if (SoundManager::instance) SoundManager::instance->PlayBgm(3, 0.9f);
        break;
      case BossKind::kDragonKingsRoom:
        // Integer division puts the opponents in pairs: i = 0 and 1 give 15, 2 and 3 give 30, and
        // the last pair, 28 and 29, gives 225.
        for (int i = 0; i < 30 && c; ++i) c->EnemyCreate(2, static_cast<float>((i / 2 + 1) * 15));
        if (SoundManager::instance) SoundManager::instance->PlayBgm(2, 1.1f);
        break;
      case BossKind::kDragonNest:
        // Uses the shared challenge type, so it must still hold the nest's kind when the waits are
        // over.
        if (c) c->BossCreate(iBossChallengeType);
        break;
      case BossKind::kAdventure: {
        // The clamp keeps the selection inside the amount table, whatever value was stored.
        const int m = std::clamp(DungeonManager::iAdventureSelectStage, 0, DungeonManager::kMaps - 1);
        const int count = DungeonManager::AdventureMonsterAmount[static_cast<size_t>(m)];
        if (image_StageClearFill) image_StageClearFill->fillAmount = 1;
        SetText(text_StageClearPer, std::to_string(count));
        for (int i = 0; i < count && c; ++i) c->EnemyCreate(1, 0);
        break;
      }
      default: break;
    }
  } else {
    // 6. Leaving.
    Show(obj_BossTimerGroup, false);
    BossRunBtnSet(0, false);
    // The flag stays set through the notice and the fade. In that time bChallengeDecided, set at
    // the start, is what turns a give-up away.
    ChallengeFlag(kind) = false;
    fBossClearTimer[k] = 0;
    if (kind == BossKind::kMountain || kind == BossKind::kTrainingGround) BossHPFillStepReset();
    // Reset only while it still names this kind, so a type written by another challenge during the
    // waits survives.
    if (iBossChallengeType == kind) iBossChallengeType = BossKind::kNormal;
    StageTextSet();
    if (kind == BossKind::kTrainingGround && _EnemyContainer && _EnemyContainer->BossController_)
      Show(_EnemyContainer->BossController_->gameObject, false);
    // These are the two kinds whose entering step changed the music.
    if ((kind == BossKind::kMountain || kind == BossKind::kDragonKingsRoom) && SoundManager::instance)
      SoundManager::instance->PlayBgm(1, 0.92f);
  }

  // 7. Map slot, extra map objects and clouds.
  DungeonMapSlotSet(kind, enable);
}

// The three layer lists may differ in length: a slot past the end of one is skipped there and
// still switched in the others.
void StageManager::SlotLayersSet(int slot, bool on) {
  std::vector<engine::GameObject*>* layers[3] = {&obj_NormalStageMap_01, &obj_NormalStageMap_02, &obj_NormalStageMap_03};
  for (auto* layer : layers)
    if (slot >= 0 && slot < static_cast<int>(layer->size())) Show((*layer)[static_cast<size_t>(slot)], on);
}

void StageManager::CloudSpritesSet(int slot) {
  std::pair<std::vector<engine::SpriteRenderer*>*, std::vector<std::string>*> clouds[3] = {
      {&renderer_NormalStageCloud_01, &sprt_NormalStageCloud_01},
      {&renderer_NormalStageCloud_02, &sprt_NormalStageCloud_02},
      {&renderer_NormalStageCloud_03, &sprt_NormalStageCloud_03}};
  for (auto& [renderers, sprites] : clouds) {
    // A layer without a sprite for this slot keeps the clouds it has.
    if (slot < 0 || slot >= static_cast<int>(sprites->size())) continue;
    for (engine::SpriteRenderer* r : *renderers)
      if (r && r->sprite != (*sprites)[static_cast<size_t>(slot)]) r->sprite = (*sprites)[static_cast<size_t>(slot)];
  }
}

void StageManager::DungeonMapSlotSet(int kind, bool enable) {
  const int slot = KindMapSlot(kind);
  const int normal = iNormalStageChapterIndex;
  if (enable) {
    SlotLayersSet(slot, true);
    // Without the test, a mountain fight entered from chapter 0 would show slot 0 and hide it
    // again, leaving no map.
    if (normal != slot) SlotLayersSet(normal, false);
  } else {
    // Hide first, then show: when both are the same slot it must end up visible.
    SlotLayersSet(slot, false);
    SlotLayersSet(normal, true);
  }
  switch (kind) {
    case BossKind::kTrainingGround:
    case BossKind::kMountain:
      Show(obj_MapCloudGroup, true);
      // Leaving puts back the clouds of the current chapter, not those seen before the fight.
      CloudSpritesSet(enable ? 0 : normal);
      break;
    case BossKind::kDragonKingsRoom:
      Show(obj_Map_07_Sunset, enable);
      Show(obj_MapCloudGroup, !enable);
      // The sprites are set even while the group is hidden, so they already fit when it is shown
      // again.
      CloudSpritesSet(enable ? 0 : normal);
      break;
    case BossKind::kDragonNest:
      Show(obj_MapCloudGroup, true);
      CloudSpritesSet(enable ? 3 : normal);
      Show(obj_MapFog, enable);
      break;
    case BossKind::kAdventure:
      // The cloud sprites are never touched for this kind, so showing the group again is enough.
      Show(obj_MapCloudGroup, !enable);
      break;
    default: break;
  }
}
