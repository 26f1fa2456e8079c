// The skill screen. For now what battle reads: the values of each active and passive skill
// at its stored level, and which ability holds a skill's damage percent.
#pragma once
#include <array>
#include <string>

#include "engine/Object.h"
#include "platform/Statics.h"

class UISkillManager : public engine::Component {
 public:
  using Table = std::array<int, 11>;
  // Play-scene initialiser. Until the skill book lands, the quick-slot part of it: the stored
  // slots, set, open index and auto switch, then the bar and every open slot ready.
  void AwakeInit_UISkillManagerData();
  static inline const std::array<std::array<std::string, 11>, 2> sSkillName{
      {{"", "천뢰격참", "뇌전", "경공술", "친파천월", "다중뇌격", "분신술", "거대화", "혈풍광무", "사자후", "자전폭멸"},
       {"", "천뢰격참 강화", "뇌전 강화", "경공술 강화", "친파천월 강화", "다중뇌격 강화", "분신술 강화", "거대화 강화",
        "혈풍광무 강화", "사자후 강화", "자전폭멸 강화"}}};
  static constexpr std::array<float, 11> fskillcooltime{0, 9, 10, 7, 13, 16, 19, 23, 26, 30, 37};
  static inline std::array<Table, 3> iActiveSkill_Equiped{};  // [set][skill] 1 = in a slot of that set
  static inline int iCurrentSelectSkillIndex = 1;
  static inline bool bSKillAutoEnable = false;
  static inline bool bQuickSkillEquipFlag = false;
  static float fSkillCoolTime(int index);
  static float fQuickSlotSkillCoolTime(int slot);
  class QuickSlotSkillManager* _QuickSlotSkillManager = nullptr;
  class SkillManager* _SkillManager = nullptr;
  // Levels of the active and passive skills by skill number 0..10.
  static inline std::array<int, 11> iActiveSkill_Level{};
  static inline std::array<int, 11> iPassiveSkill_Level{};
  // Books held per skill number 0..10 ("ACTIVE_SKILL_AMOUNT", "PASSIVE_SKILL_AMOUNT").
  static inline std::array<int, 11> iActiveSkill_Amount{};
  static inline std::array<int, 11> iPassiveSkill_Amount{};

  // Adds `amount` books to skill `skillindex` (1..10) of type 0 (active) or 1 (passive) and
  // stores that type's list. The stored list is read first, so books stored earlier are kept;
  // a stored list that does not read as numbers is left untouched (logged) and nothing is
  // added. False when nothing was added.
  static bool GetSkillAmount(int skilltype, int skillindex, int amount);
  // Icon of an active (0) or passive (1) skill 1..10; empty for anything else.
  static std::string sprt_SkillIcon(int type, int skill);

  static constexpr std::array<float, 11> fSkillAbilityDamage{0, 140, 180, 130, 170, 190, 60, 0, 90, 180, 190};
  static constexpr std::array<float, 11> fSkillAbilityDamageIncrease{0, 14, 18, 13, 17, 19, 6, 0, 9, 18, 19};

  // Value `ability` of skill `skill` (1..10) of type 0 (active) or 1 (passive) at its level.
  static float fSkillAbilityStat(int type, int skill, int ability);
  // 1 for skills 7 to 10 (their damage percent is ability 1), 0 for the others.
  static int iSkillDamageStatAbillityIndex(int skill);
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kUISkillManagerStatics{
    "UISkillManager", platform::StaticsScope::Run,
    UISkillManager::iActiveSkill_Level,
    UISkillManager::iPassiveSkill_Level,
    UISkillManager::iActiveSkill_Equiped,
    UISkillManager::bSKillAutoEnable,
    UISkillManager::iCurrentSelectSkillIndex,
    UISkillManager::bQuickSkillEquipFlag,
    UISkillManager::iActiveSkill_Amount,
    UISkillManager::iPassiveSkill_Amount};
