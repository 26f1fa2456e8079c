// The frame loop; the phase order is documented in Frame.h.
#include "engine/Frame.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/UI.h"

namespace engine {

void DispatchInput();  // UIInput.cpp
void ResetInputDispatch();

namespace {
std::function<void()>& PollHook() {
  static std::function<void()> h;
  return h;
}
Frame::Stats g_stats;
void (*g_endHook)() = nullptr;

void AdvanceTime(float dt) {
  auto& rt = RT();
  Time::unscaledDeltaTime = dt;
  Time::deltaTime = dt * Time::timeScale;
  rt.scaledClock += static_cast<double>(Time::deltaTime);
  rt.realClock += static_cast<double>(dt);
  Time::time = static_cast<float>(rt.scaledClock);
  Time::unscaledTime = static_cast<float>(rt.realClock);
  Time::realtimeSinceStartup = rt.realClock;
  ++Time::frameCount;
  RoutineClock::scaled = rt.scaledClock;
  RoutineClock::realtime = rt.realClock;
  RoutineClock::frame = Time::frameCount;
}

// Per-frame input flags are known before Update, so game code sees this frame's press.
void PeekInput() {
  Input::pointerDownThisFrame = Input::pointerUpThisFrame = Input::backKeyDown = false;
  for (auto& e : Input::queue) {
    switch (e.kind) {
      case InputEvent::Down: Input::pointerDownThisFrame = true; Input::pointerPosition = e.pos; break;
      case InputEvent::Up: Input::pointerUpThisFrame = true; Input::pointerPosition = e.pos; break;
      case InputEvent::Move: Input::pointerPosition = e.pos; break;
      case InputEvent::Back: Input::backKeyDown = true; break;
      default: break;
    }
  }
}

// Visits a phase list in creation order as it stands when each entry is reached: an entry
// that becomes eligible ahead of the visit is seen, one that stops being eligible is skipped,
// and components added after the visit began wait for the next frame (they are not started).
template <class Eligible, class F>
void VisitPhase(FramePhase phase, Eligible&& eligible, F&& f) {
  auto& list = RT().phases[phase];
  const uint64_t bound = RT().nextComponentOrder;
  uint64_t version = list.version;
  uint64_t cursor = 0;
  size_t i = 0;
  for (;;) {
    if (list.version != version) {
      version = list.version;
      i = static_cast<size_t>(std::upper_bound(list.items.begin(), list.items.end(), cursor,
                                               [phase](uint64_t k, const Component* x) { return k < PhaseKey(x, phase); }) -
                              list.items.begin());
    }
    if (i >= list.items.size()) break;
    Component* c = list.items[i++];
    cursor = PhaseKey(c, phase);
    if (c->order_ <= bound && eligible(c)) f(c);
  }
}

template <FramePhase phase>
bool Running(const Component* c) {
  return !c->dead_ && c->enabledInScene_ && c->started_ && !(c->phaseSleep_ & (1u << phase));
}
}  // namespace

// Calls the phase bodies (private in Component so that overrides cannot reach the base ones).
struct PhaseRunner {
  static void Start() {
    bool any = false;
    VisitPhase(
        kPhaseStart, [](const Component* c) { return !c->dead_ && c->enabledInScene_ && !c->started_; },
        [&](Component* c) {
          any = true;
          c->started_ = true;
          PhaseEnter(c, kPhaseUpdate);
          PhaseEnter(c, kPhaseLateUpdate);
          c->Start();
        });
    if (any) RT().phases[kPhaseStart].dirty = true;
  }
  static void Update() {
    VisitPhase(kPhaseUpdate, Running<kPhaseUpdate>, [](Component* c) {
      c->Update();
      ++g_stats.updates;
    });
  }
  static void LateUpdate() {
    VisitPhase(kPhaseLateUpdate, Running<kPhaseLateUpdate>, [](Component* c) { c->LateUpdate(); });
  }
  static void Animate() {
    VisitPhase(
        kPhaseAnimate, [](const Component* c) { return !c->dead_ && c->enabledInScene_; },
        [](Component* c) {
          auto* a = static_cast<Animator*>(c);
          a->Advance(a->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
        });
  }
};


namespace Frame {

void SetPollHook(std::function<void()> hook) { PollHook() = std::move(hook); }
void SetEndHook(void (*hook)()) { g_endHook = hook; }

const Stats& LastStats() { return g_stats; }

void Run(float unscaledDelta) {
  auto& rt = RT();
  AdvanceTime(unscaledDelta);
  rt.inFrame = true;
  g_stats = {};

  // (1) input
  if (PollHook()) PollHook()();
  PeekInput();
  // (2) physics
  Physics2D::Step();
  // (3) Start
  PhaseRunner::Start();
  // (4) Update: objects kept across loads first
  PhaseRunner::Update();
  // (5) UI events
  ApplyLayouts();
  DispatchInput();
  // (6) routines and delayed calls
  RunRoutines();
  RunInvokes();
  g_stats.routines = static_cast<int>(rt.tasks.size());
  // (7) animators
  PhaseRunner::Animate();
  // (8) LateUpdate
  PhaseRunner::LateUpdate();
  // end of frame
  while (!rt.destroyQueue.empty()) {
    std::vector<GameObject*> q;
    q.swap(rt.destroyQueue);
    for (auto* o : q) DestroyNow(o);
  }
  SceneManager::EndOfFrame();
  CompactRuntime();
  rt.inFrame = false;
  if (g_endHook) g_endHook();
  // (9) render
  if (auto* b = Render::Backend()) {
    ApplyLayouts();
    b->RenderFrame();
  }
}

void ResetAll() {
  auto& rt = RT();
  // Destroy every root, kept ones too.
  while (!rt.roots.empty()) {
    std::vector<GameObject*> roots = rt.roots;
    for (auto* r : roots) DestroyNow(r);
  }
  rt.destroyQueue.clear();
  for (auto& t : rt.tasks)
    if (t->root) t->root.destroy();
  rt.tasks.clear();
  rt.invokes.clear();
  rt.componentsDirty = true;
  CompactRuntime();
  rt.graveyard.clear();
  rt.objects.clear();
  rt.components.clear();
  rt.pendingAwake.clear();
  rt.animators.clear();
  rt.sprites.clear();
  rt.colliders.clear();
  rt.liveColliderList.clear();
  rt.canvases.clear();
  rt.layouts.clear();
  for (auto& l : rt.phases) l = {};
  rt.buildDepth = 0;
  rt.scaledClock = rt.realClock = 0;
  rt.inFrame = false;
  Time::Reset();
  RoutineClock::scaled = RoutineClock::realtime = 0;
  RoutineClock::frame = 0;
  Input::Reset();
  ResetInputDispatch();
  Physics2D::Reset();
  SceneManager::EndOfFrame();  // drops nothing registered; clears a pending load below
  Camera::main = nullptr;
  InputField::focused = nullptr;
}

}  // namespace Frame
}  // namespace engine
