// Games sign-in of the platform: who the player is outside the game service. The title asks
// whether a user is signed in, asks it to authenticate, and reads the user's id token and name;
// the game service checks the id token (FederatedSignIn).
//
// Authenticate never answers inside the call: the answer comes from a later Poll (the game
// calls Poll once a frame), as the phone platform answers through a later callback.
// Implementations:
//   DesktopGamesSignIn   the desktop user; the id token is signed with Settings' gamesSignInKey
//                        (HMAC-SHA256), which the local game service verifies
//   ScriptedGamesSignIn  tests: answers set by the test, delivered on a later Poll
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct GamesSignInConfig {
  bool requestIdToken = true;
  bool requestServerAuthCode = true;
  bool forceRefresh = false;
  bool debugLogging = true;
};

class GamesSignIn {
 public:
  using Answer = std::function<void(bool success)>;
  virtual ~GamesSignIn() = default;

  virtual void Configure(const GamesSignInConfig& config) = 0;
  virtual void Activate() = 0;  // make it the active sign-in platform
  virtual bool IsAuthenticated() const = 0;
  // Starts an authentication; answer(success) runs from a later Poll, exactly once.
  // A request while one is pending replaces nothing: both answers come.
  virtual void Authenticate(Answer answer) = 0;
  virtual void Poll() = 0;
  // Empty while not authenticated. The id token is a secret: never log it.
  virtual std::string IdToken() const = 0;
  virtual std::string UserName() const = 0;
  virtual void SignOut() = 0;
};

// The process-wide games sign-in. Without one installed, GamesSignInService() gives one that
// refuses every authentication (on the next Poll).
GamesSignIn& GamesSignInService();
void SetGamesSignIn(std::unique_ptr<GamesSignIn> signIn);
bool HasGamesSignIn();

}  // namespace platform
