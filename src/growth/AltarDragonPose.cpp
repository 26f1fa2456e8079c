/*
 * Turns the state of an animator into a picture and a scale for the figure, once per frame. Set
 * comes first: it looks up the image and stores both picture names, and until an image is found
 * Update returns at once.
 */
#include "growth/AltarDragonPose.h"

#include <cmath>

#include "engine/SpriteNames.h"
#include "engine/Time.h"

namespace {
constexpr float kIdleLength = 1.6f;
constexpr float kBreathLength = 1.2f;
constexpr float kPi = 3.14159265f;

engine::AnimatorController MakeController() {
  engine::AnimatorController c;
  c.defaultState = "idle";
  c.states = {{"idle", kIdleLength, true, "", {}}, {"att", kBreathLength, true, "", {}}};
  engine::AnimTransition on;
  on.to = "att";
  on.boolParam = "att";
  engine::AnimTransition off;
  off.from = "att";
  off.to = "idle";
  off.boolParam = "att";
  off.boolValue = false;
  c.transitions = {on, off};
  return c;
}
}  // namespace

const engine::AnimatorController& AltarDragonPose::Controller() {
  static const engine::AnimatorController c = MakeController();
  return c;
}

std::string AltarDragonPose::Sprite(int figure, bool breathing) {
  return engine::sprites::AltarDragonName(figure, breathing);
}

bool AltarDragonPose::bBreathAt(float t) {
  // Only the position within the current loop counts: 2.4 becomes 0.4 and shows the breath, 2.8
  // becomes 0.8 and does not.
  t -= std::floor(t);
  return t >= 0.25f && t < 0.75f;
}

void AltarDragonPose::Set(int figure, engine::Animator* animator) {
  anim_ = animator;
  image_ = gameObject->GetComponent<engine::Image>();
  rest_ = Sprite(figure, false);
  breath_ = Sprite(figure, true);
}

void AltarDragonPose::Update() {
  if (!image_) return;
  float scale;
  bool breathing = false;
  if (anim_ && anim_->IsInState("att")) {
    const float t = anim_->NormalizedTime();
    breathing = bBreathAt(t);
    // Half a sine wave per loop: 1 at both ends and 1.05 in the middle, so the loops join without
    // a jump.
    scale = 1 + 0.05f * std::sin(kPi * (t - std::floor(t)));  // rears up over the clip
  } else {
    // A full wave every 1.6 seconds on the global clock, which needs no animator: 1.015 at 0.4 s,
    // 0.985 at 1.2 s.
    scale = 1 + 0.015f * std::sin(2 * kPi * engine::Time::time / kIdleLength);
  }
  const std::string& want = breathing ? breath_ : rest_;
  if (image_->sprite != want) image_->sprite = want;
  gameObject->transform.SetLocalScale({scale, scale});
}
