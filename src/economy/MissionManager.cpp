/*
 * Counts progress towards the player's missions, draws the current one on the banner and pays its
 * reward on a claim. Progress enters through MissionCondtionApply, which changes a guide or cycle
 * count, stores it and redraws; a claim pays, moves the index on and redraws too. Guide steps 0 to
 * 13 come first, and the cycle missions show and pay only from index 14 on. Guide counts are
 * stored together as one JSON text, cycle counts each under a key of their own.
 */
#include "economy/MissionManager.h"

#include <algorithm>
#include <climits>

#include "battle/BuffManager.h"
#include "battle/DungeonManager.h"
#include "battle/QuickSlotSkillManager.h"
#include "data/DataManager.h"
#include "data/Serialization.h"
#include "economy/RewardManager.h"
#include "growth/PromotionManager.h"
#include "growth/UISkillManager.h"
#include "platform/Log.h"

namespace {
const IntProperty* const kMissionCountKeys[] = {
    &DataManager::MISSION_COUNT_01, &DataManager::MISSION_COUNT_02, &DataManager::MISSION_COUNT_03,
    &DataManager::MISSION_COUNT_04, &DataManager::MISSION_COUNT_05, &DataManager::MISSION_COUNT_06,
    &DataManager::MISSION_COUNT_07};

struct GuideStep {
  const char* title;
  int target;
};
// A row's position is the step number, under which counts are stored and some steps are treated
// specially. Inserting or moving a row shifts the stored counts and needs the numbered cases below
// changed too.
const GuideStep kGuide[MissionManager::kGuideSteps] = {
    {"[하루단-강화]\n공격력 강화", 20}, {"몬스터 퇴치", 200},          {"20레벨 달성", 20},
    {"[던전-모험]\n검은숲1 클리어", 1}, {"[스킬]\n천뢰격참 배우기", 1}, {"[스킬]\n천뢰격참 장착하기", 1},
    {"천뢰격참 사용하기", 2},           {"[소환] 무기 소환", 30},       {"[하루단-강화]\n공격력 강화", 30},
    {"[소환] 반지 소환", 30},           {"[소환] 유물 소환", 10},       {"[소환] 목걸이 소환", 30},
    {"[하루단-강화]\n공격력 강화", 40}, {"승급하기", 1}};

constexpr int kGuideKillStep = 60;
constexpr int kCycleKillStep = 50;
// Reached at step 54, as 300 + 50 * 54 = 3000.
constexpr int kCycleRewardCap = 3000;
// The named colours of the complete and the plain banner.
constexpr engine::Color kYellow(1.0f, 0.92f, 0.016f, 1.0f);
constexpr engine::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Sums are formed in long long and only then narrowed, so INT_MAX plus 1 stays INT_MAX instead of
// overflowing.
int Saturated(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
size_t U(int i) { return static_cast<size_t>(i); }
bool NoAds() { return BuffManager::iBuffAdsBuy == 1; }
}  // namespace

int MissionManager::GuideTarget(int step) { return step >= 0 && step < kGuideSteps ? kGuide[step].target : 0; }
const char* MissionManager::GuideTitle(int step) { return step >= 0 && step < kGuideSteps ? kGuide[step].title : ""; }

void MissionManager::Awake() {
  // Loading comes first because the drawing may mark a step as met and save all fourteen counts,
  // which would replace the stored ones with counts not yet loaded.
  LoadMissionData(0);
  // The first drawing is this class's own; stand-ins count only the redraws others ask for.
  MissionManager::MissionInfoSet();
}

// ---- Counting.

void MissionManager::MissionCondtionApply(int _type, int _index, int _val) {
  if (_type == 1) {
    // Progress for a cycle mission other than the current one is dropped, not kept for its turn.
    if (_index != iMissionIndex || _index < 0 || _index >= kCycleMissions) return;
    if (iMissionCount.size() < kCycleMissions) iMissionCount.resize(kCycleMissions, 0);
    MissionCountSet(Saturated(static_cast<long long>(iMissionCount[U(_index)]) + _val), false);
    MissionInfoSet();
  } else if (_type == 0) {
    // Unlike in the cycle, the index need not be the current step: later steps gather progress in
    // advance and may be complete as soon as they come up.
    if (iTutorialIndex > 13 || _index < 0 || _index >= kGuideSteps) return;
    if (iTutorialCount.size() < kGuideSteps) iTutorialCount.resize(kGuideSteps, 0);
    int& count = iTutorialCount[U(_index)];
    count = _index == 2 ? _val : Saturated(static_cast<long long>(count) + _val);
    bool write = true;
    if (_index == 1) {
      // With 120 kills at the last such write, a count of 179 waits and 180 is written.
      write = count - iTutorial_01_SaveCount >= kGuideKillStep;
      if (write) iTutorial_01_SaveCount = count;
    }
    // Writes all fourteen counts, so a save for another step also carries kills still waiting.
    if (write) SaveMissionData(0);
    MissionInfoSet();
  }
}

void MissionManager::MissionCountSet(int _val, bool _forcesave) {
  if (iMissionIndex < 0 || iMissionIndex >= kCycleMissions) return;
  if (iMissionCount.size() < kCycleMissions) iMissionCount.resize(kCycleMissions, 0);
  iMissionCount[U(iMissionIndex)] = _val;
  if (iMissionIndex == 2) {
    // A claim resets the count to 0. With 100 last stored, 0 - 100 is below 50 and the reset would
    // be skipped, so the claim passes _forcesave.
    if (!_forcesave && _val - iMission_02_SaveCount < kCycleKillStep) return;
    iMission_02_SaveCount = _val;
  }
  *kMissionCountKeys[iMissionIndex] = _val;
}

// ---- Reading the current mission.

int MissionManager::iMissionCompleteAmount(int _type) const {
  // Each full round of the cycle raises s by one and the targets with it: mission 2 asks for 100,
  // then 150, then 200.
  const int s = iMissionStepIndex;
  if (_type == 0) return GuideTarget(iTutorialIndex);
  if (_type != 1) return 0;
  switch (iMissionIndex) {
    case 0: return Saturated(10LL * s + 10);
    case 1: return Saturated(2LL * s + 3);
    case 2: return Saturated(50LL * s + 100);
    case 3: return Saturated(5LL * s + 10);
    case 4: return Saturated(50LL * s + 100);
    case 5: return 1;
    case 6: return Saturated(10LL * s + 10);
    default: return 0;
  }
}

int MissionManager::iMissionRewardAmount(int _type) const {
  if (_type == 0) return 100 * iTutorialIndex + 300;
  if (_type == 1) return static_cast<int>(std::min<long long>(300 + 50LL * iMissionStepIndex, kCycleRewardCap));
  return 0;
}

int MissionManager::MissionCount() const {
  if (iTutorialIndex <= 13) return U(iTutorialIndex) < iTutorialCount.size() ? iTutorialCount[U(iTutorialIndex)] : 0;
  if (iMissionIndex == 5 && NoAds()) return 1;
  return iMissionIndex >= 0 && U(iMissionIndex) < iMissionCount.size() ? iMissionCount[U(iMissionIndex)] : 0;
}

bool MissionManager::bMissionComplete() const {
  if (iTutorialIndex <= 13) return MissionCount() >= iMissionCompleteAmount(0);
  if (iMissionIndex == 5 && NoAds()) return true;
  return MissionCount() >= iMissionCompleteAmount(1);
}

// ---- The banner.

void MissionManager::GuideDirectCheck(int t) {
  // These steps ask for a state the player may have reached before the step came up, so it is read
  // from the owning managers. The caller must have sized iTutorialCount.
  bool holds = false;
  switch (t) {
    case 3: holds = DungeonManager::iAdventureClearChapter > 0 || DungeonManager::iAdventureClearStage >= 1; break;
    case 4: holds = UISkillManager::iActiveSkill_Level[1] > 0; break;
    case 5:
      for (int slot = 0; slot <= QuickSlotSkillManager::iQuickSlotOpenIndex && !holds; ++slot)
        holds = QuickSlotSkillManager::iEquipedSkillIndex(slot) == 1;
      break;
    case 13: holds = PromotionManager::iPromotionGradeIndex > 0; break;
    default: return;
  }
  // Only a count still at zero is raised, so later redraws do not write again. 1 is the full
  // target of these steps.
  if (holds && iTutorialCount[U(t)] <= 0) {
    iTutorialCount[U(t)] = 1;
    SaveMissionData(0);
  }
}

void MissionManager::MissionInfoSet() {
  const int t = iTutorialIndex;
  if (iTutorialCount.size() < kGuideSteps) iTutorialCount.resize(kGuideSteps, 0);
  work_.clear();
  int reward = 0;
  if (t >= 0 && t <= 13) {
    GuideDirectCheck(t);
    work_ += kGuide[t].title;
    if (t != 3 && t != 4 && t != 5) {
      // Titles 0, 8 and 12 already take two lines, so the count joins the second; the other titles
      // get a new line for it.
      work_ += (t == 0 || t == 8 || t == 12) ? "(" : "\n(";
      work_ += std::to_string(iTutorialCount[U(t)]);
      work_ += '/';
      work_ += std::to_string(kGuide[t].target);
      work_ += ')';
    }
    reward = iMissionRewardAmount(0);
  } else {
    if (iMissionIndex >= 0 && iMissionIndex < kCycleMissions) work_ += sMissionTitle[U(iMissionIndex)];
    work_ += "\n(";
    work_ += std::to_string(MissionCount());
    work_ += '/';
    work_ += std::to_string(iMissionCompleteAmount(1));
    work_ += ')';
    reward = iMissionRewardAmount(1);
  }
  const bool complete = bMissionComplete();
  if (text_MissionTitle) {
    text_MissionTitle->SetText(work_);
    text_MissionTitle->color = complete ? kYellow : kWhite;
  }
  if (text_MissionRewardAmount) {
    work_.clear();
    work_ += std::to_string(reward);
    text_MissionRewardAmount->SetText(work_);
    text_MissionRewardAmount->color = complete ? kYellow : kWhite;
  }
  if (obj_RewardGetEffect && obj_RewardGetEffect->activeSelf() != complete) obj_RewardGetEffect->SetActive(complete);
}

// ---- Claiming.

void MissionManager::MissionRewardGetBtn() {
  if (!bMissionComplete()) return;
  const int t = iTutorialIndex;
  if (t <= 13) {
    if (_RewardManager) _RewardManager->RewardPopUpSet(102, std::to_string(iMissionRewardAmount(0)), 0);
    // Moved only after the amount above is worked out; the new index would pay the next step's
    // reward.
    iTutorialIndex = t + 1;
    DataManager::TUTORIAL_INDEX = iTutorialIndex;
  } else {
    const int reward = iMissionRewardAmount(1);
    // Must run before the index moves, since it clears the count at iMissionIndex. Progress beyond
    // the target is not carried over.
    MissionCountSet(0, true);
    if (_RewardManager) _RewardManager->RewardPopUpSet(102, std::to_string(reward), 0);
    iMissionIndex += 1;
    if (iMissionIndex > 6) {
      iMissionIndex = 0;
      iMissionStepIndex = Saturated(static_cast<long long>(iMissionStepIndex) + 1);
      DataManager::MISSION_STEP = iMissionStepIndex;
    }
    DataManager::MISSION_INDEX = iMissionIndex;
  }
  MissionInfoSet();
}

// ---- The stored guide counts.

void MissionManager::SaveMissionData(int _savetype) {
  if (_savetype != 0) return;
  if (iTutorialCount.size() != kGuideSteps) iTutorialCount.resize(kGuideSteps, 0);
  sTutorialCount = Msg<int>({Serialization<int>(iTutorialCount)}).ToJson();
  DataManager::TUTORIAL_COUNT = sTutorialCount;
}

void MissionManager::LoadMissionData(int _loadtype) {
  if (_loadtype != 0) return;
  if (iTutorialCount.size() != kGuideSteps) iTutorialCount.resize(kGuideSteps, 0);
  // The text is not fetched here, so it must be in sTutorialCount before Awake. An empty one
  // leaves the counts as they are.
  if (sTutorialCount.empty()) return;
  Msg<int> msg;
  if (!Msg<int>::Parse(sTutorialCount, msg)) {
    platform::LogWarn("TUTORIAL_COUNT is damaged; the guide counts start from 0");
    std::fill(iTutorialCount.begin(), iTutorialCount.end(), 0);
    return;
  }
  for (const Serialization<int>& list : msg.d) {
    // Entries past the fourteenth step have no mission.
    const size_t n = std::min(list.t.size(), iTutorialCount.size());
    // A shorter list fills the first steps and leaves the rest unchanged.
    std::copy_n(list.t.begin(), n, iTutorialCount.begin());
  }
}
