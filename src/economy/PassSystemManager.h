// PassSystemManager: the pass screen's three boards. Attendance (30 daily cells, one new cell
// per new server day of play), the level pass and the stage pass (4 pages of 30 steps each,
// reached by level 10 x (k+1) and by 15 x (k+1) stages cleared). Every cell pays rubies (code
// 102) once on its free side and once on its paid side; a paid attendance side needs the no-ads
// purchase or one rewarded ad, a paid pass side needs its page bought (ShopManager::iPassBuyCount).
//
// Lifecycle: the title loader fills the statics (step, six flag texts). AwakeInit_PassSystemData
// (play-scene creation) parses the flags, runs the day check and numbers the cells;
// StartInit_PassSystemData draws every cell. Each opening of the screen runs DayChk then SlotSet;
// the first activation also lights the three notices. Every claim writes its flag list at once.
// Screen objects are set by the screen builder; any may be null headless.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/Format.h"
#include "platform/Statics.h"

class PassSystemManager;
class RewardManager;
class ShopManager;
class UIManager;
class MissionManager;

// One cell of a board (attendance day, or pass step of the page shown).
class PassSystemSlot : public engine::Component {
 public:
  int iSlotIndex = 0;
  engine::GameObject* obj_FreePassRewardGet = nullptr;
  engine::GameObject* obj_PaidPassRewardGet = nullptr;
  engine::GameObject* obj_FreePassRewardEffect = nullptr;
  engine::GameObject* obj_PaidPassRewardEffect = nullptr;
  engine::GameObject* obj_PassStepDisable = nullptr;
  engine::Text* text_FreePassReward = nullptr;
  engine::Text* text_PaidPassReward = nullptr;
  engine::Text* text_step = nullptr;
  PassSystemManager* _PassSystemManager = nullptr;

  void FreePassRewardBtn();
  void PaidPassRewardBtn();
};

class PassSystemManager : public engine::Component {
 public:
  static constexpr int kAttendanceCells = 30;
  static constexpr int kPages = 4;
  static constexpr int kPageSteps = 30;
  static constexpr int kPassSteps = kPages * kPageSteps;  // 120
  static constexpr int kTabAttendance = 0, kTabLevel = 1, kTabStage = 2;
  static constexpr const char* kBuyPassText = "패스권을 구매해 보세요";

  // Loaded by the title scene, carried by the cloud save.
  static inline int iAttendanceStep = 0;  // check-in days of the current cycle, 0..30
  static inline int iLevelStep = 0;       // carried only; the reached steps follow from the level
  static inline int iStageStep = 0;       // carried only
  static inline std::string sAttendance_reward_free_get;
  static inline std::string sAttendance_reward_paid_get;
  static inline std::string sLevel_reward_free_get;
  static inline std::string sLevel_reward_paid_get;
  static inline std::string sStage_reward_free_get;
  static inline std::string sStage_reward_paid_get;

  // Page headers: row 0 name, row 1 paid-column total, row 2 bonus mileage, row 3 price; by page.
  static const std::array<std::array<const char*, kPages>, 4> sLevelPassTicket_Description;
  static const std::array<std::array<const char*, kPages>, 4> sStagePassTicket_Description;

  // Claim flags (0/1), one per cell; pass lists are indexed by step k = 30 x page + slot.
  std::vector<int> iAttendance_reward_free_get, iAttendance_reward_paid_get;
  std::vector<int> iLevel_reward_free_get, iLevel_reward_paid_get;
  std::vector<int> iStage_reward_free_get, iStage_reward_paid_get;

  platform::DateTime Attendance_current_time{};
  platform::DateTime Attendance_reward_get_time{};
  int iTabIndex = 0;
  int iLevelPassPageIndex = 0;
  int iStagePassPageIndex = 0;

  // Screen objects.
  std::vector<PassSystemSlot*> slot_Attendance, slot_LevelPass, slot_StagePass;
  std::vector<engine::GameObject*> obj_PassSystemSlot;  // the three tab pages
  std::vector<engine::GameObject*> obj_LevelPassPageBtnEnable, obj_StagePassPageBtnEnable;
  std::vector<engine::GameObject*> obj_LevelPassNumberNotice, obj_StagePassNumberNotice;
  std::vector<engine::Text*> text_LevelPassBuyText, text_StagePassBuyText;
  engine::GameObject* obj_LevelPassBuyDisableBtn = nullptr;
  engine::GameObject* obj_StagePassBuyDisableBtn = nullptr;
  engine::GameObject* obj_PassScreen = nullptr;

  RewardManager* _RewardManager = nullptr;
  ShopManager* _ShopManager = nullptr;
  UIManager* _UIManager = nullptr;
  MissionManager* _MissionManager = nullptr;

  void AwakeInit_PassSystemData();
  void StartInit_PassSystemData() { SlotSet(); }
  void DayChk();
  void SlotSet();
  void AttendanceSlotSet(int _index, bool _awakeflag);
  void LevelSlotSet(int _index, bool _pageset);
  void StageSlotSet(int _index, bool _pageset);
  void tabBtn(int _index);
  void PassPageBtn(int _index);
  // Header of page `_pageindex` of the level (1) or stage (2) pass. Virtual so a test can stand in.
  virtual void PagePassTicketInfoSet(int _tabindex, int _pageindex);
  void PassTicketBuyBtn();
  void FreeRewardBtn(int _index);
  void PiadRewardBtn(int _index);
  void AttendanceReward(int _index, int _paid);
  void LevelReward(int _index, int _paid);
  void StageReward(int _index, int _paid);
  void AllReceiveBtn(int _index);
  void AdsTry(int _index);
  // The end of the ad asked for by AdsTry(_index).
  void cou_WaitReward(int _index, bool _success);
  // Red dots 5, 6 and 7 (and the page badges). Virtual so a test can stand in.
  virtual void AttentionNoticeSet();
  virtual void LevelPassNotice();
  virtual void StagePassNotice();

  // The pass screen from the extra menu: day check, redraw, notices at the first opening.
  void PassScreenOpen();
  void PassScreenClose();

  // Amounts and reach, shared by the claims, the views and the notices.
  static int AttendanceFree(int i) { return (i + 1) % 10 == 0 ? 1600 : 800; }
  static int AttendancePaid(int i) { return (i + 1) % 10 == 0 ? 4000 : 2000; }
  static int PassFree(int k) { return 10 * k + 100; }
  static int PassPaid(int k) { return (k / kPageSteps + 10) * PassFree(k); }
  static bool LevelReached(int k);
  static bool StageReached(int k);
  static bool PageOwned(int pass, int page);  // pass 0 level, 1 stage
  static bool bNoAds();
  bool bAttendanceCycleComplete() const;

 private:
  struct Board;
  Board BoardOf(int pass);
  void PassSlotSet(int pass, int _index, bool _pageset);
  void PassReward(int pass, int _index, int _paid);
  void PassNotice(int pass);
  void AttendanceCycleReset();
  void AttendanceDotRecompute();
  void SaveFlags(int list);
  void SetDot(int index, bool on);
  void Toast(const std::string& text);
  void Pay(long long amount);
  bool bNoticesDone_ = false;
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kPassSystemManagerStatics{
    "PassSystemManager", platform::StaticsScope::Run,
    PassSystemManager::iAttendanceStep, PassSystemManager::iLevelStep, PassSystemManager::iStageStep,
    PassSystemManager::sAttendance_reward_free_get, PassSystemManager::sAttendance_reward_paid_get,
    PassSystemManager::sLevel_reward_free_get, PassSystemManager::sLevel_reward_paid_get,
    PassSystemManager::sStage_reward_free_get, PassSystemManager::sStage_reward_paid_get};
