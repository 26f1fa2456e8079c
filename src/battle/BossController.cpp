// The scene's boss. Depends on: the pool's formulas and sprites (EnemyContainer), the stage
// loop (StageManager), the damage chain and currencies of CharacterInfo, the growth getters of
// the boss bonus and the drop, quests, missions, passes, the collection, the damage texts.
#include "battle/CombatFormulas.h"
#include "battle/BossController.h"

#include <algorithm>
#include <cmath>

#include "battle/BuffManager.h"
#include "battle/DungeonManager.h"
#include "battle/EnemyContainer.h"
#include "battle/SkillManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Kinds.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "economy/PassSystemManager.h"
#include "economy/QuestManager.h"
#include "engine/Time.h"
#include "growth/ArtifactManager.h"
#include "growth/CollectionManager.h"
#include "growth/DragonAltarManager.h"
#include "growth/InventoryManager.h"
#include "growth/PromotionManager.h"
#include "growth/UISkillManager.h"
#include "platform/Random.h"
#include "ui/BatterySafeModeManager.h"
#include "ui/SoundManager.h"
#include "mainscreen/UIManager.h"
#include "ui/UIPoolManager.h"

using engine::Vec2;
using platform::BigInteger;
using platform::Random;

// Indexed by iBossIndex, which is the sprite variant plus 3 times the chapter, so the names run in
// that order. Chapter 2 with variant 1 gives 7, "Idle_03_02".
const std::array<const char*, 15> BossController::sBossIdleAnimationName{
    "Idle_01_01", "Idle_01_02", "Idle_01_03", "Idle_02_01", "Idle_02_02", "Idle_02_03", "Idle_03_01", "Idle_03_02",
    "Idle_03_03", "Idle_04_01", "Idle_04_02", "Idle_04_03", "Idle_05_01", "Idle_05_02", "Idle_05_03"};

namespace {

// The material's parameter names, made once: every hit flashes and the death fades by frames.
const std::string kFadeAmount = "_FadeAmount";
const std::string kHitEffectBlend = "_HitEffectBlend";

// Accepts a null renderer so that the hit, death and reset paths can call it without their own
// check.
void SetFloat(engine::SpriteRenderer* r, const std::string& name, float v) {
  if (r) r->SetFloat(name, v);
}

}  // namespace

// ---- creation --------------------------------------------------------------------------------

void BossController::Place() {
  // Without a hero the boss is placed from the origin. The 15 units equal fBossTargetDistance, so
  // a freshly placed boss is not yet a target: Update ignores it until the hero comes closer.
  Vec2 hero = trs_Character ? trs_Character->position() : Vec2{};
  trs_Boss->SetPosition(Vec2(hero.x + 15, 0));
}

// Dresses the boss for one challenge kind, then starts the fight through EnableSet. iBossType has
// to be set before the activation below, because EnableSet looks up hit points and defence by it.
void BossController::CreateBoss(int kind) {
  if (!trs_Boss) trs_Boss = &gameObject->transform;
  if (obj_BossSprite[0]) obj_BossSprite[0]->SetActive(kind != BossKind::kDragonNest);
  if (obj_BossSprite[1]) obj_BossSprite[1]->SetActive(kind == BossKind::kDragonNest);
  if (kind != BossKind::kTrainingGround) {
    if (TweenScale_Boss) TweenScale_Boss->SetEnabled(true);
    if (obj_TrainingGround) obj_TrainingGround->SetActive(false);
  }
  // The death routine leaves the fade at 1, so a reused boss would stay faded out without this.
  SetFloat(render_Boss, kFadeAmount, 0);
  biBossHP = biBossHPorg;
  bBossDie = false;
  bBossAttack = true;
  iBossType = kind;
  // Beyond every range Update tests, so nothing treats the boss as near before the first real
  // measurement.
  fCharacterDistance = 100;
  const int chapter = StageManager::iNormalStageChapterIndex;
  const int s = Random::Range(0, 3);
  if (render_Boss && _EnemyContainer) render_Boss->sprite = _EnemyContainer->NormalStageBossSpriteGet(chapter, s);
  // The same variant number picks both the sprite and the idle animation, which keeps the two
  // matched.
  iBossIndex = s + 3 * chapter;
  engine::Transform* body = obj_BossSprite[0] ? &obj_BossSprite[0]->transform : nullptr;
  if (kind == BossKind::kNormal || kind == BossKind::kPromotion) {
    if (body) body->SetLocalScale(Vec2(6.9f, 6.9f));
    Place();
  } else if (kind == BossKind::kDragonNest) {
    Place();
  } else if (kind == BossKind::kTrainingGround) {
    if (TweenScale_Boss) TweenScale_Boss->SetEnabled(false);
    if (body) body->SetLocalScale(Vec2(4.5f, 4.5f));
    Place();
    if (render_Boss && _EnemyContainer && !_EnemyContainer->sprt_TrainingGroundEnemy.empty())
      render_Boss->sprite = _EnemyContainer->sprt_TrainingGroundEnemy[0];
    if (obj_TrainingGround) obj_TrainingGround->SetActive(true);
  }
  // An object that is already active gets no OnEnable from SetActive(true), so the fight's values
  // are loaded directly. Otherwise the activation reaches EnableSet through OnEnable.
  if (gameObject->activeInHierarchy())
    EnableSet();
  else
    gameObject->SetActive(true);
  if (anim_Boss) {
    if (kind == BossKind::kTrainingGround)
      anim_Boss->Play("Idle_100_01");
    else if (iBossIndex >= 0 && iBossIndex < 15)
      anim_Boss->Play(sBossIdleAnimationName[iBossIndex]);
  }
}

// Loads everything one fight starts from and drops what the previous one left in the flash, stun
// and kill flags. Needs _EnemyContainer and _StageManager to be set, and reads iBossType, so
// CreateBoss must have chosen the kind first.
void BossController::EnableSet() {
  bFirstHitFlag = false;
  bSkill_04_SturnFlag = false;
  stunLeft_ = 0;
  killedInTime_ = false;
  SetFloat(render_Boss, kHitEffectBlend, 0);
  fBossMoveSpeed = 10;
  fBossStopDistance = 2;
  fBossMoveDistance = 10;
  fBossTargetDistance = 15;
  // iStageIndex counts from 0 while the formulas are asked with a stage number from 1, hence the +
  // 1 here and for the defence.
  biBossHPorg = _EnemyContainer->BossHP(iBossType, StageManager::iStageIndex + 1);
  biBossHP = biBossHPorg;
  biBossDefense = _EnemyContainer->biBossDefense(iBossType, StageManager::iStageIndex + 1);
  if (iBossType == BossKind::kDragonNest) _StageManager->bi_DragonBosssHPorg = biBossHPorg;
  if (iBossType == BossKind::kNormal || iBossType == BossKind::kPromotion || iBossType == BossKind::kDragonNest ||
      iBossType == BossKind::kDragonKingsRoom)
    _StageManager->BossTakeDamageUISet(this);
}

void BossController::OnEnable() { EnableSet(); }

void BossController::OnDisable() {
  // The death routine slows the game and may be cut off halfway, for example at a scale of 0.4.
  // Only values under 1 are raised, so a faster game speed is left alone.
  if (engine::Time::timeScale < 1) engine::Time::timeScale = 1;
  if (obj_DieEffect) obj_DieEffect->SetActive(false);
  flashLeft_ = 0;
  SetFloat(render_Boss, kHitEffectBlend, 0);
  // Hidden mid-stun: the stun routine stops here, so its flag must not outlive it.
  stunLeft_ = 0;
  bSkill_04_SturnFlag = false;
  // Hiding the object also ends the death routine before it can reset its own flags. A dying_ left
  // true would make BossDie refuse the next kill.
  dying_ = false;
  killedInTime_ = false;
  dieRoutine_ = 0;
}

// ---- per frame -------------------------------------------------------------------------------

void BossController::Update() {
  // Runs before the early returns so that a flash or stun also runs out while the boss is dead,
  // far away or without a hero.
  StepTimers();
  if (bBossDie || !trs_Character) return;
  const Vec2 hero = trs_Character->position();
  const Vec2 pos = trs_Boss->position();
  fCharacterDistance = Vec2::Distance(hero, pos);
  if (fCharacterDistance >= fBossTargetDistance) return;
  // The flag makes the registration happen once per fight; the end of the death routine clears it
  // for the next one.
  if (!bTargetListBoss) {
    bTargetListBoss = true;
    _EnemyContainer->TargetBoss = this;
  }
  if (!bAttackListBoss && fCharacterDistance < fBossAttackDistance()) {
    bAttackListBoss = true;
    _EnemyContainer->AttackBoss = this;
  }
  // The dummy can be targeted and attacked like the others but never walks.
  if (iBossType == BossKind::kTrainingGround) return;
  if (fCharacterDistance >= fBossMoveDistance) return;
  const float step = fBossMoveSpeed * engine::Time::deltaTime;
  if (fCharacterDistance > fBossStopDistance) {
    Vec2 d = hero - pos;
    float len = d.Length();
    // Landing on the hero when the step covers the rest of the way prevents overshooting after a
    // long frame. Otherwise d is scaled to the step: at 6 units with a frame of 0.02 s the boss
    // moves 0.2.
    trs_Boss->SetPosition(len <= step ? hero : pos + d * (step / len));
  } else if (iBossType == BossKind::kDragonNest) {
    if (anim_BossDragon) anim_BossDragon->SetTrigger("att");
    // Hero and dragon shift by the same local x step, so the push carries both along instead of
    // opening a gap.
    trs_Character->SetLocalPosition(Vec2(trs_Character->localPosition().x + step, trs_Character->localPosition().y));
    trs_Boss->SetLocalPosition(Vec2(trs_Boss->localPosition().x + step, trs_Boss->localPosition().y));
    if (_EnemyContainer) _EnemyContainer->WakeNear();  // the hero was pushed: far enemies look again
  }
}

// Counts on scaled time, so slow motion stretches both effects: at a time scale of 0.5 the 0.2 s
// flash lasts 0.4 s of real time.
void BossController::StepTimers() {
  const float dt = engine::Time::deltaTime;
  if (flashLeft_ > 0) {
    flashLeft_ -= dt;
    if (flashLeft_ <= 0) SetFloat(render_Boss, kHitEffectBlend, 0);
  }
  if (stunLeft_ > 0) {
    stunLeft_ -= dt;
    if (stunLeft_ <= 0) bSkill_04_SturnFlag = false;
  }
}

float BossController::fBossAttackDistance() const { return SkillManager::bSkillAttack_07_Flag ? 7.5f : 5.0f; }

// Asks the stage's current challenge type, not this boss's iBossType, and falls back to the
// ordinary transform when no dragon transform is set.
engine::Transform* BossController::trs_BossPos() const {
  return StageManager::iBossChallengeType == BossKind::kDragonNest && trs_DragonBoss ? trs_DragonBoss : trs_Boss;
}

// ---- damage ----------------------------------------------------------------------------------

// The flash and the stun are timers of this object, so a hit allocates nothing.
void BossController::StartFlash() {
  SetFloat(render_Boss, kHitEffectBlend, 1);
  flashLeft_ = 0.2f;
}

// A new stun during a running one sets the time back to one second; the durations do not add up.
void BossController::StartStun() {
  bSkill_04_SturnFlag = true;
  stunLeft_ = 1.0f;
}

// Builds the damage in a fixed order: the hero's hit, the percentage bonus, then the boss's
// defence, and hands it to bDamageSet. Returns true when the boss is dead or no longer takes hits,
// false while the fight goes on.
bool BossController::TakeDamage(int hittype, int skill, bool hiteffect, float height, int hitsound) {
  bFirstHitFlag = true;
  if (!bBossAttack) return true;
  if (gameObject->activeInHierarchy()) StartFlash();
  if (CharacterInfo::instance) _playerdamage = CombatFormulas::HitDamage(*CharacterInfo::instance, hittype, skill);
  else _playerdamage = 0;
  // The three growth stats add up to a percentage, of which 60% counts. A sum of 50 gives 30,
  // bonus_ becomes 130, and a hit of 1000 turns into 1300. Multiplying before dividing by 100
  // keeps the integer rounding to the last step.
  const float bonus = (ArtifactManager::fArtifactAbilityStat(12) + PromotionManager::PromotionApplyStat(8) +
                       DragonAltarManager::DragonAltarApplyStat(8)) * 0.6f;
  Utility::F0Into(bonus, bonus_);
  bonus_ += 100;
  _playerdamage *= bonus_;
  _playerdamage /= 100;
  // Only skill 1 can roll to ignore the defence; for every other skill the defence is subtracted.
  bool bypass = false;
  if (skill == 1)
    bypass = Utility::b_Probability(UISkillManager::fSkillAbilityStat(0, 1, 1) + UISkillManager::fSkillAbilityStat(1, 1, 0));
  if (!bypass) {
    _playerdamage -= biBossDefense;
    if (skill == 3) StartStun();
  }
  if (CombatFormulas::HitPlaysSound(hitsound) && SoundManager::instance) SoundManager::instance->SoundSfxPlay(1);
  return bDamageSet(hittype, _playerdamage, height, hiteffect);
}

// Takes the final damage off the hit points and starts the death when they run out. The dragon is
// the exception: its hit points may go below zero and damage alone never ends its fight.
bool BossController::bDamageSet(int hittype, const BigInteger& damage, float height, bool hiteffect) {
  if (bBossDie) return true;
  // The defence can exceed the hit and leave a negative number. The adjusted value is used for
  // both the damage text and the subtraction, so the two agree.
  const BigInteger& dmg = CombatFormulas::LiftedNegative(damage);
  if (UIPoolManager::instance) {
    const bool dragon = iBossType == BossKind::kDragonNest && trs_DragonBoss;
    Vec2 at = dragon ? trs_DragonBoss->position() : trs_Boss->position();
    UIPoolManager::instance->PoolingDamageText(hittype, dmg, at,
                                               height + (iBossType == BossKind::kDragonNest ? 3.0f : 0.7f), hiteffect);
  }
  biBossHP -= dmg;
  // Clamped before the UI call so that the display is not given a negative value.
  if (biBossHP.Sign() < 0 && iBossType != BossKind::kDragonNest) biBossHP = 0;
  _StageManager->BossTakeDamageUISet(this);
  if (iBossType != BossKind::kDragonNest && biBossHP.Sign() <= 0) {
    BossDie(iBossType, true);
    return true;
  }
  return false;
}

// ---- death -----------------------------------------------------------------------------------

void BossController::BossDie(int kind, bool success) {
  // Several hits can arrive in one fight's last moments; only the first starts the routine. After
  // it ends, bBossDie keeps blocking until CreateBoss clears it.
  if (bBossDie || dying_ || !gameObject->activeInHierarchy()) return;
  dieRoutine_ = StartCoroutine(Cou_BossDie(kind, success));
}

// On success it plays the effect, fades the boss over several frames and hands out the kind's
// result. On failure the loop and the results are skipped, and the boss is only released and
// hidden.
engine::Routine BossController::Cou_BossDie(int kind, bool success) {
  dying_ = true;
  bSkill_04_SturnFlag = false;
  stunLeft_ = 0;
  // From here TakeDamage returns before computing anything, so hits during the fade change
  // nothing.
  bBossAttack = false;
  const bool saver = BatterySafeModeManager::bBatterySafeMode;
  if (success && !saver && obj_DieEffect) {
    engine::Transform* at = StageManager::iBossChallengeType == BossKind::kDragonNest && trs_DragonBoss ? trs_DragonBoss : trs_Boss;
    obj_DieEffect->transform.SetPosition(at->position());
    obj_DieEffect->SetActive(true);
  }
  float fade = 0.05f;
  bBossDie = true;
  if (success &&
      (iBossType == BossKind::kNormal || iBossType == BossKind::kPromotion || iBossType == BossKind::kTrainingGround)) {
    // Killed in time: the fight's clock stops now, and the stage loop's failure path skips a
    // boss that bKilledInTime(), so nothing that comes during the fade undoes the kill.
    killedInTime_ = true;
    StageManager::bBossChallengeTimerFlag[iBossType] = false;
  }
  while (success && fade < 1) {
    // Unscaled time is needed because this loop itself slows the game. From 0.05 at 0.75 per
    // second the fade takes about 1.27 s, and the cap makes it end on exactly 1, which also brings
    // the time scale back to 1.
    fade = std::min(fade + engine::Time::unscaledDeltaTime * 0.75f, 1.0f);
    if (kind == BossKind::kNormal) {
      // Tested every frame, since the mode may be switched during the fade; slow motion is then
      // dropped at once.
      if (BatterySafeModeManager::bBatterySafeMode) {
        if (engine::Time::timeScale != 1) engine::Time::timeScale = 1;
      } else {
        engine::Time::timeScale = fade;
      }
      // Reached about one second into the fade: (0.8 - 0.05) / 0.75 = 1.
      if (StageManager::bNormalBossChallengeFlag && fade >= 0.8f) StageManager::bNormalBossEffectFlag = false;
    }
    SetFloat(render_Boss, kFadeAmount, fade);
    co_await engine::NextFrame();
  }
  if (success && fade >= 1) {
    if (iBossType == BossKind::kTrainingGround) {
      if (_DungeonManager) _DungeonManager->TrainingGroundBattleSuccess();
    } else if (iBossType == BossKind::kPromotion) {
      _StageManager->BossChallengeClear(false);
      PromotionManager::PromotionChallengeSuccese();
    } else if (iBossType == BossKind::kNormal) {
      NormalBossEnd();
    }
  }
  // All flags are reset before the object is hidden, because code after the hiding cannot be
  // relied on to run, and a beaten dummy stays shown and gets no OnDisable here.
  bTargetListBoss = false;
  bAttackListBoss = false;
  killedInTime_ = false;
  dying_ = false;
  // The notice goes first: hiding the object ends this routine.
  if (kind == BossKind::kNormal && _StageManager) _StageManager->ClearNotice();
  if (!(success && StageManager::iBossChallengeType == BossKind::kTrainingGround)) gameObject->SetActive(false);
}

// Drop chance on a scale of 100, with the growth stats as a percentage on top. A stage value of
// 0.02 gives 20, and stats adding up to 50 raise it to 30, which passes a roll of 30 and fails one
// of 31.
float BossController::ItemDropPer() {
  const float p = _EnemyContainer->StageDropPer() * 1000.0f;
  const float b = ArtifactManager::fArtifactAbilityStat(10) + PromotionManager::PromotionApplyStat(6) +
                  DragonAltarManager::DragonAltarApplyStat(6);
  ItemDropPerreturnval = p + p * b * 0.01f;
  return ItemDropPerreturnval;
}

int BossController::GetItemType() { return Random::Range(0, 3); }

int BossController::GetItemIndex() { return _EnemyContainer->StageDropGrade(); }

// Pays out a beaten stage boss. Gold, experience and drop all depend on the current stage, so
// StageAdvance, which moves the index, has to come last.
void BossController::NormalBossEnd() {
  const int s = StageManager::iStageIndex + 1;
  const bool saver = BatterySafeModeManager::bBatterySafeMode;
  if (_QuestManager) {
    _QuestManager->IncreaseCount(0, 2, 1);
    _QuestManager->IncreaseCount(1, 0, 1);
    _QuestManager->IncreaseCount(1, 5, 1);
  }
  biBossGold = _EnemyContainer->BossGetGold(s);
  biBossExp = _EnemyContainer->BossGetExp(s);
  const float v = ItemDropPer();
  const int r = Random::Range(1, 101);
  if (v >= static_cast<float>(r)) {
    int kind = GetItemType();
    int index = GetItemIndex();
    if (_InventoryManager) _InventoryManager->AddItem(kind, index, 1);
    if (_QuestManager) _QuestManager->IncreaseCount(1, 3, 1);
    // Battery saving suppresses only the pickup display; the item itself has already been added.
    if (!saver && UIPoolManager::instance)
      UIPoolManager::instance->ItemGetObjectPool(kind, index, 1, BigInteger(0), BigInteger(0), BigInteger(0));
  }
  // The doubled amounts go into separate fields, so biBossGold and biBossExp keep the plain
  // reward.
  _gold = BuffManager::bBuffActive(1) ? biBossGold * BigInteger(2) : biBossGold;
  _exp = BuffManager::bBuffActive(2) ? biBossExp * BigInteger(2) : biBossExp;
  if (CharacterInfo* ci = CharacterInfo::instance) {
    ci->CurrentGold(ci->CurrentGold() + _gold);
    ci->CurrentExp(ci->CurrentExp() + _exp);
  }
  if (!saver && UIPoolManager::instance) {
    UIPoolManager::instance->ItemGetObjectPool(0, 0, 0, _exp, BigInteger(0), BigInteger(0));
    UIPoolManager::instance->ItemGetObjectPool(0, 0, 0, BigInteger(0), _gold, BigInteger(0));
  }
  StageAdvance();
}

// Moves to the next stage and saves it, then handles first-time progress, and finally closes the
// boss fight's display and flags.
void BossController::StageAdvance() {
  StageManager::iStageIndex += 1;
  StageManager::SaveStageIndex();
  // Entered only when the new index passes the furthest one reached, so beating an earlier stage
  // again saves no clear record and gives no notice.
  if (StageManager::iStageClearIndex < StageManager::iStageIndex) {
    if (_DungeonManager)
      _DungeonManager->ObjPoolIndexSort(DungeonManager::iDungeonEnterStage(StageManager::iStageIndex) - 1);
    StageManager::iStageClearIndex = StageManager::iStageIndex;
    StageManager::SaveStageClearIndex();
    // Testing for 99 or more together with ownership, not for exactly 99, still grants the costume
    // to a player who is past that index without it.
    if (StageManager::iStageClearIndex >= 99 && CollectionManager::iCollectionCostumeGet[0] == 0) {
      CollectionManager::CostumeGet(0, true, _UIManager);
    }
    if (_PassSystemManager) _PassSystemManager->StagePassNotice();
    if (_StageManager->obj_StagePopUp && _StageManager->obj_StagePopUp->activeSelf())
      _StageManager->StagePopUpSet();
  }
  if (_MissionManager) _MissionManager->MissionCondtionApply(1, 1, 1);
  // While the map stays the same the challenge is simply closed; a stage on another map goes
  // through the delayed move instead.
  if (StageManager::NormalStageMapIndex(StageManager::iStageIndex) == StageManager::iNormalStageChapterIndex)
    _StageManager->BossChallengeClear(false);
  else
    _StageManager->StageMoveDelay(0.5f);
  if (_StageManager->obj_BossTimerGroup) _StageManager->obj_BossTimerGroup->SetActive(false);
  _StageManager->BossRunBtnSet(0, false);
  StageManager::bNormalBossChallengeFlag = false;
  _StageManager->BossHPFillStepReset();
  StageManager::bBossChallengeTimerFlag[0] = false;
  _StageManager->StageTextSet();
}

// Divides as integers and converts to float only at the end, so huge values cannot overflow. hp 1
// of 3 becomes 1000000 / 3 = 333333, then 0.333333. The early returns rule out a division by zero
// and keep the quotient below 1000000, which fits an int; less than a millionth left reads as 0.
float BossController::HPFraction(const BigInteger& hp, const BigInteger& full, BigInteger& scratch) {
  if (full.Sign() <= 0 || hp.Sign() <= 0) return 0;
  if (hp >= full) return 1;
  scratch = hp;
  scratch *= 1000000;
  scratch /= full;
  return static_cast<float>(scratch.ToInt32()) / 1000000.0f;
}

BossController* BossController::FromCollider(engine::Collider2D* other) {
  return other ? other->gameObject->GetComponentInParent<BossController>() : nullptr;
}
