#include "growth/UISkillManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "battle/QuickSlotSkillManager.h"
#include "battle/SkillManager.h"
#include "data/DataManager.h"
#include "growth/ArtifactManager.h"
#include "growth/UpgradeManager.h"
#include "platform/Log.h"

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


float UISkillManager::fSkillCoolTime(int index) {
  if (index < 1 || index > 10) return 0;
  const float T = fskillcooltime[static_cast<size_t>(index)];
  float s = 0.1f * static_cast<float>(iPassiveSkill_Level[static_cast<size_t>(index)]);
  s += ArtifactManager::fArtifactAbilityStat(6);
  s += UpgradeManager::UpgradeValue(16);
  const float cut = s * 0.6f * 0.01f;
  return T - T * cut;
}

float UISkillManager::fQuickSlotSkillCoolTime(int slot) {
  const int k = QuickSlotSkillManager::iEquipedSkillIndex(slot);
  return k >= 1 && k <= 10 ? fSkillCoolTime(k) : 0.0f;
}

void UISkillManager::AwakeInit_UISkillManagerData() {
  for (Table& row : iActiveSkill_Equiped) row.fill(0);
  int set = DataManager::SKILL_FREE_SET_INDEX;
  int open = DataManager::QUICK_SKILL_OPEN_INDEX;
  if (set < 0 || set > 2) platform::LogWarn("Stored SKILL_FREE_SET_INDEX = " + std::to_string(set) + " is outside 0..2");
  if (open < 0 || open > 5) platform::LogWarn("Stored QUICK_SKILL_OPEN_INDEX = " + std::to_string(open) + " is outside 0..5");
  QuickSlotSkillManager::iSkillFreeSetIndex = set < 0 || set > 2 ? 0 : set;
  QuickSlotSkillManager::iQuickSlotOpenIndex = std::clamp(open, 0, 5);
  for (int p = 0; p < 3; ++p)
    for (int k = 0; k < 6; ++k) {
      const std::string key = QuickSlotSkillManager::SlotKey(p, k);
      int v = GuardedStore::GetInt(key);
      if (v < 0 || v > 10) {
        platform::LogWarn("Stored " + key + " = " + std::to_string(v) + " is outside 0..10; read as empty");
        v = 0;
      }
      QuickSlotSkillManager::iQuickSlotSkillIndex[static_cast<size_t>(p)][static_cast<size_t>(k)] = v;
      if (v > 0) iActiveSkill_Equiped[static_cast<size_t>(p)][static_cast<size_t>(v)] = 1;
    }
  iCurrentSelectSkillIndex = 1;
  if (_QuickSlotSkillManager) {
    for (int k = 0; k < 6; ++k)
      if (QuickSlotSkillInfo* b = _QuickSlotSkillManager->QuickSlotSkillInfo_[static_cast<size_t>(k)]) {
        b->iIndex = k;
        b->iSkillIndex = QuickSlotSkillManager::iEquipedSkillIndex(k);
      }
    _QuickSlotSkillManager->SkillQuickSlotInit();
  }
  if (_SkillManager) _SkillManager->SkillDelayTimerSet(true, false);
  bSKillAutoEnable = DataManager::SKILL_AUTO == 1;
  if (_QuickSlotSkillManager) _QuickSlotSkillManager->SkillAutoUISet();
}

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
