// An idle player, for the headless program, its screenshots and the determinism test. Before
// each frame it looks at the screen and taps as a player who only wants the hero to grow:
//   1. on the title: closes the save notice when one shows, signs in as a guest (a nickname the first time), then presses Game Start,
//      once;
//   2. once the play scene runs: switches on the automatic boss challenge, once (left alone
//      when the stored switch is already on);
//   3. then: switches on automatic skills with the quick-slot bar's AUTO switch, once.
// Taps go through the input queue like a mouse click, so they reach whatever is on top.
#pragma once
#include <cstdint>

#include "online/TitleAutoSignIn.h"

class IdlePlayer {
 public:
  // Call before each engine frame.
  void Act();

  bool gameStartPressed() const { return gameStartPressed_; }
  bool bossAutoOn() const { return bossAutoOn_; }
  bool autoSkillsOn() const { return autoSkillsOn_; }

 private:
  void PressGameStart();
  void TurnOnBossAuto();
  void TurnOnAutoSkills();

  TitleAutoSignIn signIn_;
  bool gameStartPressed_ = false;
  bool bossAutoOn_ = false;
  bool autoSkillsOn_ = false;
  int64_t bossAutoTappedAt_ = -1;  // frame of the last tap on the switch
  int64_t autoTappedAt_ = -1;      // frame of the last tap on the auto-skill switch
  int64_t noticeTappedAt_ = -1;  // frame of the last tap on the save notice's 확인
};
