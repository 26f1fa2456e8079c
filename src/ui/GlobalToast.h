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
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/RewardedAds.h"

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

  // Rewarded-ad gateway. A caller raises the request through RewardedAdsRequest (the one
  // helper for every caller); the request step at the top of Update shows the ad on the next
  // frame; the waiter (a routine of this object, which outlives every popup) ends once a result
  // is set, reports it and clears the flags. From the request until that clear the gateway is
  // busy: a second request is refused, and callbacks of another ad, late or doubled ones, and
  // ones with nothing shown change nothing.
  bool bAdsFail = false;
  bool bAdsSuccess = false;
  int iAdsIndex = 0;
  bool ShowRewardAds = false;
  std::string sAdUnitId;
  std::string mySurfacingId;  // the fallback placement
  std::string sFallbackGameId;
  std::unique_ptr<platform::RewardedAd> _rewardedAd;  // the primary network's current ad object
  static constexpr const char* kAdsSoldOut = "현재 광고가 매진되었습니다\n잠시 후 다시 시도해주세요";

  using AdsResult = std::function<void(bool success, int index)>;
  // Raises a request for slot `index`; onEnd(success, index) runs once when the ad has ended.
  // False (and nothing happens) while another request is pending.
  bool RewardedAdsRequest(int index, AdsResult onEnd);
  bool bAdsBusy() const { return adsBusy_; }
  // An ad is shown and has not ended yet.
  bool bAdOnScreen() const { return adShown_ != AdShown::None; }
  void AdsShow();

  // Primary network callbacks (for the current ad object only).
  void HandleAdLoaded() {}
  void HandleAdFailedToShow();
  void HandleAdOpening() {}
  void HandleAdClosed();
  void HandleUserEarnedReward();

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
  void AdsFlagClear() {
    bAdsFail = false;
    bAdsSuccess = false;
  }

 private:
  enum class AdShown { None, Primary, Fallback };
  class FallbackListener final : public platform::FallbackAdListener {
   public:
    explicit FallbackListener(GlobalToast& g) : g_(g) {}
    void OnAdsReady(const std::string& placement) override;
    void OnAdsError(const std::string& message) override;
    void OnAdsStart(const std::string& placement) override;
    void OnAdsFinish(const std::string& placement, platform::AdShowResult result) override;

   private:
    GlobalToast& g_;
  };
  void AdsSetUp();
  void CreateAndLoadRewardedAd();
  engine::Routine cou_WaitAds(AdsResult onEnd);
  bool adsBusy_ = false;
  AdShown adShown_ = AdShown::None;
  int adGeneration_ = 0;                                 // which ad object's callbacks count
  std::shared_ptr<int> adsAlive_ = std::make_shared<int>(0);  // callbacks outliving this object do nothing
  FallbackListener fallbackListener_{*this};
  bool listenerAdded_ = false;

 public:

  // The table text of ShowToast(index); empty outside the table.
  static std::string sToastText(int index);
  // Text of toast 6: the challenge that is running.
  // The running challenge's sentence; battle installs the look-up (battle/StageManager.h),
  // without it the boss sentence.
  static std::string sChallengeText();
  static inline std::string (*challengeText)() = nullptr;
};

namespace view {
// Shows a toast when the overlay service is up; scenes and tests built without it stay quiet.
inline void Toast(int index) {
  if (GlobalToast::instance) GlobalToast::instance->ShowToast(index);
}
inline void Toast(const std::string& text) {
  if (GlobalToast::instance) GlobalToast::instance->ShowToast(text);
}
}  // namespace view

// Builds the overlay canvas (toast pill, fade curtain and its block, quit popup, blocked-account
// popup) and its GlobalToast. Returns the service object's component.
GlobalToast* BuildGlobalToast();
