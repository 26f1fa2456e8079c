// The title as an automatic player goes through it (the headless program, the idle player):
// signs in as a guest when the sign-in buttons show, makes up a nickname when the account has
// none, and reports when Game Start is up. Taps go through the input queue like mouse clicks.
// It uses no game random draws, so seeded runs stay as they were.
#pragma once
#include <cstdint>
#include <string>

class TitleAutoSignIn {
 public:
  // Call before each frame while the title is shown; true once Game Start can be pressed.
  bool Step();

  // The nickname of try n for a guest id: "용사" and six digits (eight UTF-16 units).
  static std::string MakeNickname(const std::string& guestId, int attempt);

 private:
  int64_t lastTapFrame_ = -1;
  int attempts_ = 0;
};
