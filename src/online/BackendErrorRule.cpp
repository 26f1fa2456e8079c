// The failed-call rule; see the header for the variants.
#include "online/BackendErrorRule.h"

#include "online/LoginManager.h"
#include "platform/GamesSignIn.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "ui/GlobalToast.h"

namespace {

using Variant = BackendErrorRule::Variant;
using platform::ServiceResult;

constexpr size_t kShownMax = 300;  // bytes of a shown service text

bool Has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// A service text as the toast shows it (cut to its shown length).
void ToastShown(std::string_view text) { view::Toast(BackendErrorRule::ShownText(text)); }

void BlockIfNamed(std::string_view message) {
  if (!Has(message, BackendErrorRule::kBlockedUser) && !Has(message, BackendErrorRule::kBlockedDevice)) return;
  if (GlobalToast::instance && GlobalToast::instance->obj_BlockUserPopUp)
    GlobalToast::instance->obj_BlockUserPopUp->SetActive(true);
}

bool ServerUnstable(const ServiceResult& r) {
  return r.IsStatus("408") || r.IsStatus("500") || r.IsStatus("502") || r.IsStatus("503");
}

// "401": refresh once when the message names the expired token; a refused refresh may mean a
// blocked account, which the first call's message names.
void Unauthorised(const ServiceResult& r, Variant v) {
  const std::string& m = r.message;
  const bool signIn = v == Variant::SignIn || v == Variant::GuestSignIn || v == Variant::GamesSignIn;
  if (signIn && Has(m, BackendErrorRule::kMaintenance)) {
    if (LoginManager::instance && LoginManager::instance->obj_ServerCheckPopUp)
      LoginManager::instance->obj_ServerCheckPopUp->SetActive(true);
    return;
  }
  const bool expired = Has(m, BackendErrorRule::kBadBadAccessToken) || (signIn && Has(m, BackendErrorRule::kBadAccessToken));
  if (expired) {
    ServiceResult refresh = platform::Service().TokenRefresh();
    if (refresh.IsSuccess() || Has(refresh.message, BackendErrorRule::kBadRefreshToken)) return;
    if (v == Variant::GamesSignIn || refresh.IsStatus("401")) BlockIfNamed(m);
    return;
  }
  if (v == Variant::GuestSignIn && Has(m, BackendErrorRule::kBadCustomId)) {
    platform::Service().GuestForget();
    ToastShown("다시 시도해 주시기 바랍니다");
  }
}

// The nickname cases; true when the code was one of "400" or "409" (handled or ignored).
bool NicknameCase(const ServiceResult& r, Variant v) {
  const std::string& m = r.message;
  if (r.IsStatus("409")) {
    if (Has(m, "Duplicated nickname")) ToastShown("중복된 닉네임입니다");
    return true;
  }
  if (!r.IsStatus("400")) return false;
  if (Has(m, "not be blank"))
    ToastShown("공백이 있습니다");
  else if (Has(m, "bad nickname"))
    ToastShown("닉네임 길이가 초과되었습니다");
  else if (v == Variant::NicknameCreate && Has(m, "undefined nickname"))
    ToastShown("올바른 닉네임이 아닙니다");
  return true;
}

}  // namespace

std::string BackendErrorRule::ShownText(std::string_view text) {
  std::string out(text);
  const auto cut = [&out](const std::string& secret) {
    if (secret.size() < 4) return;  // too short to be a secret worth hunting; avoids eating words
    for (size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at))
      out.replace(at, secret.size(), "***");
  };
  cut(platform::Settings::Get().signatureKey);
  cut(LoginManager::sBackEndSignatureKey);
  if (platform::HasGamesSignIn()) cut(platform::GamesSignInService().IdToken());
  if (out.size() > kShownMax) {
    size_t end = kShownMax;
    while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80) --end;  // whole characters
    out.resize(end);
  }
  return out;
}

void BackendErrorRule::ShowException(std::string_view text) { ToastShown(text); }

void BackendErrorRule::Apply(std::string_view label, const ServiceResult& r, Variant v) {
  if (v != Variant::Silent && v != Variant::Coupon)
    platform::LogWarn(std::string(label) + " Error Message : " + ShownText(r.message));
  if (v == Variant::GuestSignIn || v == Variant::GamesSignIn) ToastShown(r.message);

  if (!r.HasStatus()) {
    ToastShown(r.message);
  } else if ((v == Variant::NicknameCheck || v == Variant::NicknameCreate) && NicknameCase(r, v)) {
  } else if (v == Variant::Coupon && r.IsStatus("404")) {
    ToastShown("유효하지 않는 쿠폰입니다");
  } else if (r.IsStatus("401")) {
    Unauthorised(r, v);
  } else if (r.IsStatus("403")) {
    BlockIfNamed(r.message);
  } else if (ServerUnstable(r)) {
    view::Toast(96);
  } else {
    ToastShown(r.message);
  }
}
