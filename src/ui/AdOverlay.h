// The desktop stand-in of the ad networks: a full-window dark overlay above every canvas with
// the title "광고", a countdown and a close button; input beneath is blocked. Watched to the end:
// earned reward, then closed. Closed early (the button or Escape): closed only. The fallback
// network has no ads on the desktop.
#pragma once
#include <memory>

#include "platform/RewardedAds.h"

namespace ui_ads {
constexpr float kAdSeconds = 5;
// The networks for the window; the overlay is built on the first show.
std::unique_ptr<platform::RewardedAds> MakeDesktopRewardedAds();
}  // namespace ui_ads
