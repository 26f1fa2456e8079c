/*
 * Plays two ad networks from a queue of scripted outcomes, with no real ad behind them. A show,
 * made through an ad object or through FallbackShow, takes its outcome at once and waits in
 * pending_; DeliverDue later turns each waiting entry into the callbacks that its outcome stands
 * for. Creation, loads, shows and listener changes also go into one log, in the order they happen.
 */
#include "platform/ScriptedRewardedAds.h"

#include <algorithm>

namespace platform {
namespace {

// Shares its record with the owner's ads list and with pending shows, so callbacks can still be
// delivered after this object is gone. The owner is held by plain reference and must outlive it.
class ScriptedAd final : public RewardedAd {
 public:
  ScriptedAd(std::shared_ptr<ScriptedRewardedAds::AdRecord> r, ScriptedRewardedAds& owner) : r_(std::move(r)), owner_(owner) {}
  void Load() override {
    owner_.log.push_back("load " + r_->adUnitId);
    r_->loaded = owner_.primaryLoads && !r_->adUnitId.empty();
  }
  // A record counts as loaded for one show only: Load never clears shown, so loading the same
  // object again does not make it ready.
  bool IsLoaded() const override { return r_->loaded && !r_->shown; }
  void Show() override { owner_.ShowPrimary(r_); }

 private:
  std::shared_ptr<ScriptedRewardedAds::AdRecord> r_;
  ScriptedRewardedAds& owner_;
};

}  // namespace

void ScriptedRewardedAds::ShowPrimary(const std::shared_ptr<AdRecord>& ad) {
  log.push_back("show primary");
  ad->shown = true;
  // The outcome is taken here and not at delivery, so outcomes match shows in the order they were
  // requested. The non-null ad marks the entry as a primary show.
  pending_.push_back({ad, {}, NextOutcome()});
}

ScriptedAdOutcome ScriptedRewardedAds::NextOutcome() {
  if (outcomes.empty()) return ScriptedAdOutcome::Watched;
  ScriptedAdOutcome o = outcomes.front();
  outcomes.pop_front();
  return o;
}

std::unique_ptr<RewardedAd> ScriptedRewardedAds::CreateRewardedAd(const std::string& adUnitId, RewardedAdCallbacks callbacks) {
  log.push_back("create " + adUnitId);
  auto r = std::make_shared<AdRecord>();
  r->adUnitId = adUnitId;
  r->callbacks = std::move(callbacks);
  ads.push_back(r);
  return std::make_unique<ScriptedAd>(r, *this);
}

void ScriptedRewardedAds::FallbackInitialize(const std::string& gameId) { log.push_back("init " + gameId); }

bool ScriptedRewardedAds::FallbackIsReady(const std::string& placement) const { return fallbackReady && !placement.empty(); }

void ScriptedRewardedAds::FallbackShow(const std::string& placement) {
  log.push_back("show fallback " + placement);
  pending_.push_back({nullptr, placement, NextOutcome()});
}

void ScriptedRewardedAds::AddListener(FallbackAdListener* listener) {
  log.push_back("add listener");
  listeners.push_back(listener);
}

void ScriptedRewardedAds::RemoveListener(FallbackAdListener* listener) {
  log.push_back("remove listener");
  // Drops every occurrence, so a listener added twice is gone after one removal; an unknown one
  // changes nothing.
  listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void ScriptedRewardedAds::DeliverDue() {
  std::vector<Pending> due;
  // Emptying pending_ first means a show requested inside a callback waits for the next round, and
  // the loop never runs over a vector that is growing.
  due.swap(pending_);
  for (Pending& p : due) {
    if (p.ad) {
      const RewardedAdCallbacks cb = p.ad->callbacks;  // a callback may replace the ad object
      switch (p.outcome) {
        case ScriptedAdOutcome::Watched:
          if (cb.onAdOpening) cb.onAdOpening();
          if (cb.onUserEarnedReward) cb.onUserEarnedReward();
          if (cb.onAdClosed) cb.onAdClosed();
          break;
        case ScriptedAdOutcome::ClosedEarly:
          if (cb.onAdOpening) cb.onAdOpening();
          if (cb.onAdClosed) cb.onAdClosed();
          break;
        case ScriptedAdOutcome::FailedToShow:
        case ScriptedAdOutcome::Error:
          if (cb.onAdFailedToShow) cb.onAdFailedToShow();
          break;
        case ScriptedAdOutcome::Nothing: break;
      }
    } else {
      auto started = [&] {
        // Loops over a copy, since a listener may add or remove listeners while it is being
        // called.
        for (auto* l : std::vector<FallbackAdListener*>(listeners)) l->OnAdsStart(p.placement);
      };
      switch (p.outcome) {
        case ScriptedAdOutcome::Watched: started(); FireFallbackFinish(p.placement, AdShowResult::Completed); break;
        case ScriptedAdOutcome::ClosedEarly: started(); FireFallbackFinish(p.placement, AdShowResult::Skipped); break;
        case ScriptedAdOutcome::FailedToShow: FireFallbackFinish(p.placement, AdShowResult::Failed); break;
        case ScriptedAdOutcome::Error: FireFallbackError("scripted error"); break;
        case ScriptedAdOutcome::Nothing: break;
      }
    }
  }
}

void ScriptedRewardedAds::FireFallbackFinish(const std::string& placement, AdShowResult result) {
  for (auto* l : std::vector<FallbackAdListener*>(listeners)) l->OnAdsFinish(placement, result);
}

void ScriptedRewardedAds::FireFallbackError(const std::string& message) {
  for (auto* l : std::vector<FallbackAdListener*>(listeners)) l->OnAdsError(message);
}

int ScriptedRewardedAds::CountLog(const std::string& entry) const {
  // Counts whole entries, not prefixes: "load a" does not match "load ab".
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

}  // namespace platform
