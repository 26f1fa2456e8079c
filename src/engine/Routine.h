// Routines: C++20 coroutines that wait for scaled or unscaled seconds, a frame, or a condition.
//
//   engine::Routine Cou_Blink() { co_await engine::WaitForSeconds(0.5f); ... }
//   auto h = StartCoroutine(Cou_Blink());   // runs synchronously up to the first wait
//   StopCoroutine(h);
//
// The scheduler owns the coroutine frames. Waits are checked once per frame (frame phase 6)
// against clocks sampled once per frame. `co_await OtherRoutine()` runs a nested routine and
// resumes when it ends. Pitfalls (GCC 12): never make a capturing lambda a coroutine, take
// coroutine parameters by value, never keep references to stack locals across a wait.
#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind : uint8_t { None, Scaled, Realtime, NextFrame, Until, While };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;         // clock value to reach
    int64_t frame = 0;        // frame the wait started in
    std::function<bool()> pred;
    std::coroutine_handle<promise_type> child;   // nested routine being awaited
    std::coroutine_handle<promise_type> parent;  // routine awaiting this one

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
    // Frames come from a per-thread pool of recent sizes: a routine started every few frames
    // (a tween, a hide timer) reuses the frame of one that ended.
    static void* operator new(std::size_t n);
    static void operator delete(void* p, std::size_t n) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(h_, {}); }
  bool Valid() const { return static_cast<bool>(h_); }

  // Awaiting a routine runs it as a nested step of the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  void await_suspend(Handle awaiting) noexcept {
    awaiting.promise().child = h_;
    h_.promise().parent = awaiting;
  }
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

struct RoutineClock {
  // Sampled once per frame by the runtime.
  static inline double scaled = 0;
  static inline double realtime = 0;
  static inline int64_t frame = 0;
};

struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::Scaled;
    h.promise().until = RoutineClock::scaled + seconds;
  }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::Realtime;
    h.promise().until = RoutineClock::realtime + seconds;
  }
  void await_resume() const noexcept {}
};

// Resumes on the next frame (the phone engine's "yield return null").
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::NextFrame;
    h.promise().frame = RoutineClock::frame;
  }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> pred;
  explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
  bool await_ready() const { return pred(); }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = WaitKind::Until;
    h.promise().pred = std::move(pred);
  }
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> pred;
  explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
  bool await_ready() const { return !pred(); }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = WaitKind::While;
    h.promise().pred = std::move(pred);
  }
  void await_resume() const noexcept {}
};

// Handle of a started routine; 0 is "none".
using RoutineHandle = uint64_t;

}  // namespace engine
