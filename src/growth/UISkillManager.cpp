#include "growth/UISkillManager.h"

#include <cmath>

namespace {

float ActiveAbility(int skill, int ability, float b) {
  float damage = UISkillManager::fSkillAbilityDamage[skill] + b * UISkillManager::fSkillAbilityDamageIncrease[skill];
  switch (skill) {
    case 1:
    case 4:
      return ability == 0 ? damage : ability == 1 ? 2.0f : 0.0f;
    case 2:
    case 3:
    case 5:
    case 6:
      return ability == 0 ? damage : 0.0f;
    case 7:
      if (ability == 0) return 10;
      if (ability == 1) return 1.5f + 0.02f * b;
      if (ability == 2) return 70 + b;
      if (ability == 3) return 100 + b;
      return 0;
    case 8:
    case 9:
    case 10:
      if (ability == 0) return skill == 8 ? 7.0f : skill == 9 ? 6.0f : 5.0f;
      return ability == 1 ? damage : 0.0f;
    default:
      return 0;
  }
}

float PassiveAbility(int skill, int ability, float b, float c) {
  switch (skill) {
    case 1:
    case 4:
      return ability == 0 ? 1 + 0.5f * b : ability == 1 ? c + 0.1f : 0.0f;
    case 3:
      return ability == 0 ? c + 2 : ability == 1 ? c + 0.1f : 0.0f;
    case 7:
      return ability == 0 ? c + 0.5f : ability == 1 ? c + 0.1f : 0.0f;
    case 8:
    case 9:
    case 10:
      return ability == 0 ? c + 0.3f : ability == 1 ? c + 0.1f : 0.0f;
    case 2:
    case 5:
    case 6: {
      int bi = static_cast<int>(b);
      if (ability == 0) return 10.0f * static_cast<float>(bi % 10) + 10;
      if (ability == 1) return std::floor(b / 10) + (skill == 6 ? 3.0f : 2.0f);
      return ability == 2 ? c + 0.1f : 0.0f;
    }
    default:
      return 0;
  }
}

}  // namespace

float UISkillManager::fSkillAbilityStat(int type, int skill, int ability) {
  if (skill < 1 || skill > 10 || (type != 0 && type != 1)) return 0;
  int a = type == 0 ? iActiveSkill_Level[skill] : iPassiveSkill_Level[skill];
  float b = a > 0 ? static_cast<float>(a - 1) : 0.0f;
  float c = 0.1f * b;
  return type == 0 ? ActiveAbility(skill, ability, b) : PassiveAbility(skill, ability, b, c);
}

int UISkillManager::iSkillDamageStatAbillityIndex(int skill) { return skill >= 7 && skill <= 10 ? 1 : 0; }
