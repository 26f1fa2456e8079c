// MissionManager: the mission banner on the battle view. Fourteen guide missions (steps 0..13)
// lead through the game's first features; after them an endless cycle of seven missions whose
// targets and rewards grow with each completed cycle. Rewards are rubies (code 102).
//
// Every countable event arrives through MissionCondtionApply; the banner is redrawn after each.
// Guide kills (step 1) are written every 60, cycle kills (mission 2) every 50 and at the claim;
// everything else at once. The save marks are this play scene's own and start at 0.
//
// Lifecycle: the statics are loaded by the title scene (AwakeInit_MissionData); the banner
// builder (QuestScreen.cpp) sets the text_/obj_ fields; Awake, at play-scene creation, runs
// LoadMissionData(0) and then MissionInfoSet(). Any banner field may be null in tests.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/Statics.h"

class QuickSlotSkillManager;
class RewardManager;
class UISkillManager;

class MissionManager : public engine::Component {
 public:
  static constexpr int kGuideSteps = 14;
  static constexpr int kCycleMissions = 7;
  // Current guide step 0..13; 14 and above: the guide is over.
  static inline int iTutorialIndex = 0;
  // Counts of the 14 guide steps, and their stored text ("TUTORIAL_COUNT").
  static inline std::vector<int> iTutorialCount = std::vector<int>(kGuideSteps, 0);
  static inline std::string sTutorialCount;
  // Current cycle mission 0..6, completed cycles, and the counts of the seven missions.
  static inline int iMissionIndex = 0;
  static inline int iMissionStepIndex = 0;
  static inline std::vector<int> iMissionCount = std::vector<int>(kCycleMissions, 0);
  // The four free guide summons, 1 once used (weapon, ring, artifact, necklace).
  static inline std::array<int, 4> iTutorialGachaGet{};

  RewardManager* _RewardManager = nullptr;
  UISkillManager* _UISkillManager = nullptr;
  QuickSlotSkillManager* _QuickSlotSkillManager = nullptr;

  // Titles of the cycle missions, in index order.
  std::array<std::string, kCycleMissions> sMissionTitle{"캐릭터 강화", "스테이지 클리어", "몬스터 퇴치", "장비 소환",
                                                        "게임 플레이", "광고 보기",       "스킬 사용"};
  // Count of the last write of guide step 1 and of cycle mission 2.
  int iTutorial_01_SaveCount = 0;
  int iMission_02_SaveCount = 0;
  // The banner.
  engine::Text* text_MissionTitle = nullptr;
  engine::Text* text_MissionRewardAmount = nullptr;
  engine::GameObject* obj_RewardGetEffect = nullptr;

  // The hook: type 0 guide step `_index`, type 1 cycle mission `_index`. Virtual so a test can
  // stand in.
  virtual void MissionCondtionApply(int _type, int _index, int _val);
  void MissionCountSet(int _val, bool _forcesave);
  int iMissionCompleteAmount(int _type) const;
  int iMissionRewardAmount(int _type) const;
  int MissionCount() const;
  bool bMissionComplete() const;
  // Redraws the banner. Virtual so a test can stand in.
  virtual void MissionInfoSet();
  void MissionRewardGetBtn();
  void SaveMissionData(int _savetype);
  void LoadMissionData(int _loadtype);

  // Guide step targets and titles.
  static int GuideTarget(int step);
  static const char* GuideTitle(int step);

  void Awake() override;

 private:
  // Steps 3, 4, 5 and 13: their condition tested directly before the banner is drawn.
  void GuideDirectCheck(int step);
  std::string work_;  // reused, so a redraw does not allocate
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kMissionManagerStatics{
    "MissionManager", platform::StaticsScope::Run,
    MissionManager::iTutorialIndex,
    MissionManager::iMissionIndex,
    MissionManager::iMissionStepIndex,
    MissionManager::iTutorialCount,
    MissionManager::iMissionCount,
    MissionManager::sTutorialCount,
    MissionManager::iTutorialGachaGet};
