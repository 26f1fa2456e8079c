// Ad networks for tests and --headless. Each show takes the next scripted outcome (watched to
// the end when none is queued) and delivers its callbacks on the next Poll, as the phone's
// networks answer on a later frame. Tests can also fire any callback by hand (late, doubled,
// for another placement, from a discarded ad object) and read the call log.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/RewardedAds.h"

namespace platform {

enum class ScriptedAdOutcome {
  Watched,       // primary: opening, earned reward, closed; fallback: started, finished Completed
  ClosedEarly,   // primary: opening, closed; fallback: started, finished Skipped
  FailedToShow,  // primary: failed to show; fallback: finished Failed
  Error,         // fallback: error
  Nothing,       // no callback at all
};

class ScriptedRewardedAds final : public RewardedAds {
 public:
  struct AdRecord {
    std::string adUnitId;
    RewardedAdCallbacks callbacks;
    bool loaded = false;
    bool shown = false;
  };

  bool primaryLoads = true;    // a Load makes the ad loaded
  bool fallbackReady = false;  // the fallback network has an ad
  std::deque<ScriptedAdOutcome> outcomes;
  std::vector<std::string> log;
  std::vector<std::shared_ptr<AdRecord>> ads;  // every primary ad object made, in order
  std::vector<FallbackAdListener*> listeners;

  std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId, RewardedAdCallbacks callbacks) override;
  void FallbackInitialize(const std::string& gameId) override;
  bool FallbackIsReady(const std::string& placement) const override;
  void FallbackShow(const std::string& placement) override;
  void AddListener(FallbackAdListener* listener) override;
  void RemoveListener(FallbackAdListener* listener) override;
  // Polled every frame; most frames have nothing due.
  void Poll() override {
    if (!pending_.empty()) DeliverDue();
  }

  // Fires the fallback callbacks to every listener, now.
  void FireFallbackFinish(const std::string& placement, AdShowResult result);
  void FireFallbackError(const std::string& message);
  int CountLog(const std::string& entry) const;
  void ShowPrimary(const std::shared_ptr<AdRecord>& ad);  // the ad objects' Show

 private:
  void DeliverDue();
  struct Pending {
    std::shared_ptr<AdRecord> ad;  // null: a fallback show
    std::string placement;
    ScriptedAdOutcome outcome;
  };
  std::vector<Pending> pending_;
  ScriptedAdOutcome NextOutcome();
};

}  // namespace platform
