// The process-wide games sign-in and the refusing stand-in used while none is installed.
#include "platform/GamesSignIn.h"

#include <vector>

namespace platform {
namespace {

class UnavailableGamesSignIn final : public GamesSignIn {
 public:
  void Configure(const GamesSignInConfig&) override {}
  void Activate() override {}
  bool IsAuthenticated() const override { return false; }
  void Authenticate(Answer answer) override { pending_.push_back(std::move(answer)); }
  void Poll() override {
    // The queue is moved out before the callbacks run, so an answer that calls Authenticate again
    // adds to pending_ without disturbing this loop, and is served by the next Poll.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& a : due)
      if (a) a(false);
  }
  std::string IdToken() const override { return {}; }
  std::string UserName() const override { return {}; }
  void SignOut() override {}

 private:
  std::vector<Answer> pending_;
};

std::unique_ptr<GamesSignIn>& Installed() {
  static std::unique_ptr<GamesSignIn> s;
  return s;
}

}  // namespace

GamesSignIn& GamesSignInService() {
  static UnavailableGamesSignIn unavailable;
  auto& s = Installed();
  return s ? *s : static_cast<GamesSignIn&>(unavailable);
}

void SetGamesSignIn(std::unique_ptr<GamesSignIn> signIn) { Installed() = std::move(signIn); }
bool HasGamesSignIn() { return Installed() != nullptr; }

}  // namespace platform
