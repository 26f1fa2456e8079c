#include "platform/RewardedAds.h"

namespace platform {
namespace {
class NoAds final : public RewardedAds {
 public:
  void Show(std::function<void(bool)> done) override { done(false); }
};
std::unique_ptr<RewardedAds>& Installed() {
  static std::unique_ptr<RewardedAds> a;
  return a;
}
}  // namespace

RewardedAds& Ads() {
  if (!Installed()) Installed() = std::make_unique<NoAds>();
  return *Installed();
}
void SetAds(std::unique_ptr<RewardedAds> ads) { Installed() = std::move(ads); }

}  // namespace platform
