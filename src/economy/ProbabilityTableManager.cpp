/*
 * Turns summon experience into levels, draws items by a level's odds and pays rewards for the
 * levels reached. Loading parses the stored claim lists into row flags and derives the levels, and
 * the texts, notices and claims then work from those cached values. A claim runs from a button,
 * through an ad where one is needed, to the reward popup, then sets its flag and saves the list.
 * Claims take their kind from the one the board shows, so that member is shared state. The odds
 * popup pages through levels of its own and leaves the summon levels alone.
 */
#include "economy/ProbabilityTableManager.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "battle/BuffManager.h"
#include "data/DataManager.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "economy/RewardManager.h"
#include "economy/SummonManager.h"
#include "growth/InventoryManager.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "ui/LayoutCheck.h"
#include "ui/GlobalToast.h"
#include "ui/ViewSteps.h"

namespace {

size_t U(int i) { return static_cast<size_t>(i); }

using view::Show;

using view::SetText;

const TextProperty* ListProperty(int kind, int gettype) {
  static const TextProperty* const props[3][2] = {
      {&DataManager::SUMMON_LEVEL_REWARD_GET_WEAPON_ITEM, &DataManager::SUMMON_LEVEL_REWARD_GET_WEAPON_RUBY},
      {&DataManager::SUMMON_LEVEL_REWARD_GET_RING_ITEM, &DataManager::SUMMON_LEVEL_REWARD_GET_RING_RUBY},
      {&DataManager::SUMMON_LEVEL_REWARD_GET_NECK_ITEM, &DataManager::SUMMON_LEVEL_REWARD_GET_NECK_RUBY}};
  return props[kind][gettype];
}

const IntProperty* ExpProperty(int kind) {
  static const IntProperty* const props[3] = {&DataManager::WEAPON_SUMMON_EXP, &DataManager::RING_SUMMON_EXP,
                                              &DataManager::NECKLASE_SUMMON_EXP};
  return props[kind];
}

const IntProperty* TopFlagProperty(int kind) {
  static const IntProperty* const props[3] = {&DataManager::WEAPON_GACHA_24_FLAG, &DataManager::RING_GACHA_24_FLAG,
                                              &DataManager::NECK_GACHA_24_FLAG};
  return props[kind];
}

bool ValidKind(int k) { return k >= 0 && k < 3; }

}  // namespace

// ---- Start-up.

ProbabilityTableManager::RowFlags& ProbabilityTableManager::Flags(int kind, int gettype) {
  // An unknown kind falls back to 0 and a gettype other than 1 to the item list. The reference is
  // thus valid, but a caller without its own kind check would touch the weapon list.
  RowFlags* lists[3][2] = {{&iLevelUpRewardGet_Weapon_Item, &iLevelUpRewardGet_Weapon_Ruby},
                           {&iLevelUpRewardGet_Ring_Item, &iLevelUpRewardGet_Ring_Ruby},
                           {&iLevelUpRewardGet_Neck_Item, &iLevelUpRewardGet_Neck_Ruby}};
  return *lists[ValidKind(kind) ? kind : 0][gettype == 1 ? 1 : 0];
}

std::string& ProbabilityTableManager::ListText(int kind, int gettype) {
  std::string* texts[3][2] = {{&sLevelUpRewardGet_Weapon_Item, &sLevelUpRewardGet_Weapon_Ruby},
                              {&sLevelUpRewardGet_Ring_Item, &sLevelUpRewardGet_Ring_Ruby},
                              {&sLevelUpRewardGet_Neck_Item, &sLevelUpRewardGet_Neck_Ruby}};
  return *texts[ValidKind(kind) ? kind : 0][gettype == 1 ? 1 : 0];
}

// The level is the index of the first threshold above exp, so reaching a threshold already gives
// the next level: 99 gives 0, 100 gives 1, and 450 gives 2, being below 1,000 but not below 400.
// The scan needs ascending thresholds.
int ProbabilityTableManager::LevelOfExp(int exp) {
  for (int j = 0; j < 15; ++j)
    if (exp < iSummonLevelUpNeedExp[U(j)]) return j;
  return 14;
}

// Parses the static text, not the store, so AwakeInit_ProbabilityData has to copy the text first.
// An empty text leaves the rows untaken, and a short one its missing rows: "1,1" marks rows 0 and
// 1.
void ProbabilityTableManager::DataLoad_LevelUpRewardGet(int kind, int gettype) {
  RowFlags& flags = Flags(kind, gettype);
  flags.fill(0);
  const TextProperty* prop = ListProperty(kind, gettype);
  const StoredPropertyInfo* info = DataManager::FindByKey(prop->key);
  bool damaged = info && DataManager::FailsCheck(*info);
  const std::string& text = ListText(kind, gettype);
  if (!damaged && !text.empty()) {
    size_t start = 0;
    // The <= test lets an empty piece after a trailing comma be seen, so "1," fails on its second
    // entry and counts as damaged. After the last entry start is size + 1, which ends the loop.
    for (int i = 0; start <= text.size(); ++i) {
      size_t end = text.find(',', start);
      if (end == std::string::npos) end = text.size();
      if (i < kRows) {
        int v = 0;
        const char* b = text.data() + start;
        const char* e = text.data() + end;
        auto [p, ec] = std::from_chars(b, e, v);
        if (ec != std::errc() || p != e) {
          damaged = true;
          break;
        }
        flags[U(i)] = v;
      }
      start = end + 1;
    }
  }
  if (!damaged) return;
  // The list cannot say which rows were taken: the rows unlocked now count as taken, so a
  // damaged list never pays a reward twice.
  const int level = LevelOfExp(std::max(0, ExpProperty(kind)->get()));
  platform::LogWarn(std::string("Stored ") + prop->key + " is damaged; the rows unlocked now count as taken");
  // Overwrites whatever was parsed before the damage was found. The level comes from the stored
  // experience because start-up fills iSummonExp only after the lists: 450 gives level 2, so the
  // list becomes two ones and twelve zeros.
  for (int r = 0; r < kRows; ++r) flags[U(r)] = r < level ? 1 : 0;
  std::string joined;
  for (int r = 0; r < kRows; ++r) joined += (r ? "," : "") + std::to_string(flags[U(r)]);
  ListText(kind, gettype) = joined;
  *prop = joined;
}

// The order matters: the texts come first because the parsing reads them, and flags and experience
// must both be in place before ProbabilityLevelUISet derives the levels and lights the notices.
// The popup's starting levels are copied last, once the levels exist.
void ProbabilityTableManager::AwakeInit_ProbabilityData() {
  for (int k = 0; k < 3; ++k)
    for (int g = 0; g < 2; ++g) ListText(k, g) = ListProperty(k, g)->get();
  for (int k = 0; k < 3; ++k)
    for (int g = 0; g < 2; ++g) DataLoad_LevelUpRewardGet(k, g);
  // Experience only grows from 0; past the last level it keeps counting up to the int's top.
  for (int k = 0; k < 3; ++k) iSummonExp[U(k)] = Utility::StoredInRange(ExpProperty(k)->key, ExpProperty(k)->get(), 0, INT_MAX);
  ProbabilityLevelUISet();
  iTableLevelIndex = iSummonLevel;
}

void ProbabilityTableManager::SaveSummonExp(int kind) {
  if (ValidKind(kind)) *ExpProperty(kind) = iSummonExp[U(kind)];
}

// ---- Levels.

void ProbabilityTableManager::ProbabilityLevelUISet() {
  // Experience past the last threshold is the last level (it was left as it was before).
  for (int k = 0; k < 3; ++k) iSummonLevel[U(k)] = LevelOfExp(iSummonExp[U(k)]);
  // Without a summon manager, -1 matches no kind and the result panel keeps its content.
  const int current = _SummonManager ? _SummonManager->iSummonCurrentItemType() : -1;
  for (int k = 0; k < 3; ++k) {
    const int level = iSummonLevel[U(k)];
    // Progress inside the level, counted from the previous threshold: 450 is level 2, x is 450 -
    // 400 = 50, and the texts read LV.3 and 50/600. Level 0 has no previous threshold and counts
    // from 0.
    const int x = iSummonExp[U(k)] - (level > 0 ? iSummonLevelUpNeedExp[U(level - 1)] : 0);
    const std::string levelText = "LV." + std::to_string(level + 1);
    std::string expText = "MAX";
    float fill = 1;
    if (level < iSummonMaxLevel) {
      expText = std::to_string(x) + "/" + std::to_string(iSummonLevelUpExp[U(level)]);
      fill = static_cast<float>(x) / static_cast<float>(iSummonLevelUpExp[U(level)]);
    }
    SetText(text_SummonLevel[U(k)], levelText);
    SetText(text_SummonExp[U(k)], expText);
    if (image_SummonExp[U(k)]) image_SummonExp[U(k)]->fillAmount = fill;
    if (k == current) {
      SetText(text_ResultSummonLevel, levelText);
      SetText(text_ResultSummonExp, expText);
      if (image_ResultSummonExp) image_ResultSummonExp->fillAmount = fill;
      SetText(text_ResultSummonTitle, sSummonTitle[U(k)]);
    }
  }
  for (int k = 0; k < 3; ++k) GetRewardNoticeSet(k);
}

// ---- Draws.

int ProbabilityTableManager::iProbabilityValue_01(int _level, int _grade) {
  if (_level < 0 || _level >= summon_odds::kLevels || _grade < 0 || _grade >= summon_odds::kGrades) return 0;
  return summon_odds::kOdds[_level][_grade];
}

// Percent chances of the four star tiers: 40, 30, 20, 10. iProbabilityGrade has the same weights
// written into its comparisons, so the two must change together.
int ProbabilityTableManager::iProbabilityValue_02(int _grade) { return _grade >= 0 && _grade < 4 ? 40 - 10 * _grade : 0; }

int ProbabilityTableManager::iProbabilityGrade(int _itemtype, int _summonlevel) {
  const int r = platform::Random::Range(1, 1000001);
  // The first grade whose running sum reaches r: the count of sums below it (they only grow).
  // A level outside the table has no grade to reach and draws grade 0.
  int grade = 0;
  if (_summonlevel >= 0 && _summonlevel < summon_odds::kLevels) {
    const int* cum = summon_odds::kCumulative.v[_summonlevel];
    // The last sum is 1,000,000 and cannot be below r, so it is left out. At level 4 a roll of
    // 900,000 is above 474,480 and 874,480 but not 974,480, which gives grade 2. Rolls start at 1
    // so that a leading sum of 0, as at level 9, is passed and grade 0 cannot come up there.
    for (int g = 0; g < summon_odds::kGrades - 1; ++g) grade += cum[g] < r;
  }
  if (grade == 5 && _summonlevel >= 4 && _summonlevel <= 7) grade = 4;
  // Star tiers by weights 40, 30, 20, 10: the first running sum (40, 70, 90, 100) reaching s.
  const int s = platform::Random::Range(1, 101);
  const int tier = (s > 40) + (s > 70) + (s > 90);
  // Each grade spans four item indexes, one per tier: grade 2 with s = 75 has tier 2 and gives
  // item 10.
  int item = 4 * grade + tier;
  // Item 23 is grade 5 with the top tier. While the kind's flag is 0, the roll becomes a lower
  // tier of the same grade and the flag is set in memory and in the store; once it is set, 23
  // passes through. ValidKind comes first because the kind indexes the flags.
  if (item == 23 && ValidKind(_itemtype) && SummonManager::iGacha_24_Flag[U(_itemtype)] == 0) {
    item = 20 + platform::Random::Range(0, 3);
    SummonManager::iGacha_24_Flag[U(_itemtype)] = 1;
    *TopFlagProperty(_itemtype) = 1;
  }
  return item;
}

// Reward index 0 yields an item index, not an amount: row 2 gives item 11, as on the board. Index
// 1 yields the row's rubies, or 0 for a row outside the table.
int ProbabilityTableManager::iSummonLevelUpRewardAmount(int, int _rewardindex, int _level) {
  if (_rewardindex == 0) return _level + 9;
  if (_rewardindex == 1 && _level >= 0 && _level < kRows) return iSummonLevelUpRewardRuby[U(_level)];
  return 0;
}

// One ppm is 0.0001 percent, so the last four digits are the decimals: 20000 becomes 2.0000%.
// Shorter numbers are padded, 20 becoming 0.0020%, and a negative value prints as 0.0000%.
std::string ProbabilityTableManager::PercentText(int ppm) {
  std::string d = std::to_string(ppm < 0 ? 0 : ppm);
  if (d.size() >= 5) return d.substr(0, d.size() - 4) + "." + d.substr(d.size() - 4) + "%";
  return "0." + std::string(4 - d.size(), '0') + d + "%";
}

// ---- Board.

void ProbabilityTableManager::GetRewardNoticeSet(int kind) {
  if (!ValidKind(kind)) return;
  const int level = LevelOf(kind);
  bool on = false;
  // Row r unlocks once the level is above r, so level 0 unlocks nothing and level 14 all fourteen
  // rows. One untaken part is enough to light the notice.
  for (int r = 0; r < level && r < kRows; ++r)
    if (Flags(kind, 0)[U(r)] == 0 || Flags(kind, 1)[U(r)] == 0) on = true;
  Show(obj_LevelUpRewardNotice[U(kind)], on);
}

void ProbabilityTableManager::LevelUpRewardViewBtn(int _index) {
  if (!ValidKind(_index)) return;
  iLevelUpRewardViewIndex = _index;
  SetText(text_RewardTitle, sSummonTitle[U(_index)] + " 보상");
  SetText(text_RewardTitleLevel, "LV." + std::to_string(LevelOf(_index) + 1));
  for (int r = 0; r < kRows; ++r) {
    LevelUpRewardGetInfoSet(_index, 0, r);
    LevelUpRewardGetInfoSet(_index, 1, r);
  }
  LevelUpRewardGetItemInfoSet(_index);
  Show(obj_LevelUpRewardPopUp, true);
}

void ProbabilityTableManager::LevelUpRewardPopUpClose() { Show(obj_LevelUpRewardPopUp, false); }

// A locked row has only the cover, a claimable one only the glow, and a taken one the cover and
// the check mark.
void ProbabilityTableManager::LevelUpRewardGetInfoSet(int kind, int gettype, int row) {
  if (!ValidKind(kind) || row < 0 || row >= kRows) return;
  const bool unlocked = row < LevelOf(kind);
  const bool taken = Flags(kind, gettype)[U(row)] == 1;
  auto& cover = gettype == 0 ? obj_ItemRewardDisable : obj_RubyRewardDisable;
  auto& check = gettype == 0 ? obj_ItemRewardGetChk : obj_RubyRewardGetChk;
  auto& glow = gettype == 0 ? obj_ItemRewardEffect : obj_RubyRewardEffect;
  Show(cover[U(row)], !unlocked || taken);
  Show(check[U(row)], unlocked && taken);
  Show(glow[U(row)], unlocked && !taken);
}

void ProbabilityTableManager::LevelUpRewardGetItemInfoSet(int kind) {
  if (!ValidKind(kind)) return;
  for (int r = 0; r < kRows; ++r) {
    InventoryItemInfo* v = iteminfo_ItemReward[U(r)];
    if (!v) continue;
    const int item = r + 9, grade = InventoryManager::iGrade[U(item)];
    v->_itemtype = kind;
    v->iIndex = item;
    if (v->text_grade) {
      v->text_grade->SetText(InventoryManager::sGradeText[U(grade)]);
      // On the board's inset rows the darker grade colours are lightened until they read.
      v->text_grade->color = LayoutCheck::ReadableOn(InventoryManager::color_Grade[U(grade)], Style::kInset);
    }
    if (_InventoryManager) {
      if (v->image_grade) v->image_grade->sprite = _InventoryManager->sprt_Grade[U(grade)];
      if (v->image_icon) {
        v->image_icon->sprite = _InventoryManager->sprt_Item(kind, item);
        v->image_icon->gameObject->transform.SetLocalPosition(_InventoryManager->v3_DetailItemPos[U(kind)]);
        v->image_icon->gameObject->transform.SetLocalRotation(_InventoryManager->v3_DetailItemRot[U(kind)]);
        v->image_icon->SetNativeSize();
      }
    }
    for (int s = 0; s < 3; ++s) Show(v->obj_Star[U(s)], s < InventoryManager::iGradeStar[U(item)]);
  }
}

// The button number carries row and part: 1 to 14 are items, 101 to 114 rubies, so 103 means the
// rubies of row 2. Items are claimed at once; rubies go through an ad unless iBuffAdsBuy is above
// 0. Other numbers do nothing.
void ProbabilityTableManager::LevelUpRewardBtn(int _index) {
  if (_index >= 1 && _index <= kRows) {
    LevelUpRewardGet(_index, _index - 1);
  } else if (_index >= 101 && _index < 101 + kRows) {
    if (BuffManager::iBuffAdsBuy > 0) LevelUpRewardGet(_index, _index - 101);
    else AdsTry(_index, _index - 101);
  }
}

void ProbabilityTableManager::LevelUpRewardGet(int _index, int _infoindex) {
  const int kind = iLevelUpRewardViewIndex;
  const int gettype = _index >= 101 ? 1 : 0;
  if (!ValidKind(kind) || _infoindex < 0 || _infoindex >= kRows) return;
  // Only an unlocked, untaken part pays: the covers are not the only way here (a late ad).
  if (_infoindex >= LevelOf(kind) || Flags(kind, gettype)[U(_infoindex)] != 0) return;
  if (_RewardManager) {
    // The code joins kind and item index: ring row 2 gives 209 + 100 + 2 = 311, ending in item 11.
    // The offset must match the one in LevelUpRewardGetItemInfoSet.
    if (gettype == 0) _RewardManager->RewardPopUpSet(209 + 100 * kind + _infoindex, "1", 1);
    else _RewardManager->RewardPopUpSet(102, std::to_string(iSummonLevelUpRewardRuby[U(_infoindex)]), 1);
  }
  Flags(kind, gettype)[U(_infoindex)] = 1;
  DataSave_LevelUpRewardGet(kind, gettype);
  GetRewardNoticeSet(kind);
}

void ProbabilityTableManager::DataSave_LevelUpRewardGet(int kind, int gettype) {
  std::string joined;
  const RowFlags& flags = Flags(kind, gettype);
  for (int r = 0; r < kRows; ++r) {
    if (r) joined += ",";
    joined += std::to_string(flags[U(r)]);
    if (kind == iLevelUpRewardViewIndex) LevelUpRewardGetInfoSet(kind, gettype, r);
  }
  ListText(kind, gettype) = joined;
  *ListProperty(kind, gettype) = joined;
}

void ProbabilityTableManager::AdsTry(int _index, int _infoindex) {
  GlobalToast* g = GlobalToast::instance;
  if (!g || g->bAdsBusy()) return;
  // Copied at the request because another kind's board may be open when the ad ends.
  const int kind = iLevelUpRewardViewIndex;
  // The gateway's waiter outlives this screen; the manager is found again when the ad ends.
  g->RewardedAdsRequest(_index, [_index, _infoindex, kind](bool success, int) {
    if (auto* m = engine::FindObjectOfType<ProbabilityTableManager>()) m->cou_WaitReward(_index, _infoindex, kind, success);
  });
}

void ProbabilityTableManager::cou_WaitReward(int _index, int _infoindex, int kind, bool success) {
  if (success) {
    // The claim is for the board the ad was asked from.
    const int shown = iLevelUpRewardViewIndex;
    // LevelUpRewardGet takes its kind from this member, so the ad's kind stands in for the call
    // and the earlier one is put back afterwards.
    iLevelUpRewardViewIndex = kind;
    LevelUpRewardGet(_index, _infoindex);
    iLevelUpRewardViewIndex = shown;
  }
  if (_MissionManager) _MissionManager->MissionCondtionApply(1, 5, 1);
}

// ---- Odds popup.

void ProbabilityTableManager::TablePopUp(int _index) {
  if (!ValidKind(_index)) return;
  iTableIndex = _index;
  TableSet();
  Show(obj_ProbabilityPopUp, true);
}

void ProbabilityTableManager::TablePopUpClose() { Show(obj_ProbabilityPopUp, false); }

// The clamp keeps the level a valid row of the odds table and an end the arrows can leave. The
// level is held per kind and closing does not reset it, so the popup reopens where it was left.
void ProbabilityTableManager::TableLevelBtn(int _val) {
  int& level = iTableLevelIndex[U(iTableIndex)];
  level += _val;
  if (level < 0) level = 0;  // the hidden buttons keep it in range; a stray press too
  if (level > 14) level = 14;
  TableSet();
}

// Both arrows are shown before one is hidden, so stepping away from level 0 or 14 brings the
// missing arrow back.
void ProbabilityTableManager::TableSet() {
  const int level = iTableLevelIndex[U(iTableIndex)];
  SetText(text_title, "LV." + std::to_string(level + 1));
  Show(obj_levelBtn[0], true);
  Show(obj_levelBtn[1], true);
  if (level == 0) Show(obj_levelBtn[0], false);
  if (level == 14) Show(obj_levelBtn[1], false);
  for (int g = 0; g < 6; ++g) SetText(text_probability[U(g)], PercentText(iProbabilityValue_01(level, g)));
}
