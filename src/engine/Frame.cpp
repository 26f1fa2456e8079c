// The frame loop; the phase order is documented in Frame.h.
#include "engine/Frame.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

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
// The walk reads the marks: while the version holds, the arrays neither moved nor changed
// length, so the walk steps straight through them; only a change of version needs a new
// search for the place after the last entry visited (its key is taken before the call, as
// the call may free the arrays). Only Start and Animate can gain components created during
// their own walk, at their end (their keys are creation orders, above any order at the
// start), so only a change of version can bring them and the new search stops short of them;
// an entry of Update or LateUpdate has been started, so it existed before the walk began.
// Returns the number of entries called.
template <FramePhase phase, class F>
int VisitPhase(F&& f) {
  constexpr bool newcomersWait = phase == kPhaseStart || phase == kPhaseAnimate;
  auto& rt = RT();
  auto& list = rt.phases[phase];
  const uint64_t bound = rt.nextComponentOrder;
  const PhaseMark* mark = list.marks.data();
  const PhaseMark* end = mark + list.marks.size();
  Component* const* item = list.items.data();
  int calls = 0;
  for (;;) {
    const uint64_t version = list.version;
    uint64_t cursor = 0;
    for (; mark != end; ++mark, ++item) {
      if (!mark->live) continue;
      cursor = mark->key;
      f(*item);
      ++calls;
      if (list.version != version) break;
    }
    if (mark == end) return calls;
    auto before = [](uint64_t k, const PhaseMark& m) { return k < m.key; };
    const PhaseMark* marks = list.marks.data();
    end = marks + list.marks.size();
    if (newcomersWait) end = std::upper_bound(marks, end, bound, before);
    mark = std::upper_bound(marks, end, cursor, before);
    item = list.items.data() + (mark - marks);
  }
}

// Classes found not to take part in Update or LateUpdate (bit per phase), by class index.
std::vector<uint8_t>& ClassSkips() {
  static std::vector<uint8_t> skips;
  return skips;
}

// The mark of a listed component follows its eligibility now; an entry that stops running
// leaves the list at the end of the frame.
void Remark(const Component* c, int phase) {
  auto& list = RT().phases[phase];
  const uint64_t key = PhaseKey(c, phase);
  auto it = std::lower_bound(list.marks.begin(), list.marks.end(), key,
                             [](const PhaseMark& m, uint64_t k) { return m.key < k; });
  assert(it != list.marks.end() && list.items[static_cast<size_t>(it - list.marks.begin())] == c);
  const bool live = PhaseEligible(c, phase);
  it->live = live;
  if (!live) RT().phasesToTrim |= static_cast<uint8_t>(1u << phase);
}

}  // namespace

void LearnSkip(Component* c, FramePhase phase) {
  const uint8_t bit = static_cast<uint8_t>(1u << phase);
  c->phaseSkip_ |= bit;
  auto& skips = ClassSkips();
  if (c->typeIndex_ >= skips.size()) skips.resize(c->typeIndex_ + 16u, 0);
  skips[c->typeIndex_] |= bit;
  if (c->phaseIn_ & bit) Remark(c, phase);
}

// ---- Phase lists ----

void PhaseEnter(Component* c, FramePhase phase) {
  const uint8_t bit = static_cast<uint8_t>(1u << phase);
  if (c->phaseIn_ & bit) {  // still listed: it runs again from its place
    Remark(c, phase);
    return;
  }
  if ((c->phaseSkip_ | c->phaseSleep_) & bit) return;
  c->phaseIn_ |= bit;
  auto& list = RT().phases[phase];
  const PhaseMark mark{PhaseKey(c, phase), PhaseEligible(c, phase)};
  if (list.marks.empty() || list.marks.back().key < mark.key) {
    list.items.push_back(c);
    list.marks.push_back(mark);
  } else {
    auto at = std::upper_bound(list.marks.begin(), list.marks.end(), mark.key,
                               [](uint64_t k, const PhaseMark& m) { return k < m.key; });
    list.items.insert(list.items.begin() + (at - list.marks.begin()), c);
    list.marks.insert(at, mark);
  }
  ++list.version;
}

void JoinPhases(Component* c) {
  const auto& skips = ClassSkips();
  if (c->typeIndex_ < skips.size()) c->phaseSkip_ |= skips[c->typeIndex_];
  if (!c->started_) {
    PhaseEnter(c, kPhaseStart);
  } else {
    PhaseEnter(c, kPhaseUpdate);
    PhaseEnter(c, kPhaseLateUpdate);
  }
  PhaseEnter(c, kPhaseAnimate);
  PhaseEnter(c, kPhaseLayout);
}

void LeavePhases(const Component* c) {
  for (int p = 0; p < kPhaseCount; ++p)
    if (c->phaseIn_ & (1u << p)) Remark(c, p);
}

void Component::Sleep(int phase, bool asleep) {
  uint8_t bit = static_cast<uint8_t>(1u << phase);
  if (asleep == ((phaseSleep_ & bit) != 0)) return;
  if (asleep) {
    phaseSleep_ |= bit;
    if (phaseIn_ & bit) Remark(this, phase);
  } else {
    phaseSleep_ &= static_cast<uint8_t>(~bit);
    if (awoken_ && !dead_ && enabledInScene_ && started_) PhaseEnter(this, static_cast<FramePhase>(phase));
  }
}

void SetKept(GameObject* obj, bool kept) {
  if (obj->dontDestroyOnLoad_ == kept) return;
  obj->dontDestroyOnLoad_ = kept;
  bool listed = false;
  for (auto& c : obj->components_) {
    c->kept_ = kept;
    listed = listed || (c->phaseIn_ & ((1u << kPhaseUpdate) | (1u << kPhaseLateUpdate)));
  }
  if (!listed) return;
  for (int p : {kPhaseUpdate, kPhaseLateUpdate}) {
    auto& list = RT().phases[p];
    std::vector<std::pair<PhaseMark, Component*>> entries;
    entries.reserve(list.items.size());
    for (size_t i = 0; i < list.items.size(); ++i)
      entries.push_back({{PhaseKey(list.items[i], p), list.marks[i].live}, list.items[i]});
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first.key < b.first.key; });
    for (size_t i = 0; i < entries.size(); ++i) {
      list.marks[i] = entries[i].first;
      list.items[i] = entries[i].second;
    }
    ++list.version;
  }
}

void CompactPhases(bool force) {
  auto& rt = RT();
  const uint8_t todo = force ? static_cast<uint8_t>((1u << kPhaseCount) - 1) : rt.phasesToTrim;
  if (todo == 0) return;
  rt.phasesToTrim = 0;
  for (int p = 0; p < kPhaseCount; ++p) {
    const uint8_t bit = static_cast<uint8_t>(1u << p);
    if (!(todo & bit)) continue;
    auto& list = rt.phases[p];
    size_t kept = 0;
    for (size_t i = 0; i < list.items.size(); ++i) {
      Component* c = list.items[i];
      assert(list.marks[i].live == PhaseEligible(c, p) && "a change of eligibility missed its mark");
      if (!list.marks[i].live) {
        c->phaseIn_ &= static_cast<uint8_t>(~bit);
        continue;
      }
      list.items[kept] = c;
      list.marks[kept] = list.marks[i];
      ++kept;
    }
    if (kept == list.items.size()) continue;
    list.items.resize(kept);
    list.marks.resize(kept);
    ++list.version;
  }
}

// Calls the phase bodies (private in Component so that overrides cannot reach the base ones).
struct PhaseRunner {
  static void Start() {
    VisitPhase<kPhaseStart>([](Component* c) {
      c->started_ = true;
      Remark(c, kPhaseStart);
      PhaseEnter(c, kPhaseUpdate);
      PhaseEnter(c, kPhaseLateUpdate);
      c->Start();
    });
  }
  static void Update() {
    g_stats.updates = VisitPhase<kPhaseUpdate>([](Component* c) { c->Update(); });
  }
  static void LateUpdate() {
    VisitPhase<kPhaseLateUpdate>([](Component* c) { c->LateUpdate(); });
  }
  static void Animate() {
    VisitPhase<kPhaseAnimate>([](Component* c) {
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
  if (!Input::queue.empty()) DispatchInput();  // most frames bring no input
  // (6) routines and delayed calls
  RunRoutines();
  if (!rt.invokes.empty()) RunInvokes();  // most frames have none waiting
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
  rt.waitsStale = true;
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
  rt.phasesToTrim = 0;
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
