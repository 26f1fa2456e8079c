// Tweens of alpha, scale, position (anchored position for UI) and rotation. A tween plays on
// enable from its start (when resetOnEnable), and can be reset to the beginning.
#pragma once
#include <cstddef>

#include "engine/Event.h"
#include "engine/Object.h"

namespace engine {

class CanvasGroup;
class Graphic;

enum class TweenKind { Alpha, Scale, Position, Rotation };
enum class TweenStyle { Once, Loop, PingPong };
enum class Ease { Linear, EaseIn, EaseOut, EaseInOut, BackOut };

class Tween : public Component {
 public:
  TweenKind kind = TweenKind::Alpha;
  TweenStyle style = TweenStyle::Once;
  Ease ease = Ease::Linear;
  Vec2 from{}, to{};         // alpha and rotation use x
  float duration = 1;
  float delay = 0;
  bool ignoreTimeScale = false;
  bool resetOnEnable = true;
  bool playing = true;
  Event<> onFinished;

  void ResetToBeginning();
  void PlayForward();
  void Sample(float normalized);  // applies the value at 0..1
  float Elapsed() const { return t_; }
  void OnEnable() override;
  void Update() override;

  static Tween* Add(GameObject* obj, TweenKind kind, Vec2 from, Vec2 to, float duration,
                    TweenStyle style = TweenStyle::Once);

 private:
  void Apply(float normalized);
  void WriteAlpha(float a);
  void Finish();
  float t_ = 0;
  bool finished_ = false;
  // The alpha target (the object's canvas group, else its graphic) as found when the object
  // had seenComponents_ components. Components are only ever added and die only with their
  // object, so the answer holds until the count changes or the found one dies.
  std::size_t seenComponents_ = 0;  // 0: not looked up yet (the object holds this tween)
  CanvasGroup* group_ = nullptr;
  Graphic* graphic_ = nullptr;
};

float ApplyEase(Ease e, float t);

}  // namespace engine
