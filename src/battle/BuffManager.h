// The three ad buffs: 0 attack x2, 1 gold x2, 2 experience x2, each for 1800 s of play time
// bought with one rewarded ad; and the no-ads flag, which makes all three permanent.
//
// Stored: "ADS_BUFF_01".."03" (1 while running), "ADS_BUFF_TIME_01".."03" (elapsed play seconds,
// checkpointed every 60 s), "SHOP_PACKAGE_BUY_COUNT_01" (the no-ads purchase count). The title
// loads them; AwakeInit_BuffData draws them; the main screen calls BuffUpdate every frame (on
// unscaled time, so neither the time scale nor a device-clock change touches a buff).
// The ad goes through GlobalToast's one-ad helper; its reward lands on the statics even when
// the buff popup has closed meanwhile.
#pragma once
#include <array>
#include <string>

#include "engine/Object.h"
#include "engine/UI.h"
#include "platform/Statics.h"

class MissionManager;

class BuffManager : public engine::Component {
 public:
  static inline BuffManager* instance = nullptr;  // the play scene's, for rewards arriving late

  static inline std::array<int, 3> iAdsBuff{};        // 1 while buff 0 attack, 1 gold, 2 experience runs
  static inline std::array<float, 3> fAdsBuffTime{};  // elapsed seconds at the last checkpoint
  static inline int iBuffAdsBuy = 0;                  // the no-ads purchase count
  static inline std::array<std::string, 3> sAdsLimitTime{};  // never filled; the cloud save carries it

  static constexpr float fBuffApplyTime = 1800;
  static constexpr float fBuffTimeSaveTime = 60;
  static constexpr engine::Color color_disable{120 / 255.0f, 120 / 255.0f, 120 / 255.0f, 1};
  static constexpr const char* kBuffActiveText = "적용중인 버프입니다";

  std::array<float, 3> ftempAdsBuffTime{};
  std::array<float, 3> ftempBuffTime{};

  MissionManager* _MissionManager = nullptr;
  // One per buff, set by the popup's builder (any may be absent).
  std::array<engine::GameObject*, 3> obj_BuffUIEffect{};
  std::array<engine::GameObject*, 3> obj_BuffAdsBtn{};
  std::array<engine::GameObject*, 3> obj_BuffApply{};
  std::array<engine::GameObject*, 3> obj_BuffDisable{};
  std::array<engine::Image*, 3> image_PopUpBuffIcon{};
  std::array<engine::Image*, 3> image_PopUpBuffIcon_X2{};
  std::array<engine::Image*, 3> image_BuffTime{};
  std::array<engine::Text*, 3> text_PopUpBuffTime{};

  void Awake() override;
  void OnDestroy() override;

  static bool bBuffActive(int index) {
    if (iBuffAdsBuy > 0) return true;
    return index >= 0 && index < 3 && iAdsBuff[index] > 0;
  }
  // A stored elapsed time held to 0..1800 (not finite: 0); logged when it was outside.
  static float ClampedBuffTime(const std::string& key, float v);

  void AwakeInit_BuffData();
  void BuffUpdate();
  void BuffActiveBtn(int index) { BuffAdsTry(index); }
  void BuffAdsTry(int index);
  // The end of the ad wait: grants buff `index` on success; counts "광고 보기" either way.
  static void cou_WaitReward(bool success, int index);
  void BuffUISet(int index, bool flag);
  // The no-ads purchase owned: every ad buff runs for good (in memory; the buyer stores the count).
  void BuffAdsBuySet();

 private:
  static void SetActive(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
  }
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kBuffManagerStatics{
    "BuffManager", platform::StaticsScope::Run,
    BuffManager::iAdsBuff,
    BuffManager::fAdsBuffTime,
    BuffManager::iBuffAdsBuy,
    BuffManager::sAdsLimitTime};
