// One frame of the engine, in this fixed order:
//   (1) poll input (the backend's poll hook; Input per-frame flags reset)
//   (2) physics step: trigger begin/end callbacks
//   (3) Start of newly enabled components
//   (4) Update of every active component, in creation order (objects kept across scene
//       loads first)
//   (5) UI event dispatch (press, release, click, drag, wheel, back key, text) to the topmost
//       hit widget. Clicks dispatch after Update, so a flag raised by a click is seen by
//       per-frame steps on the next frame.
//   (6) routines and delayed calls that are due
//   (7) animators advance and fire their events
//   (8) LateUpdate (camera follow, trails)
//   end of frame: deferred destroys, then a pending scene load
//   (9) render (the backend, when there is one)
// Time advances before phase (1): unscaled delta as given (desktop caps it at
// Time::maximumDeltaTime), scaled delta = unscaled * Time::timeScale.
#pragma once
#include <functional>

namespace engine {

namespace Frame {
// Runs one frame with the given unscaled delta.
void Run(float unscaledDelta);
// Hook run in phase (1) (the SDL backend polls its events here).
void SetPollHook(std::function<void()> hook);
// Hook run at the end of every frame, after deferred destroys and a scene load, before the
// render (the save commits the frame's writes here).
void SetEndHook(void (*hook)());
// Destroys every object and resets time, input, routines, physics and scenes (tests).
void ResetAll();
// Counters of the last frame, for benchmarks.
struct Stats { int updates = 0; int routines = 0; };
const Stats& LastStats();
}  // namespace Frame

}  // namespace engine
