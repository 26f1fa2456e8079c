// The altar's dragon figures as drawn: each figure's picture follows its animator. At rest the
// figure breathes slowly; in the "att" state (set when the figure takes over) it rears up and
// breathes fire once per clip. Figure 0 has no animator and only rests.
#pragma once
#include <string>

#include "engine/Animator.h"
#include "engine/UI.h"

class AltarDragonPose : public engine::Component {
 public:
  // Figure 0..2 and its animator (null for figure 0); the builder calls it once.
  void Set(int figure, engine::Animator* animator);

  // "idle" (looping) and "att" (looping fire breath), entered while the bool "att" is set.
  static const engine::AnimatorController& Controller();
  static std::string Sprite(int figure, bool breathing);
  // Whether the picture shows the breath at this moment of the "att" clip.
  static bool bBreathAt(float normalizedTime);

  void Update() override;

 private:
  engine::Animator* anim_ = nullptr;
  engine::Image* image_ = nullptr;
  std::string rest_, breath_;
};
