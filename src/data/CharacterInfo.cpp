#include "data/CharacterInfo.h"

#include <cmath>

#include "data/DataManager.h"
#include "data/Utility.h"

using platform::BigInteger;

void CharacterInfo::Awake() {
  if (!instance) instance = this;
}

void CharacterInfo::OnDestroy() {
  if (instance == this) instance = nullptr;
}

BigInteger CharacterInfo::LevelUpExp(int level) {
  if (level < 0) level = 0;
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
  return static_cast<float>(current_exp.ToDouble()) / need;
}

#define CHARACTER_CURRENCY(Property, field, key, event) \
  void CharacterInfo::Property(const BigInteger& v) {   \
    field = v;                                            \
    DataManager::key = field.ToString();                  \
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
