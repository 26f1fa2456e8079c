// Internal state of the engine runtime (not for game code).
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Animator;
class SpriteRenderer;
class Collider2D;
class Canvas;
class LayoutGroup;

struct RoutineTask {
  uint64_t id = 0;
  Component* owner = nullptr;
  Routine::Handle root;
  Routine::Handle leaf;
  bool stopped = false;
  bool done = false;
  bool running = false;
};

struct InvokeEntry {
  Component* owner = nullptr;
  std::string name;
  double due = 0;
  float rate = 0;
  bool repeating = false;
  bool cancelled = false;
  std::function<void()> fn;
};

// Components taking part in one frame phase, in the phase's order (PhaseKey). Entries are
// added when a component becomes eligible and dropped lazily at the end of a frame; beside
// each entry its mark holds its key and whether it runs now, kept current by every change of
// eligibility (enable, disable, destroy, start, sleep, a class found not to take part), so a
// walk reads the marks alone and touches only the components it calls. `version` changes on
// every insertion, reordering and removal. Animate holds the enabled animators (they advance
// whether started or not), Layout the layout groups active in the scene.
enum FramePhase : uint8_t {
  kPhaseStart = 0, kPhaseUpdate = 1, kPhaseLateUpdate = 2, kPhaseAnimate = 3, kPhaseLayout = 4, kPhaseCount = 5
};
struct PhaseMark {
  uint64_t key = 0;  // PhaseKey of the entry
  bool live = false;
};
struct PhaseList {
  std::vector<Component*> items;
  std::vector<PhaseMark> marks;  // one per item, same index
  uint64_t version = 0;
};
// Update and LateUpdate run objects kept across scene loads first, each part in creation
// order; the other phases run in creation order alone.
constexpr uint64_t kPhaseSceneBit = uint64_t{1} << 63;
inline uint64_t PhaseKey(const Component* c, int phase) {
  bool split = phase == kPhaseUpdate || phase == kPhaseLateUpdate;
  return split && !c->kept_ ? c->order_ | kPhaseSceneBit : c->order_;
}
// Whether the component takes part in the phase now.
inline bool PhaseEligible(const Component* c, int phase) {
  if (c->dead_ || !c->enabledInScene_) return false;
  if (phase == kPhaseStart) return !c->started_;
  if (phase == kPhaseAnimate || phase == kPhaseLayout) return true;
  return c->started_ && !((c->phaseSkip_ | c->phaseSleep_) & (1u << phase));
}

struct RuntimeState {
  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<GameObject*> roots;
  std::vector<Component*> components;  // creation order; nullptr after destruction
  std::vector<Component*> pendingAwake;
  int buildDepth = 0;
  std::vector<GameObject*> destroyQueue;
  std::vector<std::unique_ptr<GameObject>> graveyard;  // freed one frame after destruction
  std::vector<std::unique_ptr<RoutineTask>> tasks;
  std::vector<std::unique_ptr<RoutineTask>> spareTasks;  // ended records, reused by the next start
  std::deque<InvokeEntry> invokes;
  std::vector<Animator*> animators;
  std::vector<SpriteRenderer*> sprites;
  std::vector<Collider2D*> colliders;  // by id; nullptr when gone
  std::vector<Collider2D*> liveColliderList;  // the live ones, in id order
  std::vector<Canvas*> canvases;
  std::vector<LayoutGroup*> layouts;
  PhaseList phases[kPhaseCount];
  uint8_t phasesToTrim = 0;  // bit per phase list holding an entry that stopped running
  uint64_t nextObjectId = 0;
  uint64_t nextComponentOrder = 0;
  uint64_t nextRoutineId = 0;
  double scaledClock = 0;
  double realClock = 0;
  bool inFrame = false;
  bool componentsDirty = false;
  bool tasksEnded = false;  // a routine ended since the last compaction of the task list
  // What the waiting routines wait for, as of the last pass: the earliest scaled and
  // realtime clock values, and whether one waits on a frame or a condition (checked every
  // frame). A started routine makes it stale: only a resumption changes a wait.
  bool waitsStale = true;
  bool waitsPolled = false;
  double waitsScaledDue = 0;
  double waitsRealDue = 0;
};

// One per program; inline so that the many reads in a frame cost no call.
inline RuntimeState& RT() {
  static RuntimeState s;
  return s;
}

// Scheduler.
RoutineHandle StartRoutine(Component* owner, Routine r);
void StopRoutine(RoutineHandle h);
void StopRoutinesOf(const GameObject* obj);
void StopRoutinesOfComponent(const Component* c);
bool RoutineRunning(RoutineHandle h);
void RunRoutines();
void RunInvokes();
void CancelInvokesOf(const Component* c);
void CompactRuntime();

// Lifecycle helpers.
void AwakenComponent(Component* c);
void FlushPendingAwake();
void DestroyNow(GameObject* obj);
// Phase lists (Frame.cpp): a component that just became active in the scene joins the lists
// it belongs to.
void PhaseEnter(Component* c, FramePhase phase);
void JoinPhases(Component* c);
// It stopped being active or was destroyed: it stops running at once, its lists are trimmed
// at frame end.
void LeavePhases(const Component* c);
// The base Update (LateUpdate) ran: the component's class has none of its own, so none of
// its components takes part in that phase again.
void LearnSkip(Component* c, FramePhase phase);
void SetKept(GameObject* obj, bool kept);  // the object's flag and its components' order
void CompactPhases(bool force);

}  // namespace engine
