// Tweens of alpha, scale, position and rotation.
#include "engine/Tween.h"

#include <cstdint>

#include "engine/Time.h"
#include "engine/UI.h"

namespace engine {

namespace {
// Inlined into the frame's step; most tweens are linear, so that test comes first.
inline float Eased(Ease e, float t) {
  if (e == Ease::Linear) return t;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::EaseIn: return t * t;
    case Ease::EaseOut: return 1 - (1 - t) * (1 - t);
    case Ease::EaseInOut: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::BackOut: {
      float c1 = 1.70158f, c3 = c1 + 1, u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

// The remainder of p >= 0 (or NaN) by a power of two m, bit for bit what std::fmod gives (each
// step is exact in float) without its slow loop over the exponent. The whole part of the
// quotient is an integer conversion, exact below 2^31 (a float from 2^23 up is whole already);
// from 2^31 up, and for infinity and NaN, the quotient is its own whole part, as in std::trunc.
inline float WrapPow2(float p, float m) {
  const float q = p / m;
  const float whole = q < 2147483648.0f ? static_cast<float>(static_cast<int32_t>(q)) : q;
  return p - whole * m;
}
}  // namespace

float ApplyEase(Ease e, float t) { return Eased(e, t); }

void Tween::WriteAlpha(float a) {
  const std::size_t n = gameObject->components().size();
  if (n != seenComponents_ || (group_ && group_->dead_) || (graphic_ && graphic_->dead_)) {
    group_ = gameObject->GetComponent<CanvasGroup>();
    graphic_ = group_ ? nullptr : gameObject->GetComponent<Graphic>();
    seenComponents_ = n;
  }
  if (group_)
    group_->alpha = a;
  else if (graphic_)
    graphic_->color.a = a;
}

// Inlined into the frame's step: the scale loops (the breathing of every creature) first.
inline void Tween::Apply(float n) {
  const Vec2 v = Vec2::Lerp(from, to, Eased(ease, n));
  Transform& tr = gameObject->transform;
  switch (kind) {
    [[likely]] case TweenKind::Scale: tr.SetLocalScale(v); break;
    case TweenKind::Alpha: WriteAlpha(v.x); break;
    case TweenKind::Position: tr.SetLocalPosition(v); break;
    case TweenKind::Rotation: tr.SetLocalRotation(v.x); break;
  }
}

void Tween::Sample(float n) { Apply(n); }

void Tween::ResetToBeginning() {
  t_ = 0;
  finished_ = false;
  WakeUpdate();
  Sample(0);
}

void Tween::PlayForward() {
  playing = true;
  finished_ = false;
  WakeUpdate();
}

void Tween::OnEnable() {
  if (resetOnEnable) {
    ResetToBeginning();
    playing = true;
  }
}

// Out of the frame's step: a tween ends once.
void Tween::Finish() {
  Sample(1);
  finished_ = true;
  onFinished.Invoke();
}

void Tween::Update() {
  if (finished_) {
    SleepUpdate();  // until played again
    return;
  }
  if (!playing) return;
  t_ += ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
  if (t_ < delay) return;
  // At least +0 or NaN: t_ is not below delay (and t_ is never -0).
  const float p = (t_ - delay) / (duration > 0 ? duration : 1e-6f);
  float n;
  switch (style) {
    case TweenStyle::Once:
      if (p >= 1) {
        Finish();
        return;
      }
      n = p;
      break;
    case TweenStyle::Loop: n = WrapPow2(p, 1.0f); break;
    [[likely]] case TweenStyle::PingPong: {
      const float m = WrapPow2(p, 2.0f);
      n = m <= 1 ? m : 2 - m;
      break;
    }
    default: return;
  }
  Apply(n);
}

Tween* Tween::Add(GameObject* obj, TweenKind kind, Vec2 from, Vec2 to, float duration, TweenStyle style) {
  auto* t = obj->AddComponent<Tween>();
  t->kind = kind;
  t->from = from;
  t->to = to;
  t->duration = duration;
  t->style = style;
  return t;
}

}  // namespace engine
