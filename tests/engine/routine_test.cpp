/*
 * Exercises coroutines, the waits they suspend on and the delayed calls of Invoke, by stepping a
 * headless host and comparing counters and logs. A routine runs up to its first wait inside
 * StartCoroutine, so a count reaches one before any frame is stepped; later counts come from waits
 * that ended during Step or StepSeconds. Hiding an object ends its routines, while its pending
 * Invoke calls go on. The last test runs a seeded random crowd of routines and checks their waits
 * against clock readings taken in Update.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/HeadlessHost.h"

using namespace engine;

namespace {
struct Host : Component {};

// Counts before it waits, so the total is one plus the number of waits that ended. The loop has no
// exit: the routine ends only when something stops it.
Routine Count(int* counter, float wait, bool realtime) {
  for (;;) {
    ++*counter;
    if (realtime)
      co_await WaitForSecondsRealtime(wait);
    else
      co_await WaitForSeconds(wait);
  }
}

Routine Inner(std::vector<int>* log) {
  log->push_back(2);
  co_await NextFrame();
  log->push_back(3);
}

// Awaiting Inner runs it at once, so 2 is logged within the same StartCoroutine call. When Inner
// returns, Outer goes on in that same frame, and one step adds both 3 and 4.
Routine Outer(std::vector<int>* log) {
  log->push_back(1);
  co_await Inner(log);
  log->push_back(4);
}
}  // namespace

TEST(Routine, RunsSynchronouslyToFirstWait) {
  HeadlessHost host;
  auto* c = GameObject::Create("a")->AddComponent<Host>();
  int n = 0;
  c->StartCoroutine(Count(&n, 1.0f, false));
  EXPECT_EQ(n, 1);
}

TEST(Routine, StopsForGoodWhenItsObjectIsHidden) {
  HeadlessHost host;
  auto* obj = GameObject::Create("a");
  auto* c = obj->AddComponent<Host>();
  int n = 0;
  auto h = c->StartCoroutine(Count(&n, 0.1f, false));
  host.StepSeconds(0.5f);
  int before = n;
  // The handle is dead at once, without a step, and showing the object again does not revive the
  // routine.
  obj->SetActive(false);
  EXPECT_FALSE(c->IsRunning(h));
  obj->SetActive(true);
  host.StepSeconds(1.0f);
  EXPECT_EQ(n, before);
}

TEST(Routine, StopByHandleAndStartOnInactiveObjectFails) {
  HeadlessHost host;
  auto* obj = GameObject::Create("a");
  auto* c = obj->AddComponent<Host>();
  int n = 0;
  auto h = c->StartCoroutine(Count(&n, 0.1f, false));
  c->StopCoroutine(h);
  host.StepSeconds(1);
  EXPECT_EQ(n, 1);
  obj->SetActive(false);
  int m = 0;
  // A refused start returns handle 0. The Count call is still evaluated, so m staying 0 also shows
  // that creating a routine runs none of its body.
  EXPECT_EQ(c->StartCoroutine(Count(&m, 0.1f, false)), 0u);
  EXPECT_EQ(m, 0);
}

struct WaitCase {
  float timeScale;
  bool realtime;
  int expectedAfterOneSecond;  // counts including the synchronous first one
};

class RoutineWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, SecondsFollowTheirClock) {
  auto p = GetParam();
  HeadlessHost host;
  auto* c = GameObject::Create("a")->AddComponent<Host>();
  Time::timeScale = p.timeScale;
  int n = 0;
  c->StartCoroutine(Count(&n, 0.25f, p.realtime));
  host.StepSeconds(1.0f);
  EXPECT_EQ(n, p.expectedAfterOneSecond);
}

// With waits of 0.25 s, one second ends four of them: 1 + 4 = 5. At scale 0.05 only 0.05 s of
// scaled time passes, and at 0 none, so no scaled wait ends; realtime waits give 5 at every scale.
INSTANTIATE_TEST_SUITE_P(TimeScales, RoutineWaits,
                         ::testing::Values(WaitCase{1.0f, false, 5}, WaitCase{0.05f, false, 1},
                                           WaitCase{0.0f, false, 1}, WaitCase{1.0f, true, 5},
                                           WaitCase{0.05f, true, 5}, WaitCase{0.0f, true, 5}));

TEST(Routine, SlowMotionWaitsTwentyTimesLonger) {
  HeadlessHost host;
  auto* c = GameObject::Create("a")->AddComponent<Host>();
  Time::timeScale = 0.05f;
  int n = 0;
  c->StartCoroutine(Count(&n, 0.05f, false));  // 1 s of real time per wait
  host.StepSeconds(3.05f);
  EXPECT_EQ(n, 4);
}

TEST(Routine, NestedRoutineResumesItsCaller) {
  HeadlessHost host;
  auto* c = GameObject::Create("a")->AddComponent<Host>();
  std::vector<int> log;
  c->StartCoroutine(Outer(&log));
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  host.Step(1);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
}

namespace {
// Counts 1 at the start, then 2 and 3 in the first step. SetActive returns into the stopped
// routine, which runs on to its next co_await and ends there, so the fourth count is not reached.
struct SelfHider : Component {
  int steps = 0;
  Routine Run() {
    ++steps;
    co_await NextFrame();
    ++steps;
    gameObject->SetActive(false);  // stops this very routine while it runs
    ++steps;
    co_await NextFrame();
    ++steps;
  }
};
}  // namespace

TEST(Routine, HidingItsOwnObjectFromInsideIsSafe) {
  HeadlessHost host;
  auto* c = GameObject::Create("a")->AddComponent<SelfHider>();
  c->StartCoroutine(c->Run());
  host.Step(3);
  EXPECT_EQ(c->steps, 3);
}

TEST(Invoke, FiresOnInactiveObjectAndCancelStopsIt) {
  HeadlessHost host;
  auto* obj = GameObject::Create("a");
  auto* c = obj->AddComponent<Host>();
  int fired = 0, cancelled = 0;
  c->Invoke("DelayStartGroup", 2.1f, [&] { ++fired; });
  c->Invoke("Other", 1.0f, [&] { ++cancelled; });
  obj->SetActive(false);
  EXPECT_TRUE(c->IsInvoking("DelayStartGroup"));
  c->CancelInvoke("Other");
  host.StepSeconds(2.0f);
  EXPECT_EQ(fired, 0);
  host.StepSeconds(0.2f);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(cancelled, 0);
  EXPECT_FALSE(c->IsInvoking("DelayStartGroup"));
}

TEST(Invoke, RepeatingCallKeepsItsRate) {
  HeadlessHost host;
  auto* c = GameObject::Create("a")->AddComponent<Host>();
  int n = 0;
  // Calls come at 0.5, 1.0, 1.5 and 2.0 s, four by 2.01 s. Destroying the object ends the series.
  c->InvokeRepeating("Tick", 0.5f, 0.5f, [&] { ++n; });
  host.StepSeconds(2.01f);
  EXPECT_EQ(n, 4);
  Destroy(c->gameObject);
  host.StepSeconds(2.0f);
  EXPECT_EQ(n, 4);
}

// Routines waiting on clocks, frames and conditions, started and stopped at random by each
// other and by a component, under changing time scales: every wait on a clock or a frame
// ends on the first frame that reaches it, never later (the scheduler skips passes in which
// it knows no wait can end).
namespace {
struct Clocks : Component {
  double scaled = 0, prevScaled = 0, real = 0, prevReal = 0;
  std::function<void()> onUpdate;
  // exchange returns the old reading, so the prev fields hold what the Update before this one saw.
  // onUpdate comes last, so routines started from it find both readings current.
  void Update() override {
    prevScaled = std::exchange(scaled, RoutineClock::scaled);
    prevReal = std::exchange(real, RoutineClock::realtime);
    if (onUpdate) onUpdate();
  }
};

struct Soak {
  std::mt19937 rng{1234};
  Clocks* clocks = nullptr;
  std::vector<RoutineHandle> handles;
  int resumes = 0, late = 0;
  // Gives 0 to n - 1. The range may not be empty, so n must be at least 1.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
};

Routine Wanderer(Soak* s, int rounds) {
  for (int r = 0; r < rounds; ++r) {
    const float secs = 0.01f * static_cast<float>(1 + s->Pick(40));
    switch (s->Pick(5)) {
      case 0: {
        const double until = RoutineClock::scaled + secs;
        co_await WaitForSeconds(secs);
        // On time means the clock has reached the deadline now but had not at the reading before.
        // For a deadline of 1.00, readings of 0.99 then 1.01 pass; 1.01 then 1.03 mean a frame was
        // missed. A wait that ends too early is counted here as well.
        if (!(RoutineClock::scaled >= until && s->clocks->prevScaled < until)) ++s->late;
        break;
      }
      case 1: {
        const double until = RoutineClock::realtime + secs;
        co_await WaitForSecondsRealtime(secs);
        if (!(RoutineClock::realtime >= until && s->clocks->prevReal < until)) ++s->late;
        break;
      }
      case 2: {
        const int64_t frame = RoutineClock::frame;
        co_await NextFrame();
        if (RoutineClock::frame != frame + 1) ++s->late;
        break;
      }
      case 3: {
        const int k = 2 + s->Pick(5);
        co_await WaitUntil([k] { return RoutineClock::frame % k == 0; });
        if (RoutineClock::frame % k != 0) ++s->late;
        break;
      }
      // Handles are not removed when routines end, so a stop may pick a finished routine or the
      // running one. A started routine has 3.5 rounds on average, each with a 2 in 15 chance of
      // starting another, about 0.47 children, so the crowd does not grow without bound.
      case 4:
        if (!s->handles.empty() && s->Pick(3) == 0) s->clocks->StopCoroutine(s->handles[static_cast<size_t>(s->Pick(static_cast<int>(s->handles.size())))]);
        else s->handles.push_back(s->clocks->StartCoroutine(Wanderer(s, 1 + s->Pick(6))));
        co_await WaitForSeconds(secs);
        break;
    }
    ++s->resumes;
  }
}
}  // namespace

TEST(Routine, ClockWaitsEndOnTheFirstFrameThatReachesThem) {
  HeadlessHost host;
  Soak soak;
  soak.clocks = GameObject::Create("clocks")->AddComponent<Clocks>();
  host.Step();
  soak.clocks->onUpdate = [&] {
    if (soak.Pick(20) == 0) Time::timeScale = std::array<float, 4>{1, 0, 0.5f, 3}[static_cast<size_t>(soak.Pick(4))];
    if (soak.Pick(15) == 0) soak.handles.push_back(soak.clocks->StartCoroutine(Wanderer(&soak, 1 + soak.Pick(10))));
  };
  for (int i = 0; i < 8; ++i) soak.handles.push_back(soak.clocks->StartCoroutine(Wanderer(&soak, 1000)));
  host.Step(3000);
  Time::timeScale = 1;
  EXPECT_EQ(soak.late, 0);
  // Guards against an empty success: late would also be 0 if hardly any wait had ended.
  EXPECT_GT(soak.resumes, 3000);
}
