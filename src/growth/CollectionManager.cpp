/*
 * Counts item copies per row, turns them into medals and rubies, and sells tickets and costumes
 * for medals. Progress lives in statics and is copied to DataManager for storage. Copies enter
 * through CollectionAmountData, which redraws the row; a claim then reads counts and step, pays,
 * adds the medals to the experience, advances the step and spends the copies. That order matters,
 * because cost and reward are both worked out from the step before it moves. The level-up button
 * turns experience into levels. Ticket sales need a server date, which opening the screen asks
 * for.
 */
#include "growth/CollectionManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Kinds.h"
#include "data/Utility.h"
#include "economy/RewardManager.h"
#include "engine/SpriteNames.h"
#include "growth/CostumeManager.h"
#include "growth/InventoryManager.h"
#include "mainscreen/UIManager.h"
#include "online/BackendErrorRule.h"
#include "platform/Log.h"
#include "ui/GlobalToast.h"
#include "ui/SoundManager.h"
#include "ui/ViewSteps.h"

namespace {

using view::Toast;

using platform::BigInteger;

using view::Show;
using view::SetText;
void SetColor(engine::Text* t, engine::Color c) {
  if (t) t->color = c;
}
// When FindByKey finds nothing the write is skipped, so a formatted key must match a known name
// exactly or the value stays in memory alone.
void StoreInt(const std::string& key, int v) {
  if (const StoredPropertyInfo* p = DataManager::FindByKey(key)) DataManager::SetInt(*p, v);
}
// Types other than 0 and 1 fall through to the neck counts, so callers check the range first or
// loop over 0..2. The result refers to the static itself, and writing through it changes the
// shared count.
std::array<int, CollectionManager::kRows>& Counts(int type) {
  return type == 0 ? CollectionManager::iCollectionWeaponAmount
                   : type == 1 ? CollectionManager::iCollectionRingAmount : CollectionManager::iCollectionNeckAmount;
}
// The order must follow Counts; a swapped entry would store one kind's count under another kind's
// key.
constexpr const char* kCountPrefix[3] = {"COLLECTION_WEAPON_AMOUNT_", "COLLECTION_RING_AMOUNT_", "COLLECTION_NECK_AMOUNT_"};

}  // namespace

// Grows with the square of the level: level 0 gives 0, level 10 gives 100 * 150 = 15000, and the
// top level 199 gives 5940150, well inside an int.
int CollectionManager::iCollectionAbilty() { return iCollectionLevel * iCollectionLevel * 150; }

// ---- Shared writers.

void CollectionManager::CollectionAmountData(int type, int index, int amount) {
  if (type < 0 || type > 2 || index < 0 || index >= kRows) return;
  // A row at its last step stops counting, as no further claim could spend the copies.
  if (iCollectionRewardStep[static_cast<size_t>(index)] >= iCollectionRewardStepMaxLevel) return;
  int& c = Counts(type)[static_cast<size_t>(index)];
  // Saturate rather than wrap: a count past the int range would read back negative.
  long long v = static_cast<long long>(c) + amount;
  c = static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  // Keys number the rows from 01 while the arrays start at 0, so ring index 4 is stored under
  // COLLECTION_RING_AMOUNT_05.
  StoreInt(fmt::format("{}{:02d}", kCountPrefix[type], index + 1), c);
  // Without a living manager the count is still kept and stored; AwakeInit_CollectionData draws it
  // later.
  if (instance) instance->CollectioninfoSet(index);
}

// Rebuilds the sum from the flags instead of adding to it, so a repeated grant cannot count a
// costume twice. Flag i belongs to table entry i + 1. Owning costumes 1 and 6 gives 1000 + 10000 =
// 11000.
void CollectionManager::CostumeAbilityStatSet() {
  int sum = 0;
  for (size_t i = 0; i < iCollectionCostumeGet.size(); ++i)
    if (iCollectionCostumeGet[i] == 1) sum += CostumeManager::iNormalAbilityStat[i + 1];
  CostumeManager::iCostumeBasicAbilityStat = sum;
}

void CollectionManager::CostumeGet(int index, bool notice, UIManager* ui) {
  if (index < 0 || index >= 7) return;
  iCollectionCostumeGet[static_cast<size_t>(index)] = 1;
  StoreInt(fmt::format("COLLECTION_COSTUME_GET_{:02d}", index + 1), 1);
  // The flag is already set above, so the count includes this costume and a result of 1 means no
  // other is owned.
  if (notice && ui && std::count(iCollectionCostumeGet.begin(), iCollectionCostumeGet.end(), 1) == 1)
    ui->NoticeSet(RedDot::kCostumeGet, true);
  CostumeAbilityStatSet();
}

// ---- Initialisation.

void CollectionManager::AwakeInit_CollectionData() {
  for (size_t i = 0; i < _CollectionInfo.size() && i < static_cast<size_t>(kRows); ++i) {
    CollectionInfo* row = _CollectionInfo[i];
    if (!row) continue;
    // The index and the back pointer let the row's own button handler reach CollectionRewardBtn
    // with the right row.
    row->iCollectionIndex = static_cast<int>(i);
    row->_CollectionManager = this;
    for (int k = 0; k < 3; ++k) {
      if (engine::Image* icon = row->image_RewardItem[static_cast<size_t>(k)]) {
        // The row gives the picture its size.
        icon->sprite = _InventoryManager ? _InventoryManager->sprt_Item(k, static_cast<int>(i)) : std::string();
      }
      if (engine::Image* bg = row->image_RewardItemBg[static_cast<size_t>(k)])
        bg->sprite = engine::sprites::GradeFrameName(InventoryManager::iGrade[i]);
    }
    // A claimable row moves to the front as it is drawn, so after the loop the claimable row with
    // the highest index stands first.
    CollectioninfoSet(static_cast<int>(i));
  }
  CollectionLevelInfoSet();
  CollectionShopInfoSet();
  CostumeAbilityStatSet();
}

// ---- Claims.

int CollectionManager::iClaimSteps(int index) const {
  if (index < 0 || index >= kRows) return 0;
  const size_t r = static_cast<size_t>(index);
  const int s = iCollectionRewardStep[r];
  long long w = iCollectionWeaponAmount[r], g = iCollectionRingAmount[r], n = iCollectionNeckAmount[r];
  int k = 0;
  // Step t costs t copies of each kind, and the local copies of the counts are spent until one
  // runs short. At step 2 with 8, 7 and 12 copies, step 3 leaves 5, 4 and 9, step 4 leaves 1, 0
  // and 5, and step 5 fails, so the result is 2.
  while (true) {
    const int t = s + k + 1;
    if (t > iCollectionRewardStepMaxLevel || w < t || g < t || n < t) break;
    w -= t, g -= t, n -= t;
    ++k;
  }
  return k;
}

// Agrees with iClaimSteps being above 0, since a count greater than s covers the next step's price
// of s + 1. A change to the step cost must be made here, in iClaimSteps and in the total of
// CollectionRewardBtn.
bool CollectionManager::bClaimable(int index) const {
  if (index < 0 || index >= kRows) return false;
  const size_t r = static_cast<size_t>(index);
  const int s = iCollectionRewardStep[r];
  return s < iCollectionRewardStepMaxLevel && iCollectionWeaponAmount[r] > s && iCollectionRingAmount[r] > s &&
         iCollectionNeckAmount[r] > s;
}

// Starts from the current step, so it must be called before the step advances. Rubies are flat per
// step while medals grow: row 0 at step 2 claiming 2 steps pays (10 + 2) + (10 + 3) = 25 medals
// and 200 rubies.
int CollectionManager::iCollectionReward(int type, int index, int amount) const {
  if (amount <= 0 || index < 0 || index >= kRows) return 0;
  const size_t r = static_cast<size_t>(index);
  if (type == 1) return amount * iRubyRewardBase[r];
  if (type != 0) return 0;
  const int s = iCollectionRewardStep[r];
  int sum = 0;
  for (int i = 0; i < amount; ++i) sum += iMedalRewardBase[r] + iMedalRewardIncrease[r] * (s + i);
  return sum;
}

void CollectionManager::CollectionRewardBtn(int index) {
  if (!bClaimable(index)) return;
  const size_t r = static_cast<size_t>(index);
  const int s = iCollectionRewardStep[r];
  const int k = iClaimSteps(index);
  // Closed form of what iClaimSteps spent: s = 2 and k = 2 give 4 + 3 = 7, the same as 3 + 4.
  const int total = k * s + k * (k + 1) / 2;  // steps s+1 .. s+k
  const int medals = iCollectionReward(0, index, k);
  const int rubies = iCollectionReward(1, index, k);
  if (_RewardManager) _RewardManager->RewardPopUpSet({111, 102}, {std::to_string(medals), std::to_string(rubies)}, 0);
  // Moves the step, so the total and both rewards have to be taken above it.
  CollectionStepData(index, k);
  for (int type = 0; type < 3; ++type) {
    int& c = Counts(type)[r];
    // Cannot go below zero, because iClaimSteps found this same total covered by all three counts.
    c -= total;
    StoreInt(fmt::format("{}{:02d}", kCountPrefix[type], index + 1), c);
  }
  // Must follow both the new step and the spent counts; drawn earlier, the row could still look
  // claimable and light the red dot again.
  CollectioninfoSet(index);
  ClaimDotSet();
  RowsOrder(index, false);
}

// Experience is added first, because iCollectionReward reads the step still in the array. The new
// step is not capped here, so the amount has to come from iClaimSteps, which stops at the last
// step.
void CollectionManager::CollectionStepData(int index, int amount) {
  if (index < 0 || index >= kRows) return;
  iCollectionExp = Utility::SaturatingAdd(iCollectionExp, iCollectionReward(0, index, amount));
  DataManager::COLLECTION_EXP = iCollectionExp;
  iCollectionRewardStep[static_cast<size_t>(index)] += amount;
  StoreInt(fmt::format("COLLECTION_REWARD_STEP_{:02d}", index + 1), iCollectionRewardStep[static_cast<size_t>(index)]);
  CollectionLevelInfoSet();
}

// Can only put the red dot out, and leaves it lit while another row is claimable.
// CollectioninfoSet is what lights it.
void CollectionManager::ClaimDotSet() {
  bool any = false;
  for (int i = 0; i < kRows && !any; ++i) any = bClaimable(i);
  if (!any && _UIManager) _UIManager->NoticeSet(RedDot::kCollection, false);
}

// Changes the display order alone; _CollectionInfo keeps its order, so an index still addresses
// the same row.
void CollectionManager::RowsOrder(int movedRow, bool toTop) {
  if (movedRow < 0 || static_cast<size_t>(movedRow) >= _CollectionInfo.size()) return;
  CollectionInfo* row = _CollectionInfo[static_cast<size_t>(movedRow)];
  if (!row) return;
  if (toTop) row->gameObject->SetAsFirstSibling();
  else row->gameObject->SetAsLastSibling();
}

void CollectionManager::CollectioninfoSet(int index) {
  if (index < 0 || index >= kRows) return;
  const size_t r = static_cast<size_t>(index);
  CollectionInfo* row = r < _CollectionInfo.size() ? _CollectionInfo[r] : nullptr;
  const int s = iCollectionRewardStep[r];
  // A finished row returns before the red dot and sorting code, so it neither lights the dot nor
  // moves.
  if (s >= iCollectionRewardStepMaxLevel) {
    if (!row) return;
    for (auto* t : row->text_CollectionAmount) SetText(t, "MAX"), SetColor(t, color_disable);
    for (auto* t : row->text_CollectionRewardAmount) SetText(t, "MAX"), SetColor(t, color_disable);
    SetText(row->text_RewardBtn, "MAX");
    SetText(row->text_RewardAmount, "");
    if (row->image_RewardBtn) row->image_RewardBtn->color = color_RewardBtn[0];
    return;
  }
  const std::array<int, 3> counts{iCollectionWeaponAmount[r], iCollectionRingAmount[r], iCollectionNeckAmount[r]};
  const bool claimable = bClaimable(index);
  // Comes before the null check on the row, so the dot is lit even when the row has no view.
  if (claimable && _UIManager) _UIManager->NoticeSet(RedDot::kCollection, true);
  if (!row) return;
  for (size_t k = 0; k < 3; ++k) SetText(row->text_CollectionAmount[k], std::to_string(counts[k]) + "/" + std::to_string(s + 1));
  // Both rewards shown are for the next single step, while text_RewardAmount tells how many steps
  // one press would take.
  SetText(row->text_CollectionRewardAmount[0], "+" + Utility::GetUnitText(BigInteger(iCollectionReward(0, index, 1))));
  SetText(row->text_CollectionRewardAmount[1], "+" + Utility::GetUnitText(BigInteger(iRubyRewardBase[r])));
  if (claimable) {
    SetText(row->text_RewardAmount, "x" + std::to_string(iClaimSteps(index)));
    RowsOrder(index, true);
    if (row->image_RewardBtn) row->image_RewardBtn->color = color_RewardBtn[1];
    for (auto* t : row->text_CollectionRewardAmount) SetColor(t, color_enable);
    for (auto* t : row->text_CollectionAmount) SetColor(t, color_complete);
  } else {
    SetText(row->text_RewardAmount, "x1");
    if (row->image_RewardBtn) row->image_RewardBtn->color = color_RewardBtn[0];
    for (auto* t : row->text_CollectionRewardAmount) SetColor(t, color_disable);
    // Each count is judged alone: at step 4 with 6, 3 and 5 copies, the first and third are bright
    // and the second is grey.
    for (size_t k = 0; k < 3; ++k) SetColor(row->text_CollectionAmount[k], counts[k] > s ? color_enable : color_disable);
  }
}

// ---- Level.

void CollectionManager::CollectionLevelUpBtn() {
  if (iCollectionLevel >= iCollectionLevelMax) {
    Toast(12);
    return;
  }
  if (iCollectionExp < iCollectionLevelUpExp()) return;
  // Reward and cost both depend on the level, so they are used before it rises. At level 0 with
  // 100 experience, the cost is 80, the reward is 100 rubies and 20 experience carries over.
  const int reward = iCollectionLevelUpReward();
  if (CharacterInfo* info = _CharacterInfo ? _CharacterInfo : CharacterInfo::instance)
    info->CurrentRuby(info->CurrentRuby() + BigInteger(reward));
  iCollectionExp -= iCollectionLevelUpExp();
  DataManager::COLLECTION_EXP = iCollectionExp;
  iCollectionLevel += 1;
  DataManager::COLLECTION_LEVEL = iCollectionLevel;
  if (obj_LevelUpNotice) {
    // Switching it off first makes a notice still showing from the previous level-up become active
    // anew.
    obj_LevelUpNotice->SetActive(false);
    obj_LevelUpNotice->SetActive(true);
  }
  // Levels are stored from 0 but shown from 1, so the stored maximum 199 reads LV.200.
  SetText(text_LevelUpNoticeLevel, "LV." + std::to_string(iCollectionLevel + 1));
  SetText(text_LevelUpNoticeReward, Utility::SetComma(reward));
  SetText(text_LevelUpNoticeAbility, "공격력 " + Utility::SetComma(iCollectionAbilty()) + "% 증가");
  if (SoundManager* s = SoundManager::instance) s->SoundSfxPlay(s->Etc_LevelUp);
  CollectionLevelInfoSet();
}

void CollectionManager::CollectionLevelInfoSet() {
  const int cost = iCollectionLevelUpExp();
  SetText(text_Level, "LV." + std::to_string(iCollectionLevel + 1));
  SetText(text_Exp, std::to_string(iCollectionExp) + "/" + std::to_string(cost));
  SetText(text_LevelReward, "+" + std::to_string(iCollectionLevelUpReward()));
  // Unspent experience can exceed the cost, such as 200 against 80 at level 0, and the clamp then
  // holds the bar at full.
  if (image_ExpFill) image_ExpFill->fillAmount = std::clamp(static_cast<float>(iCollectionExp) / static_cast<float>(cost), 0.f, 1.f);
  SetText(text_LevelAbility, "공격력 " + Utility::SetComma(iCollectionAbilty()) + "% 증가");
  if (image_LevelUpBtn) image_LevelUpBtn->color = color_RewardBtn[iCollectionExp < cost ? 0 : 1];
  SetText(text_LevelUpBtn, iCollectionLevel >= iCollectionLevelMax ? "MAX" : "레벨업");
}

// ---- Medal shop.

std::optional<platform::MonthDay> CollectionManager::DefaultServerDay(const char* label) {
  platform::ServiceResult res = platform::Service().ServerTime();
  if (res.success) {
    // A successful call may still lack the field or hold another type there; both cases, like text
    // that yields no date, end in the log line and nullopt.
    const auto it = res.body.find("utcTime");
    if (it != res.body.end() && it->is_string())
      if (auto day = platform::ServiceLocalMonthDay(it->get<std::string>())) return day;
    platform::LogWarn(std::string(label) + " Error Message : the server time is unreadable");
    return std::nullopt;
  }
  BackendErrorRule::Apply(label, res);
  return std::nullopt;
}

bool CollectionManager::CollectionBuyDayChk() {
  const auto day = ServerDay ? ServerDay("CollectionBuyDayChk") : DefaultServerDay("CollectionBuyDayChk");
  if (day) {
    datetime_BuyTry = *day;
    bDayCheckedThisScene_ = true;
    for (size_t i = 0; i < 4; ++i) {
      // Each ticket carries its own date, and any differing month or day starts a fresh allowance
      // for that ticket.
      if (iBuyMonth[i] == day->month && iBuyDay[i] == day->day) continue;
      iBuyMonth[i] = day->month;
      iBuyDay[i] = day->day;
      // The new date stays in memory until a purchase stores it. After a reload the old stored
      // date merely differs again and finds a count already at 0.
      if (iShopBuyCount[i] > 0) {
        iShopBuyCount[i] = 0;
        StoreInt(fmt::format("COLLECTION_TICKET_BUY_COUNT_{:02d}", i + 1), 0);
      }
    }
  }
  CollectionShopInfoSet();
  return day.has_value();
}

// One index covers both kinds of goods: 0..3 are tickets and 4..9 costumes. All refusals come
// before medals are taken.
void CollectionManager::ShopBuyBtn(int index) {
  if (index < 0 || index >= static_cast<int>(iShopBuyPrice.size())) return;
  CharacterInfo* info = _CharacterInfo ? _CharacterInfo : CharacterInfo::instance;
  const BigInteger price(iShopBuyPrice[static_cast<size_t>(index)]);
  if (!info || info->CurrentMedal() < price) {
    Toast(13);
    return;
  }
  if (index < 4) {
    const size_t i = static_cast<size_t>(index);
    if (iShopBuyCount[i] >= iShopBuyLimit[i]) {
      Toast(14);
      return;
    }
    // A ticket is sold only against a date the server gave in this play scene: without one the
    // count would be stored under a made-up day and the limit would reset.
    if (!bDayCheckedThisScene_ && !CollectionBuyDayChk()) return;
    if (iShopBuyCount[i] >= iShopBuyLimit[i]) {
      Toast(14);
      return;
    }
    info->CurrentMedal(info->CurrentMedal() - price);
    iShopBuyCount[i] = Utility::SaturatingAdd(iShopBuyCount[i], 1);
    StoreInt(fmt::format("COLLECTION_TICKET_BUY_COUNT_{:02d}", i + 1), iShopBuyCount[i]);
    if (_RewardManager) _RewardManager->RewardPopUpSet(iShopTicketCode[i], "1", 0);
    // The date has a value here, because bDayCheckedThisScene_ is set only together with it. The
    // day check also put the same day into iBuyMonth and iBuyDay, so memory and store agree.
    StoreInt(fmt::format("COLLECTION_TICKET_BUY_MONTH_{:02d}", i + 1), datetime_BuyTry->month);
    StoreInt(fmt::format("COLLECTION_TICKET_BUY_DAY_{:02d}", i + 1), datetime_BuyTry->day);
  } else {
    // Shop index 4 is flag 1 at 2500 medals and index 9 is flag 6 at 250000; flag 0 is not sold
    // here.
    const int costume = index - 3;  // 1..6 = costumes 2..7
    if (iCollectionCostumeGet[static_cast<size_t>(costume)] == 1) return;
    info->CurrentMedal(info->CurrentMedal() - price);
    CostumeGet(costume, true, _UIManager);
  }
  CollectionShopInfoSet();
}

void CollectionManager::CollectionShopInfoSet() {
  for (size_t i = 0; i < 4; ++i) {
    engine::Text* t = text_ShopLimit[i];
    if (!t) continue;
    t->SetText(std::to_string(iShopBuyCount[i]) + "/" + std::to_string(iShopBuyLimit[i]));
    t->color = iShopBuyCount[i] >= iShopBuyLimit[i] ? color_limit : color_enable;
  }
  // Sold-out mark i belongs to flag i + 1, matching the shop's costume order. Marks are switched
  // on here and not off again.
  for (size_t i = 0; i < obj_SoldOut.size(); ++i)
    if (iCollectionCostumeGet[i + 1] == 1) Show(obj_SoldOut[i], true);
}

void CollectionManager::TabBtn(int index) {
  if (index < 0 || index >= static_cast<int>(obj_Slot.size())) return;
  // The old slot is hidden before the index is overwritten; pressing the open tab hides it and
  // shows it again.
  if (iTabSlotIndex >= 0 && iTabSlotIndex < static_cast<int>(obj_Slot.size()))
    Show(obj_Slot[static_cast<size_t>(iTabSlotIndex)], false);
  iTabSlotIndex = index;
  Show(obj_Slot[static_cast<size_t>(index)], true);
}

void CollectionManager::CollectionScreenOpen() {
  Show(obj_CollectionScreen, true);
  // Redraws the shop whether or not a date arrives, so the screen opens with current counts either
  // way.
  CollectionBuyDayChk();
}

void CollectionManager::CollectionScreenClose() { Show(obj_CollectionScreen, false); }
