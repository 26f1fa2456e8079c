// Small components that screens attach to interface objects:
//   TweenTime        hides its object delayTime seconds (scaled) after each showing
//   TweenReset       restarts its tweens each time its object is shown
//   Pingpong         pulses (LOOP, by frames) or spins (ROTATION, by time) an element
//   CanvasSizeMaker  sets its canvas scaler's width-or-height match from the screen's aspect
//                    before the first frame; the scale it gives is kept where the whole canvas
//                    fits (engine/CanvasScaler.h), so no window crops the menu bar
#pragma once
#include <vector>

#include "engine/CanvasScaler.h"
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

class CanvasSizeMaker : public engine::Component {
 public:
  engine::CanvasScaler* _canvasScaler = nullptr;
  void Start() override;
  // The aspect w/h from 0.6 up, else 0 (follow the width); kept in 0..1, so a landscape
  // window follows the height.
  static float fMatchFor(int width, int height);
  // A scene's main canvas: its scaler and the maker that sets it.
  static CanvasSizeMaker* AddTo(engine::GameObject* canvas);
};
