/*
 * Sells and applies levels on two upgrade tracks and keeps the battle values they give in static
 * caches. A purchase enters at SetLevelUp or AllStatLevelUp, is checked against cap and cost, and
 * passes through SetUpgradeLevel, which raises the level in memory, stores it and refreshes that
 * kind's cache; the row is redrawn after that. A held row button repeats the purchase from Update.
 * LoadStoredLevels has to fill the static levels before AwakeInit_UpgradeData draws rows and opens
 * locks from them.
 */
#include "growth/UpgradeManager.h"

#include <climits>
#include <cmath>

#include "battle/SkillManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "economy/QuestManager.h"
#include "engine/Time.h"
#include "growth/ArtifactManager.h"
#include "growth/GrowthCommon.h"
#include "platform/Log.h"
#include "ui/CommonPopUpManager.h"
#include "mainscreen/UIManager.h"

using platform::BigInteger;

// The position in the table is the kind's index, shared by the price rules, the rows and the
// stored levels. Kind 0 has slot -1 because its value is a BigInteger; biUpgradeValue multiplies
// by its own 10, so the two have to change together.
const std::array<UpgradeManager::Kind, 7> UpgradeManager::kGoldKinds{{
    {"UPGRADE_ENCHANT_LEVEL_01", " 공격력 증가", 10, 300000, -1, false},
    {"UPGRADE_ENCHANT_LEVEL_02", " 공격속도 증가", 0.1f, 1000, 1, true},
    {"UPGRADE_ENCHANT_LEVEL_03", " 이동속도 증가", 0.1f, 1000, 2, true},
    {"UPGRADE_ENCHANT_LEVEL_04", " 치명타 확률 증가", 0.1f, 1000, 3, true},
    {"UPGRADE_ENCHANT_LEVEL_05", " 치명타 공격력 증가", 1, 5000, 4, true},
    {"UPGRADE_ENCHANT_LEVEL_06", " 일격필살 확률 증가", 0.1f, 1000, 5, true},
    {"UPGRADE_ENCHANT_LEVEL_07", " 일격필살 공격력 증가", 1, 5000, 6, true},
}};

// Slots are 10 plus the index, which keeps them clear of gold slots 1 to 6 in the same cache. The
// factor 15 of stat attack is written again in fUpgradeValue.
const std::array<UpgradeManager::Kind, 8> UpgradeManager::kStatKinds{{
    {"UPGRADE_STAT_LEVEL_01", " 공격력 증가", 15, 10000, -1, false},
    {"UPGRADE_STAT_LEVEL_02", " 치명타 공격력 증가", 1, 5000, 11, true},
    {"UPGRADE_STAT_LEVEL_03", " 골드 획득량 증가", 0.2f, 5000, 12, true},
    {"UPGRADE_STAT_LEVEL_04", " 경험치 획득량 증가", 0.2f, 5000, 13, true},
    {"UPGRADE_STAT_LEVEL_05", " 공격속도 증가", 0.1f, 1000, 14, true},
    {"UPGRADE_STAT_LEVEL_06", " 이동속도 증가", 0.1f, 1000, 15, true},
    {"UPGRADE_STAT_LEVEL_07", " 스킬 쿨타임 감소", 0.02f, 1000, 16, true},
    {"UPGRADE_STAT_LEVEL_08", " 관통력 증가", 5, 2000, 17, false},
}};

namespace {

// Gold price rules G0..G6: (L x a)^p + c; `intProduct` forms L x a in integers.
struct PriceRule {
  float a, p, c;
  // True cuts a to an int first, so it suits whole values; 3.5 would multiply as 3.
  bool intProduct;
};
constexpr std::array<PriceRule, 7> kPriceRules{{{0.43f, 1.95f, 20, false},
                                                {3.5f, 2.48f, 228, false},
                                                {5, 2.5f, 345, true},
                                                {4, 2.47f, 270, true},
                                                {3.5f, 2.2f, 159, false},
                                                {25, 2.95f, 300000, true},
                                                {17, 2.83f, 90000, true}}};

constexpr int kCriticalKind = 3;  // gold kind whose cap opens rows 5 and 6
constexpr int kCooldownStat = 6;  // stat kind that cuts skill cooldowns
// Number of the UIManager notice that is on while stat points are unspent.
constexpr int kStatDot = 8;
constexpr int kStatInitPrice = 3000;

// Points at a kind's zero-based level so that callers can read or write it; a pair outside the two
// tables gives null, in step with FindKind.
int* StoredLevel(int type, int index) {
  if (type == 0 && index >= 0 && index < 7) return &UpgradeManager::m_iEnchantUpgradeLevel[static_cast<size_t>(index)];
  if (type == 1 && index >= 0 && index < 8) return &UpgradeManager::m_iStatUpgradeLevel[static_cast<size_t>(index)];
  return nullptr;
}

UpgradeList* Row(const std::vector<UpgradeList*>& rows, int index) {
  return index >= 0 && index < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

// ---- Queries.

const UpgradeManager::Kind* UpgradeManager::FindKind(int type, int index) {
  if (type == 0 && index >= 0 && index < 7) return &kGoldKinds[static_cast<size_t>(index)];
  if (type == 1 && index >= 0 && index < 8) return &kStatKinds[static_cast<size_t>(index)];
  return nullptr;
}

// An unknown pair reads as level 0 with cap 0, which the cap tests take as full.
int UpgradeManager::GetUpgradeLevel(int type, int index) {
  const int* l = StoredLevel(type, index);
  return l ? *l + 1 : 0;
}

int UpgradeManager::iUpgradeMaxLevel(int type, int index) {
  const Kind* k = FindKind(type, index);
  return k ? k->cap : 0;
}

int UpgradeManager::iEnchantAmountIndexValue(int type, int index) {
  if (type != 0 || !FindKind(type, index)) return 1;
  int n = iEnchantAmountIndex == 1 ? 10 : iEnchantAmountIndex == 2 ? 100 : 1;
  const int cap = iUpgradeMaxLevel(type, index), L = GetUpgradeLevel(type, index);
  // Cuts a bulk purchase to the levels left: at L = 995 of 1000, x10 becomes 5. At the cap it
  // becomes 0, so callers test the cap first.
  if (n > 1 && cap < L + n) n = cap - L;
  return n;
}

// Each level of a bulk purchase costs the price at the current L; the price does not climb within
// the batch. With base 400 and an artifact stat of 5, d is 50, the step is 400 - 20 = 380, and ten
// levels cost 3800.
BigInteger UpgradeManager::biUpgradePrice(int type, int index, int amount) {
  if (type != 0 || index < 0 || index >= 7) return BigInteger(0);
  const int L = GetUpgradeLevel(type, index);
  const PriceRule& r = kPriceRules[static_cast<size_t>(index)];
  const float x = r.intProduct ? static_cast<float>(L * static_cast<int>(r.a)) : static_cast<float>(L) * r.a;
  const BigInteger base = Utility::F0(Utility::Powf(x, r.p) + r.c);
  // Ten times the percentage, divided by 1000 below, keeps one decimal of the discount in integer
  // arithmetic.
  const BigInteger d = Utility::F0(ArtifactManager::fArtifactAbilityStat(8) * 10);
  const BigInteger step = base - base * d / BigInteger(1000);
  return BigInteger(amount) * step;
}

BigInteger UpgradeManager::biUpgradeValue(int type, int index, int addlevel) {
  if (type != 0 || index != 0) return BigInteger(0);
  BigInteger v = BigInteger(GetUpgradeLevel(0, 0) + addlevel) * BigInteger(10);
  // A preview with addlevel 1 must not reach the cache, or battle would use a level not yet
  // bought.
  if (addlevel == 0 && biTempUpgradeDamage[0] != v) biTempUpgradeDamage[0] = v;
  return v;
}

float UpgradeManager::fUpgradeValue(int type, int index, int addlevel) {
  const Kind* k = FindKind(type, index);
  // Gold attack has no float slot and is evaluated by biUpgradeValue instead.
  if (!k || (type == 0 && index == 0)) return 0;
  const int level = GetUpgradeLevel(type, index) + addlevel;
  // The stat attack multiplies in integers.
  const float v = type == 1 && index == 0 ? static_cast<float>(level * 15) : static_cast<float>(level) * k->factor;
  if (addlevel == 0) {
    // This case has to come before the slot is used as an index, since stat attack's slot is -1.
    // At L = 5 it caches 75.
    if (type == 1 && index == 0) {
      BigInteger b = Utility::F0(v);
      if (biTempUpgradeDamage[1] != b) biTempUpgradeDamage[1] = b;
    } else if (fTempUpgradeValue[static_cast<size_t>(k->slot)] != v) {
      fTempUpgradeValue[static_cast<size_t>(k->slot)] = v;
    }
  }
  return v;
}

float UpgradeManager::UpgradeValue(int slot) {
  return slot >= 0 && slot < static_cast<int>(fTempUpgradeValue.size()) ? fTempUpgradeValue[static_cast<size_t>(slot)] : 0;
}

const BigInteger& UpgradeManager::UpgradeDamage(int index) {
  // Static, so that the reference returned for an unknown index stays valid after the call.
  static const BigInteger kNone;
  return index >= 0 && index < 2 ? biTempUpgradeDamage[static_cast<size_t>(index)] : kNone;
}

// Reads the saved value, not the level in memory, and without any range check; LoadStoredLevels
// does the clamping.
int UpgradeManager::TempGetUpgradeLevel(int type, int index) {
  const Kind* k = FindKind(type, index);
  return k ? DataManager::GetInt(k->key) : 0;
}

std::string UpgradeManager::GetUpgradeTitle(int type, int index) {
  const Kind* k = FindKind(type, index);
  return k ? "Lv." + std::to_string(GetUpgradeLevel(type, index)) + k->title : std::string();
}

// Builds "current ▶ next", or the current value alone at the cap. Evaluating the current value
// also refreshes the kind's cache.
std::string UpgradeManager::GetUpgradeDetail(int type, int index) {
  const Kind* k = FindKind(type, index);
  if (!k) return {};
  const bool belowCap = GetUpgradeLevel(type, index) < k->cap;
  if (type == 0 && index == 0) {
    std::string s = Utility::SetComma(biUpgradeValue(0, 0, 0));
    if (belowCap) s += " ▶ " + Utility::SetComma(biUpgradeValue(0, 0, 1));
    return s;
  }
  // The cooldown stat grows by 0.02 a level, too little to show with one decimal.
  const int decimals = type == 1 && index == kCooldownStat ? 2 : 1;
  const std::string unit = k->percent ? "%" : "";
  std::string s = growth::Shortest(fUpgradeValue(type, index, 0), decimals) + unit;
  if (belowCap) s += " ▶ " + growth::Shortest(fUpgradeValue(type, index, 1), decimals) + unit;
  return s;
}

void UpgradeManager::LoadStoredLevels() {
  auto load = [](int type, int index) {
    *StoredLevel(type, index) =
        Utility::StoredInRange(FindKind(type, index)->key, TempGetUpgradeLevel(type, index), 0, iUpgradeMaxLevel(type, index) - 1);
  };
  for (int i = 0; i < 7; ++i) load(0, i);
  for (int i = 0; i < 8; ++i) load(1, i);
  iStatPoint = Utility::StoredInRange(DataManager::UPGRADE_STAT_POINT.key, DataManager::UPGRADE_STAT_POINT, 0, INT_MAX);
  RefreshCaches();
}

// Called for the side effect: evaluating with addlevel 0 writes the cache, and the result is
// dropped.
void UpgradeManager::RefreshCache(int type, int index) {
  if (type == 0 && index == 0)
    biUpgradeValue(0, 0, 0);
  else
    fUpgradeValue(type, index, 0);
}

void UpgradeManager::RefreshCaches() {
  for (int i = 0; i < 7; ++i) RefreshCache(0, i);
  for (int i = 0; i < 8; ++i) RefreshCache(1, i);
}

// ---- Rows.

void UpgradeList::SetList() {
  if (text_Title) text_Title->SetText(UpgradeManager::GetUpgradeTitle(_type, _index));
  // Built even without a text_Detail, because building it refreshes the cache.
  const std::string detail = UpgradeManager::GetUpgradeDetail(_type, _index);
  if (text_Detail) text_Detail->SetText(detail);
  if (text_Price) {
    // Tested before the price, since a bulk amount at the cap is 0 and would show a price of
    // nothing.
    if (UpgradeManager::GetUpgradeLevel(_type, _index) >= UpgradeManager::iUpgradeMaxLevel(_type, _index))
      text_Price->SetText("MAX");
    else if (_type == 0)
      text_Price->SetText(Utility::GetUnitText(UpgradeManager::biUpgradePrice(0, _index, UpgradeManager::iEnchantAmountIndexValue(0, _index))));
    else
      text_Price->SetText("레벨업");
  }
}

// The row's _type has to be set before this call, because SetList looks the kind up by both
// numbers.
void UpgradeList::InitList(int index) {
  _index = index;
  SetList();
}

// ---- Actions.

void UpgradeManager::DrawStatPoint() {
  if (text_StatPoint) text_StatPoint->SetText(Utility::SetComma(iStatPoint));
}

// One effect object serves both tracks: it moves under the bought row's icon, and its position is
// set after that so it counts from the new parent.
void UpgradeManager::PlayEffect(UpgradeList* row) {
  if (!obj_UpgradeEffect) return;
  if (row && row->trs_Icon) obj_UpgradeEffect->SetParent(row->trs_Icon, false);
  obj_UpgradeEffect->transform.SetLocalPosition(v3_UpgradeEffectPos);
  growth::Replay(obj_UpgradeEffect);
}

// Counts levels, not presses, so a x10 purchase adds 10. The track is not passed in: index 0 means
// gold or stat attack alike.
void UpgradeManager::CountMissions(int index, int n) {
  if (!_MissionManager) return;
  const int step = MissionManager::iTutorialIndex;
  if (index == 0 && (step == 0 || step == 8 || step == 12)) _MissionManager->MissionCondtionApply(0, step, n);
  _MissionManager->MissionCondtionApply(1, 0, n);
}

// Buys for one row. Refusals come before anything is spent, so a failed purchase leaves level and
// currency as they were.
void UpgradeManager::SetLevelUp(UpgradeList* row) {
  if (!row || !FindKind(row->_type, row->_index)) return;
  const int t = row->_type, i = row->_index;
  if (GetUpgradeLevel(t, i) >= iUpgradeMaxLevel(t, i)) {
    growth::Toast(12);
    return;
  }
  int n = 1;
  if (t == 1) {
    if (iStatPoint < 1) return;
    // Tested before the point is spent: two points now means one is still left for the ALL button
    // afterwards.
    growth::SetActive(row->obj_allUpBtn, iStatPoint >= 2);
    SetUpgradeLevel(1, i, 1);
    --iStatPoint;
    DataManager::UPGRADE_STAT_POINT = iStatPoint;
    DrawStatPoint();
  } else {
    CharacterInfo* info = CharacterInfo::instance;
    // Fixed once, so that the price charged and the levels added use the same amount.
    n = iEnchantAmountIndexValue(0, i);
    const BigInteger price = biUpgradePrice(0, i, n);
    if (!info || price > info->CurrentGold()) {
      growth::Toast(0);
      return;
    }
    info->CurrentGold(info->CurrentGold() - price);
    SetUpgradeLevel(0, i, n);
  }
  if (iStatPoint == 0 && _UIManager) _UIManager->NoticeSet(kStatDot, false);
  row->SetList();
  PlayEffect(row);
  CountMissions(i, n);
  growth::Cue(&SoundManager::Upgrade01);
  // Has to follow SetUpgradeLevel, which puts the new cooldown value into the cache.
  if (t == 1 && i == kCooldownStat && _SkillManager) _SkillManager->SkillDelayTimerSet(false, true);
}

// Adds level to the stored one, unlike InitUpgradeLevel, which replaces it. There is no cap test
// here; callers limit the amount.
void UpgradeManager::SetUpgradeLevel(int type, int index, int level) {
  int* stored = StoredLevel(type, index);
  if (!stored) return;
  *stored += level;
  if (type == 0 && index == kCriticalKind && GetUpgradeLevel(0, kCriticalKind) >= iUpgradeMaxLevel(0, kCriticalKind)) {
    UpgradeList* row5 = Row(list_Enchant, 5);
    // Row 5's lock stands for both rows, and the message appears only while that lock is still
    // shown.
    if (row5 && growth::Shown(row5->obj_LockImage)) {
      growth::Toast(std::string("일격필살이 개방되었습니다."));
      growth::SetActive(row5->obj_LockImage, false);
      if (UpgradeList* row6 = Row(list_Enchant, 6)) growth::SetActive(row6->obj_LockImage, false);
    }
  }
  // The raised level in memory is what gets stored, once.
  DataManager::SetInt(FindKind(type, index)->key, *stored);
  RefreshCache(type, index);
  if (type == 0 && _QuestManager) _QuestManager->IncreaseCount(1, 6, level);
}

// Sets an absolute zero-based level, and counts nothing towards quests.
void UpgradeManager::InitUpgradeLevel(int type, int index, int level) {
  int* stored = StoredLevel(type, index);
  if (!stored) return;
  *stored = level;
  DataManager::SetInt(FindKind(type, index)->key, level);
  RefreshCache(type, index);
}

// Puts as many points as fit into one stat row. Points pay whatever the row's type, so the caller
// has to pass a stat row.
void UpgradeManager::AllStatLevelUp(UpgradeList* row) {
  if (!row || !FindKind(row->_type, row->_index)) return;
  const int t = row->_type, i = row->_index;
  const int L = GetUpgradeLevel(t, i), cap = iUpgradeMaxLevel(t, i);
  if (iStatPoint < 1 || L >= cap) return;
  // With 120 points at L = 950 of 1000, 50 levels are added and 70 points remain.
  const int n = std::min(iStatPoint, cap - L);
  SetUpgradeLevel(t, i, n);
  iStatPoint -= n;
  DataManager::UPGRADE_STAT_POINT = iStatPoint;
  CountMissions(i, n);
  DrawStatPoint();
  row->SetList();
  PlayEffect(row);
  // Hides the button on the other stat rows too; a later single level-up shows it again on its own
  // row.
  for (UpgradeList* r : list_Stat)
    if (r) growth::SetActive(r->obj_allUpBtn, false);
  if (iStatPoint == 0 && _UIManager) _UIManager->NoticeSet(kStatDot, false);
  if (t == 1 && i == kCooldownStat && _SkillManager) _SkillManager->SkillDelayTimerSet(false, true);
}

void UpgradeManager::StatInitBtn() {
  if (_CommonPopUpManager) _CommonPopUpManager->PopUpActive(CommonPopUpManager::POPUP_TYPE::UPGRADE_STAT_INIT);
}

void UpgradeManager::StatInit() {
  CharacterInfo* info = CharacterInfo::instance;
  if (!info || info->CurrentRuby() < BigInteger(kStatInitPrice)) {
    growth::Toast(1);
    return;
  }
  info->CurrentRuby(info->CurrentRuby() - BigInteger(kStatInitPrice));
  long long refund = 0;
  for (int i = 0; i < 8; ++i) {
    // Each stat level cost one point, so the zero-based level is the number of points to return;
    // shown levels 11 and 5 give back 10 + 4. It has to be read before the next line clears it.
    refund += m_iStatUpgradeLevel[static_cast<size_t>(i)];
    InitUpgradeLevel(1, i, 0);
    if (UpgradeList* r = Row(list_Stat, i)) r->SetList();
  }
  // The sum is made in long long and then limited, so a large balance cannot overflow int.
  iStatPoint = static_cast<int>(std::min<long long>(iStatPoint + refund, std::numeric_limits<int>::max()));
  DataManager::UPGRADE_STAT_POINT = iStatPoint;
  DrawStatPoint();
  if (iStatPoint > 0 && _UIManager) _UIManager->NoticeSet(kStatDot, true);
  if (_SkillManager) _SkillManager->SkillDelayTimerSet(false, true);
}

void UpgradeManager::EnchantAmountIndexBtn(int index) {
  if (index == iEnchantAmountIndex) return;
  // Sprite 0 is the unselected look and 1 the selected one. The old button is restored before the
  // index is overwritten.
  auto look = [this](int k, int sprite) {
    if (k >= 0 && k < 3 && image_EnchantAmountBtn[static_cast<size_t>(k)])
      image_EnchantAmountBtn[static_cast<size_t>(k)]->sprite = sprt_EnchantAmountBtn[static_cast<size_t>(sprite)];
  };
  // Any value but x10 and x100 buys one and shows as x1.
  look(iEnchantAmountIndex == 1 || iEnchantAmountIndex == 2 ? iEnchantAmountIndex : 0, 0);
  iEnchantAmountIndex = index;
  look(index, 1);
  for (UpgradeList* r : list_Enchant)
    if (r) r->SetList();
}

// Starting at -0.5 delays the first repeat until 0.525 s of holding; later ones follow at 0.025 s.
void UpgradeManager::ButtonDown(UpgradeList* row) {
  _upgradeList_Touch = row;
  fTouchTimer = fStartTouchTime;
  hold_.Press();
}

void UpgradeManager::ButtonUp() {
  _upgradeList_Touch = nullptr;
  fTouchTimer = fStartTouchTime;
}

// hold_ has been told of the press and of each repeat, and decides whether this click still buys.
void UpgradeManager::ButtonClick(UpgradeList* row) {
  fTouchTimer = fStartTouchTime;
  if (hold_.Click()) SetLevelUp(row);
}

void UpgradeManager::Update() {
  if (!_upgradeList_Touch) return;
  // A row hidden while held ends the hold here, without waiting for a button-up.
  if (!_upgradeList_Touch->gameObject->activeInHierarchy()) {
    ButtonUp();
    return;
  }
  fTouchTimer += engine::Time::deltaTime;
  if (fTouchTimer >= fLoopTime) {
    // Returning to 0 drops any excess time, so one frame buys at most once however long it was.
    fTouchTimer = 0;
    hold_.Repeated();
    SetLevelUp(_upgradeList_Touch);
  }
}

void UpgradeManager::InitUpgradeList() {
  for (size_t i = 0; i < list_Enchant.size(); ++i)
    if (UpgradeList* r = list_Enchant[i]) {
      r->_type = 0;
      r->_UpgradeManager = this;
      r->InitList(static_cast<int>(i));
    }
  for (size_t i = 0; i < list_Stat.size(); ++i)
    if (UpgradeList* r = list_Stat[i]) {
      r->_type = 1;
      r->_UpgradeManager = this;
      r->InitList(static_cast<int>(i));
    }
}

void UpgradeManager::SetUpgradeList() {
  for (UpgradeList* r : list_Enchant)
    if (r) r->SetList();
  for (UpgradeList* r : list_Stat)
    if (r) r->SetList();
}

void UpgradeManager::AwakeInit_UpgradeData() {
  // Opens the locks without a message for a player who reached the cap earlier.
  if (GetUpgradeLevel(0, kCriticalKind) >= iUpgradeMaxLevel(0, kCriticalKind))
    for (int k : {5, 6})
      if (UpgradeList* r = Row(list_Enchant, k)) growth::SetActive(r->obj_LockImage, false);
  DrawStatPoint();
  // Covers kinds without a row, which InitUpgradeList would pass over.
  RefreshCaches();
  InitUpgradeList();
  if (iStatPoint > 0 && _UIManager) _UIManager->NoticeSet(kStatDot, true);
}

void UpgradeManager::OpenUpgrade() {
  // The open_ test here and in CloseUpgrade keeps the shared popup count balanced when either is
  // called twice.
  if (open_) return;
  open_ = true;
  SetUpgradeList();
  growth::SetActive(obj_UpgradeEffect, false);
  ++UIManager::iPopUpActiveCount;
}

void UpgradeManager::CloseUpgrade() {
  if (!open_) return;
  open_ = false;
  // Stops a held row from buying on after the page is closed.
  ButtonUp();
  --UIManager::iPopUpActiveCount;
}

// Leaves the caches at zero, not at their L = 1 values, until RefreshCaches runs again.
void UpgradeManager::ResetStatics() {
  m_iEnchantUpgradeLevel = {};
  m_iStatUpgradeLevel = {};
  iStatPoint = 0;
  iEnchantAmountIndex = 0;
  fTempUpgradeValue = {};
  biTempUpgradeDamage = {};
}
