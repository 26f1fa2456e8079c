// Timed hide, tween restart, pulse/spin and the canvas match.
#include "ui/SmallWidgets.h"

#include <algorithm>

#include "engine/Screen.h"
#include "engine/Time.h"

// ---- TweenTime ----

void TweenTime::OnEnable() {
  // Showing the object again cancels the pending timer, so the full delay counts from the latest
  // showing.
  if (couTweenTime) StopCoroutine(couTweenTime);
  couTweenTime = StartCoroutine(Cou_TweenTime());
}

void TweenTime::OnDisable() {
  if (couTweenTime) StopCoroutine(couTweenTime);
  couTweenTime = 0;
}

engine::Routine TweenTime::Cou_TweenTime() {
  co_await engine::WaitForSeconds(delayTime);
  // Cleared before hiding: SetActive(false) leads to OnDisable, which would otherwise stop the
  // very routine that is running here.
  couTweenTime = 0;
  gameObject->SetActive(false);
}

// ---- TweenReset ----

void TweenReset::Restart(engine::Tween* t) {
  if (!t) return;
  t->SetEnabled(true);
  t->ResetToBeginning();
}

void TweenReset::OnEnable() {
  Restart(ts_pos);
  Restart(tr);
  for (auto* a : ta) Restart(a);
  // An assigned scale tween wins; without one, only the first Scale tween among the object's
  // components is restarted.
  if (ts) {
    Restart(ts);
    return;
  }
  for (auto& c : gameObject->components())
    if (auto* t = dynamic_cast<engine::Tween*>(c.get()); t && t->kind == engine::TweenKind::Scale) {
      Restart(t);
      break;
    }
}

// ---- Pingpong ----

void Pingpong::Awake() {
  if (Trs_target) _orgscale = Trs_target->localScale();
}

void Pingpong::OnEnable() {
  if (PPtype == PPTYPE::LOOP && Trs_target) {
    _orgpos = Trs_target->localPosition();
    bOrgPosRecorded_ = true;
  }
}

void Pingpong::Update() {
  switch (PPtype) {
    case PPTYPE::ROTATION:
      if (rect_target) {
        auto& t = rect_target->gameObject->transform;
        // Scaled by frame time, so the speed is per second: at _ppSpeed 360, a frame of 0.02 s
        // lowers the angle by 7.2.
        t.SetLocalRotation(t.localRotation() - engine::Time::deltaTime * _ppSpeed);
      }
      break;
    case PPTYPE::LOOP:
      PulseStep();
      break;
    case PPTYPE::NONE:
      break;
  }
}

void Pingpong::PulseStep() {
  if (!Trs_target) return;
  engine::Vec2 s = Trs_target->localScale();
  // Grows one step a frame until x reaches _ppSize, then _loopflag keeps it shrinking until x is
  // back at the recorded scale. From 1 to 1.1 in steps of 0.01 that is about ten frames each way,
  // whatever the frame rate.
  if (s.x < _ppSize && !_loopflag) {
    Trs_target->SetLocalScale(s + engine::Vec2(_ppSpeed, _ppSpeed));
    return;
  }
  _loopflag = true;
  s -= engine::Vec2(_ppSpeed, _ppSpeed);
  Trs_target->SetLocalScale(s);
  if (s.x <= _orgscale.x) _loopflag = false;
}

void Pingpong::OnDisable() {
  if (!Trs_target) return;
  // Only a pulse recorded a position to go back to; a spin leaves its target where it is.
  if (bOrgPosRecorded_) Trs_target->SetLocalPosition(_orgpos);
  Trs_target->SetLocalScale(_orgscale);
}


// ---- CanvasSizeMaker ----

float CanvasSizeMaker::fMatchFor(int width, int height) {
  // Guards the division below; a window without a size falls back to following the width.
  if (width <= 0 || height <= 0) return 0;
  const float r = static_cast<float>(width) / static_cast<float>(height);
  // 1080x1920 gives 0.5625, under the threshold, so 0; 1200x1920 gives 0.625 and keeps it;
  // 1920x1080 gives 1.78, clamped to 1.
  return std::clamp(r >= 0.6f ? r : 0.0f, 0.0f, 1.0f);
}

void CanvasSizeMaker::Start() {
  if (!_canvasScaler) _canvasScaler = gameObject->GetComponent<engine::CanvasScaler>();
  if (_canvasScaler) _canvasScaler->matchWidthOrHeight = fMatchFor(engine::Screen::width, engine::Screen::height);
}

CanvasSizeMaker* CanvasSizeMaker::AddTo(engine::GameObject* canvas) {
  auto* maker = canvas->AddComponent<CanvasSizeMaker>();
  // Stored here so that Start uses this scaler and skips its own lookup.
  maker->_canvasScaler = canvas->AddComponent<engine::CanvasScaler>();
  return maker;
}
