/*
 * Each Step call looks at which title objects are visible and answers with one tap at most, so
 * signing in takes many calls. Game Start is checked first, then the nickname popup, then the
 * login group. The frame of the last tap and the count of nickname tries are the only state kept
 * between calls.
 */
#include "online/TitleAutoSignIn.h"

#include <fmt/format.h>

#include <functional>

#include "engine/Engine.h"
#include "online/LoginManager.h"
#include "platform/GameService.h"

namespace {

// Frames to let a tap land (and the answer show) before the next one.
constexpr int64_t kSettleFrames = 20;

bool Visible(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

void Tap(const engine::GameObject* o) {
  engine::Vec2 p = o->rect->WorldRect().Center();
  engine::Input::PushDown(p);
  engine::Input::PushUp(p);
}

}  // namespace

std::string TitleAutoSignIn::MakeNickname(const std::string& guestId, int attempt) {
  // Hashing the try number along with the id gives a later try a new chance at a different name.
  size_t h = std::hash<std::string>{}(guestId + "#" + std::to_string(attempt));
  return fmt::format("용사{:06d}", h % 1000000);
}

bool TitleAutoSignIn::Step() {
  LoginManager* lm = LoginManager::instance;
  if (!lm) return false;
  if (Visible(lm->obj_GameStartBtn)) return true;
  const int64_t now = engine::Time::frameCount;
  // At -1 there was no tap yet, so nothing is waited for; after a tap at frame 100 the next can
  // come at 120.
  if (lastTapFrame_ >= 0 && now - lastTapFrame_ < kSettleFrames) return false;
  if (Visible(lm->obj_NickCreatePopUp) && lm->InputField_Nick) {
    lm->InputField_Nick->SetText(MakeNickname(platform::Service().GuestId(), attempts_++));
    if (auto* ok = lm->obj_NickCreatePopUp->Find("Panel/Body/OkBtn")) Tap(ok);
    lastTapFrame_ = now;
  } else if (Visible(lm->obj_LoginGroup)) {
    if (auto* guest = lm->obj_LoginGroup->Find("GuestLoginBtn")) Tap(guest);
    lastTapFrame_ = now;
  }
  return false;
}
