/*
 * Turns a reward code and a decimal amount into a change of the player's holdings and, on request,
 * shows it in a popup. Grant does the change, choosing the receiver by the code's range, and its
 * Outcome tells whether a slot should be drawn. RewardSet stops there; the popup calls go through
 * RewardPopUpInfoSet, which grants first and draws second, so opening a popup is itself the
 * payment. Slots are shared and reused between popups, so each use must reset what the last one
 * left. The skill popup is separate and grants nothing.
 */
#include "economy/RewardManager.h"

#include <fmt/format.h>

#include <limits>

#include "battle/BuffManager.h"
#include "battle/DungeonManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Utility.h"
#include "economy/PassSystemManager.h"
#include "economy/ShopManager.h"
#include "engine/SpriteNames.h"
#include "growth/ArtifactManager.h"
#include "growth/CollectionManager.h"
#include "growth/InventoryManager.h"
#include "growth/UISkillManager.h"
#include "growth/UpgradeManager.h"
#include "platform/BigInteger.h"
#include "platform/Log.h"
#include "ui/SoundManager.h"
#include "ui/ViewSteps.h"

using platform::BigInteger;

namespace {

using view::Show;

// A whole, non-negative decimal: digits only.
bool WholeDecimal(const std::string& s) {
  // An empty amount is refused rather than read as zero. Signs, points and exponents fail below,
  // which is what lets IntAmount subtract '0' from each character unchecked.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The amount as an int that keeps `current + amount` inside the int range.
bool IntAmount(const std::string& s, long long current, int& out) {
  // Leading zeros are dropped so that the length test counts significant digits: "00000000000012"
  // becomes "12", and "000" becomes "0".
  size_t i = s.find_first_not_of('0');
  std::string_view digits = i == std::string::npos ? std::string_view("0") : std::string_view(s).substr(i);
  // Ten digits at most keep the sum far inside long long. Ten digits can still exceed an int, so
  // the range test below is needed as well.
  if (digits.size() > 10) return false;
  long long v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  // With a 32-bit int and a current count of 2147483000, "647" just fits and "648" is refused.
  // `out` is written on success alone.
  if (v > std::numeric_limits<int>::max() || current + v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(v);
  return true;
}

void StoreInt(const std::string& key, int v) {
  // A key without a stored property is skipped silently.
  if (const StoredPropertyInfo* p = DataManager::FindByKey(key)) DataManager::SetInt(*p, v);
}

}  // namespace

// Fills the name tables so that a position equals the code minus its family's base: sprt_Ring[5]
// belongs to code 305. Neighbouring skill codes share one picture, so entries 0 and 1 both name
// skill 1.
RewardManager::RewardManager() {
  for (int i = 0; i < 24; ++i) {
    sprt_Weapon[static_cast<size_t>(i)] = engine::sprites::ItemName(0, i);
    sprt_Ring[static_cast<size_t>(i)] = engine::sprites::ItemName(1, i);
    sprt_Neck[static_cast<size_t>(i)] = engine::sprites::ItemName(2, i);
  }
  for (int i = 0; i < 14; ++i) sprt_Artifact[static_cast<size_t>(i)] = engine::sprites::ArtifactName(i);
  for (int i = 0; i < 20; ++i) sprt_Skill[static_cast<size_t>(i)] = engine::sprites::SkillName(i / 2 + 1);
  for (int i = 0; i < 10; ++i) sprt_SkillBook[static_cast<size_t>(i)] = engine::sprites::SkillBookName(i);
}

// The unused codes between a family's last entry and the next hundred, such as 224 to 299 after 24
// weapons, plus everything from 808 up. 710 to 799 are not listed because Grant answers them with
// Silent.
bool RewardManager::bGapCode(int code) {
  return (code >= 112 && code <= 199) || (code >= 224 && code <= 299) || (code >= 324 && code <= 399) ||
         (code >= 424 && code <= 499) || (code >= 514 && code <= 599) || (code >= 620 && code <= 699) || code >= 808;
}

// Applies one reward. Granted and ShownOnly ask for a slot; Silent and Nothing do not. Counts kept
// as int are checked before they change, so a refused amount leaves them as they were.
RewardManager::Outcome RewardManager::Grant(int code, const std::string& amount) {
  if (bGapCode(code)) {
    platform::LogWarn(fmt::format("Reward code {} has no reward; nothing granted", code));
    return Outcome::Nothing;
  }
  // Checked for every code that is not a gap, including those that ignore the amount: a pass or
  // costume with an empty amount is refused too.
  if (!WholeDecimal(amount)) {
    platform::LogWarn(fmt::format("Reward code {}: amount is not a whole non-negative number; nothing granted", code));
    return Outcome::Nothing;
  }
  auto refuse = [code] {
    platform::LogWarn(fmt::format("Reward code {}: amount does not fit its count; nothing granted", code));
    return Outcome::Nothing;
  };
  int n = 0;
  // The wired object wins; the global instance is the fallback, and currencies are refused when
  // both are null.
  CharacterInfo* info = _CharacterInfo ? _CharacterInfo : CharacterInfo::instance;

  // 107 to 110 are tickets and handled below. With them excluded, the switch's default can only be
  // 111. The sums are BigInteger, so no int range check is made here.
  if (code >= 100 && code <= 111 && code != 107 && code != 108 && code != 109 && code != 110) {
    if (!info) return Outcome::Nothing;
    const BigInteger a = BigInteger::Parse(amount);
    switch (code) {
      case 100: info->CurrentExp(info->CurrentExp() + a); break;
      case 101: info->CurrentGold(info->CurrentGold() + a); break;
      case 102: info->CurrentRuby(info->CurrentRuby() + a); break;
      case 103: info->CurrentDragonCrystal(info->CurrentDragonCrystal() + a); break;
      case 104: info->CurrentSappahire(info->CurrentSappahire() + a); break;
      case 105: info->CurrentEnchantStone(info->CurrentEnchantStone() + a); break;
      case 106: info->CurrentMileage(info->CurrentMileage() + a); break;
      default: info->CurrentMedal(info->CurrentMedal() + a); break;
    }
    return Outcome::Granted;
  }
  if (code >= 107 && code <= 110) {
    // 107 adventure (0), 108 dragon king's room (2), 109 mountain (3), 110 dragon's nest (1).
    static constexpr int kTicket[4] = {0, 2, 3, 1};
    // Ticket codes do not follow the dungeon order: 108 gives dungeon 2 and 110 gives dungeon 1.
    const int t = kTicket[code - 107];
    int& tickets = DungeonManager::iDungeonTicket[static_cast<size_t>(t)];
    if (!IntAmount(amount, tickets, n)) return refuse();
    tickets += n;
    // Ordered by dungeon index, not by code, so it must be read with `t`. The stored property
    // receives the new total, keeping it equal to the count in memory.
    const IntProperty* keys[4] = {&DataManager::ADVENTURE_DUNGEON_TICKET, &DataManager::DRAGON_DUNGEON_TICKET,
                                  &DataManager::DRAGONKINGSROOM_TICKET, &DataManager::MOUNTAINDESTROYD_TICKET};
    *keys[t] = tickets;
    return Outcome::Granted;
  }
  if (code >= 200 && code <= 423 && code % 100 < 24) {
    // The hundreds give the kind and the rest the item: 315 is kind 1, index 15.
    const int kind = code / 100 - 2, index = code % 100;
    const std::vector<ITEM_DATA>* items = InventoryManager::Items(kind);
    // Must come before the range check, which reads the item's current amount through this list.
    if (!_InventoryManager || !items || items->size() <= static_cast<size_t>(index)) {
      platform::LogWarn(fmt::format("Reward code {}: no inventory to receive it", code));
      return Outcome::Nothing;
    }
    if (!IntAmount(amount, (*items)[static_cast<size_t>(index)].iAmount, n)) return refuse();
    _InventoryManager->AddItem(kind, index, n);
    return Outcome::Granted;
  }
  if (code >= 500 && code <= 513) {
    const int k = code - 500;
    const int c = ArtifactManager::m_iSetArtifactCount[static_cast<size_t>(k)];
    if (!IntAmount(amount, c, n)) return refuse();
    // Takes the new total, unlike AddItem above, which is passed the increment. The row redraw is
    // optional: without a screen the count has already changed.
    ArtifactManager::SetArtifactCount(k, c + n);
    if (_ArtifactManager && static_cast<size_t>(k) < _ArtifactManager->artifactLists.size())
      if (ArtifactList* row = _ArtifactManager->artifactLists[static_cast<size_t>(k)]) row->SetList();
    return Outcome::Granted;
  }
  if (code >= 600 && code <= 619) {
    if (!IntAmount(amount, 0, n)) return refuse();
    // Even and odd codes are the two skill types, in pairs per skill: 605 gives type 1, skill 3. A
    // false result becomes Nothing, so no slot claims a reward that was not given.
    if (!UISkillManager::GetSkillAmount(code % 2, (code - 600) / 2 + 1, n)) return Outcome::Nothing;
    return Outcome::Granted;
  }
  if (code == 700) {
    // Set to 1 rather than increased, so granting it again changes nothing here. The amount is
    // ignored.
    ShopManager::iPackageBuyCount[0] = 1;
    BuffManager::iBuffAdsBuy = 1;
    DataManager::SHOP_PACKAGE_BUY_COUNT_01 = 1;
    if (_BuffManager) _BuffManager->BuffAdsBuySet();
    return Outcome::Silent;
  }
  if (code >= 701 && code <= 708) {
    const int pass = code - 701;  // 0..3 level pass pages, 4..7 stage pass pages
    // Stored keys count from 01 and the array from 0: code 706 is pass 5, stored under
    // SHOP_PASS_BUY_COUNT_06 and shown as page 1 of group 2.
    StoreInt(fmt::format("SHOP_PASS_BUY_COUNT_{:02d}", pass + 1), 1);
    ShopManager::iPassBuyCount[static_cast<size_t>(pass)] = 1;
    if (_PassSystemManager) _PassSystemManager->PagePassTicketInfoSet(pass < 4 ? 1 : 2, pass % 4);
    return Outcome::Silent;
  }
  if (code == 709) {
    if (!IntAmount(amount, UpgradeManager::iStatPoint, n)) return refuse();
    // The count is raised and stored whether or not the upgrade screen exists; the label is
    // refreshed only if it is there.
    UpgradeManager::iStatPoint += n;
    DataManager::UPGRADE_STAT_POINT = UpgradeManager::iStatPoint;
    if (_UpgradeManager && _UpgradeManager->text_StatPoint)
      _UpgradeManager->text_StatPoint->SetText(Utility::SetComma(UpgradeManager::iStatPoint));
    return Outcome::Silent;
  }
  if (bSilentCode(code)) return Outcome::Silent;  // 710-799: nothing behind them
  if (code >= 800 && code <= 807 && code != 803) {
    // 803 is skipped, so codes above it shift by one: 802 is costume 3 and 804 is costume 4. The
    // call below takes it counted from 0.
    const int costume = code <= 802 ? code - 799 : code - 800;  // 1..7
    CollectionManager::CostumeGet(costume - 1, false, nullptr);
    return Outcome::Granted;
  }
  return Outcome::ShownOnly;  // 803 and codes below 100
}

// Pays without a popup and drops the Outcome, so a caller cannot learn here that a reward was
// refused.
void RewardManager::RewardSet(int _itemindex, const std::string& _itemamount) { Grant(_itemindex, _itemamount); }

// ---- Pictures and placement.

std::string RewardManager::sprt_BG(int _index) const {
  return _index >= 0 && _index < 6 ? sprt_ItemGrade[static_cast<size_t>(_index)] : std::string();
}

// Returns an empty name for a code without a picture, including 700 to 799 and codes below 100.
// The bounds check in `at` covers positions past a table's end.
std::string RewardManager::sprt_Item(int c) const {
  auto at = [](const auto& arr, int i) {
    return i >= 0 && static_cast<size_t>(i) < arr.size() ? arr[static_cast<size_t>(i)] : std::string();
  };
  if (c >= 100 && c <= 199) return at(sprt_Money, c - 100);
  if (c >= 200 && c <= 299) return at(sprt_Weapon, c - 200);
  if (c >= 300 && c <= 399) return at(sprt_Ring, c - 300);
  if (c >= 400 && c <= 499) return at(sprt_Neck, c - 400);
  if (c >= 500 && c <= 599) return at(sprt_Artifact, c - 500);
  if (c >= 600 && c <= 699) return at(sprt_Skill, c - 600);
  if (c >= 800) return at(sprt_Costume, c - 800);
  return {};
}

RewardManager::Vec3 RewardManager::v3_ItemPos(int c) const {
  if (c >= 100 && c <= 199) return v3_RewardMoneyPos[0];
  if (c >= 200 && c <= 299) return v3_RewardWeaponPos[0];
  if (c >= 300 && c <= 399) return v3_RewardRingPos[0];
  if (c >= 400 && c <= 499) return v3_RewardNeckPos[0];
  if (c >= 500 && c <= 599) return v3_RewardAritifactPos[0];
  return Vec3{1, 1, 1};
}

// Each money code has its own scale, while a gear, artifact or costume family shares one. Other
// codes keep their natural size.
RewardManager::Vec3 RewardManager::v3_ItemScale(int c) const {
  if (c >= 100 && c <= 111) return v3_RewardMoneyScale[static_cast<size_t>(c - 100)];
  if (c >= 200 && c <= 299) return v3_RewardWeaponScale[0];
  if (c >= 300 && c <= 399) return v3_RewardRingScale[0];
  if (c >= 400 && c <= 499) return v3_RewardNeckScale[0];
  if (c >= 500 && c <= 599) return v3_RewardArtifactScale[0];
  if (c >= 800) return v3_RewardCostumeScale[0];
  return Vec3{1, 1, 1};
}

// ---- The popups.

bool RewardManager::RewardPopUpInfoSet(int _infoindex, int _itemindex, const std::string& _amount, int /*_rewardset*/) {
  const int code = _itemindex;
  // The grant comes before every display check. A false return therefore means "no slot filled",
  // not "not paid": calling again would pay twice.
  const Outcome o = Grant(code, _amount);
  if (o == Outcome::Silent || o == Outcome::Nothing) return false;
  if (_infoindex < 0 || _infoindex >= kMaxRewardSlots) return false;
  // Adds slots up to the requested index and keeps them for later popups. Without a slot maker the
  // list stays as it is, and the next check ends the display.
  while (_RewardSlotPrefab && static_cast<size_t>(_infoindex) >= iteminfo_Reward.size())
    iteminfo_Reward.push_back(_RewardSlotPrefab(static_cast<int>(iteminfo_Reward.size())));
  if (static_cast<size_t>(_infoindex) >= iteminfo_Reward.size()) return false;
  InventoryItemInfo* slot = iteminfo_Reward[static_cast<size_t>(_infoindex)];
  if (!slot) return false;

  // Slots are reused, so the experience text, skill part and item part are each switched
  // explicitly both on and off.
  Show(slot->obj_ExpText, code == 100);
  if (code >= 600 && code <= 699) {
    Show(slot->obj_Skill, true);
    Show(slot->obj_Item, false);
    if (slot->image_grade) slot->image_grade->sprite = sprt_ItemGrade[0];
    if (slot->image_skill) {
      slot->image_skill->sprite = sprt_Item(code);
      slot->image_skill->SetNativeSize();
    }
    if (slot->image_skillbook) {
      // Four skill codes share two books, one per type: 600 and 602 use book 0, 601 and 603 book
      // 1, 606 book 2. Grant has refused codes from 620 up, so the highest is 9, for 619.
      const int book = 2 * ((code - 600) / 4) + (code - 600) % 2;
      slot->image_skillbook->sprite = sprt_SkillBook[static_cast<size_t>(book)];
      slot->image_skillbook->SetNativeSize();
    }
  } else {
    Show(slot->obj_Skill, false);
    Show(slot->obj_Item, true);
    float rot = 0;
    std::string frame = sprt_ItemGrade[0];
    if (code >= 200 && code <= 499) {
      const int kind = code / 100 - 2;
      // One grade table serves weapons, rings and necklaces, looked up by the item's index within
      // its kind.
      frame = sprt_ItemGrade[static_cast<size_t>(InventoryManager::iGrade[static_cast<size_t>(code % 100)])];
      if (_InventoryManager) rot = _InventoryManager->v3_DetailItemRot[static_cast<size_t>(kind)];
    } else if (code >= 107 && code <= 110) {
      rot = -33;
    }
    if (slot->image_grade) slot->image_grade->sprite = frame;
    if (engine::Image* icon = slot->image_icon) {
      icon->sprite = sprt_Item(code);
      // An icon without a picture (codes below 100) shows nothing rather than a plain box.
      icon->color = icon->sprite.empty() ? engine::Color::Clear() : engine::Color::White();
      const Vec3 p = v3_ItemPos(code), s = v3_ItemScale(code);
      engine::Transform& t = icon->gameObject->transform;
      t.SetLocalPosition({p.x, p.y});
      t.SetLocalScale({s.x, s.y});
      // Written even when 0, so a slot that last showed a tilted ticket stands straight again.
      t.SetLocalRotation(rot);
      // Has to follow the sprite assignment, since the native size comes from the current picture.
      icon->SetNativeSize();
    }
  }
  if (slot->text_amount) slot->text_amount->SetText(Utility::GetUnitText(_amount));
  Show(slot->gameObject, true);
  return true;
}

void RewardManager::RewardPopUpSet(int _itemindex, const std::string& _amount, int /*_rewardset*/) {
  // Slot 0 is about to be refilled; the others may still show an earlier, longer list.
  for (size_t i = 1; i < iteminfo_Reward.size(); ++i)
    if (iteminfo_Reward[i]) Show(iteminfo_Reward[i]->gameObject, false);
  const bool filled = RewardPopUpInfoSet(0, _itemindex, _amount, 0);
  // The sound plays even if no slot was filled, so a silent purchase is heard without a popup.
  if (SoundManager::instance) SoundManager::instance->SoundSfxPlay(2);
  if (filled) ShowRewardPopUp(1);
}

// `shown` is the number of filled slots, from which the optional callback arranges them.
void RewardManager::ShowRewardPopUp(int shown) {
  if (_RewardSlotsArrange) _RewardSlotsArrange(shown);
  // Above the screen whose claim or purchase it answers, whichever was built later.
  if (obj_RewarPopUp) obj_RewarPopUp->SetAsLastSibling();
  Show(obj_RewarPopUp, true);
}

void RewardManager::RewardPopUpSet(const std::vector<int>& _itemindex, const std::vector<std::string>& _amount,
                                   int /*_rewardset*/) {
  // An empty list ends here without sound, leaving the slots as they are.
  if (_itemindex.empty()) return;
  if (_amount.size() < _itemindex.size())
    platform::LogWarn(fmt::format("Reward list of {} codes has {} amounts; the codes past them are not granted",
                                  _itemindex.size(), _amount.size()));
  // Three codes with two amounts grant the first two.
  const size_t n = std::min(_itemindex.size(), _amount.size());
  size_t slot = 0;
  bool filled = false;
  for (size_t i = 0; i < n; ++i) {
    // Shown codes are packed into the slots in order; silent and refused ones take none.
    // The screen makes more slots as needed; without it a reward past the last slot is
    // granted without being shown.
    if (RewardPopUpInfoSet(static_cast<int>(slot), _itemindex[i], _amount[i], 0)) {
      filled = true;
      ++slot;
    }
  }
  // `slot` now equals the number shown, so this hides what remains from a longer list before it.
  for (size_t i = slot; i < iteminfo_Reward.size(); ++i)
    if (iteminfo_Reward[i]) Show(iteminfo_Reward[i]->gameObject, false);
  if (SoundManager::instance) SoundManager::instance->SoundSfxPlay(2);
  if (filled) ShowRewardPopUp(static_cast<int>(slot));
}

// Display only: nothing is granted, so the skill must be given elsewhere. Without the cell the
// sound and popup still come, just with no picture set.
void RewardManager::RewardSkillPopUpSet(int _skilltype, int _skillindex) {
  if (InventoryItemInfo* cell = iteminfo_RewardSkill) {
    if (cell->image_icon) cell->image_icon->sprite = UISkillManager::sprt_SkillIcon(_skilltype, _skillindex);
    Show(cell->obj_OutLine, _skilltype == 1);
    Show(cell->gameObject, true);
  }
  if (SoundManager::instance) SoundManager::instance->SoundSfxPlay(2);
  Show(obj_RewardSkillPopUP, true);
}

void RewardManager::RewardPopUpClose() { Show(obj_RewarPopUp, false); }
void RewardManager::RewardSkillPopUpClose() { Show(obj_RewardSkillPopUP, false); }
