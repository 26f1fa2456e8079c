// The seven currencies in one table: the stored key, the pending-restore text, the player
// record's property and change event, and the names its labels use. Every place that goes
// over the currencies walks this table, in this order (the order the record loads them in).
#pragma once
#include <array>
#include <string>

#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/SaveDataManager.h"

enum class Currency : int { Gold, Ruby, DragonCrystal, Sapphire, EnchantStone, Mileage, Medal };
inline constexpr int kCurrencyCount = 7;

struct CurrencyInfo {
  Currency id;
  const char* objectName;       // its label objects ("Gold" chip)
  const char* sprite;           // its icon
  const TextProperty* stored;   // the stored amount
  std::string* restored;        // the amount of a pending cloud restore
  const platform::BigInteger& (CharacterInfo::*get)() const;
  void (CharacterInfo::*set)(const platform::BigInteger&);
  engine::Event<> CharacterInfo::*applied;  // fired by the setter
};

inline const std::array<CurrencyInfo, kCurrencyCount>& Currencies() {
  using C = CharacterInfo;
  using D = DataManager;
  using S = SaveDataManager;
  static const std::array<CurrencyInfo, kCurrencyCount> table{{
      {Currency::Gold, "Gold", "icon_gold", &D::PLAYER_GOLD, &S::sLoadPlayerGold, &C::CurrentGold, &C::CurrentGold,
       &C::onGoldApply},
      {Currency::Ruby, "Ruby", "icon_ruby", &D::PLAYER_RUBY, &S::sLoadPlayerRuby, &C::CurrentRuby, &C::CurrentRuby,
       &C::onRubyApply},
      {Currency::DragonCrystal, "DragonCrystal", "icon_dragoncrystal", &D::PLAYER_DRAGONCRYSTAL,
       &S::sLoadPlayerDragonCrystal, &C::CurrentDragonCrystal, &C::CurrentDragonCrystal, &C::onDragonCrystalApply},
      {Currency::Sapphire, "Sapphire", "icon_sapphire", &D::PLAYER_SAPPHIRE, &S::sLoadPlayerSapphire,
       &C::CurrentSappahire, &C::CurrentSappahire, &C::onSappahireApply},
      {Currency::EnchantStone, "EnchantStone", "icon_enchantstone", &D::PLAYER_ENCHANTSTONE,
       &S::sLoadPlayerEnchanStone, &C::CurrentEnchantStone, &C::CurrentEnchantStone, &C::onEnchantStoneApply},
      {Currency::Mileage, "Mileage", "icon_mileage", &D::PLAYER_MILEAGE, &S::sLoadPlayerMileage, &C::CurrentMileage,
       &C::CurrentMileage, &C::onMileageApply},
      {Currency::Medal, "Medal", "icon_medal", &D::PLAYER_MEDAL, &S::sLoadPlayerMedal, &C::CurrentMedal,
       &C::CurrentMedal, &C::onMedalApply},
  }};
  return table;
}

inline const CurrencyInfo& CurrencyOf(Currency c) { return Currencies()[static_cast<size_t>(c)]; }
