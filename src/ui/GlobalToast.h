// The overlay service of both scenes: one toast line with its table of canned texts, the fade
// curtain with its touch block, the back-key quit popup and the blocked-account popup. It also
// carries the rewarded-ad gateway's flags, the periodic access-token refresh and the frame's
// poll of the games sign-in (whose answers come later, as callbacks).
//
// Lifecycle: the first GlobalToast registers itself as `instance` in Awake and is kept across
// scene loads. A later copy is not registered and destroys itself at the end of the frame, but
// still captures its fade colours and runs its per-frame step until then. Toasts never queue:
// a new one replaces the shown one at once and restarts its timing (the toast object's own
// TweenTime / TweenReset do the timing; the service only sets the text and re-shows it).
#pragma once
#include <string>
#include <vector>

#include "engine/Tween.h"
#include "engine/UI.h"

class GlobalToast : public engine::Component {
 public:
  static inline GlobalToast* instance = nullptr;

  std::vector<engine::Color> color_fadeinout;
  std::vector<engine::Tween*> tweenalpha_fadeinout;
  std::vector<engine::Image*> image_fadeinout;
  engine::GameObject* Obj_ShowToast = nullptr;
  engine::GameObject* obj_GameQuitPopUp = nullptr;
  engine::GameObject* obj_FadeInOut = nullptr;
  engine::GameObject* obj_FadeBlockImage = nullptr;
  engine::GameObject* obj_BlockUserPopUp = nullptr;
  engine::Text* Text_Toast = nullptr;

  // Rewarded-ad gateway state (its request step and callbacks belong to the ad gateway).
  bool bAdsFail = false;
  bool bAdsSuccess = false;
  int iAdsIndex = 0;
  bool ShowRewardAds = false;
  std::string sAdUnitId;
  std::string sFallbackGameId;
  std::string sFallbackPlacement;
  void* _rewardedAd = nullptr;  // the primary network's ad object, owned by the gateway

  // Periodic access-token refresh, on unscaled time: every kRefreshPeriod after a success,
  // kRefreshRetry after an ordinary failure; a refused refresh token ends it (one log line).
  // One routine at a time: each sign-in restarts it.
  static constexpr float kRefreshPeriod = 28800;
  static constexpr float kRefreshRetry = 15;
  engine::RoutineHandle refreshRoutine = 0;
  void RefreshBackEndToken();
  engine::Routine RefreshToken();
  bool RefreshRunning() const { return refreshRoutine && IsRunning(refreshRoutine); }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void ShowToast(int index);
  void ShowToast(const std::string& val);
  void FadeInOut(int index);
  void GameQuitBtn();

  bool bWaitReward() const { return !bAdsFail && !bAdsSuccess; }
  // The least request of the ad gateway: shows one rewarded ad (platform/RewardedAds.h) and
  // sets bAdsSuccess or bAdsFail when it ends.
  void RewardAdsShow();
  void AdsFlagClear() {
    bAdsFail = false;
    bAdsSuccess = false;
  }

  // The table text of ShowToast(index); empty outside the table.
  static std::string sToastText(int index);
  // Text of toast 6: the challenge that is running.
  // The running challenge's sentence; battle installs the look-up (battle/StageManager.h),
  // without it the boss sentence.
  static std::string sChallengeText();
  static inline std::string (*challengeText)() = nullptr;
};

// Builds the overlay canvas (toast pill, fade curtain and its block, quit popup, blocked-account
// popup) and its GlobalToast. Returns the service object's component.
GlobalToast* BuildGlobalToast();
