// CharacterInfo: the player record, level, experience within the level and seven currencies.
//
// Every setter stores its value under its key at once and fires its change event; nothing is
// validated (callers check prices first). An experience gain raises the level one level at a
// time through CurrentLevel(int), whose gain branch applies the level-up effects through the
// play scene's managers (linked by the play scene's composition; the record outlives the
// scene and a record without one skips it). Lifecycle: Awake registers the first record as
// `instance` (a later copy leaves it); OnDestroy clears it. The members that call the
// features are compiled with them: the combat formulas in battle/CharacterInfoCombat.cpp,
// experience and level in growth/CharacterInfoLevel.cpp.
#pragma once
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "platform/BigInteger.h"
#include "platform/Statics.h"

class InventoryManager;
class UpgradeManager;
class CharacterController;
class UISkillManager;
class QuickSlotSkillManager;
class StageManager;
class UIManager;
class PassSystemManager;
class MissionManager;
class DungeonManager;
class QuestManager;
class CharacterLevelRewardManager;

using OnExpApply = engine::Event<>;
using OnGoldApply = engine::Event<>;
using OnRubyApply = engine::Event<>;
using OnDragonCrystalApply = engine::Event<>;
using OnSappahireApply = engine::Event<>;
using OnEnchantStoneApply = engine::Event<>;
using OnMileageApply = engine::Event<>;
using OnMedalApply = engine::Event<>;

class CharacterInfo : public engine::Component {
 public:
  using BigInteger = platform::BigInteger;

  static inline CharacterInfo* instance = nullptr;
  // Threshold cache: entry L = LevelUpExp(L); filled on demand, never cleared.
  static inline std::vector<BigInteger> bi_levelupexp;

  InventoryManager* _InventoryManager = nullptr;
  UpgradeManager* _UpgradeManager = nullptr;
  CharacterController* _CharacterController = nullptr;
  UISkillManager* _UISkillManager = nullptr;
  QuickSlotSkillManager* _UIQuickSlotManager = nullptr;
  StageManager* _StageManager = nullptr;
  UIManager* _UIManager = nullptr;
  PassSystemManager* _PassSystemManager = nullptr;
  MissionManager* _MissionManager = nullptr;
  DungeonManager* _DungeonManager = nullptr;
  QuestManager* _QuestManager = nullptr;
  CharacterLevelRewardManager* _LevelRewardManager = nullptr;

  OnExpApply onExpApply;
  OnExpApply onLevelApply;
  OnGoldApply onGoldApply;
  OnRubyApply onRubyApply;
  OnDragonCrystalApply onDragonCrystalApply;
  OnSappahireApply onSappahireApply;
  OnEnchantStoneApply onEnchantStoneApply;
  OnMileageApply onMileageApply;
  OnMedalApply onMedalApply;

  int iCharacterMaxLevel = 99999;
  int current_level = 0;
  BigInteger current_exp;
  BigInteger current_gold;
  BigInteger current_Ruby;
  BigInteger current_DragonCrystal;
  BigInteger current_Sappahire;
  BigInteger current_EnchantStone;
  BigInteger current_Mileage;
  BigInteger current_Medal;

  void Awake() override;
  void OnDestroy() override;

  int CurrentLevel() const { return current_level; }
  // Stores "PLAYER_LEVEL"; on a gain first applies the level-up effects (once per call).
  void CurrentLevel(int n);
  const BigInteger& CurrentExp() const { return current_exp; }
  // Raises the level while the experience reaches the threshold; at the cap only stores.
  void CurrentExp(const BigInteger& v);
  // Share of the current level's threshold gathered; 1 at the cap.
  float CurrentExpFill();

  const BigInteger& CurrentGold() const { return current_gold; }
  void CurrentGold(const BigInteger& v);
  const BigInteger& CurrentRuby() const { return current_Ruby; }
  void CurrentRuby(const BigInteger& v);
  const BigInteger& CurrentDragonCrystal() const { return current_DragonCrystal; }
  void CurrentDragonCrystal(const BigInteger& v);
  const BigInteger& CurrentSappahire() const { return current_Sappahire; }
  void CurrentSappahire(const BigInteger& v);
  const BigInteger& CurrentEnchantStone() const { return current_EnchantStone; }
  void CurrentEnchantStone(const BigInteger& v);
  const BigInteger& CurrentMileage() const { return current_Mileage; }
  void CurrentMileage(const BigInteger& v);
  const BigInteger& CurrentMedal() const { return current_Medal; }
  void CurrentMedal(const BigInteger& v);

  // ---- Combat: speeds, hit type and the damage chain (defined in battle/CharacterInfoCombat.cpp).
  // Each call recomputes from the current bonuses and overwrites its result field.
  BigInteger RankDamagereturnval, NormalDamagereturnval, NormalDamage_skilloption, NormalDamage_skilldamage,
      NormalDamage_skillmul, CriDamagereturnval, BlowDamagereturnval, DragonAngerDamagereturnval;
  float AttackSpeed();
  float NormalMoveSpeed();
  int DamageType();
  // Each returns its result field.
  const BigInteger& RankDamage();
  const BigInteger& NormalDamage(int skillindex);
  const BigInteger& CriDamage(int skillindex);
  const BigInteger& BlowDamage(int skillindex);
  const BigInteger& DragonAngerDamage(int skillindex);
  // ---- End of combat.

  // Experience needed to rise from level L to L + 1: "F0" of ((L + 1) * 0.67f)^2.4f + 15.
  static BigInteger LevelUpExp(int level);

 private:
  void ApplyLevelGain(int old, int n);
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kCharacterInfoStatics{
    "CharacterInfo", platform::StaticsScope::Run,
    CharacterInfo::bi_levelupexp};
