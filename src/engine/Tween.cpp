// Tweens of alpha, scale, position and rotation.
#include "engine/Tween.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/UI.h"

namespace engine {

float ApplyEase(Ease e, float t) {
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

void Tween::Sample(float n) {
  Vec2 v = Vec2::Lerp(from, to, ApplyEase(ease, n));
  switch (kind) {
    case TweenKind::Alpha:
      if (auto* g = gameObject->GetComponent<CanvasGroup>())
        g->alpha = v.x;
      else if (auto* gr = gameObject->GetComponent<Graphic>())
        gr->color.a = v.x;
      break;
    case TweenKind::Scale: gameObject->transform.SetLocalScale(v); break;
    case TweenKind::Position: gameObject->transform.SetLocalPosition(v); break;
    case TweenKind::Rotation: gameObject->transform.SetLocalRotation(v.x); break;
  }
}

// The remainder of p >= 0 by a power of two m, bit for bit what std::fmod gives (each step
// is exact in float) without its slow loop over the exponent.
static float WrapPow2(float p, float m) { return p - std::trunc(p / m) * m; }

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

void Tween::Update() {
  if (finished_) {
    SleepUpdate();  // until played again
    return;
  }
  if (!playing) return;
  t_ += ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
  if (t_ < delay) return;
  float d = duration > 0 ? duration : 1e-6f;
  float p = (t_ - delay) / d;
  switch (style) {
    case TweenStyle::Once:
      if (p >= 1) {
        Sample(1);
        finished_ = true;
        onFinished.Invoke();
        return;
      }
      Sample(p);
      break;
    case TweenStyle::Loop: Sample(WrapPow2(p, 1.0f)); break;
    case TweenStyle::PingPong: {
      float m = WrapPow2(p, 2.0f);
      Sample(m <= 1 ? m : 2 - m);
      break;
    }
  }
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
