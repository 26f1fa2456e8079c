// Reward codes and the reward popup. Every grant of the game goes through RewardSet (one code
// with its amount as decimal text); the two RewardPopUpSet forms grant and show what was
// granted, one slot per shown code. Silent codes (700-799) take no slot and never open the
// popup. Also the skill-learned popup and the offline reward.
//
// Codes that grant: 100-111, 200-223, 300-323, 400-423, 500-513, 600-619, 700-709, 800-802,
// 804-807. 803 and codes below 100 grant nothing yet take a slot (costume sprite 3; an empty
// icon). The gaps (112-199, 224-299, 324-399, 424-499, 514-599, 620-699, 808 and above)
// grant and show nothing. An amount that is not a whole non-negative decimal, or for an int
// code does not fit 32 bits or would overflow its count, grants and shows nothing (logged).
//
// Offline half (OfflineReward.cpp): at the play scene's start the server time is read and the
// minutes since the stored last-seen time ("OFFLINE_REWARD_GET_TIME") are paid in gold,
// experience and enchant stones, capped at one day; the main screen's heartbeat moves the
// last-seen time on by 60 s every 60 s of play, so time played is never paid again. Only the
// server's clock is read, never the device's.
//
// The popup grows its slots through the screen's prefab, so a long mail or claim-all shows
// every shown reward (the grid scrolls).
//
// Screen objects are set by RewardScreen.cpp and ShopScreen.cpp (the offline popup); any may be null
// headless.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/BigInteger.h"
#include "platform/Format.h"

class InventoryManager;
class InventoryItemInfo;
class EnemyContainer;
class UISkillManager;
class CharacterInfo;
class BuffManager;
class PassSystemManager;
class CollectionManager;
class UpgradeManager;
class ArtifactManager;

class RewardManager : public engine::Component {
 public:
  using BigInteger = platform::BigInteger;

  struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
  };

  InventoryManager* _InventoryManager = nullptr;
  EnemyContainer* _EnemyContainer = nullptr;
  UISkillManager* _UISkillManager = nullptr;
  CharacterInfo* _CharacterInfo = nullptr;
  BuffManager* _BuffManager = nullptr;
  PassSystemManager* _PassSystemManager = nullptr;
  CollectionManager* _CollectionManager = nullptr;
  UpgradeManager* _UpgradeManager = nullptr;
  ArtifactManager* _ArtifactManager = nullptr;

  // The popups.
  std::vector<InventoryItemInfo*> iteminfo_Reward;
  // Makes reward slot `index` when a list shows more rewards than there are slots (set by the
  // screen); without it a reward past the last slot is granted unshown.
  std::function<InventoryItemInfo*(int index)> _RewardSlotPrefab;
  // Lays the shown slots out once the popup is filled (centred when few, scrolled to the top).
  std::function<void(int shown)> _RewardSlotsArrange;
  static constexpr int kMaxRewardSlots = 500;  // a bound on what one popup makes
  engine::GameObject* obj_RewarPopUp = nullptr;
  engine::GameObject* obj_RewardSkillPopUP = nullptr;
  InventoryItemInfo* iteminfo_RewardSkill = nullptr;

  // Pictures.
  std::array<std::string, 12> sprt_Money{"icon_exp",         "icon_gold",     "icon_ruby",    "icon_dragoncrystal",
                                         "icon_sapphire",    "icon_enchantstone", "icon_mileage", "ticket_0",
                                         "ticket_2",         "ticket_3",      "ticket_1",     "icon_medal"};
  std::array<std::string, 24> sprt_Weapon, sprt_Ring, sprt_Neck;
  std::array<std::string, 14> sprt_Artifact;
  std::array<std::string, 20> sprt_Skill;
  std::array<std::string, 6> sprt_ItemGrade{"frame_grade_0", "frame_grade_1", "frame_grade_2",
                                            "frame_grade_3", "frame_grade_4", "frame_grade_5"};
  std::array<std::string, 10> sprt_SkillBook;
  std::array<std::string, 8> sprt_Costume{"hero_1", "hero_2", "hero_3", "hero_0", "hero_4", "hero_5", "hero_6", "hero_7"};

  // Icon placement (defaults; the scene may set others).
  std::array<Vec3, 1> v3_RewardMoneyPos{Vec3{0, 8.5f, 0}};
  std::array<Vec3, 12> v3_RewardMoneyScale{
      Vec3{4.8f, 4.8f, 1}, Vec3{4.8f, 4.8f, 1}, Vec3{4.8f, 4.8f, 1}, Vec3{4.8f, 4.8f, 1},
      Vec3{4.8f, 4.8f, 1}, Vec3{4.8f, 4.8f, 1}, Vec3{4.8f, 4.8f, 1}, Vec3{4.8f, 4.8f, 1},
      Vec3{4.5f, 4.5f, 1}, Vec3{4.5f, 4.5f, 1}, Vec3{2.2f, 2.2f, 1}, Vec3{3.5f, 3.5f, 1}};
  std::array<Vec3, 1> v3_RewardWeaponPos{Vec3{-13.7f, -4.4f, 0}};
  std::array<Vec3, 1> v3_RewardWeaponScale{Vec3{2.2f, 2.2f, 1}}, v3_RewardRingScale{Vec3{2.2f, 2.2f, 1}},
      v3_RewardNeckScale{Vec3{2.2f, 2.2f, 1}}, v3_RewardArtifactScale{Vec3{2.2f, 2.2f, 1}};
  std::array<Vec3, 1> v3_RewardRingPos{Vec3{0, 8.5f, 0}}, v3_RewardNeckPos{Vec3{0, 8.5f, 0}},
      v3_RewardAritifactPos{Vec3{0, 8.5f, 0}};
  std::array<Vec3, 1> v3_RewardCostumeScale{Vec3{1.5f, 1.5f, 1}};

  RewardManager();

  // ---- Offline reward (OfflineReward.cpp).
  platform::DateTime offline_reward_get_time;      // the stored last-seen time read at this start
  platform::DateTime offline_reward_current_time;  // this run's server time (year 1 until set)
  int64_t offlineCurrentUnix_ = 0;                 // the same in Unix seconds, as stored (UTC)
  engine::RoutineHandle couOffLineGetReward = 0;
  engine::GameObject* obj_OffLineRewardPopUp = nullptr;
  engine::Text* text_OfflineTime = nullptr;
  std::array<engine::Text*, 3> text_OffLineRewardAmount{};  // 0 gold, 1 experience, 2 enchant stones

  void Start() override { OffLineRewardStart(); }
  // The start step: reads the server time and starts the payment.
  void OffLineRewardStart();
  engine::Routine cou_OffLineGetReward(platform::DateTime _currenttime);
  // The heartbeat. Virtual so a test can stand in.
  virtual void GameQuitOffLineTimeSet(int _seconds);
  void OffLineRewardPopUpClose();
  // The amounts paid for m minutes at stage s with the offline bonus b (percent).
  struct OfflineAmounts {
    BigInteger gold, exp, stones;
  };
  OfflineAmounts OffLineRewardAmounts(const BigInteger& minutes, int stage, int bonus);
  static int OffLineRewardBonus();

  void RewardSet(int _itemindex, const std::string& _itemamount);
  void RewardPopUpSet(int _itemindex, const std::string& _amount, int _rewardset);
  void RewardPopUpSet(const std::vector<int>& _itemindex, const std::vector<std::string>& _amount, int _rewardset);
  // Grants one code and fills slot `_infoindex`; true when the slot was filled.
  bool RewardPopUpInfoSet(int _infoindex, int _itemindex, const std::string& _amount, int _rewardset);
  void RewardSkillPopUpSet(int _skilltype, int _skillindex);
  void RewardPopUpClose();
  void RewardSkillPopUpClose();

  std::string sprt_BG(int _index) const;
  std::string sprt_Item(int _index) const;
  Vec3 v3_ItemPos(int _index) const;
  Vec3 v3_ItemScale(int _index) const;

  static bool bSilentCode(int code) { return code >= 700 && code <= 799; }
  // 803 and codes below 100: nothing granted, but a slot is shown for them.
  static bool bShownWithoutGrant(int code) { return code < 100 || code == 803; }
  // Codes inside a family's range with no reward behind them: never granted nor shown.
  static bool bGapCode(int code);

 private:
  void ShowRewardPopUp(int shown);
  enum class Outcome { Granted, ShownOnly, Silent, Nothing };
  Outcome Grant(int code, const std::string& amount);
};
