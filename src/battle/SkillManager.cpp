/*
 * Runs the hero's skills: counts down the slots' cooldowns, starts skills by tap or automatically,
 * and takes them down again. Update works through the open slots and passes ready ones to
 * SkillAttack, which starts a swing or a stored coroutine, raises the skill's trigger flag and
 * loads the slot's cooldown. SkillStopClear is its counterpart and returns that skill's effects,
 * factors and flags to rest. Cooldowns are indexed by slot (0 to 5), while flags, routines and
 * effects go by skill number (1 to 10); mixing the two up is the easiest mistake here.
 */
#include "battle/SkillManager.h"

#include <algorithm>
#include <cmath>

#include "battle/BossController.h"
#include "battle/CharacterCloneManager.h"
#include "battle/CharacterController.h"
#include "battle/ColliderAttackInfo.h"
#include "battle/EnemyContainer.h"
#include "battle/EnemyController.h"
#include "battle/QuickSlotSkillManager.h"
#include "battle/StageManager.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "growth/UISkillManager.h"
#include "ui/GlobalToast.h"
#include "ui/OptionManager.h"
#include "ui/SoundManager.h"
#include "ui/ViewSteps.h"

namespace {

using view::Show;
// Skill numbers start at 1, so tables indexed by skill hold 11 entries and entry 0 stands idle.
bool Valid(int skill) { return skill >= 1 && skill <= 10; }

// A magnitude of 0 marks a skill without shake; PlayShake stops at such a row before it reaches
// the camera.
struct ShakeRow {
  float magnitude, roughness, fadeIn, fadeOut;
  engine::Vec2 influence;
};
// By skill number; skills 6 and 7 shake nothing.
constexpr std::array<ShakeRow, 11> kShake{{{0, 0, 0, 0, {0, 0}},
                                          {1.2f, 20, 0.1f, 0.3f, {0.25f, 0.11f}},
                                          {1.3f, 15, 0.2f, 0.3f, {0.23f, 0.14f}},
                                          {1.4f, 21, 0.2f, 0.4f, {0.28f, 0.13f}},
                                          {1.2f, 20, 0.2f, 0.3f, {0.26f, 0.12f}},
                                          {1.3f, 17, 0.2f, 0.3f, {0.23f, 0.14f}},
                                          {0, 0, 0, 0, {0, 0}},
                                          {0, 0, 0, 0, {0, 0}},
                                          {1, 18, 0.05f, 0.07f, {0.05f, 0.025f}},
                                          {1.5f, 24, 1.1f, 1.6f, {0.37f, 0.23f}},
                                          {1.4f, 24, 1.3f, 1.5f, {0.35f, 0.21f}}}};

}  // namespace

void SkillManager::Awake() {
  instance = this;
  // Reused copies of the fight's lists: a skill's start and its ticks allocate nothing once warm.
  for (auto* v : {&targetSnapshot_, &attackSnapshot_, &seqCopy02_, &seqCopy05_}) v->reserve(64);
}

void SkillManager::OnDestroy() {
  // Clears the pointer only if it is still this object, so destroying an older manager does not
  // unhook a newer one.
  if (instance == this) instance = nullptr;
}

// Gives a copy, so a caller can go on walking it while hits change the live list. There is one
// buffer: the next call overwrites it, so the result must not be kept across a wait. The pointers
// are not refreshed, so an enemy that has left the live list is still in the copy. Empty without a
// container.
std::vector<EnemyController*>& SkillManager::TargetSnapshot() {
  targetSnapshot_.clear();
  if (_EnemyContainer) targetSnapshot_.assign(_EnemyContainer->list_TargetEnemy.begin(), _EnemyContainer->list_TargetEnemy.end());
  return targetSnapshot_;
}

// Has a buffer of its own, so it can be used alongside the target copy.
std::vector<EnemyController*>& SkillManager::AttackSnapshot() {
  attackSnapshot_.clear();
  if (_EnemyContainer) attackSnapshot_.assign(_EnemyContainer->list_AttackEnemy.begin(), _EnemyContainer->list_AttackEnemy.end());
  return attackSnapshot_;
}

// ---- per-frame step --------------------------------------------------------------------------

bool SkillManager::AutoUseBlockedThisFrame() const {
  // A boss challenge blocks automatic use only once the boss is dead; with a living boss the
  // checks below still decide. Each of the other challenges blocks while its flag is set and its
  // escape flag is not. SkillAttack does not ask this, so taps are not held back by it.
  if (StageManager::bBossChallengeFlag()) {
    BossController* boss = _EnemyContainer ? _EnemyContainer->BossController_ : nullptr;
    if (boss && boss->bBossDie) return true;
  }
  return (StageManager::bAdventureChallengeFlag && !StageManager::bAdventureEscape) ||
         (StageManager::bDragonKingsRommChallengeFlag && !StageManager::bDragonKingsRommEscape) ||
         (StageManager::bMountainDestroydChallengeFlag && !StageManager::bMountainDestroydEscape);
}

// Without bAwakeSkillAttack the cooldowns stand still and nothing is used automatically, but the
// skill 9 effect at the end still follows its marker.
void SkillManager::Update() {
  if (bAwakeSkillAttack) {
    // The open index is the last open slot, inclusive: 2 means slots 0, 1 and 2. The clamp keeps a
    // bad value inside the six entries.
    const int open = std::clamp(QuickSlotSkillManager::iQuickSlotOpenIndex, 0, 5);
    for (int slot = 0; slot <= open; ++slot) {
      const auto k = static_cast<size_t>(slot);
      // A slot with no cooldown set is left out entirely: it is neither counted down nor used
      // automatically.
      if (!(fSkillCoolTime[k] > 0)) continue;
      const int s = QuickSlotSkillManager::iEquipedSkillIndex(slot);
      if (fSkillDelayTimer[k] > 0) {
        Update_skillindex = s;
        // Skills 7 to 10 keep a full cooldown while their trigger flag is up. If skill 7 has a 20
        // s cooldown and runs for 5 s, it is ready 25 s after its start.
        if (s >= 7 && s <= 10 && bSkill_AttackTrigger[static_cast<size_t>(s)]) {
          QuickSlotSkillInfo* b = _QuickSlotSkillManager ? _QuickSlotSkillManager->QuickSlotSkillInfo_[k] : nullptr;
          if (b && b->image_SkillDelay && b->image_SkillDelay->fillAmount != 1) b->image_SkillDelay->fillAmount = 1;
        } else {
          fSkillDelayTimer[k] -= engine::Time::deltaTime;
          CoolTimeUISet(slot);
        }
        // The slot is done for this frame even if its timer just ran out, so automatic use comes a
        // frame later at the earliest. The timer may end slightly below 0, hence the tests for
        // greater than 0.
        continue;
      }
      if (!UISkillManager::bSKillAutoEnable) continue;
      // Skips only this slot, so a ready skill that needs no swing can still start from a later
      // one. A swing started earlier in this same loop counts too.
      if ((s == 1 || s == 4 || s == 8) && bSwingAttackSkillTrigger) continue;
      if (!_CharacterController || !_CharacterController->bSkillAttackDistanceFlag(s)) continue;
      // The block holds for every slot alike, so the loop ends instead of moving on.
      if (AutoUseBlockedThisFrame()) break;
      SkillAttack(slot, s, true);
    }
  }
  engine::GameObject* fx9 = obj_SkillEffect.size() > 9 ? obj_SkillEffect[9] : nullptr;
  if (fx9 && fx9->activeSelf() && trs_Skill_09_Target) {
    engine::Vec2 p = fx9->transform.position();
    p.x = trs_Skill_09_Target->position().x;
    fx9->transform.SetPosition(p);
  }
}

// ---- use -------------------------------------------------------------------------------------

void SkillManager::SkillAttack(int slot, int skill, bool autoUse) {
  // The checks come first and return before any flag or cooldown changes, so a refused use costs
  // nothing. After the switch the trigger flag, the cooldown, the mission count and the balloon
  // are handled for all skills together.
  if (slot < 0 || slot > 5) return;
  const auto k = static_cast<size_t>(slot);
  // These four use the hero's own animation and exclude one another. Skill 10 does not raise the
  // swing flag, so its trigger is tested separately.
  if ((skill == 1 || skill == 4 || skill == 8 || skill == 10) &&
      (bSwingAttackSkillTrigger || bSkillAttack_08_Flag || bSkill_AttackTrigger[10]))
    return;
  if (fSkillDelayTimer[k] > 0) return;
  // Update has already tested the distance for automatic use; a tap on skill 2 or 5 is tested
  // here. A missing hero counts as too far.
  if (!autoUse && (skill == 2 || skill == 5) && !(_CharacterController && _CharacterController->bSkillAttackDistanceFlag(skill))) {
    view::Toast("대상이 너무 멀리 있습니다");
    // The refusal is the answer to this tap: an earlier skill's name must not read as it.
    if (cou_SkillBalloon) StopCoroutine(cou_SkillBalloon);
    cou_SkillBalloon = 0;
    Show(obj_SkillBalloon, false);
    return;
  }
  SoundManager* sound = SoundManager::instance;
  switch (skill) {
    case 1:
      if (MissionManager::iTutorialIndex == 6 && _MissionManager) _MissionManager->MissionCondtionApply(0, 6, 1);
      if (sound) sound->SkillSoundSfxPlay(1, 0, 0);
      bSwingAttackSkillTrigger = true;
      PlayShake(1);
      if (_CharacterController) _CharacterController->CharacterSkillAnimationSet(1);
      break;
    // The handle is kept by skill number so that StopRoutine can cut the sequence short.
    case 2: cou_skillattack[2] = StartCoroutine(cou_SkillAttack_02()); break;
    case 3:
      cou_skillattack[3] = StartCoroutine(cou_SkillAttack_03());
      PlayShake(3);
      break;
    case 4:
      if (sound) sound->SkillSoundSfxPlay(4, 0, 0);
      bSwingAttackSkillTrigger = true;
      PlayShake(4);
      if (_CharacterController) _CharacterController->CharacterSkillAnimationSet(4);
      break;
    case 5: cou_skillattack[5] = StartCoroutine(cou_SkillAttack_05()); break;
    case 6: cou_skillattack[6] = StartCoroutine(cou_SkillAttack_06()); break;
    case 7: cou_skillattack[7] = StartCoroutine(cou_SkillAttack_07()); break;
    case 8:
      bSwingAttackSkillTrigger = true;
      if (_CharacterController) _CharacterController->CharacterSkillAnimationSet(8);
      cou_skillattack[8] = StartCoroutine(cou_SkillAttack_08());
      break;
    case 9:
      cou_skillattack[9] = StartCoroutine(cou_SkillAttack_09());
      PlayShake(9);
      break;
    case 10:
      if (_CharacterController) _CharacterController->CharacterSkillAnimationSet(10);
      cou_skillattack[10] = StartCoroutine(cou_SkillAttack_10());
      break;
    default: break;
  }
  // Stays up until the skill is stopped; for skills 7 to 10 it also holds the cooldown in Update.
  if (Valid(skill)) bSkill_AttackTrigger[static_cast<size_t>(skill)] = true;
  fSkillDelayTimer[k] = fSkillCoolTime[k];
  if (_MissionManager) _MissionManager->MissionCondtionApply(1, 6, 1);
  // The earlier balloon routine must go first. With a second skill 0.7 s after the first, its
  // remaining wait would hide the new name after only 0.3 s.
  if (cou_SkillBalloon) StopCoroutine(cou_SkillBalloon);
  cou_SkillBalloon = Valid(skill) ? StartCoroutine(Cou_SkillBalloon(skill)) : 0;
}

// Needs a skill from 1 to 10, as it indexes the name table unchecked; SkillAttack tests that
// before starting it.
engine::Routine SkillManager::Cou_SkillBalloon(int skill) {
  Show(obj_SkillBalloon, true);
  if (text_SkillBalloon) {
    text_SkillBalloon->SetText(UISkillManager::sSkillName[0][static_cast<size_t>(skill)] + "!");
  }
  co_await engine::WaitForSeconds(1.0f);
  Show(obj_SkillBalloon, false);
  // Left at zero size, so the next show does not begin with the full-size balloon of the last one.
  if (obj_SkillBalloon) obj_SkillBalloon->transform.SetLocalScale({0, 0});
}

// ---- cooldowns -------------------------------------------------------------------------------

void SkillManager::SkillDelayTimerSet(bool delayinit, bool cooltimeset) {
  // With cooltimeset only the totals are read again and the running time stays; otherwise each
  // open slot becomes ready (delayinit) or starts a full cooldown. Example: 4 s left while the
  // total drops from 10 to 8 moves the shade from 0.4 to 0.5.
  const int open = std::clamp(QuickSlotSkillManager::iQuickSlotOpenIndex, 0, 5);
  for (int i = 0; i <= open; ++i) {
    const auto k = static_cast<size_t>(i);
    if (!cooltimeset) fSkillDelayTimer[k] = delayinit ? 0 : UISkillManager::fQuickSlotSkillCoolTime(i);
    fSkillCoolTime[k] = UISkillManager::fQuickSlotSkillCoolTime(i);
    CoolTimeUISet(i);
  }
}

void SkillManager::SkillDelayTimerSet(int slot, bool delayinit) {
  if (slot < 0 || slot > 5) return;
  const auto k = static_cast<size_t>(slot);
  // The total is refreshed first because the next line may copy it into the timer.
  fSkillCoolTime[k] = UISkillManager::fQuickSlotSkillCoolTime(slot);
  fSkillDelayTimer[k] = delayinit ? 0 : fSkillCoolTime[k];
  CoolTimeUISet(slot);
}

void SkillManager::CoolTimeUISet(int slot) {
  if (slot < 0 || slot > 5 || !_QuickSlotSkillManager) return;
  QuickSlotSkillInfo* b = _QuickSlotSkillManager->QuickSlotSkillInfo_[static_cast<size_t>(slot)];
  if (!b) return;
  // L is the whole cooldown and R what is left of it: 3 s of 12 s gives a fill of 0.25. L is
  // tested before the division, so a slot without a cooldown never divides by 0.
  const float L = fSkillCoolTime[static_cast<size_t>(slot)];
  const float R = fSkillDelayTimer[static_cast<size_t>(slot)];
  engine::Image* fill = b->image_SkillDelay;
  engine::Text* text = b->text_SkillDelay;
  auto setText = [text](int whole) {
    if (!text) return;
    // A negative number stands for no text.
    if (whole < 0) {
      text->SetText("");
      return;
    }
    // Written in place: the per-frame redraw allocates nothing once the text has its capacity.
    char buf[16];
    // The longest 32-bit int takes 11 characters and the terminator, so 16 bytes always hold it
    // and n is the true length.
    const int n = std::snprintf(buf, sizeof buf, "%d", whole);
    text->SetText(std::string_view(buf, static_cast<size_t>(n)));
  };
  if (L > 0 && R > 0) {
    if (fill) fill->fillAmount = R / L;
    // The number disappears for the last second while the shade goes on shrinking.
    setText(R > 1 ? Utility::F0Int(R) : -1);
  } else {
    if (fill && fill->fillAmount != 0) fill->fillAmount = 0;
    setText(-1);
  }
}

// ---- stops -----------------------------------------------------------------------------------

void SkillManager::StopRoutine(int skill) {
  // A reference, so the stored handle itself is zeroed and a second stop finds nothing to do. The
  // index is not checked.
  engine::RoutineHandle& h = cou_skillattack[static_cast<size_t>(skill)];
  if (h) StopCoroutine(h);
  h = 0;
}

// SkillAllStopClear calls this for slotted skills whether they run or not, so the cases write rest
// values instead of undoing steps. A number outside 1 to 10 matches no case.
void SkillManager::SkillStopClear(int skill) {
  if (skill >= 0 && skill < static_cast<int>(obj_SkillEffect.size())) Show(obj_SkillEffect[static_cast<size_t>(skill)], false);
  switch (skill) {
    case 1:
    case 4: bSwingAttackSkillTrigger = false; break;
    case 2: {
      StopRoutine(2);
      engine::GameObject* home = obj_SkillEffect.size() > 2 ? obj_SkillEffect[2] : nullptr;
      if (obj_Skill_02_Effect) {
        // The projectile and impacts may hang under another object at this moment. They go back
        // under the skill's home before being hidden, so the next use finds them there.
        if (home && obj_Skill_02_Effect->parent() != home) obj_Skill_02_Effect->SetParent(home);
        Show(obj_Skill_02_Effect, false);
      }
      for (auto* o : obj_Skill_02_EffectPool) {
        if (!o) continue;
        if (home && o->parent() != home) o->SetParent(home);
        Show(o, false);
      }
      break;
    }
    case 3:
      StopRoutine(3);
      fSkill_03_MoveSpdPer = 1;
      bSkillAttack_03_PresetFlag = false;
      // Passing 3 leaves this skill out of the choice: if skill 7 still runs, its trail look
      // returns, otherwise the plain one.
      TrailPresetSet(0, 3);
      break;
    case 5:
      StopRoutine(5);
      for (auto* o : obj_Skill_05_EffectPool) Show(o, false);
      break;
    case 6:
      StopRoutine(6);
      for (auto* c : _CharacterCloneManager)
        if (c) Show(c->gameObject, false);
      break;
    case 7:
      StopRoutine(7);
      bSkillAttack_07_Flag = false;
      // A disabled tween leaves the hero at whatever size he had reached, so the scale is written
      // back by hand, after the tween can no longer change it.
      if (tween_Skill_07) tween_Skill_07->SetEnabled(false);
      if (_CharacterController && _CharacterController->trs_Character) _CharacterController->trs_Character->SetLocalScale({1, 1});
      // The damage value rests at 0 and the two speed values at 1. All are reset before
      // AttackSpeedSet is called, so anything it reads from them is back to normal.
      fSkill_07_DamagePer = 0;
      fSkill_07_MoveSpeedPer = 1;
      fSkill_07_AttackSpeedPer = 1;
      if (_CharacterController) _CharacterController->AttackSpeedSet();
      bSkillAttack_07_PresetFlag = false;
      TrailPresetSet(0, 7);
      break;
    case 8:
      StopRoutine(8);
      bSkillAttack_08_Flag = false;
      // The hero leaves the whirl pose: the idle request is refused while the swing flag
      // holds, so the flag goes first.
      bSwingAttackSkillTrigger = false;
      if (_CharacterController) {
        _CharacterController->CharacterAnimationSet(1);
        Show(_CharacterController->obj_WeaponParent, true);
      }
      break;
    case 9: StopRoutine(9); break;
    case 10:
      StopRoutine(10);
      bSkill_10_AttackTrigger = false;
      ColliderAttackInfo::skill_10_flag = false;
      if (_CharacterController) _CharacterController->CharacterAnimationSet(1);
      // The delayed hide as a routine: a named delayed call would copy its name at every stop.
      StartCoroutine(Cou_Skill_10_Collider_Hide_Delay());
      break;
    default: break;
  }
  // Lowered last for every skill; for 7 to 10 this lets Update start counting the cooldown.
  if (skill >= 0 && skill <= 10) bSkill_AttackTrigger[static_cast<size_t>(skill)] = false;
}

// The field and its collider outlast the stop of skill 10 by 0.1 s, though its flags are already
// down.
engine::Routine SkillManager::Cou_Skill_10_Collider_Hide_Delay() {
  co_await engine::WaitForSeconds(0.1f);
  Skill_10_Collider_Hide_Delay();
}

void SkillManager::Skill_10_Collider_Hide_Delay() {
  Show(obj_Skill_10_Attack_Collider, false);
  Show(obj_Skill_10_Attack_ColliderEffect, false);
}

// Moves the skill objects that do not hang on the hero. Hidden ones are skipped, as they get a
// position when next used. The skill 9 storm is left out because Update takes its x from the
// marker each frame.
void SkillManager::ShiftWorldEffects(float dx) {
  auto shift = [dx](engine::GameObject* o) {
    if (o && o->activeSelf()) o->transform.SetPosition(o->transform.position() + engine::Vec2(dx, 0));
  };
  shift(obj_Skill_02_Effect);
  for (auto* o : obj_Skill_02_EffectPool) shift(o);
  for (auto* o : obj_Skill_05_EffectPool) shift(o);
}

// Goes through all six slots, open or not, and takes the skill a slot itself holds before the
// equipped list. It reaches skills through slots only, so a skill removed from its slot beforehand
// is not stopped here.
void SkillManager::SkillAllStopClear() {
  // Goes first because the hero refuses the idle pose while the swing flag holds, and stopping
  // skill 10 asks for that pose.
  SwingAttackSkllStopClear();
  for (int slot = 0; slot < 6; ++slot) {
    QuickSlotSkillInfo* b = _QuickSlotSkillManager ? _QuickSlotSkillManager->QuickSlotSkillInfo_[static_cast<size_t>(slot)] : nullptr;
    SkillStopClear(b ? b->iSkillIndex : QuickSlotSkillManager::iEquipedSkillIndex(slot));
  }
}

void SkillManager::SwingAttackSkllStopClear() { bSwingAttackSkillTrigger = false; }

// ---- shake and trails ------------------------------------------------------------------------

void SkillManager::PlayShake(int skill) {
  // A value of 1 switches shaking off.
  if (OptionManager::shake_chk == 1) return;
  // Zeroed before the row is looked up, so a skill without shake does not leave the previous
  // skill's numbers standing.
  PlayShake_magnitude = PlayShake_roughness = PlayShake_fadeInTime = PlayShake_fadeOutTime = 0;
  if (!Valid(skill)) return;
  const ShakeRow& r = kShake[static_cast<size_t>(skill)];
  if (r.magnitude <= 0) return;
  PlayShake_magnitude = r.magnitude;
  PlayShake_roughness = r.roughness;
  PlayShake_fadeInTime = r.fadeIn;
  PlayShake_fadeOutTime = r.fadeOut;
  engine::Camera* cam = _cameraShaker ? _cameraShaker : engine::Camera::main;
  if (!cam) return;
  // Set before ShakeOnce so that the new shake starts with this skill's influence.
  cam->DefaultPosInfluence = r.influence;
  cam->ShakeOnce(r.magnitude, r.roughness, r.fadeIn, r.fadeOut);
}

// A positive index puts that look on both trails. Index 0 ends the look of skill initindex and
// falls back to one still active. Example: 3 and 7 both run and 3 stops, so the call is (0, 3),
// the flag of 7 is found and its look returns. If neither is left, the hero's trail stays off and
// the cloud gets look 0.
void SkillManager::TrailPresetSet(int index, int initindex) {
  auto preset = [this](int i) -> const std::string& {
    // The lambda returns a reference, so an index out of range needs an object that outlives the
    // call; a temporary would dangle.
    static const std::string none;
    return i >= 0 && i < static_cast<int>(preset_Trail.size()) ? preset_Trail[static_cast<size_t>(i)] : none;
  };
  auto enable = [](engine::TrailRenderer* t, bool on) {
    if (!t) return;
    // Old points are dropped at switch-off, so the next trail does not join on to the last one.
    if (!on) t->Clear();
    t->emitting = on;
  };
  auto look = [this](engine::TrailRenderer* t, int i) {
    // An alpha of 0 marks a look without a colour of its own; the trail then keeps the one it has.
    if (t && i >= 0 && i < static_cast<int>(color_TrailPreset.size()) && color_TrailPreset[static_cast<size_t>(i)].a > 0)
      t->color = color_TrailPreset[static_cast<size_t>(i)];
  };
  auto both = [&](int i) {
    sTrailPreset_Character = sTrailPreset_Cloud = preset(i);
    look(trail_Character, i);
    look(trail_Cloud, i);
    enable(trail_Character, true);
  };
  if (index > 0) {
    both(index);
    return;
  }
  // Switched off first in each case; both() turns it on again with an empty line if another skill
  // still needs it.
  enable(trail_Character, false);
  if (initindex != 3 && bSkillAttack_03_PresetFlag) {
    both(3);
  } else if (initindex != 7 && bSkillAttack_07_PresetFlag) {
    both(7);
  } else {
    sTrailPreset_Cloud = preset(0);
    look(trail_Cloud, 0);
  }
}
