/*
 * Loads the player's level, experience and seven amounts from the store, and writes each amount
 * back as it changes. Awake fills the fields straight from the stored text; from then on the
 * fields are what the getters answer from, and a setter passes a new amount on to the store and to
 * the listeners. The experience curve is also here, as a cache shared by every record and grown on
 * demand, which CurrentExpFill divides by.
 */
#include "data/CharacterInfo.h"

#include <cmath>

#include "data/DataManager.h"
#include "data/Utility.h"

using platform::BigInteger;

namespace {
// Text that does not parse as a number counts as 0, so loading goes on with the other amounts.
BigInteger StoredAmount(const TextProperty& p) {
  BigInteger v;
  return BigInteger::TryParse(p.get(), v) ? v : BigInteger(0);
}
}  // namespace

// The record holds the stored level, experience and amounts from its creation on: whatever
// grants at the play scene's start (the offline reward) adds to them, not to zero. The main
// screen reads them again, with its labels listening, when it starts.
void CharacterInfo::Awake() {
  if (!instance) instance = this;
  // The fields are assigned directly, not through the setters, so loading writes nothing back and
  // fires no event.
  current_level = DataManager::PLAYER_LEVEL.get();
  current_exp = StoredAmount(DataManager::PLAYER_EXP);
  current_gold = StoredAmount(DataManager::PLAYER_GOLD);
  current_Ruby = StoredAmount(DataManager::PLAYER_RUBY);
  current_DragonCrystal = StoredAmount(DataManager::PLAYER_DRAGONCRYSTAL);
  current_Sappahire = StoredAmount(DataManager::PLAYER_SAPPHIRE);
  current_EnchantStone = StoredAmount(DataManager::PLAYER_ENCHANTSTONE);
  current_Mileage = StoredAmount(DataManager::PLAYER_MILEAGE);
  current_Medal = StoredAmount(DataManager::PLAYER_MEDAL);
}

void CharacterInfo::OnDestroy() {
  // A later copy being destroyed leaves the registered record in place.
  if (instance == this) instance = nullptr;
}

BigInteger CharacterInfo::LevelUpExp(int level) {
  if (level < 0) level = 0;
  // Fills every missing entry up to the asked level, so the index is valid on return. Level 0
  // gives 0.67^2.4 + 15, about 15.38, kept as 15; level 9 gives 6.7^2.4 + 15, about 111.07, kept
  // as 111.
  while (bi_levelupexp.size() < static_cast<size_t>(level) + 1) {
    int i = static_cast<int>(bi_levelupexp.size());
    float x = static_cast<float>(i + 1) * 0.67f;
    float y = Utility::Powf(x, 2.4f);
    float z = y + 15.0f;
    bi_levelupexp.push_back(Utility::F0(z));
  }
  return bi_levelupexp[static_cast<size_t>(level)];
}

float CharacterInfo::CurrentExpFill() {
  if (current_level >= iCharacterMaxLevel) return 1.0f;
  float need = static_cast<float>(LevelUpExp(current_level).ToDouble());
  // The threshold is never below 15, so this cannot divide by zero. The share is not clamped:
  // experience above the threshold gives more than 1.
  return static_cast<float>(current_exp.ToDouble()) / need;
}

// The order matters: field, then store, then event, so a listener that reads either one sees the
// new amount.
#define CHARACTER_CURRENCY(Property, field, key, event) \
  void CharacterInfo::Property(const BigInteger& v) {   \
    field = v;                                            \
    DataManager::key.setAmount(field);                    \
    event.Invoke();                                       \
  }
CHARACTER_CURRENCY(CurrentGold, current_gold, PLAYER_GOLD, onGoldApply)
CHARACTER_CURRENCY(CurrentRuby, current_Ruby, PLAYER_RUBY, onRubyApply)
CHARACTER_CURRENCY(CurrentDragonCrystal, current_DragonCrystal, PLAYER_DRAGONCRYSTAL, onDragonCrystalApply)
CHARACTER_CURRENCY(CurrentSappahire, current_Sappahire, PLAYER_SAPPHIRE, onSappahireApply)
CHARACTER_CURRENCY(CurrentEnchantStone, current_EnchantStone, PLAYER_ENCHANTSTONE, onEnchantStoneApply)
CHARACTER_CURRENCY(CurrentMileage, current_Mileage, PLAYER_MILEAGE, onMileageApply)
CHARACTER_CURRENCY(CurrentMedal, current_Medal, PLAYER_MEDAL, onMedalApply)
#undef CHARACTER_CURRENCY
