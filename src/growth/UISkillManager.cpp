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

#include <limits>
#include <string_view>

#include "data/DataManager.h"
#include "platform/Log.h"

namespace {

// "a,b,c" into `out` by position; false when an entry is not a whole number.
bool ParseCounts(std::string_view text, std::array<int, 11>& out) {
  std::array<int, 11> v{};
  size_t i = 0;
  while (!text.empty() && i < v.size()) {
    size_t c = text.find(',');
    std::string_view part = text.substr(0, c);
    long long n = 0;
    bool neg = !part.empty() && part[0] == '-';
    if (neg) part.remove_prefix(1);
    if (part.empty() || part.size() > 10) return false;
    for (char ch : part) {
      if (ch < '0' || ch > '9') return false;
      n = n * 10 + (ch - '0');
    }
    if (neg) n = -n;
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    v[i++] = static_cast<int>(n);
    if (c == std::string_view::npos) break;
    text.remove_prefix(c + 1);
  }
  out = v;
  return true;
}

}  // namespace

bool UISkillManager::GetSkillAmount(int skilltype, int skillindex, int amount) {
  if (skilltype != 0 && skilltype != 1) return false;
  if (skillindex < 1 || skillindex > 10) return false;
  const TextProperty& stored = skilltype == 0 ? DataManager::ACTIVE_SKILL_AMOUNT : DataManager::PASSIVE_SKILL_AMOUNT;
  std::array<int, 11>& counts = skilltype == 0 ? iActiveSkill_Amount : iPassiveSkill_Amount;
  // A list that fails its check reads as empty: writing it now would replace the real counts.
  const StoredPropertyInfo* p = DataManager::FindByKey(stored.key);
  if (p && DataManager::HasKey(*p) && DataManager::FailsCheck(*p)) {
    platform::LogWarn(std::string("Stored ") + stored.key + " fails its check; no books added");
    return false;
  }
  if (!ParseCounts(stored.get(), counts)) {
    platform::LogWarn(std::string("Stored ") + stored.key + " is not a list of numbers; no books added");
    return false;
  }
  long long v = static_cast<long long>(counts[static_cast<size_t>(skillindex)]) + amount;
  if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) {
    platform::LogWarn("Skill books would pass the int range; none added");
    return false;
  }
  counts[static_cast<size_t>(skillindex)] = static_cast<int>(v);
  std::string text;
  for (size_t i = 0; i < counts.size(); ++i) text += (i ? "," : "") + std::to_string(counts[i]);
  stored = text;
  return true;
}

std::string UISkillManager::sprt_SkillIcon(int type, int skill) {
  if ((type != 0 && type != 1) || skill < 1 || skill > 10) return {};
  return "skill_" + std::to_string(skill);
}
