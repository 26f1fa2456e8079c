// Window-less host for tests, benchmarks and --headless runs.
#include "engine/HeadlessHost.h"

#include "engine/Frame.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/UI.h"

namespace engine {

// Drives the process-wide engine state: the input calls only queue events, and nothing reacts to
// them until Step, StepSeconds or StepUntil runs a frame. The host holds no state of its own, so
// hosts alive together share one engine and the end of either empties it for both.
HeadlessHost::HeadlessHost() { Frame::ResetAll(); }
HeadlessHost::~HeadlessHost() { Frame::ResetAll(); }

void HeadlessHost::LoadScene(int buildIndex) { SceneManager::LoadNow(buildIndex); }

void HeadlessHost::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Frame::Run(dt);
}

void HeadlessHost::StepSeconds(float seconds, float dt) {
  // Rounds to the nearest whole frame: 0.04 s at 0.016 gives 2.5 + 0.5 = 3 frames. dt must not be
  // zero.
  int n = static_cast<int>(seconds / dt + 0.5f);
  Step(n, dt);
}

bool HeadlessHost::StepUntil(const std::function<bool()>& pred, float maxSeconds, float dt) {
  // The limit runs on the unscaled clock, so a time scale of zero cannot stall it.
  double end = Time::realtimeSinceStartup + maxSeconds;
  while (!pred()) {
    if (Time::realtimeSinceStartup >= end) return false;
    Frame::Run(dt);
  }
  return true;
}

bool HeadlessHost::Click(std::string_view path) { return Click(Find(path)); }

bool HeadlessHost::Click(GameObject* obj) {
  if (!obj || !obj->activeInHierarchy() || !obj->rect) return false;
  ClickAt(obj->rect->WorldRect().Center());
  return true;
}

void HeadlessHost::ClickAt(Vec2 p) {
  // Both events reach the same frame, whose Update sees the down and up flags set together.
  Input::PushDown(p);
  Input::PushUp(p);
}

void HeadlessHost::PressAt(Vec2 p) { Input::PushDown(p); }
void HeadlessHost::ReleaseAt(Vec2 p) { Input::PushUp(p); }
void HeadlessHost::DragTo(Vec2 p) { Input::PushMove(p); }
void HeadlessHost::PressBack() { Input::PushBack(); }
void HeadlessHost::Type(std::string_view utf8) { Input::PushText(std::string(utf8)); }

GameObject* HeadlessHost::Find(std::string_view path) const { return FindObject(path); }

}  // namespace engine
