// Runs the engine without a window: builds registered scenes, steps frames with a given
// delta, injects clicks on a named object or at a point, reads any object by path.
#pragma once
#include <string>
#include <string_view>

#include "engine/Object.h"

namespace engine {

class HeadlessHost {
 public:
  HeadlessHost();   // starts from a clean engine (every object destroyed, clocks at zero)
  ~HeadlessHost();  // destroys everything again
  void LoadScene(int buildIndex);  // immediately
  void Step(int frames = 1, float dt = 1.0f / 60.0f);
  void StepSeconds(float seconds, float dt = 1.0f / 60.0f);
  // Steps until pred() holds or maxSeconds of unscaled time pass; returns pred().
  bool StepUntil(const std::function<bool()>& pred, float maxSeconds, float dt = 1.0f / 60.0f);
  // Queues a press and release at the centre of the object's rect; dispatched next frame
  // step. Returns false when the object is missing or not active.
  bool Click(std::string_view path);
  bool Click(GameObject* obj);
  void ClickAt(Vec2 canvasPoint);
  void PressAt(Vec2 canvasPoint);
  void ReleaseAt(Vec2 canvasPoint);
  void DragTo(Vec2 canvasPoint);
  void PressBack();
  void Type(std::string_view utf8);
  GameObject* Find(std::string_view path) const;
};

}  // namespace engine
