// Rewarded ads, as far as the shop needs them: show one ad, hear whether it was watched to the
// end. The answer comes later (a scripted test answers by hand). Without an installed network
// every request answers "not completed" at once.
#pragma once
#include <functional>
#include <memory>

namespace platform {

class RewardedAds {
 public:
  virtual ~RewardedAds() = default;
  virtual void Show(std::function<void(bool completed)> done) = 0;
};

RewardedAds& Ads();
void SetAds(std::unique_ptr<RewardedAds> ads);

class ScriptedRewardedAds final : public RewardedAds {
 public:
  void Show(std::function<void(bool)> done) override {
    ++shown;
    pending_ = std::move(done);
  }
  bool Waiting() const { return static_cast<bool>(pending_); }
  void Finish(bool completed) {
    auto f = std::move(pending_);
    pending_ = nullptr;
    if (f) f(completed);
  }
  int shown = 0;

 private:
  std::function<void(bool)> pending_;
};

}  // namespace platform
