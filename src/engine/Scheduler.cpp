// Routine scheduler and delayed calls.
#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "engine/Runtime.h"
#include "platform/Log.h"

namespace engine {

namespace {
// Free coroutine frames by size class (64-byte steps up to 2 KiB), linked through their first
// bytes; at most kKept per class stay. Under the address sanitizer a kept frame is poisoned,
// so a use after the end of its routine is still caught.
struct FramePool {
  static constexpr std::size_t kStep = 64, kClasses = 32, kKept = 64;
  struct Node { Node* next; };
  Node* head[kClasses] = {};
  std::size_t count[kClasses] = {};
  bool closed = false;  // after the thread's end: frames freed later go straight back
  ~FramePool();
};
#if defined(__SANITIZE_ADDRESS__)
void Poison(void* p, std::size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
void Unpoison(void* p, std::size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
#else
void Poison(void*, std::size_t) {}
void Unpoison(void*, std::size_t) {}
#endif
thread_local FramePool t_frames;
FramePool::~FramePool() {
  closed = true;
  for (std::size_t c = 0; c < kClasses; ++c)
    while (Node* f = head[c]) {
      Unpoison(f, c * kStep);
      head[c] = f->next;
      ::operator delete(f);
    }
}
std::size_t FrameClass(std::size_t n) { return (n + FramePool::kStep - 1) / FramePool::kStep; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t n) {
  std::size_t c = FrameClass(n);
  if (c >= FramePool::kClasses) return ::operator new(n);
  if (FramePool::Node* f = t_frames.head[c]) {
    Unpoison(f, c * FramePool::kStep);
    t_frames.head[c] = f->next;
    --t_frames.count[c];
    return f;
  }
  return ::operator new(c * FramePool::kStep);
}

void Routine::promise_type::operator delete(void* p, std::size_t n) noexcept {
  std::size_t c = FrameClass(n);
  if (c >= FramePool::kClasses || t_frames.closed || t_frames.count[c] >= FramePool::kKept) {
    ::operator delete(p);
    return;
  }
  auto* f = static_cast<FramePool::Node*>(p);
  f->next = t_frames.head[c];
  t_frames.head[c] = f;
  ++t_frames.count[c];
  Poison(f, c * FramePool::kStep);
}

static void DestroyTask(RoutineTask& t) {
  RT().tasksEnded = true;
  if (t.root) {
    t.root.destroy();
    t.root = {};
    t.leaf = {};
  }
}

// Runs the task until its leaf waits, finishes or is stopped.
static void ResumeTask(RoutineTask& t) {
  t.running = true;
  while (!t.stopped) {
    Routine::Handle leaf = t.leaf;
    leaf.promise().wait = WaitKind::None;
    leaf.promise().pred = nullptr;
    leaf.resume();
    if (t.stopped) break;
    if (auto child = leaf.promise().child) {
      leaf.promise().child = {};
      t.leaf = child;
      continue;  // the nested routine starts synchronously
    }
    if (leaf.done()) {
      if (leaf == t.root) {
        t.done = true;
        break;
      }
      t.leaf = leaf.promise().parent;  // resume the awaiting routine
      continue;
    }
    break;  // waiting
  }
  t.running = false;
  if (t.stopped || t.done) DestroyTask(t);
}

RoutineHandle StartRoutine(Component* owner, Routine r) {
  auto h = r.Release();
  if (!h) return 0;
  if (!owner || owner->dead_ || !owner->gameObject->activeInHierarchy_) {
    platform::LogWarn("routine not started: its object is inactive (" +
                      (owner ? owner->gameObject->name : std::string("?")) + ")");
    h.destroy();
    return 0;
  }
  auto& rt = RT();
  std::unique_ptr<RoutineTask> task;
  if (!rt.spareTasks.empty()) {
    task = std::move(rt.spareTasks.back());
    rt.spareTasks.pop_back();
    *task = RoutineTask{};
  } else {
    task = std::make_unique<RoutineTask>();
  }
  rt.waitsStale = true;
  task->id = ++rt.nextRoutineId;
  task->owner = owner;
  task->root = task->leaf = h;
  RoutineTask* raw = task.get();
  rt.tasks.push_back(std::move(task));
  ResumeTask(*raw);
  return raw->id;
}

static RoutineTask* FindTask(RoutineHandle h) {
  for (auto& t : RT().tasks)
    if (t->id == h) return t.get();
  return nullptr;
}

static void Stop(RoutineTask& t) {
  if (t.stopped || t.done) return;
  t.stopped = true;
  if (!t.running) DestroyTask(t);
}

void StopRoutine(RoutineHandle h) {
  if (auto* t = FindTask(h)) Stop(*t);
}

void StopRoutinesOf(const GameObject* obj) {
  for (auto& t : RT().tasks)
    if (t->owner && t->owner->gameObject == obj) Stop(*t);
}

void StopRoutinesOfComponent(const Component* c) {
  for (auto& t : RT().tasks)
    if (t->owner == c) Stop(*t);
}

bool RoutineRunning(RoutineHandle h) {
  auto* t = FindTask(h);
  return t && !t->stopped && !t->done;
}

static bool Ready(const Routine::promise_type& p) {
  switch (p.wait) {
    case WaitKind::None: return true;
    case WaitKind::Scaled: return RoutineClock::scaled >= p.until;
    case WaitKind::Realtime: return RoutineClock::realtime >= p.until;
    case WaitKind::NextFrame: return RoutineClock::frame > p.frame;
    case WaitKind::Until: return p.pred && p.pred();
    case WaitKind::While: return !(p.pred && p.pred());
  }
  return true;
}

// Sums up the waits of the routines for the next pass.
static void NoteWaits(RuntimeState& rt) {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  rt.waitsStale = false;
  rt.waitsPolled = false;
  rt.waitsScaledDue = rt.waitsRealDue = kNever;
  for (const auto& t : rt.tasks) {
    if (t->stopped || t->done || t->running) continue;
    const Routine::promise_type& p = t->leaf.promise();
    switch (p.wait) {
      case WaitKind::Scaled: rt.waitsScaledDue = std::min(rt.waitsScaledDue, p.until); break;
      case WaitKind::Realtime: rt.waitsRealDue = std::min(rt.waitsRealDue, p.until); break;
      default: rt.waitsPolled = true; break;
    }
  }
}

void RunRoutines() {
  auto& rt = RT();
  // Most frames every routine waits on a clock that has not reached its time: none is
  // ready, so the pass would resume nothing. (A NaN time is never reached, nor the minimum.)
  const bool noneReady = !rt.waitsStale && !rt.waitsPolled && RoutineClock::scaled < rt.waitsScaledDue &&
                         RoutineClock::realtime < rt.waitsRealDue;
  if (!noneReady) {
    size_t n = rt.tasks.size();
    for (size_t i = 0; i < n; ++i) {
      RoutineTask& t = *rt.tasks[i];
      if (t.stopped || t.done || t.running) continue;
      if (Ready(t.leaf.promise())) ResumeTask(t);
    }
    NoteWaits(rt);
  }
  // Ended tasks leave the list in order; their records are kept for the next start. Every
  // task ends through DestroyTask, so a frame in which none ended has nothing to drop.
  if (!rt.tasksEnded) return;
  rt.tasksEnded = false;
  size_t kept = 0;
  for (size_t i = 0; i < rt.tasks.size(); ++i) {
    std::unique_ptr<RoutineTask>& t = rt.tasks[i];
    if ((t->stopped || t->done) && !t->running) {
      if (t->root) t->root.destroy();
      t->root = t->leaf = {};
      if (rt.spareTasks.size() < 256) rt.spareTasks.push_back(std::move(t));
      else t.reset();
      continue;
    }
    if (kept != i) rt.tasks[kept] = std::move(t);
    ++kept;
  }
  rt.tasks.resize(kept);
}

void RunInvokes() {
  auto& rt = RT();
  if (rt.invokes.empty()) return;  // most frames have none waiting
  size_t n = rt.invokes.size();
  for (size_t i = 0; i < n; ++i) {
    InvokeEntry& e = rt.invokes[i];
    if (e.cancelled || rt.scaledClock < e.due) continue;
    if (e.repeating && e.rate > 0) {
      e.due += e.rate;
      auto fn = e.fn;  // the entry may be cancelled from inside the call
      fn();
    } else {
      e.cancelled = true;
      auto fn = std::move(e.fn);
      fn();
    }
  }
  while (!rt.invokes.empty() && rt.invokes.front().cancelled) rt.invokes.pop_front();
  if (rt.invokes.size() > 64) std::erase_if(rt.invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

void CancelInvokesOf(const Component* c) {
  for (auto& e : RT().invokes)
    if (e.owner == c) e.cancelled = true;
}

}  // namespace engine
