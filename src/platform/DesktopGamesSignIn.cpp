/*
 * Issues and checks signed id tokens, and offers them through a sign-in that succeeds without
 * asking the user. Authenticate only queues its callback; Poll later marks the user as signed in
 * and answers, so nothing happens until Poll is called. From then until SignOut, IdToken mints a
 * new token per call. Minting and checking share the same signing helper and issuer, so they must
 * change together.
 */
#include "platform/DesktopGamesSignIn.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/Device.h"
#include "platform/Json.h"
#include "platform/Secure.h"
#include "platform/Settings.h"

namespace platform {
namespace {

constexpr const char* kIssuer = "harudan-desktop";

std::string Sign(const std::string& key, const std::string& payloadB64) {
  // The signature covers the encoded text, so checking it never depends on how JSON is written out
  // again.
  return Base64UrlEncode(HmacSha256(key, payloadB64));
}

}  // namespace

std::string MakeIdToken(const std::string& user, const std::string& key, int64_t nowUnix, int lifetimeSeconds) {
  Json payload{{"iss", kIssuer}, {"sub", user}, {"name", user}, {"iat", nowUnix}, {"exp", nowUnix + lifetimeSeconds}};
  std::string p = Base64UrlEncode(DumpJson(payload));
  return p + "." + Sign(key, p);
}

std::optional<IdTokenClaims> VerifyIdToken(const std::string& token, const std::string& key, int64_t nowUnix) {
  if (key.empty() || token.size() > 4096) return std::nullopt;
  size_t dot = token.find('.');
  // Exactly one dot is allowed, so the split into payload and signature is unambiguous.
  if (dot == std::string::npos || token.find('.', dot + 1) != std::string::npos) return std::nullopt;
  std::string p = token.substr(0, dot);
  // The signature is checked before decoding, so unsigned bytes never reach the JSON parser. The
  // constant-time comparison avoids revealing through timing how much of a guess matched.
  if (!ConstantTimeEqual(Sign(key, p), token.substr(dot + 1))) return std::nullopt;
  auto bytes = Base64UrlDecode(p);
  if (!bytes) return std::nullopt;
  auto payload = ParseJson(*bytes);
  if (!payload || !payload->is_object()) return std::nullopt;
  const Json& j = *payload;
  if (JsonString(j, "iss") != kIssuer) return std::nullopt;
  std::string sub = JsonString(j, "sub");
  auto exp = j.find("exp");
  auto iat = j.find("iat");
  // Both times must be integers before they are read below. A token minted at 1000 for 60 seconds
  // passes at 1059 and is expired at 1060.
  if (sub.empty() || exp == j.end() || !exp->is_number_integer() || iat == j.end() || !iat->is_number_integer())
    return std::nullopt;
  // A little leeway for a token minted just now on a clock a moment ahead.
  if (exp->get<int64_t>() <= nowUnix || iat->get<int64_t>() > nowUnix + 300) return std::nullopt;
  return IdTokenClaims{sub, exp->get<int64_t>()};
}

std::string DesktopUserName() {
  if (passwd* pw = getpwuid(getuid()); pw && pw->pw_name && pw->pw_name[0]) return pw->pw_name;
  if (const char* u = std::getenv("USER"); u && u[0]) return u;
  return "desktop";
}

DesktopGamesSignIn::DesktopGamesSignIn(std::string key, int lifetimeSeconds, std::string user)
    : key_(key.empty() ? Settings::Get().gamesSignInKey : std::move(key)),
      lifetime_(lifetimeSeconds > 0 ? lifetimeSeconds : Settings::Get().idTokenSeconds),
      user_(user.empty() ? DesktopUserName() : std::move(user)) {}

void DesktopGamesSignIn::Poll() {
  // The queue is emptied before the callbacks run, so one that calls Authenticate again is
  // answered at the next Poll and cannot disturb this loop.
  auto due = std::move(pending_);
  pending_.clear();
  for (auto& answer : due) {
    // Set before the answer, so the callback can already ask for IdToken.
    authenticated_ = true;
    if (answer) answer(true);
  }
}

std::string DesktopGamesSignIn::IdToken() const {
  if (!authenticated_) return {};
  return MakeIdToken(user_, key_, Device::NowUnix(), lifetime_);
}

}  // namespace platform
