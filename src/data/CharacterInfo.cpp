#include "data/CharacterInfo.h"

#include <cmath>

#include "battle/DungeonManager.h"
#include "battle/QuickSlotSkillManager.h"
#include "battle/StageManager.h"
#include "data/DataManager.h"
#include "data/Kinds.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "economy/PassSystemManager.h"
#include "economy/QuestManager.h"
#include "engine/UI.h"
#include "growth/CharacterLevelRewardManager.h"
#include "growth/UpgradeManager.h"
#include "ui/UIManager.h"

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
    float y = powf(x, 2.4f);
    float z = y + 15.0f;
    bi_levelupexp.push_back(Utility::F0(z));
  }
  return bi_levelupexp[static_cast<size_t>(level)];
}

void CharacterInfo::CurrentExp(const BigInteger& v) {
  if (current_level >= iCharacterMaxLevel) {
    // At the cap the value is stored but the shown experience stays.
    DataManager::PLAYER_EXP = v.ToString();
    return;
  }
  current_exp = v;
  while (current_level < iCharacterMaxLevel) {
    BigInteger need = LevelUpExp(current_level);
    if (current_exp < need) break;
    current_exp -= need;
    CurrentLevel(current_level + 1);
  }
  DataManager::PLAYER_EXP = current_exp.ToString();
  onExpApply.Invoke();
}

float CharacterInfo::CurrentExpFill() {
  if (current_level >= iCharacterMaxLevel) return 1.0f;
  float need = static_cast<float>(LevelUpExp(current_level).ToDouble());
  return static_cast<float>(current_exp.ToDouble()) / need;
}

void CharacterInfo::CurrentLevel(int n) {
  int old = current_level;
  if (n > old) ApplyLevelGain(old, n);
  current_level = n;
  DataManager::PLAYER_LEVEL = n;
  if (_LevelRewardManager) _LevelRewardManager->LevelRewardStatApply(n);
  if (_PassSystemManager) _PassSystemManager->LevelPassNotice();
  onLevelApply.Invoke();
}

void CharacterInfo::ApplyLevelGain(int old, int n) {
  if (MissionManager::iTutorialIndex <= 2 && _MissionManager) _MissionManager->MissionCondtionApply(0, 2, n);
  int map = DungeonManager::iAdventureEnterLevel(n);
  if (map > 0 && _DungeonManager) _DungeonManager->ObjPoolIndexSort(map + 4);
  if (_StageManager) _StageManager->LevelUpNotice();

  UpgradeManager::iStatPoint += 3 * (n - old);
  DataManager::UPGRADE_STAT_POINT = UpgradeManager::iStatPoint;
  if (_UpgradeManager && _UpgradeManager->text_StatPoint)
    _UpgradeManager->text_StatPoint->text = Utility::SetComma(UpgradeManager::iStatPoint);

  if (n <= 10000 && _UIManager) _UIManager->NoticeSet(RedDot::kStatPoint, true);
  if (_QuestManager) _QuestManager->IncreaseCount(1, 1, 1);

  if (QuickSlotSkillManager::iQuickSlotOpenIndex <= 4 && n >= QuickSlotSkillManager::iCurrenSlotOpenLevel()) {
    QuickSlotSkillManager::iQuickSlotOpenIndex = QuickSlotSkillManager::iSkillQuickSlotOpenLevelIndex(n);
    DataManager::QUICK_SKILL_OPEN_INDEX = QuickSlotSkillManager::iQuickSlotOpenIndex;
    if (_UIQuickSlotManager) _UIQuickSlotManager->SkillQuickSlotInit();
  }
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
