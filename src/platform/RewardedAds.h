// Rewarded video ads of the two ad networks, as the game's ad gateway (GlobalToast) uses them.
//
//   primary network   one rewarded-ad object per ad-unit id: Load, IsLoaded, Show and five
//                     callbacks (loaded, failed to show, opening, closed, earned reward). An
//                     object shows at most once; the gateway makes a fresh one after each close.
//   fallback network  initialised with a game id; IsReady / Show by placement; listeners with
//                     four callbacks (ready, error, started, finished with a show result).
//
// Callbacks run on the main thread, from the network's Poll (called once a frame by the
// gateway) or from the desktop overlay's own frame step, never inside Show.
// Implementations:
//   ScriptedRewardedAds   tests and --headless: an outcome per show, late and doubled callbacks
//                         on demand, a call log
//   DesktopRewardedAds    the window: an ad overlay with a countdown (ui/AdOverlay.h)
// Without one installed, Ads() gives networks that never have an ad.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct RewardedAdCallbacks {
  std::function<void()> onAdLoaded;
  std::function<void()> onAdFailedToShow;
  std::function<void()> onAdOpening;
  std::function<void()> onAdClosed;
  std::function<void()> onUserEarnedReward;
};

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual void Load() = 0;  // a default request; a failed load is not reported
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

enum class AdShowResult { Completed, Skipped, Failed };
const char* AdShowResultName(AdShowResult r);

class FallbackAdListener {
 public:
  virtual ~FallbackAdListener() = default;
  virtual void OnAdsReady(const std::string& placement) = 0;
  virtual void OnAdsError(const std::string& message) = 0;
  virtual void OnAdsStart(const std::string& placement) = 0;
  virtual void OnAdsFinish(const std::string& placement, AdShowResult result) = 0;
};

class RewardedAds {
 public:
  virtual ~RewardedAds() = default;
  // Primary network.
  virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId, RewardedAdCallbacks callbacks) = 0;
  // Fallback network. Listeners are kept by pointer; each gateway object adds and removes its own.
  virtual void FallbackInitialize(const std::string& gameId) = 0;
  virtual bool FallbackIsReady(const std::string& placement) const = 0;
  virtual void FallbackShow(const std::string& placement) = 0;
  virtual void AddListener(FallbackAdListener* listener) = 0;
  virtual void RemoveListener(FallbackAdListener* listener) = 0;
  // Delivers what is due (called once a frame by the kept gateway).
  virtual void Poll() {}
};

RewardedAds& Ads();
void SetAds(std::unique_ptr<RewardedAds> ads);
bool HasAds();

}  // namespace platform
