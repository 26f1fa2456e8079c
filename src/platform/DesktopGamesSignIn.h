// Desktop games sign-in: the signed-in desktop user stands in for the phone platform's player.
// Its id token is "payload.signature", both base64url: the payload is JSON {"iss", "sub",
// "name", "iat", "exp"} and the signature HMAC-SHA256 under Settings' gamesSignInKey, which the
// local game service checks before it trusts the user name.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/GamesSignIn.h"

namespace platform {

std::string MakeIdToken(const std::string& user, const std::string& key, int64_t nowUnix, int lifetimeSeconds);
struct IdTokenClaims {
  std::string subject;
  int64_t expires = 0;
};
// The claims of a token signed with key and not expired at nowUnix; nullopt otherwise.
std::optional<IdTokenClaims> VerifyIdToken(const std::string& token, const std::string& key, int64_t nowUnix);

// The desktop user's login name (never empty).
std::string DesktopUserName();

class DesktopGamesSignIn final : public GamesSignIn {
 public:
  // Key and lifetime from Settings when empty / 0.
  explicit DesktopGamesSignIn(std::string key = {}, int lifetimeSeconds = 0, std::string user = {});
  void Configure(const GamesSignInConfig& config) override { config_ = config; }
  void Activate() override {}
  bool IsAuthenticated() const override { return authenticated_; }
  void Authenticate(Answer answer) override { pending_.push_back(std::move(answer)); }
  void Poll() override;
  std::string IdToken() const override;  // a fresh token while authenticated
  std::string UserName() const override { return authenticated_ ? user_ : std::string(); }
  void SignOut() override { authenticated_ = false; }

 private:
  std::string key_;
  int lifetime_;
  std::string user_;
  bool authenticated_ = false;
  GamesSignInConfig config_;
  std::vector<Answer> pending_;
};

}  // namespace platform
