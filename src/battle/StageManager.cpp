// Index: challenge state - formulas - gauge - challenge start / step / failure / give-up -
// boss bars - map and stage move - stage popup - notices - promotion switch - stored keys.
#include "battle/StageManager.h"

#include <algorithm>
#include <string>

#include "battle/BossController.h"
#include "battle/CharacterController.h"
#include "battle/DungeonManager.h"
#include "battle/EnemyContainer.h"
#include "battle/SkillManager.h"
#include "battle/StageFormulas.h"
#include "data/DataManager.h"
#include "data/Kinds.h"
#include "data/Utility.h"
#include "growth/InventoryManager.h"
#include "growth/PromotionManager.h"
#include "ui/BatterySafeModeManager.h"
#include "ui/GlobalToast.h"
#include "ui/OptionManager.h"
#include "ui/SoundManager.h"

using platform::BigInteger;

namespace {

void SetActive(engine::GameObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}

void SetText(engine::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}

}  // namespace

// ---- Lifecycle.

void StageManager::Awake() {
  if (!instance) instance = this;
  onStageApplyId_ = _EnemyContainer->onStageApply.Add([this] { StageUISet(); });
  bBossAutoFlag = DataManager::BOSS_AUTO.get() == 1;
  SetActive(obj_BossAutoCheck, bBossAutoFlag);
  SetActive(obj_Fade, true);
  StageUISet();
  NormalStageMapSet(0, false, true);
}

void StageManager::Start() {
  if (SoundManager* sound = SoundManager::instance) {
    sound->BGM_VOLUME(OptionManager::fVolumeSet(OptionManager::bgm_volume));
    sound->PlayBgm(1, 0.92f);
  }
}

void StageManager::OnDestroy() {
  if (onStageApplyId_) _EnemyContainer->onStageApply.Remove(onStageApplyId_);
  onStageApplyId_ = 0;
  if (instance == this) instance = nullptr;
}

// ---- Challenge state.

bool StageManager::bBossChallengeFlag() {
  return bNormalBossChallengeFlag || bPromotionBossChallengeFlag || bDragonChallengeFlag ||
         bTrainingGroundChallengeFlag;
}

bool StageManager::bDungeonChallengeFlag() {
  return bBossChallengeFlag() || bAdventureChallengeFlag || bDragonKingsRommChallengeFlag ||
         bMountainDestroydChallengeFlag;
}

int StageManager::iRunningChallengeKind() {
  const bool flags[7] = {bNormalBossChallengeFlag,      bPromotionBossChallengeFlag,    bAdventureChallengeFlag,
                         bDragonChallengeFlag,          bDragonKingsRommChallengeFlag, bMountainDestroydChallengeFlag,
                         bTrainingGroundChallengeFlag};
  for (int k = 0; k < 7; ++k)
    if (flags[k]) return k;
  return -1;
}

// ---- Formulas.

int StageManager::StageClearKill(int stage) { return StageFormulas::StageClearKill(stage); }

int StageManager::NormalStageChapterIndex(int stage) {
  StageFormulas::ChapterWalk w = StageFormulas::NormalStageChapterWalk(stage);
  NormalStageChapterIndexreturnval = w.chapter;
  NormalStageChapterIndex_increase = w.length;
  return w.chapter;
}

int StageManager::NormalStageMapIndex(int stage) { return NormalStageChapterIndex(stage) % 5; }

float StageManager::fStageFillAmount() {
  int kills = _EnemyContainer->iEnemyKillCnt();
  return StageFormulas::StageFillAmount(kills, iStageIndex);
}

// ---- Kill gauge.

void StageManager::GaugeShow(float fill) {
  if (image_StageClearFill) image_StageClearFill->fillAmount = fill;
  SetText(text_StageClearPer, std::to_string(Utility::F0Int(fill * 100.0f)) + "%");
}

void StageManager::StageUISet() {
  float x = fStageFillAmount();
  if (x >= 1) {
    x = 1;
    if (bBossAutoFlag && _EnemyContainer && _EnemyContainer->list_TargetEnemy.empty()) {
      BossChallenge(BossKind::kNormal);
      return;
    }
  }
  StageUISet_StageFill = x;
  GaugeShow(x);
}

// ---- Challenge start.

void StageManager::BossChallenge(int bosstype) {
  // One fight at a time: a second start (the auto switch, the boss button) must neither put
  // a boss on top of a running fight nor change its kind, which would freeze its timer.
  if (bDungeonChallengeFlag()) return;
  iBossChallengeType = bosstype;
  if (bosstype == BossKind::kPromotion) {
    PromotionMapSet(true, false);
    return;
  }
  if (bosstype != BossKind::kNormal || fStageFillAmount() < 1) return;
  SetActive(obj_BossTimerGroup, true);
  BossRunBtnSet(1, true);
  BossHPFillStepReset();
  bNormalBossChallengeFlag = true;
  bNormalBossEffectFlag = true;
  bBossChallengeTimerFlag[BossKind::kNormal] = true;
  fBossClearTimer[BossKind::kNormal] = 0;
  BossChallengeClear(true);
  _EnemyContainer->EnemyClear();
  _EnemyContainer->BossCreate(BossKind::kNormal);
}

void StageManager::BossRunBtnSet(int bosshpindex, bool flag) {
  if (image_StageClearFill && bosshpindex >= 0 && bosshpindex < 2 &&
      image_StageClearFill->sprite != sprt_BossHPBar[bosshpindex])
    image_StageClearFill->sprite = sprt_BossHPBar[bosshpindex];
  if (flag) {
    if (image_BossTimerFill) image_BossTimerFill->color = color_BossTimer[0];
  } else {
    float x = std::min(fStageFillAmount(), 1.0f);
    BossRunBtnSet_StageFill = x;
    GaugeShow(x);
  }
  SetActive(obj_BossBtn[0], !flag);
  SetActive(obj_BossBtn[1], flag);
}

void StageManager::BossChallengeClear(bool challenge) {
  HeroSwingStop();
  _EnemyContainer->iEnemyKillCnt(0);
  _EnemyContainer->iEnemyCreateCnt = 0;
  // 999 makes the next walking step spawn a wave at once; 0 waits the usual 20 units.
  CharacterController::fCharacterMoveDistance = challenge ? 999.0f : 0.0f;
}

void StageManager::BossHPFillStepReset() {
  iBossHPFillStepSet = 0;
  iBossHPFillPer = 1;
  iBossHPFillStep = 0;
}

void StageManager::HeroSwingStop() {
  if (_CharacterController && _CharacterController->bCharacterAnimationSwingAttackFlag()) {
    // Stop the swing skills first, or the idle reset is refused while their trigger holds.
    if (_SkillManager) _SkillManager->SwingAttackSkllStopClear();
    _CharacterController->CharacterAnimationSet(1);
  }
}

// ---- Challenge step.

void StageManager::BossChallengeUpdate() {
  const int kind = iBossChallengeType;
  if (kind == BossKind::kNormal || kind == BossKind::kPromotion || kind == BossKind::kTrainingGround) BossHPFillSet(0);
  else if (kind == BossKind::kMountain) BossHPFillSet(DungeonManager::iMountainDestroydKillCnt - iBossHPFillStepSet);
  if (kind < 0 || kind >= BossKind::kCount) return;
  if (!bBossChallengeTimerFlag[kind] || BossController::bSkill_04_SturnFlag || SkillManager::bSkill_04_SturnFlag)
    return;
  fBossClearTimer[kind] += engine::Time::deltaTime;
  const float limit = fBossClearTime[kind];
  const float left = (limit - fBossClearTimer[kind]) / limit;
  if (image_BossTimerFill) {
    image_BossTimerFill->fillAmount = left;
    if (left <= 0.2f && image_BossTimerFill->color != color_BossTimer[1]) image_BossTimerFill->color = color_BossTimer[1];
  }
  if (fBossClearTimer[kind] >= limit) ChallengeEnd(false);
}

// Time-out (giveUp false) or give-up of the running fight, the first set flag deciding.
void StageManager::ChallengeEnd(bool giveUp) {
  DungeonManager* dm = _DungeonManager;
  const int running = iRunningChallengeKind();
  // A fight ends once: after its last kill or once its leaving switch began, nothing more.
  if (running >= BossKind::kAdventure && running < BossKind::kCount && bChallengeDecided[running]) return;
  switch (running) {
    case 0:
    case 1: BossChallengeFailed(); break;
    case 2: if (dm) dm->AdventureBattleFailed(); break;
    case 3: if (dm) giveUp ? dm->DragonBattleFailed() : dm->DragonBattleSuccess(); break;
    case 4: if (dm) dm->DragonKingsRoomBattleFailed(); break;
    case 5: if (dm) giveUp ? dm->MountainDestroydFailed() : dm->MountainDestroydSuccess(); break;
    case 6: if (dm) dm->TrainingGroundBattleFailed(); break;
    default: break;
  }
}

void StageManager::BossGiveUpBtn() { ChallengeEnd(true); }

void StageManager::BossChallengeFailed() {
  BossController* boss = _EnemyContainer->BossController_;
  // A boss already killed in time is dying: the fight is won, not failed.
  if (boss && boss->bKilledInTime()) return;
  if (boss) {
    boss->bBossDie = true;
    boss->bTargetListBoss = false;
    boss->bAttackListBoss = false;
    boss->gameObject->SetActive(false);
  }
  _EnemyContainer->TargetBoss = _EnemyContainer->AttackBoss = nullptr;
  if (iBossChallengeType == BossKind::kPromotion) {
    PromotionManager::PromotionChallengeFailed();
    return;
  }
  if (iBossChallengeType != BossKind::kNormal) return;
  bNormalBossChallengeFlag = false;
  bNormalBossEffectFlag = false;
  BossHPFillStepReset();
  bBossChallengeTimerFlag[BossKind::kNormal] = false;
  fBossClearTimer[BossKind::kNormal] = 0;
  SetActive(obj_BossTimerGroup, false);
  BossRunBtnSet(0, false);
  BossChallengeClear(false);
}

void StageManager::BossAutoBtn() {
  if (!bBossAutoFlag) {
    BossChallenge(BossKind::kNormal);
    bBossAutoFlag = true;
  } else {
    bBossAutoFlag = false;
  }
  DataManager::BOSS_AUTO = bBossAutoFlag ? 1 : 0;
  SetActive(obj_BossAutoCheck, bBossAutoFlag);
}

void StageManager::DragonFillSetStop() {
  if (cou_DragonHPFillSet) StopCoroutine(cou_DragonHPFillSet);
  cou_DragonHPFillSet = 0;
  bDragonHPFillSetFlag = false;
}

// ---- Boss bars.

void StageManager::BossHPFillSet(int step) {
  if (!image_StageClearFill) return;
  float fill = image_StageClearFill->fillAmount;
  if (step <= 0) {
    const float target = iBossHPFillPer;
    if (fill > target) {
      float speed = std::clamp(fill - target, 0.1f, 0.5f);
      BossHPFillSet_Speed = speed;
      fill = engine::Lerp(fill, target, speed);
    } else {
      fill = target;
    }
  } else if (fill > 0) {
    fill -= 0.1f;
  } else {
    fill = 1;
    iBossHPFillStepSet += 1;
  }
  image_StageClearFill->fillAmount = fill;
}


void StageManager::BossTakeDamageUISet(BossController* boss) {
  if (!boss) return;
  const int kind = iBossChallengeType;
  if (kind == BossKind::kNormal || kind == BossKind::kPromotion || kind == BossKind::kTrainingGround) {
    iBossHPFillPer = BossController::HPFraction(boss->biBossHP, boss->biBossHPorg);
    SetText(text_StageClearPer, boss->biBossHP.Sign() < 0 ? std::string("0") : Utility::GetUnitText(boss->biBossHP));
  }
  if (kind == BossKind::kDragonNest && boss->iBossType == BossKind::kDragonNest && !bDragonHPFillSetFlag) {
    if (boss->biBossHP.Sign() >= 0) {
      // Nothing used up: the bar shows the share at once, as the routine's first step would.
      if (image_StageClearFill) image_StageClearFill->fillAmount = BossController::HPFraction(boss->biBossHP, boss->biBossHPorg);
      SetText(text_StageClearPer, "LV." + std::to_string(static_cast<long long>(DungeonManager::iDragonAttackCount) + 1));
    } else {
      cou_DragonHPFillSet = StartCoroutine(Cou_DragonHPFillSet(boss));
    }
  }
}

// ---- Map and stage move.

// A routine already running is left to finish: stopping it would drop a popup move that is
// still waiting for its fade when a boss kill's map change comes in.
void StageManager::NormalStageMapSet(float delay, bool fadeinout, bool awake) {
  cou_MapSet_ = StartCoroutine(Cou_NormalStageMapSet(delay, fadeinout, awake));
}

engine::Routine StageManager::Cou_NormalStageMapSet(float delay, bool fadeinout, bool awake) {
  if (fadeinout && GlobalToast::instance) GlobalToast::instance->FadeInOut(0);
  if (!awake) co_await engine::WaitForSeconds(delay);
  if (fadeinout) {
    iStageIndex = iStagePopUpSelectStageIndex;
    SaveStageIndex();
    _EnemyContainer->iEnemyKillCnt(0);
  }
  // Enemies spawned on the old map while we waited would stay on the new one holding their
  // pool places: clear them (which frees the places) before the map changes.
  if (!awake && _EnemyContainer) _EnemyContainer->EnemyClear();
  SetActive(obj_MapCloudGroup, true);
  if (SoundManager::instance) SoundManager::instance->PlayBgm(1, 0.92f);
  StageTextSet();
  MapShow(NormalStageMapIndex(iStageIndex));
  SetActive(obj_StagePopUp, false);
}

void StageManager::MapShow(int m) {
  std::vector<engine::GameObject*>* layers[3] = {&obj_NormalStageMap_01, &obj_NormalStageMap_02, &obj_NormalStageMap_03};
  for (size_t slot = 0; slot < obj_NormalStageMap_01.size(); ++slot) {
    if (!obj_NormalStageMap_01[slot] || !obj_NormalStageMap_01[slot]->activeSelf()) continue;
    for (auto* layer : layers)
      if (slot < layer->size()) SetActive((*layer)[slot], false);
  }
  for (auto* layer : layers)
    if (m >= 0 && m < static_cast<int>(layer->size())) SetActive((*layer)[m], true);
  std::pair<std::vector<engine::SpriteRenderer*>*, std::vector<std::string>*> clouds[3] = {
      {&renderer_NormalStageCloud_01, &sprt_NormalStageCloud_01},
      {&renderer_NormalStageCloud_02, &sprt_NormalStageCloud_02},
      {&renderer_NormalStageCloud_03, &sprt_NormalStageCloud_03}};
  for (auto& [renderers, sprites] : clouds) {
    if (m < 0 || m >= static_cast<int>(sprites->size())) continue;
    for (engine::SpriteRenderer* r : *renderers)
      if (r) r->sprite = (*sprites)[m];
  }
  iNormalStageChapterIndex = m;
}

void StageManager::StageMoveDelay(float delay) {
  Invoke("StageMove", delay, [this] { StageMove(); });
}

void StageManager::StageMove() {
  _EnemyContainer->EnemyClear();
  if (_SkillManager) _SkillManager->SkillAllStopClear();
  NormalStageMapSet(0.3f, false, false);
}

void StageManager::StageTextSet() {
  const std::string text = "STAGE " + std::to_string(iStageIndex + 1);
  SetText(text_CurrentStage, text);
  if (BatterySafeModeManager::bBatterySafeMode) SetText(text_SafeModeCurrentStage, text);
}

// ---- Stage popup.

void StageManager::StagePopUpBtn() {
  iStagePopUpSelectStageIndex = iStageIndex;
  StagePopUpSet();
  SetActive(obj_StagePopUp, true);
}

void StageManager::StagePopUpSet() {
  const int sel = iStagePopUpSelectStageIndex;
  if (iStageClearIndex > 0 && slider_StagePopUp)
    slider_StagePopUp->SetValue(static_cast<float>(sel) / static_cast<float>(iStageClearIndex), false);
  SetText(text_StagePopUpStage, std::to_string(sel + 1));
  SetText(_StageGetItemInfo[0].text_amount, Utility::GetUnitText(_EnemyContainer->EnemyGetGold(sel + 1)));
  SetText(_StageGetItemInfo[1].text_amount, Utility::GetUnitText(_EnemyContainer->EnemyGetExp(sel + 1)));
  SetText(_StageGetItemInfo[2].text_amount, Utility::GetUnitText(_EnemyContainer->EnemyGetEnchantStone(sel + 1)));
  const int g = _EnemyContainer->StageDropGrade(sel);
  const int grade = InventoryManager::iGrade[g];
  for (int kind = 0; kind < 3; ++kind) {
    StageGetItemInfo& slot = _StageGetItemInfo[3 + kind];
    if (slot.image_icon && _InventoryManager) {
      slot.image_icon->sprite = _InventoryManager->sprt_Item(kind, g);  // drawn in the slot's icon box
    }
    if (slot.image_bg && _InventoryManager) slot.image_bg->sprite = _InventoryManager->sprt_Grade[grade];
    if (slot.text_grade) {
      slot.text_grade->SetText(InventoryManager::sGradeText[grade]);
      slot.text_grade->color = InventoryManager::color_Grade[grade];
    }
    for (size_t j = 0; j < slot.obj_star.size(); ++j)
      SetActive(slot.obj_star[j], static_cast<int>(j) < InventoryManager::iGradeStar[g]);
  }
}

void StageManager::StagePopupStageSelectChanged(float value) {
  int sel = Utility::F0Int(static_cast<float>(iStageClearIndex) * value);
  iStagePopUpSelectStageIndex = std::clamp(sel, 0, std::max(iStageClearIndex, 0));
  StagePopUpSet();
}

void StageManager::StagePopupStageSelect(int val) {
  int sel = std::max(0, iStagePopUpSelectStageIndex + val);
  iStagePopUpSelectStageIndex = std::min(sel, std::max(iStageClearIndex, 0));
  StagePopUpSet();
}

void StageManager::StagePopUpStageSelectBtnDown(int val) {
  StagePopUpStageSelectBtnUp();
  cou_StagePopUpStageSelect = StartCoroutine(Cou_StagePopUpStageSelect(val));
}

void StageManager::StagePopUpStageSelectBtnUp() {
  if (cou_StagePopUpStageSelect) StopCoroutine(cou_StagePopUpStageSelect);
  cou_StagePopUpStageSelect = 0;
}

engine::Routine StageManager::Cou_StagePopUpStageSelect(int val) {
  co_await engine::WaitForSeconds(0.5f);
  for (;;) {
    StagePopupStageSelect(val);
    co_await engine::WaitForSeconds(0.01f);
    co_await engine::NextFrame();
  }
}

void StageManager::StagePopUpStageMoveBtn() {
  if (bDungeonChallengeFlag()) {
    view::Toast(6);
    return;
  }
  if (iStagePopUpSelectStageIndex == iStageIndex) return;
  _EnemyContainer->EnemyClear();
  if (_SkillManager) _SkillManager->SkillAllStopClear();
  NormalStageMapSet(0.3f, true, false);
}

// ---- Notices.

void StageManager::RestartNotice(engine::GameObject* obj) {
  if (!obj || BatterySafeModeManager::bBatterySafeMode) return;
  obj->SetActive(false);
  obj->SetActive(true);
}

void StageManager::LevelUpNotice() { RestartNotice(obj_LevelUpNotice); }

void StageManager::ClearNotice() { RestartNotice(obj_ClearNotice); }

void StageManager::PromotionSuccessNotice() {
  const int grade = PromotionManager::iPromotionGradeIndex;
  SetText(text_PromotionNoticeName, PromotionManager::sPromotionGradeName(grade - 1));
  if (image_PromotionNoticeGrade) {
    image_PromotionNoticeGrade->sprite = PromotionManager::sprt_PromotionGrade(grade - 1);  // in its emblem box
  }
  if (grade >= 0 && grade < static_cast<int>(PromotionManager::iPromotionDamageIncrease.size()))
    SetText(text_PromotionNoticeAbility, "공격력 x" + std::to_string(PromotionManager::iPromotionDamageIncrease[grade]));
  if (obj_PromotionNotice) {
    obj_PromotionNotice->SetActive(false);
    obj_PromotionNotice->SetActive(true);
  }
}

// ---- Promotion trial switch.

void StageManager::PromotionMapSet(bool enable, bool _Clear) {
  if (cou_PromotionMapSet_) StopCoroutine(cou_PromotionMapSet_);
  cou_PromotionMapSet_ = StartCoroutine(Cou_PromotionMapSet(enable, _Clear));
}

engine::Routine StageManager::Cou_PromotionMapSet(bool enable, bool clear) {
  if (enable) {
    // Held from the start: nothing else may begin a fight during the delay.
    bPromotionBossChallengeFlag = true;
    co_await engine::WaitForSeconds(0.12f);
    SetActive(obj_BossTimerGroup, true);
    BossRunBtnSet(1, true);
    SetText(text_CurrentStage, PromotionManager::sPromotionGradeName(PromotionManager::iPromotionGradeIndex) + " 승급전");
    BossHPFillStepReset();
    bBossChallengeTimerFlag[BossKind::kPromotion] = true;
    fBossClearTimer[BossKind::kPromotion] = 0;
    BossChallengeClear(true);
    _EnemyContainer->EnemyClear();
    _EnemyContainer->BossCreate(BossKind::kPromotion);
    co_return;
  }
  // The limit must not end a fight that is already over.
  bBossChallengeTimerFlag[BossKind::kPromotion] = false;
  // A lost trial has nothing to show: it hands the stage back at once.
  if (clear) {
    ClearNotice();
    co_await engine::WaitForSeconds(1.0f);
    co_await engine::WaitForSeconds(0.12f);
  }
  if (clear) {
    SetActive(obj_GrowthScreen, true);
    PromotionSuccessNotice();
  }
  SetActive(obj_BossTimerGroup, false);
  bPromotionBossChallengeFlag = false;
  BossRunBtnSet(0, false);
  fBossClearTimer[BossKind::kPromotion] = 0;
  BossHPFillStepReset();
  if (iBossChallengeType == BossKind::kPromotion) iBossChallengeType = BossKind::kNormal;
  StageTextSet();
}

// ---- Stored keys.

void StageManager::SaveStageIndex() { DataManager::NORMAL_STAGE_INDEX = iStageIndex; }

void StageManager::SaveStageClearIndex() { DataManager::NORMAL_STAGE_CLEAR_INDEX = iStageClearIndex; }

std::string StageChallengeToastText() {
  if (StageManager::bNormalBossChallengeFlag) return "보스전이 진행 중입니다";
  if (StageManager::bAdventureChallengeFlag) return "하루단이 모험 중입니다";
  if (StageManager::bDragonKingsRommChallengeFlag) return "하루단이 용궁을 탐험 중입니다";
  if (StageManager::bMountainDestroydChallengeFlag) return "오행산을 파괴 중입니다";
  if (StageManager::bTrainingGroundChallengeFlag) return "하루단이 수련 중입니다";
  if (StageManager::bDragonChallengeFlag) return "용의 둥지에서 혈투 중입니다";
  return "보스전이 진행 중입니다";
}
