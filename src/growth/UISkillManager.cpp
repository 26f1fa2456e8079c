/*
 * Holds the levels and book counts of the ten active and ten passive skills, from the stored
 * comma-separated lists to the cells and popup that show them. AwakeInit_UISkillManagerData loads
 * the lists and the quick-slot state and draws everything once. A tap on a cell leads to
 * SkillDetailPopUpSet, which records the selection that the learn, raise, equip and release
 * buttons then act on. SkillUpgrade checks and spends the material, changes both tables, and only
 * then saves and redraws. The tables are static, so books can be granted without a screen; a list
 * marked damaged is kept from being written back.
 */
#include "growth/UISkillManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "battle/QuickSlotSkillManager.h"
#include "battle/SkillManager.h"
#include "data/DataManager.h"
#include "data/GuardedStore.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "economy/RewardManager.h"
#include "engine/SpriteNames.h"
#include "growth/ArtifactManager.h"
#include "growth/GrowthCommon.h"
#include "growth/InventoryManager.h"
#include "growth/UpgradeManager.h"
#include "mainscreen/UIManager.h"
#include "platform/Format.h"
#include "platform/Log.h"

namespace {

// b is the level minus one, so level 1 gives the base damage and each further level adds one
// increase. What an ability number means depends on the skill: for most 0 is the damage, for 8 to
// 10 it is the duration in seconds and the damage moves to 1. Unused numbers give 0.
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
      // Skill 7 is a buff and ignores the damage table: seconds, attack multiplier, move speed,
      // attack speed. At level 11, b is 10, which gives 10 seconds, 1.7 times, 80 % and 110 %.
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

// b is the level minus one and c a tenth of it. The cooldown figure c + 0.1 therefore comes to a
// tenth of the level: at level 5 it is 0.4 + 0.1 = 0.5.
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
      // The chance climbs in steps of 10 over ten levels and then starts again with one more hit
      // or clone. For skill 5, level 1 gives 10 % and 2, level 10 gives 100 % and still 2, level
      // 11 gives 10 % and 3. Skill 6 counts from 3 instead.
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

// Level 0 is treated like level 1, so the description of an unlearned skill already shows its
// first-level figures. A type or number out of range gives 0 before any table is indexed.
float UISkillManager::fSkillAbilityStat(int type, int skill, int ability) {
  if (skill < 1 || skill > 10 || (type != 0 && type != 1)) return 0;
  int a = type == 0 ? iActiveSkill_Level[skill] : iPassiveSkill_Level[skill];
  float b = a > 0 ? static_cast<float>(a - 1) : 0.0f;
  float c = 0.1f * b;
  return type == 0 ? ActiveAbility(skill, ability, b) : PassiveAbility(skill, ability, b, c);
}

// Tells which ability number carries the attack figure: 1 for skills 7 to 10, whose ability 0 is a
// duration, and 0 for the others. It has to follow the layout in ActiveAbility.
int UISkillManager::iSkillDamageStatAbillityIndex(int skill) { return skill >= 7 && skill <= 10 ? 1 : 0; }

using Table = UISkillManager::Table;

namespace {

// Eleven entries, because skill numbers 1..10 index the lists directly and entry 0 is only a
// filler.
constexpr const char* kZeros = "0,0,0,0,0,0,0,0,0,0,0";
bool ValidSkill(int type, int n) { return (type == 0 || type == 1) && n >= 1 && n <= 10; }

// ---- The four stored lists.

struct ListInfo {
  // The pointer is to const, yet assigning through it is how ReadText and Save write the stored
  // value.
  const TextProperty* stored;
  Table* values;
  std::string* text;
};

// Maps a list number to its stored property, its table and its text: 0 active levels, 1 active
// books, 2 passive levels, 3 passive books. The same numbers index bListLoaded and bListDamaged,
// and Load relies on the even ones being levels.
ListInfo List(int k) {
  switch (k) {
    case 0: return {&DataManager::ACTIVE_SKILL_LEVEL, &UISkillManager::iActiveSkill_Level, &UISkillManager::sActiveSkill_LevelData};
    case 1: return {&DataManager::ACTIVE_SKILL_AMOUNT, &UISkillManager::iActiveSkill_Amount, &UISkillManager::sActiveSkill_AmountData};
    case 2: return {&DataManager::PASSIVE_SKILL_LEVEL, &UISkillManager::iPassiveSkill_Level, &UISkillManager::sPassiveSkill_LevelData};
    default: return {&DataManager::PASSIVE_SKILL_AMOUNT, &UISkillManager::iPassiveSkill_Amount, &UISkillManager::sPassiveSkill_AmountData};
  }
}

// Entries by position into `out` (surplus ignored, missing left 0); false when one is not an int.
bool ParseList(std::string_view text, Table& out) {
  // Parsed into a local table, so a bad entry halfway leaves the caller's table untouched. The
  // text 3,0,5 fills entries 0 to 2 and leaves the rest at 0.
  Table v{};
  size_t i = 0;
  while (i < v.size()) {
    const size_t c = text.find(',');
    auto n = platform::ParseInt(text.substr(0, c));
    if (!n) return false;
    v[i++] = *n;
    if (c == std::string_view::npos) break;
    text.remove_prefix(c + 1);
  }
  out = v;
  return true;
}

// Reads the stored text into the static; an absent or empty list becomes zeros and is stored.
void ReadText(int k) {
  // First half of loading: it settles the damaged flag for this read, which Load may still raise
  // but does not clear. ReadText therefore has to run before Load for the same list.
  ListInfo l = List(k);
  *l.text = l.stored->get();
  UISkillManager::bListDamaged[static_cast<size_t>(k)] = false;
  if (l.text->empty()) {
    const StoredPropertyInfo* info = DataManager::FindByKey(l.stored->key);
    // An empty text can mean nothing was stored yet or that the stored entry failed its check.
    // Only the first case may be filled with zeros; in the second, writing zeros would destroy
    // what is still there. The text stays empty, and Load then yields a zero table.
    if (info && DataManager::FailsCheck(*info)) {
      platform::LogWarn(std::string("Stored ") + l.stored->key + " failed its check; read as zeros and not saved over");
      UISkillManager::bListDamaged[static_cast<size_t>(k)] = true;
      return;
    }
    *l.text = kZeros;
    *l.stored = kZeros;
  }
}

void Load(int k) {
  ListInfo l = List(k);
  // Set before parsing, so a list that cannot be read also counts as loaded and is not read again
  // by EnsureLoaded.
  UISkillManager::bListLoaded[static_cast<size_t>(k)] = true;
  l.values->fill(0);
  if (l.text->empty()) return;
  if (!ParseList(*l.text, *l.values)) {
    l.values->fill(0);
    UISkillManager::bListDamaged[static_cast<size_t>(k)] = true;
    platform::LogWarn(std::string("Stored ") + l.stored->key + " is not a list of whole numbers; read as zeros and not saved over");
    return;
  }
  // Levels 0..the last level, books never below 0: a level past the int's top would wrap in L + 1.
  const bool levels = k == 0 || k == 2;
  for (size_t i = 0; i < l.values->size(); ++i)
    (*l.values)[i] = Utility::StoredInRange(std::string(l.stored->key) + "[" + std::to_string(i) + "]", (*l.values)[i], 0,
                                            levels ? UISkillManager::kMaxLevel : std::numeric_limits<int>::max());
}

// Lets books be granted before the skill screen has been set up. Without it the grant would be
// added to an empty table, and the save would replace the stored counts.
void EnsureLoaded(int k) {
  if (UISkillManager::bListLoaded[static_cast<size_t>(k)]) return;
  ReadText(k);
  Load(k);
}

void Save(int k) {
  ListInfo l = List(k);
  std::string text;
  for (size_t i = 0; i < l.values->size(); ++i) text += std::to_string((*l.values)[i]) + ",";
  // Drops the comma the loop leaves after the last entry.
  text.pop_back();
  // Damaged data is never written over: neither a list that failed at load nor one whose
  // entry has failed its check since.
  const StoredPropertyInfo* info = DataManager::FindByKey(l.stored->key);
  // The flag stays up once raised, until ReadText runs again. The tables go on changing in memory
  // during that time, but none of it reaches the store.
  if (!UISkillManager::bListDamaged[static_cast<size_t>(k)] && info && DataManager::FailsCheck(*info))
    UISkillManager::bListDamaged[static_cast<size_t>(k)] = true;
  if (UISkillManager::bListDamaged[static_cast<size_t>(k)]) {
    platform::LogWarn(std::string("Stored ") + l.stored->key + " is damaged; not saved over");
    return;
  }
  *l.text = text;
  *l.stored = text;
}

std::string Num(float v) { return platform::FormatFloat(v); }

// Index into the weapon list of the weapon this skill consumes. It does not check n, so callers
// must pass a valid skill number.
int MaterialIndex(int type, int n) {
  return type == 0 ? UISkillManager::iActiveSkillEnchantMaterial_itemindex[static_cast<size_t>(n)]
                   : UISkillManager::iPassiveSkillEnchantMaterial_itemindex[static_cast<size_t>(n)];
}

int MaterialCopies(int type, int n) {
  const int item = MaterialIndex(type, n);
  const std::vector<ITEM_DATA>& w = InventoryManager::itemdata_Weapon;
  // An index outside the weapon list, such as while that list is still empty, counts as no copies.
  return item >= 0 && item < static_cast<int>(w.size()) ? w[static_cast<size_t>(item)].iAmount : 0;
}

// Counts may exceed the need, so the share is clamped: 7 books of 5 would be 1.4 and shows as a
// full bar.
void SetFill(engine::Image* img, float v) {
  if (img) img->fillAmount = std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// ---- Pictures.

std::string UISkillManager::sprt_SkillIcon(int skilltype, int skillindex) {
  if (!ValidSkill(skilltype, skillindex)) return {};
  return skilltype == 0 ? sprt_ActiveSkill(skillindex) : sprt_PassiveSkill(skillindex);
}
std::string UISkillManager::sprt_ActiveSkill(int n) { return n >= 1 && n <= 10 ? engine::sprites::SkillName(n) : std::string(); }
// A passive uses the picture of the active skill with the same number.
std::string UISkillManager::sprt_PassiveSkill(int n) { return sprt_ActiveSkill(n); }
std::string UISkillManager::sprt_ActiveSkillBook(int grade) {
  // Book pictures alternate active and passive by grade: grade 1 uses 0 and 1, grade 3 uses 4 and
  // 5, grade 5 uses 8 and 9. A grade outside 1..5 gives an empty name.
  return grade >= 1 && grade <= 5 ? engine::sprites::SkillBookName(2 * (grade - 1)) : std::string();
}
std::string UISkillManager::sprt_PassiveSkillBook(int grade) {
  return grade >= 1 && grade <= 5 ? engine::sprites::SkillBookName(2 * (grade - 1) + 1) : std::string();
}

// ---- Cooldowns and descriptions.

float UISkillManager::fSkillCoolTime(int index) {
  if (index < 1 || index > 10) return 0;
  const float T = fskillcooltime[static_cast<size_t>(index)];
  // The passive with the same number shortens this active skill's cooldown by a tenth of a point
  // per level; the artifact and upgrade values are added to the same sum.
  float s = 0.1f * static_cast<float>(iPassiveSkill_Level[static_cast<size_t>(index)]);
  s += ArtifactManager::fArtifactAbilityStat(6);
  s += UpgradeManager::UpgradeValue(16);
  // The sum counts at 60 % and is then turned from percent to a fraction. A sum of 5 gives 0.03,
  // so a cooldown of 20 becomes 19.4.
  const float cut = s * 0.6f * 0.01f;
  return T - T * cut;
}

// Looks up the skill in the slot first; an empty slot holds 0 and gives a cooldown of 0.
float UISkillManager::fQuickSlotSkillCoolTime(int slot) {
  const int k = QuickSlotSkillManager::iEquipedSkillIndex(slot);
  return k >= 1 && k <= 10 ? fSkillCoolTime(k) : 0.0f;
}

std::string UISkillManager::sSkillDescription(int type, int n) {
  // The text is built in a shared static string and returned from it, so it is cleared first to
  // keep an invalid request from returning the previous skill's text.
  sSkillDescriptionreturnval.clear();
  if (!ValidSkill(type, n)) return sSkillDescriptionreturnval;
  auto A = [&](int a) { return Num(fSkillAbilityStat(type, n, a)); };
  // The green part shows the gain per level, not the current total. Skill 7 leaves it out because
  // its figures do not come from the damage tables.
  const std::string colour = "<color=#40FF48>(+" + Num(fSkillAbilityDamageIncrease[static_cast<size_t>(n)]) + "%)</color>";
  std::string& d = sSkillDescriptionreturnval;
  if (type == 0) {
    switch (n) {
      case 1: d = "봉을 강하게 휘둘러 공격력의 " + A(0) + "%" + colour + " 피해를 입히며, " + A(1) + "% 확률로 방어파괴 발동"; break;
      case 2: d = "전류를 방출해 공격력의 " + A(0) + "%" + colour + " 피해를 입히며, 주변에 적에게 감전 피해를 입힌다"; break;
      case 3: d = "앞으로 돌진하며 " + A(0) + "%" + colour + "의 피해를 입힌다"; break;
      case 4: d = "봉을 강하게 휘둘러 공격력의 " + A(0) + "%" + colour + " 피해를 입히며, " + A(1) + "% 확률로 스턴 발동"; break;
      case 5: d = "하눌에서 다수의 번개를 떨어뜨려 공격력의 " + A(0) + "%" + colour + " 의 피해를 입힌다"; break;
      case 6: d = "육체를 복사하여 분신마다 공격력의 " + A(0) + "%" + colour + " 의 피해를 입힌다"; break;
      case 7:
        d = A(0) + "초 동안 몸이 거대해지며, 신체 능력 또한 상승한다. ( 공격력 " + A(1) + "배, 이동속도 " + A(2) + "%, 공격속도 " +
            A(3) + "% )";
        break;
      case 8: d = A(0) + "초 동안 여의봉을 빠르게 회전시켜 공격력의 " + A(1) + "%" + colour + ", 연속피해를 입힌다"; break;
      case 9: d = "큰 폭발을 일으켜 " + A(0) + "초 동안 공격력의 " + A(1) + "%" + colour + " 연속피해를 입히며 죽음에 이르게한다"; break;
      default: d = "모든 에너지를 끌어모아 전방에 발사하고, " + A(0) + "초 동안 공격력의 " + A(1) + "%" + colour + " 연속피해를 입힌다"; break;
    }
    return d;
  }
  // Passives 7 to 10 share one sentence and take the active skill's name from the table. Passives
  // 1 to 6 have the name written into their text, so a renamed skill must be changed there by
  // hand.
  const std::string& active = sSkillName[0][static_cast<size_t>(n)];
  switch (n) {
    case 1: d = "- 방어파괴 발동확률 " + A(0) + "% 증가\n- 천뢰격참 스킬 쿨타임 " + A(1) + "% 감소"; break;
    case 2: d = "- " + A(0) + "% 확률로 추가 감전 ( 현재 + " + A(1) + "회 )\n- 뇌전 스킬 쿨타임 " + A(2) + "% 감소"; break;
    case 3: d = "- 돌진 거리가 " + A(0) + "m 증가\n- 경공술 스킬 쿨타임 " + A(1) + "% 감소"; break;
    case 4: d = "- 스턴 발동확률 " + A(0) + "% 증가\n- 친파천월 스킬 쿨타임 " + A(1) + "% 감소"; break;
    case 5: d = "- " + A(0) + "% 확률로 추가 번개 ( 현재 " + A(1) + "회 발동 )\n- 다중뇌격 스킬 쿨타임 " + A(2) + "% 감소"; break;
    case 6: d = "- " + A(0) + "% 확률로 분신 추가 소환 ( 현재 " + A(1) + "명 소환 )\n- 분신술 스킬 쿨타임 " + A(2) + "% 감소"; break;
    default: d = "- " + active + " 지속시간 " + A(0) + "초 증가\n- " + active + " 스킬 쿨타임 " + A(1) + "% 감소"; break;
  }
  return d;
}

// ---- Needs and books.

int UISkillManager::Level(int t, int n) {
  if (!ValidSkill(t, n)) return 0;
  return (t == 0 ? iActiveSkill_Level : iPassiveSkill_Level)[static_cast<size_t>(n)];
}

int UISkillManager::Books(int t, int n) {
  if (!ValidSkill(t, n)) return 0;
  return (t == 0 ? iActiveSkill_Amount : iPassiveSkill_Amount)[static_cast<size_t>(n)];
}

// type 0 asks for books, type 1 for weapon copies. Books needed are the level plus one. Copies are
// 0 for learning, 1 at levels 1 to 9, 2 from level 10 and 3 at level 25 (25 / 10 + 1).
int UISkillManager::iSkillUpgradeNeedAmount(int type, int skilltype, int skillindex) {
  if (!ValidSkill(skilltype, skillindex)) return 0;
  const int L = Level(skilltype, skillindex);
  if (type == 0) return L + 1;
  if (type == 1) return L == 0 ? 0 : L / 10 + 1;
  return 0;
}

int UISkillManager::iEnchantMaterialAmount(int skilltype, int skillindex) {
  return ValidSkill(skilltype, skillindex) ? Level(skilltype, skillindex) + 1 : 0;
}

// Adds books and reports whether they were taken; on false the table is unchanged. Works with or
// without a live manager.
bool UISkillManager::GetSkillAmount(int skilltype, int skillindex, int amount) {
  if (!ValidSkill(skilltype, skillindex)) return false;
  const int k = skilltype == 0 ? 1 : 3;
  EnsureLoaded(k);
  // Save would refuse this list, so added books would vanish at the next load. The caller is told
  // instead.
  if (bListDamaged[static_cast<size_t>(k)]) {
    platform::LogWarn(std::string("Stored ") + List(k).stored->key + " was damaged at load; no books added");
    return false;
  }
  Table& books = *List(k).values;
  // Added in 64 bits so that the range check sees the true sum; in int it could overflow before
  // being tested.
  const long long v = static_cast<long long>(books[static_cast<size_t>(skillindex)]) + amount;
  if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) {
    platform::LogWarn("Skill books would pass the int range; none added");
    return false;
  }
  books[static_cast<size_t>(skillindex)] = static_cast<int>(v);
  // The manager's save also redraws the cells and may light their dots. Without a manager there is
  // nothing to draw, so only the store is written.
  if (instance) {
    skilltype == 0 ? instance->DataSave_ActiveSkillAmount() : instance->DataSave_PassiveSkillAmount();
    instance->SkillInfoSet(skilltype, skillindex);
  } else {
    Save(k);
  }
  return true;
}

// ---- Lists.

void UISkillManager::DataLoad_ActiveSkillLevel() { Load(0); }
void UISkillManager::DataLoad_ActiveSkillAmount() { Load(1); }
void UISkillManager::DataLoad_PassiveSkillLevel() { Load(2); }
void UISkillManager::DataLoad_PassiveSkillAmount() { Load(3); }

void UISkillManager::RedrawType(int type) {
  // Redraws the whole type, not one cell, because the lists are saved as a whole and a preset
  // change can alter any cell.
  for (int n = 1; n <= 10; ++n) SkillInfoSet(type, n);
}
void UISkillManager::DataSave_ActiveSkillLevel() { Save(0), RedrawType(0); }
void UISkillManager::DataSave_ActiveSkillAmount() { Save(1), RedrawType(0); }
void UISkillManager::DataSave_PassiveSkillLevel() { Save(2), RedrawType(1); }
void UISkillManager::DataSave_PassiveSkillAmount() { Save(3), RedrawType(1); }

// ---- Screen.

void UISkillManager::Awake() {
  // The first manager awake keeps the place; a later one does not replace it, and OnDestroy clears
  // the pointer only for its owner.
  if (!instance) instance = this;
}
void UISkillManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void UISkillInfo::SkillBtn() {
  if (!_UiSkillManager) return;
  _UiSkillManager->SkillDetailPopUpSet(iSkillType, iSkillIndex, false);
  growth::Cue(&SoundManager::ButtonBase01);
}

void UISkillManager::SkillInfoSet(int t, int n) {
  if (!ValidSkill(t, n)) return;
  UISkillInfo* cell = (t == 0 ? SkillInfo_Active : SkillInfo_Passive)[static_cast<size_t>(n)];
  if (!cell) return;
  const int L = Level(t, n), books = Books(t, n);
  // One-way: at level 0 the empty label and the lock stay as the cell was built.
  if (L > 0) {
    if (cell->text_SkillLevel) cell->text_SkillLevel->SetText("Lv." + std::to_string(L));
    growth::SetActive(cell->obj_BlockImage, false);
  }
  if (t == 0) {
    // The equipped tick belongs to the current preset, so the same skill can show it in one preset
    // and not in another.
    const int set = std::clamp(QuickSlotSkillManager::iSkillFreeSetIndex, 0, 2);
    growth::SetActive(cell->obj_Equiped, iActiveSkill_Equiped[static_cast<size_t>(set)][static_cast<size_t>(n)] > 0);
  }
  // The level is held at 0 or more on load, so L + 1 is at least 1 and the division below cannot
  // be by zero.
  if (cell->text_SkillAmount) cell->text_SkillAmount->SetText(std::to_string(books) + "/" + std::to_string(L + 1));
  SetFill(cell->image_SkillAmountFill, static_cast<float>(books) / static_cast<float>(L + 1));
  // Only lights the dot; putting it out is left to SkillUpgrade. The activeSelf test keeps a
  // redraw from counting the same cell twice in iSkillEnchantNoticeFlag, which is the number of
  // cells lit. At level 0 the copies needed are 0, so one book is enough.
  if (books >= L + 1 && cell->obj_Notice && !cell->obj_Notice->activeSelf() && L < kMaxLevel &&
      MaterialCopies(t, n) >= iSkillUpgradeNeedAmount(1, t, n)) {
    ++iSkillEnchantNoticeFlag;
    growth::SetActive(obj_Notice, true);
    cell->obj_Notice->SetActive(true);
  }
}

// Shared path of learning and raising for the selected skill. Everything is checked before
// anything is spent, so a refusal changes nothing but shows a message. learnflag affects only the
// effect and sound at the end.
void UISkillManager::SkillUpgrade(bool learnflag) {
  const int t = iCurrentSelectSkillType, n = iCurrentSelectSkillIndex;
  if (!ValidSkill(t, n)) {
    growth::Toast(12);
    return;
  }
  const int L = Level(t, n), books = Books(t, n), copies = MaterialCopies(t, n);
  if (L >= kMaxLevel) {
    growth::Toast(12);
    return;
  }
  // Zero copies are needed only at level 0, so this number also tells learning from raising:
  // below, a need of 1 or more pays with weapons, and 0 shows the new skill's popup.
  const int need = iSkillUpgradeNeedAmount(1, t, n);
  if (copies < need || books < L + 1) {
    if (L == 0)
      growth::Toast(std::string("스킬북이 필요합니다"));
    else
      growth::Toast(7);
    return;
  }
  if (need >= 1) {
    if (_InventoryManager) _InventoryManager->AddItem(0, MaterialIndex(t, n), -need);
  } else if (_RewardManager) {
    _RewardManager->RewardSkillPopUpSet(t, n);
  }
  Table& levels = t == 0 ? iActiveSkill_Level : iPassiveSkill_Level;
  Table& held = t == 0 ? iActiveSkill_Amount : iPassiveSkill_Amount;
  // Both tables change before either is saved, because each save redraws the cells from both. From
  // level 1 with 3 books the right result is 2/3; a redraw in between would count 3/3 and could
  // light the dot.
  levels[static_cast<size_t>(n)] = L + 1;
  held[static_cast<size_t>(n)] = books - 1;
  if (t == 0) {
    DataSave_ActiveSkillLevel();
    DataSave_ActiveSkillAmount();
  } else {
    DataSave_PassiveSkillLevel();
    DataSave_PassiveSkillAmount();
  }
  SkillInfoSet(t, n);
  UISkillInfo* cell = (t == 0 ? SkillInfo_Active : SkillInfo_Passive)[static_cast<size_t>(n)];
  const int newL = L + 1;
  // Puts the cell's dot out when the next raise is out of reach. From level 4 with 6 books, the
  // skill is now at 5 with 5 books and needs 6. The menu bar's dot goes out only with the last lit
  // cell.
  if (books - 1 < newL + 1 || MaterialCopies(t, n) <= 0) {
    if (cell && growth::Shown(cell->obj_Notice)) {
      cell->obj_Notice->SetActive(false);
      if (--iSkillEnchantNoticeFlag <= 0) {
        iSkillEnchantNoticeFlag = 0;
        growth::SetActive(obj_Notice, false);
      }
    }
  }
  // A passive's level feeds fSkillCoolTime, so the battle side is told to bring its skill timers
  // up to date.
  if (t == 1 && _SkillManager) _SkillManager->SkillDelayTimerSet(false, true);
  // Draws the popup again with the new level; after learning, this is what swaps the learn button
  // for raise and takes the lock off.
  SkillDetailPopUpSet(t, n, false);
  if (!learnflag) {
    growth::Replay(obj_SkillEnchantEffect);
    growth::Cue(&SoundManager::Upgrade02);
  }
}

void UISkillManager::GuideStep4() {
  if (!_MissionManager) return;
  // The size test must come before entry 4 is read. The step counts only while the guide is at 4
  // or earlier, has not been counted yet, and active skill 1 is learned.
  if (MissionManager::iTutorialIndex <= 4 && MissionManager::iTutorialCount.size() > 4 &&
      MissionManager::iTutorialCount[4] == 0 && iActiveSkill_Level[1] > 0)
    _MissionManager->MissionCondtionApply(0, 4, 1);
}

void UISkillManager::SkillLearnBtn() {
  SkillUpgrade(true);
  // SkillUpgrade may have refused, and its outcome is not returned; GuideStep4 looks at the level
  // itself, so a failed attempt does not count.
  if (iCurrentSelectSkillType == 0 && iCurrentSelectSkillIndex == 1) GuideStep4();
}

void UISkillManager::SkillUpgradeBtn() { SkillUpgrade(false); }

// Fills the popup for one skill, moves the grid highlight and stores the selection. It is also the
// refresh after a raise or a preset change, so it must give the same result when called again for
// the skill already selected.
void UISkillManager::SkillDetailPopUpSet(int t, int n, bool quickset) {
  if (!ValidSkill(t, n)) return;
  const int L = Level(t, n), books = Books(t, n);
  const std::string bookText = std::to_string(books) + "/" + std::to_string(L + 1);
  const float bookFill = static_cast<float>(books) / static_cast<float>(L + 1);
  if (InventoryItemInfo* book = iteminfo_EnchantMaterial[1]) {
    if (book->image_grade) book->image_grade->sprite = t == 0 ? sprt_ActiveSkillBook(iSkillGrade[static_cast<size_t>(n)])
                                                              : sprt_PassiveSkillBook(iSkillGrade[static_cast<size_t>(n)]);
    if (book->image_icon) book->image_icon->sprite = sprt_SkillIcon(t, n);
    book->gameObject->transform.SetLocalPosition(engine::Vec2(L > 0 ? 77.32f : 38.66f, book->gameObject->transform.localPosition().y));
    SetFill(book->image_Amount, bookFill);
    if (book->text_amount) book->text_amount->SetText(bookText);
  }
  if (InventoryItemInfo* mat = iteminfo_EnchantMaterial[0]) {
    // Learning costs no weapon, so the weapon view is hidden at level 0 and its contents are left
    // alone.
    growth::SetActive(mat->gameObject, L > 0);
    if (L > 0) {
      const int item = MaterialIndex(t, n), need = iSkillUpgradeNeedAmount(1, t, n), copies = MaterialCopies(t, n);
      if (mat->image_grade) mat->image_grade->sprite = engine::sprites::GradeFrameName(InventoryManager::iGrade[static_cast<size_t>(item)]);
      // The picture keeps the slot's size: the catalogue's native size is larger than the slot.
      if (mat->image_icon) mat->image_icon->sprite = engine::sprites::ItemName(0, item);
      if (mat->text_amount) mat->text_amount->SetText(std::to_string(copies) + "/" + std::to_string(need));
      SetFill(mat->image_Amount, need > 0 ? static_cast<float>(copies) / static_cast<float>(need) : 0.0f);
      for (int s = 0; s < 3; ++s) growth::SetActive(mat->obj_Star[static_cast<size_t>(s)], s < InventoryManager::iGradeStar[static_cast<size_t>(item)]);
    }
  }
  // Picking a skill that is neither learned nor backed by a book ends a running quick-slot equip,
  // unless the call came with quickset.
  if (L == 0 && books == 0 && bQuickSkillEquipFlag && !quickset && _QuickSlotSkillManager) _QuickSlotSkillManager->QuickSkillDisable();

  // Has to run while the old selection is still stored, and before the new cell is lit: when the
  // same skill is picked again, the reverse order would leave it without a highlight.
  if (UISkillInfo* prev = (iCurrentSelectSkillType == 0 ? SkillInfo_Active : SkillInfo_Passive)[static_cast<size_t>(std::clamp(iCurrentSelectSkillIndex, 0, 10))])
    growth::SetActive(prev->obj_Selected, false);
  const int set = std::clamp(QuickSlotSkillManager::iSkillFreeSetIndex, 0, 2);
  const bool equipped = iActiveSkill_Equiped[static_cast<size_t>(set)][static_cast<size_t>(n)] > 0;
  // The tick is set on the active cell even when a passive was picked, since only active skills
  // can sit in a quick slot.
  if (UISkillInfo* active = SkillInfo_Active[static_cast<size_t>(n)]) growth::SetActive(active->obj_Equiped, equipped);
  if (UISkillInfo* cell = (t == 0 ? SkillInfo_Active : SkillInfo_Passive)[static_cast<size_t>(n)]) growth::SetActive(cell->obj_Selected, true);

  if (UISkillInfo* p = SkillInfo_DetailPopUp) {
    growth::SetActive(p->obj_PassiveBG, t == 1);
    if (p->text_SkillLevel) p->text_SkillLevel->SetText(L > 0 ? "LV." + std::to_string(L) : std::string());
    if (p->image_Skill) p->image_Skill->sprite = sprt_SkillIcon(t, n);
    if (p->text_SkillName) p->text_SkillName->SetText(sSkillName[static_cast<size_t>(t)][static_cast<size_t>(n)]);
    SetFill(p->image_SkillAmountFill, bookFill);
    if (p->text_SkillAmount) p->text_SkillAmount->SetText(bookText);
    const bool learned = L > 0;
    growth::SetActive(p->obj_LearnBtn, !learned);
    growth::SetActive(p->obj_UpgradeBtn, learned);
    growth::SetActive(p->obj_BlockImage, !learned);
    const bool activeLearned = learned && t == 0;
    growth::SetActive(p->obj_EquipBtn, activeLearned && !equipped);
    growth::SetActive(p->obj_ReleaseBtn, activeLearned && equipped);
    growth::SetActive(p->obj_Equiped, activeLearned && equipped);
  }
  if (text_DetailSkillDescription) text_DetailSkillDescription->SetText(sSkillDescription(t, n));
  // Stored even when there is no popup to fill; the learn, raise and release buttons read the
  // skill from here.
  iCurrentSelectSkillType = t;
  iCurrentSelectSkillIndex = n;
  if (obj_DetailPopUp && !obj_DetailPopUp->activeSelf()) obj_DetailPopUp->SetActive(true);
}

void UISkillManager::SkillEquipBtn() {
  if (_QuickSlotSkillManager) _QuickSlotSkillManager->QuickSkillEnable();
}

void UISkillManager::SkillReleaseBtn() {
  if (!_QuickSlotSkillManager) return;
  _QuickSlotSkillManager->SkillQuickSlotRelease(iCurrentSelectSkillIndex);
  _QuickSlotSkillManager->QuickSkillEnable();
}

void UISkillManager::SkillFreeSet(int index, bool init) {
  index = std::clamp(index, 0, 2);
  // Old mark off first, then the new one on, so choosing the current preset again leaves it lit.
  // This must come before the index is overwritten, as the old value says which mark to clear.
  growth::SetActive(obj_SkillFreeSetBtnEnableImage[static_cast<size_t>(std::clamp(QuickSlotSkillManager::iSkillFreeSetIndex, 0, 2))], false);
  growth::SetActive(obj_SkillFreeSetBtnEnableImage[static_cast<size_t>(index)], true);
  QuickSlotSkillManager::iSkillFreeSetIndex = index;
  DataManager::SKILL_FREE_SET_INDEX = index;
  // The cells read the preset from iSkillFreeSetIndex, so the redraw has to follow the assignment
  // above.
  RedrawType(0);
  RedrawType(1);
  if (_QuickSlotSkillManager)
    for (int s = 0; s < 6; ++s) _QuickSlotSkillManager->SkillQuickSlotInfoSet(s);
  // An open popup would otherwise keep the equip or release button of the former preset.
  if (growth::Shown(obj_DetailPopUp)) SkillDetailPopUpSet(iCurrentSelectSkillType, iCurrentSelectSkillIndex, false);
  // Start-up passes false here because AwakeInit_UISkillManagerData makes its own timer call right
  // after.
  if (init && _SkillManager) _SkillManager->SkillDelayTimerSet(false, false);
}

void UISkillManager::SkillFreeSetBtn(int index) { SkillFreeSet(index, true); }

void UISkillManager::SkillAutoEnableBtn() {
  if (bSKillAutoEnable) {
    // The stored value and the flag change together; start-up restores the flag from the stored
    // value.
    DataManager::SKILL_AUTO = 0;
    bSKillAutoEnable = false;
    growth::SetActive(obj_SkillAutoEnable, false);
  } else {
    DataManager::SKILL_AUTO = 1;
    bSKillAutoEnable = true;
    growth::SetActive(obj_SkillAutoEnable, true);
  }
}

// Order matters: lists first, then the quick slots, then the equipped table derived from them, and
// the cells last, since drawing reads all three. The screen's widgets may be null; the data is
// loaded all the same.
void UISkillManager::AwakeInit_UISkillManagerData() {
  for (int k = 0; k < 4; ++k) ReadText(k);
  for (int k = 0; k < 4; ++k) Load(k);
  for (Table& row : iActiveSkill_Equiped) row.fill(0);
  // Cleared before the cells are drawn, because each SkillInfoSet that lights a dot adds to it.
  iSkillEnchantNoticeFlag = 0;

  // Stored quick-slot state; out-of-range values read as empty or clamp to the table.
  int set = DataManager::SKILL_FREE_SET_INDEX;
  int open = DataManager::QUICK_SKILL_OPEN_INDEX;
  if (set < 0 || set > 2) platform::LogWarn("Stored SKILL_FREE_SET_INDEX = " + std::to_string(set) + " is outside 0..2");
  if (open < 0 || open > 5) platform::LogWarn("Stored QUICK_SKILL_OPEN_INDEX = " + std::to_string(open) + " is outside 0..5");
  QuickSlotSkillManager::iSkillFreeSetIndex = std::clamp(set, 0, 2);
  QuickSlotSkillManager::iQuickSlotOpenIndex = std::clamp(open, 0, 5);
  for (int p = 0; p < 3; ++p)
    for (int s = 0; s < 6; ++s) {
      // The key counts from 1 while the arrays count from 0: preset 0, slot 2 is
      // QUICK_SKILL_INDEX_01_03.
      int k = DataManager::GetInt("QUICK_SKILL_INDEX_0" + std::to_string(p + 1) + "_0" + std::to_string(s + 1));
      if (k < 0 || k > 10) {
        platform::LogWarn("Stored quick-slot skill " + std::to_string(k) + " is not a skill; the slot reads as empty");
        k = 0;
      }
      QuickSlotSkillManager::iQuickSlotSkillIndex[static_cast<size_t>(p)][static_cast<size_t>(s)] = k;
    }
  iCurrentSelectSkillType = 0;
  iCurrentSelectSkillIndex = 1;
  for (int p = 0; p < 3; ++p)
    for (int s = 0; s < 6; ++s)
      if (int k = QuickSlotSkillManager::iQuickSlotSkillIndex[static_cast<size_t>(p)][static_cast<size_t>(s)]; k > 0)
        iActiveSkill_Equiped[static_cast<size_t>(p)][static_cast<size_t>(k)] = 1;
  if (_QuickSlotSkillManager) {
    for (int s = 0; s < 6; ++s)
      if (QuickSlotSkillInfo* c = _QuickSlotSkillManager->QuickSlotSkillInfo_[static_cast<size_t>(s)]) {
        c->iIndex = s;
        c->iSkillIndex = QuickSlotSkillManager::iEquipedSkillIndex(s);
      }
    _QuickSlotSkillManager->SkillQuickSlotInit();
  }
  for (int t = 0; t < 2; ++t)
    for (int n = 1; n <= 10; ++n) {
      if (UISkillInfo* c = (t == 0 ? SkillInfo_Active : SkillInfo_Passive)[static_cast<size_t>(n)]) {
        c->iSkillType = t;
        c->iSkillIndex = n;
        c->_UiSkillManager = this;
      }
      SkillInfoSet(t, n);
    }
  // Lights the preset's mark and redraws, and also writes the clamped index back to the store.
  SkillFreeSet(QuickSlotSkillManager::iSkillFreeSetIndex, false);
  if (_SkillManager) _SkillManager->SkillDelayTimerSet(true, false);
  bSKillAutoEnable = false;
  if (DataManager::SKILL_AUTO == 1) {
    bSKillAutoEnable = true;
    growth::SetActive(obj_SkillAutoEnable, true);
  }
}

void UISkillManager::OpenSkill() {
  // The guard keeps the count of open popups in step: a second open without a close would add one
  // that CloseSkill does not take off again.
  if (open_) return;
  open_ = true;
  growth::SetActive(obj_SkillScreen, true);
  ++UIManager::iPopUpActiveCount;
  GuideStep4();
}

void UISkillManager::CloseSkill() {
  if (!open_) return;
  open_ = false;
  --UIManager::iPopUpActiveCount;
  // An equip in progress ends with the screen it was started from.
  if (bQuickSkillEquipFlag && _QuickSlotSkillManager) _QuickSlotSkillManager->QuickSkillDisable();
  // The detail popup is not a child of the screen, so hiding the screen alone would leave it
  // standing.
  CloseDetailPopUp();
  growth::SetActive(obj_SkillScreen, false);
}

void UISkillManager::CloseDetailPopUp() {
  growth::SetActive(obj_DetailPopUp, false);
  growth::SetActive(obj_SkillEnchantEffect, false);
}

void UISkillManager::ResetStatics() {
  iActiveSkill_Level = {};
  iPassiveSkill_Level = {};
  iActiveSkill_Amount = {};
  iPassiveSkill_Amount = {};
  iActiveSkill_Equiped = {};
  iCurrentSelectSkillType = 0;
  iCurrentSelectSkillIndex = 1;
  bSKillAutoEnable = false;
  bQuickSkillEquipFlag = false;
  iSkillEnchantNoticeFlag = 0;
  sActiveSkill_LevelData.clear();
  sActiveSkill_AmountData.clear();
  sPassiveSkill_LevelData.clear();
  sPassiveSkill_AmountData.clear();
  // With the loaded flags down, the next grant of books reads the store again instead of trusting
  // the emptied tables.
  bListLoaded = {};
  bListDamaged = {};
  sSkillDescriptionreturnval.clear();
}
