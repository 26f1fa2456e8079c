/*
 * Plays a rewarded ad as a timed overlay and reports its course through callbacks. The factory
 * makes one ad object per request; Load marks it ready at once, and Show, which works only after
 * Load and only once, hands the callbacks to an overlay shared by all ads. The overlay's Update
 * counts down, and Finish hides it and reports the outcome. The callbacks are held by shared_ptr,
 * so a running countdown can still deliver them after its ad object is gone.
 */
#include "ui/AdOverlay.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "ui/Layout.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

namespace ui_ads {
namespace {

struct Showing {
  std::shared_ptr<platform::RewardedAdCallbacks> callbacks;
};

// Runs the countdown on unscaled time; delivers the callbacks when it ends or is closed.
class AdOverlay : public engine::Component {
 public:
  engine::Text* countdown = nullptr;
  // Set while an ad is running and null otherwise; Update does nothing without it.
  std::shared_ptr<platform::RewardedAdCallbacks> callbacks;
  float left = 0;

  void Begin(std::shared_ptr<platform::RewardedAdCallbacks> cb) {
    callbacks = std::move(cb);
    left = kAdSeconds;
    gameObject->SetActive(true);
    if (callbacks && callbacks->onAdOpening) callbacks->onAdOpening();
    Draw();
  }
  void Update() override {
    if (!callbacks) return;
    if (engine::Input::GetBackKeyDown()) {
      engine::Input::ConsumeBackKey();  // the back key answers the ad, nothing beneath it
      Finish(false);
      return;
    }
    left -= engine::Time::unscaledDeltaTime;
    if (left <= 0) Finish(true);
    else Draw();
  }
  void Finish(bool watched) {
    // The callbacks leave the member before any is called. A handler that starts another ad
    // therefore keeps its new callbacks, and a second Finish finds null and reports nothing twice.
    auto cb = std::move(callbacks);
    callbacks.reset();
    gameObject->SetActive(false);
    if (!cb) return;
    if (watched && cb->onUserEarnedReward) cb->onUserEarnedReward();
    if (cb->onAdClosed) cb->onAdClosed();
  }

 private:
  void Draw() {
    // Rounded up, so 4.2 seconds left shows 5 and 0.3 shows 1. Zero is not shown by the countdown,
    // because Update finishes at that point.
    if (countdown) countdown->SetText(std::to_string(static_cast<int>(std::ceil(left))) + "초 후 보상");
  }
};

// Reuses the overlay of an earlier show if it is found, and builds it otherwise. The canvas is
// kept across scene changes.
AdOverlay* Overlay() {
  if (engine::GameObject* kept = engine::FindObject("AdCanvas/AdOverlay"))
    if (auto* o = kept->GetComponent<AdOverlay>()) return o;
  engine::GameObject* canvas = engine::CreateCanvas("AdCanvas", Style::kOrderServiceSheet);
  engine::DontDestroyOnLoad(canvas);
  engine::GameObject* root = Widgets::FillNode(canvas, "AdOverlay");
  Widgets::Dim(root, "Block", engine::Color(0, 0, 0, 0.92f));
  const engine::Rect panel = Layout::Center(Layout::Band(0, Style::kCanvasH), 560, 360);
  engine::GameObject* p = Widgets::Panel(root, "Panel", panel)->gameObject;
  const engine::Rect in{0, 0, panel.w, panel.h};
  Widgets::Label(p, "Title", "광고", Layout::Place(in, 400, 56, 0.5f, 0.1f), Style::kFontTitle, Style::kText,
                 engine::TextAnchor::MiddleCenter, true);
  auto* o = root->AddComponent<AdOverlay>();
  o->countdown = Widgets::Label(p, "Countdown", "", Layout::Place(in, 400, 40, 0.5f, 0.5f), Style::kFontBody,
                                Style::kTextSecondary);
  Widgets::MakeButton(p, "CloseBtn", "닫기", Layout::Place(in, 200, 72, 0.5f, 0.9f), Widgets::ButtonKind::Plain,
                      [o] { o->Finish(false); });
  root->SetActive(false);
  return o;
}

class DesktopAd final : public platform::RewardedAd {
 public:
  explicit DesktopAd(platform::RewardedAdCallbacks cb) : cb_(std::make_shared<platform::RewardedAdCallbacks>(std::move(cb))) {}
  void Load() override {
    loaded_ = true;
    if (cb_->onAdLoaded) cb_->onAdLoaded();
  }
  // False again once shown, so each ad object plays one time and the next ad needs a new one.
  bool IsLoaded() const override { return loaded_ && !shown_; }
  void Show() override {
    if (!IsLoaded()) return;
    shown_ = true;
    Overlay()->Begin(cb_);
  }

 private:
  std::shared_ptr<platform::RewardedAdCallbacks> cb_;
  bool loaded_ = false, shown_ = false;
};

class DesktopAds final : public platform::RewardedAds {
 public:
  std::unique_ptr<platform::RewardedAd> CreateRewardedAd(const std::string& id, platform::RewardedAdCallbacks cb) override {
    // An empty id yields null, so the caller must test the result before loading.
    if (id.empty()) return nullptr;
    return std::make_unique<DesktopAd>(std::move(cb));
  }
  void FallbackInitialize(const std::string&) override {}
  bool FallbackIsReady(const std::string&) const override { return false; }
  void FallbackShow(const std::string&) override {}
  void AddListener(platform::FallbackAdListener*) override {}
  void RemoveListener(platform::FallbackAdListener*) override {}
};

}  // namespace

std::unique_ptr<platform::RewardedAds> MakeDesktopRewardedAds() { return std::make_unique<DesktopAds>(); }

}  // namespace ui_ads
