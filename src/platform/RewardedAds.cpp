// The process-wide ad networks and the empty stand-in used while none is installed.
#include "platform/RewardedAds.h"

namespace platform {
namespace {

// Keeps the one RewardedAds object of the process in a function-local static slot and, while that
// slot is empty, answers through do-nothing classes, so callers of Ads() can create, load and show
// ads without a null check.
class EmptyAd final : public RewardedAd {
 public:
  void Load() override {}
  bool IsLoaded() const override { return false; }
  void Show() override {}
};

class NoAds final : public RewardedAds {
 public:
  std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string&, RewardedAdCallbacks) override {
    return std::make_unique<EmptyAd>();
  }
  void FallbackInitialize(const std::string&) override {}
  bool FallbackIsReady(const std::string&) const override { return false; }
  void FallbackShow(const std::string&) override {}
  void AddListener(FallbackAdListener*) override {}
  void RemoveListener(FallbackAdListener*) override {}
};

std::unique_ptr<RewardedAds>& Installed() {
  static std::unique_ptr<RewardedAds> s;
  return s;
}

}  // namespace

const char* AdShowResultName(AdShowResult r) {
  switch (r) {
    case AdShowResult::Completed: return "COMPLETED";
    case AdShowResult::Skipped: return "SKIPPED";
    case AdShowResult::Failed: return "FAILED";
  }
  return "UNKNOWN";
}

// The result refers to whatever is installed at this moment. SetAds destroys the previous object,
// so fetch the reference again instead of keeping it. Passing null to SetAds brings back the empty
// networks.
RewardedAds& Ads() {
  static NoAds none;
  auto& s = Installed();
  return s ? *s : static_cast<RewardedAds&>(none);
}

void SetAds(std::unique_ptr<RewardedAds> ads) { Installed() = std::move(ads); }
bool HasAds() { return Installed() != nullptr; }

}  // namespace platform
