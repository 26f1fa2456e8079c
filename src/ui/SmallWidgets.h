// Small components that screens attach to interface objects:
//   TweenTime        hides its object delayTime seconds (scaled) after each showing
//   TweenReset       restarts its tweens each time its object is shown
//   Pingpong         pulses (LOOP, by frames) or spins (ROTATION, by time) an element
// Canvases need no scaler: the 720x1280 canvas is letterboxed into any window whole, so every
// region (top bar to menu bar) stays visible; a width-or-height match would crop it.
#pragma once
#include <vector>

#include "engine/Tween.h"
#include "engine/UI.h"
#include "platform/Statics.h"

class TweenTime : public engine::Component {
 public:
  float delayTime = 2;
  engine::RoutineHandle couTweenTime = 0;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Cou_TweenTime();
};

class TweenReset : public engine::Component {
 public:
  engine::Tween* ts = nullptr;
  engine::Tween* tr = nullptr;
  engine::Tween* ts_pos = nullptr;
  std::vector<engine::Tween*> ta;
  void OnEnable() override;
  static void Restart(engine::Tween* t);
};

class Pingpong : public engine::Component {
 public:
  enum class PPTYPE { NONE = 0, LOOP = 1, ROTATION = 2 };
  PPTYPE PPtype = PPTYPE::NONE;
  engine::Transform* Trs_target = nullptr;
  engine::RectTransform* rect_target = nullptr;
  engine::Vec2 _orgpos{};
  engine::Vec2 _orgscale{1, 1};
  float _ppSize = 1.1f;
  float _ppSpeed = 0.01f;
  bool _loopflag = false;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  void PulseStep();
  bool bOrgPosRecorded_ = false;
};
