// The frame's phase lists: who gets Start, Update and LateUpdate when components are enabled,
// disabled, created and destroyed by other components' callbacks in the middle of a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "engine/Runtime.h"

using namespace engine;

namespace {
std::vector<std::string> g_log;

struct Actor : Component {
  std::string tag;
  std::function<void()> onUpdate, onLate, onStart;
  explicit Actor(std::string t) : tag(std::move(t)) {}
  void Start() override {
    g_log.push_back(tag + ".S");
    if (onStart) std::exchange(onStart, nullptr)();
  }
  void Update() override {
    g_log.push_back(tag + ".U");
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
  void LateUpdate() override {
    g_log.push_back(tag + ".L");
    if (onLate) std::exchange(onLate, nullptr)();
  }
};

struct Quiet : Component {};  // overrides no phase

bool InList(const Component* c, FramePhase p) {
  const auto& v = RT().phases[p].items;
  return std::find(v.begin(), v.end(), c) != v.end();
}

struct World {
  HeadlessHost host;
  Actor* a;
  Actor* b;
  Actor* c;
  World() {
    a = GameObject::Create("a")->AddComponent<Actor>("a");
    b = GameObject::Create("b")->AddComponent<Actor>("b");
    c = GameObject::Create("c")->AddComponent<Actor>("c");
    host.Step();
    g_log.clear();
  }
};

using Log = std::vector<std::string>;
}  // namespace

// One frame after a scripted change made during b's Update; a comes before b, c after it.
TEST(PhaseLists, ChangesDuringAFrameFollowCreationOrder) {
  struct Case {
    const char* name;
    std::function<void(World&)> during;  // runs inside b.Update
    Log frame, next;
  };
  const std::vector<Case> cases = {
      {"disable a later one", [](World& w) { w.c->SetEnabled(false); },
       {"a.U", "b.U", "a.L", "b.L"}, {"a.U", "b.U", "a.L", "b.L"}},
      {"hide a later object", [](World& w) { w.c->gameObject->SetActive(false); },
       {"a.U", "b.U", "a.L", "b.L"}, {"a.U", "b.U", "a.L", "b.L"}},
      {"disable an earlier one", [](World& w) { w.a->SetEnabled(false); },
       {"a.U", "b.U", "c.U", "b.L", "c.L"}, {"b.U", "c.U", "b.L", "c.L"}},
      {"disable itself", [](World& w) { w.b->SetEnabled(false); },
       {"a.U", "b.U", "c.U", "a.L", "c.L"}, {"a.U", "c.U", "a.L", "c.L"}},
      {"destroy a later one now", [](World& w) { DestroyImmediate(w.c->gameObject); },
       {"a.U", "b.U", "a.L", "b.L"}, {"a.U", "b.U", "a.L", "b.L"}},
      {"destroy a later one at frame end", [](World& w) { Destroy(w.c->gameObject); },
       {"a.U", "b.U", "c.U", "a.L", "b.L", "c.L"}, {"a.U", "b.U", "a.L", "b.L"}},
      {"create one", [](World&) { GameObject::Create("d")->AddComponent<Actor>("d"); },
       {"a.U", "b.U", "c.U", "a.L", "b.L", "c.L"}, {"d.S", "a.U", "b.U", "c.U", "d.U", "a.L", "b.L", "c.L", "d.L"}},
      {"keep a later one across loads", [](World& w) { DontDestroyOnLoad(w.c->gameObject); },
       {"a.U", "b.U", "c.L", "a.L", "b.L"}, {"c.U", "a.U", "b.U", "c.L", "a.L", "b.L"}},
      {"keep itself across loads", [](World& w) { DontDestroyOnLoad(w.b->gameObject); },
       {"a.U", "b.U", "c.U", "b.L", "a.L", "c.L"}, {"b.U", "a.U", "c.U", "b.L", "a.L", "c.L"}},
      {"disable and enable a later one", [](World& w) { w.c->SetEnabled(false); w.c->SetEnabled(true); },
       {"a.U", "b.U", "c.U", "a.L", "b.L", "c.L"}, {"a.U", "b.U", "c.U", "a.L", "b.L", "c.L"}},
      {"hide and show an earlier one", [](World& w) { w.a->gameObject->SetActive(false); w.a->gameObject->SetActive(true); },
       {"a.U", "b.U", "c.U", "a.L", "b.L", "c.L"}, {"a.U", "b.U", "c.U", "a.L", "b.L", "c.L"}},
      {"put a later one to sleep and wake it", [](World& w) { w.c->SleepUpdate(); w.c->WakeUpdate(); },
       {"a.U", "b.U", "c.U", "a.L", "b.L", "c.L"}, {"a.U", "b.U", "c.U", "a.L", "b.L", "c.L"}},
      {"destroy itself now", [](World& w) { DestroyImmediate(w.b->gameObject); },
       {"a.U", "b.U", "c.U", "a.L", "c.L"}, {"a.U", "c.U", "a.L", "c.L"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    World w;
    w.b->onUpdate = [&] { k.during(w); };
    w.host.Step();
    EXPECT_EQ(g_log, k.frame);
    g_log.clear();
    w.host.Step();
    EXPECT_EQ(g_log, k.next);
  }
}

TEST(PhaseLists, ReenabledMidFrameRunsWhenItsTurnIsStillAhead) {
  World w;
  w.c->SetEnabled(false);
  w.a->SetEnabled(false);
  w.host.Step(2);  // both leave the lists
  EXPECT_FALSE(InList(w.c, kPhaseUpdate));
  g_log.clear();
  w.b->onUpdate = [&] {
    w.c->SetEnabled(true);  // ahead: runs this frame
    w.a->SetEnabled(true);  // behind: from the next frame
  };
  w.host.Step();
  EXPECT_EQ(g_log, (Log{"b.U", "c.U", "a.L", "b.L", "c.L"}));
  g_log.clear();
  w.b->onLate = [&] { w.c->SetEnabled(false); w.c->SetEnabled(true); };
  w.host.Step();
  EXPECT_EQ(g_log, (Log{"a.U", "b.U", "c.U", "a.L", "b.L", "c.L"}));
}

TEST(PhaseLists, StartRunsOnceBeforeTheFirstUpdateAndWaitsWhileDisabled) {
  HeadlessHost host;
  g_log.clear();
  auto* a = GameObject::Create("a")->AddComponent<Actor>("a");
  auto* b = GameObject::Create("b")->AddComponent<Actor>("b");
  b->SetEnabled(false);
  a->onStart = [&] { b->SetEnabled(true); };  // later in order: starts this frame
  host.Step();
  EXPECT_EQ(g_log, (Log{"a.S", "b.S", "a.U", "b.U", "a.L", "b.L"}));

  g_log.clear();
  auto* c = GameObject::Create("c")->AddComponent<Actor>("c");
  c->gameObject->SetActive(false);
  host.Step(3);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "c.S"), 0);
  g_log.clear();
  c->gameObject->SetActive(true);
  c->onStart = [&] { c->SetEnabled(false); };  // disabled in its own Start: no Update
  host.Step();
  EXPECT_EQ(g_log, (Log{"c.S", "a.U", "b.U", "a.L", "b.L"}));
  g_log.clear();
  c->SetEnabled(true);
  host.Step();
  EXPECT_EQ(g_log, (Log{"a.U", "b.U", "c.U", "a.L", "b.L", "c.L"}));
}

TEST(PhaseLists, ListsHoldOnlyWhatRuns) {
  HeadlessHost host;
  auto* o = GameObject::Create("o");
  auto* quiet = o->AddComponent<Quiet>();
  auto* actor = o->AddComponent<Actor>("x");
  host.Step(2);
  EXPECT_FALSE(InList(quiet, kPhaseStart));
  EXPECT_FALSE(InList(quiet, kPhaseUpdate));
  EXPECT_FALSE(InList(quiet, kPhaseLateUpdate));
  EXPECT_TRUE(InList(actor, kPhaseUpdate));
  EXPECT_TRUE(InList(actor, kPhaseLateUpdate));
  o->SetActive(false);
  o->SetActive(true);
  host.Step();
  EXPECT_FALSE(InList(quiet, kPhaseUpdate)) << "a class found not to override stays out";
  o->SetActive(false);
  host.Step();
  EXPECT_FALSE(InList(actor, kPhaseUpdate));
  o->SetActive(true);
  EXPECT_TRUE(InList(actor, kPhaseUpdate));
  Destroy(o);
  host.Step();
  EXPECT_FALSE(InList(actor, kPhaseUpdate));
  EXPECT_TRUE(RT().phases[kPhaseStart].items.empty());
}

// A component created during the Start walk waits for the next frame; an older one enabled
// after it, still ahead of the walk, starts in this one.
TEST(PhaseLists, CreatedDuringStartWaitsWhileAnOlderOneAheadStarts) {
  HeadlessHost host;
  g_log.clear();
  auto* a = GameObject::Create("a")->AddComponent<Actor>("a");
  auto* y = GameObject::Create("y")->AddComponent<Actor>("y");
  y->SetEnabled(false);
  a->onStart = [&] {
    GameObject::Create("d")->AddComponent<Actor>("d");
    y->SetEnabled(true);
  };
  host.Step();
  EXPECT_EQ(g_log, (Log{"a.S", "y.S", "a.U", "y.U", "a.L", "y.L"}));
  g_log.clear();
  host.Step();
  EXPECT_EQ(g_log, (Log{"d.S", "a.U", "y.U", "d.U", "a.L", "y.L", "d.L"}));
}

// A class without an Update (LateUpdate) is learnt from its first component: the later ones
// never enter that list, not even for the frame of their Start.
TEST(PhaseLists, AClassWithoutAPhaseKeepsItsLaterComponentsOut) {
  HeadlessHost host;
  auto* first = GameObject::Create("first")->AddComponent<Quiet>();
  host.Step();
  EXPECT_FALSE(InList(first, kPhaseUpdate));
  auto* watcher = GameObject::Create("w")->AddComponent<Actor>("w");
  host.Step();
  Quiet* later = nullptr;
  bool inUpdate = true, inLate = true;
  watcher->onUpdate = [&] {
    later = GameObject::Create("later")->AddComponent<Quiet>();
  };
  host.Step();  // created during Update: started next frame
  watcher->onUpdate = [&] { inUpdate = InList(later, kPhaseUpdate); };
  watcher->onLate = [&] { inLate = InList(later, kPhaseLateUpdate); };
  g_log.clear();
  host.Step();
  EXPECT_TRUE(later->started_);
  EXPECT_FALSE(inUpdate);
  EXPECT_FALSE(inLate);
  EXPECT_EQ(g_log, (Log{"w.U", "w.L"}));
  EXPECT_EQ(Frame::LastStats().updates, 1) << "only the watcher's Update ran";
  // A class with its own Update still runs, also beside a learnt one on the same object.
  auto* o = GameObject::Create("o");
  o->AddComponent<Quiet>();
  o->AddComponent<Actor>("o");
  g_log.clear();
  host.Step();
  EXPECT_EQ(g_log, (Log{"o.S", "w.U", "o.U", "w.L", "o.L"}));
}

// The marks beside each entry follow every change of eligibility: after any scripted change
// the lists, walked by their marks, call exactly the eligible components.
TEST(PhaseLists, MarksFollowEligibility) {
  World w;
  for (FramePhase p : {kPhaseUpdate, kPhaseLateUpdate}) {
    const auto& list = RT().phases[p];
    ASSERT_EQ(list.items.size(), list.marks.size());
    for (size_t i = 0; i < list.items.size(); ++i) {
      EXPECT_EQ(list.marks[i].key, PhaseKey(list.items[i], p));
      EXPECT_TRUE(list.marks[i].live);
    }
  }
  w.b->onUpdate = [&] {
    w.c->SetEnabled(false);
    w.a->SleepLateUpdate();
    DontDestroyOnLoad(w.c->gameObject);
    for (FramePhase p : {kPhaseUpdate, kPhaseLateUpdate}) {
      const auto& list = RT().phases[p];
      for (size_t i = 0; i < list.items.size(); ++i) {
        EXPECT_EQ(list.marks[i].key, PhaseKey(list.items[i], p));
        EXPECT_EQ(list.marks[i].live, PhaseEligible(list.items[i], p));
      }
    }
  };
  w.host.Step();
  EXPECT_EQ(g_log, (Log{"a.U", "b.U", "b.L"}));
  EXPECT_FALSE(InList(w.c, kPhaseUpdate));
  EXPECT_FALSE(InList(w.a, kPhaseLateUpdate));
  EXPECT_TRUE(InList(w.a, kPhaseUpdate));
}

// A sleeping component keeps its place: it wakes into the same creation order, mid-frame
// when its turn is still ahead, and enabling does not wake it.
TEST(PhaseLists, SleepSkipsUpdateUntilWoken) {
  World w;
  w.b->SleepUpdate();
  w.host.Step();
  EXPECT_EQ(g_log, (Log{"a.U", "c.U", "a.L", "b.L", "c.L"}));
  EXPECT_FALSE(InList(w.b, kPhaseUpdate));
  g_log.clear();
  w.b->gameObject->SetActive(false);
  w.b->gameObject->SetActive(true);
  w.host.Step();
  EXPECT_EQ(g_log, (Log{"a.U", "c.U", "a.L", "b.L", "c.L"})) << "shown again, still asleep";
  g_log.clear();
  w.a->onUpdate = [&] { w.b->WakeUpdate(); };  // ahead of the walk: runs this frame
  w.c->SleepLateUpdate();
  w.host.Step();
  EXPECT_EQ(g_log, (Log{"a.U", "b.U", "c.U", "a.L", "b.L"}));
  g_log.clear();
  w.c->onUpdate = [&] { w.a->SleepUpdate(); w.c->WakeLateUpdate(); };
  w.host.Step();
  EXPECT_EQ(g_log, (Log{"a.U", "b.U", "c.U", "a.L", "b.L", "c.L"}));
  g_log.clear();
  w.host.Step();
  EXPECT_EQ(g_log, (Log{"b.U", "c.U", "a.L", "b.L", "c.L"}));
}

// The walks step through the arrays while their version holds and search again after any
// change. Whatever the callbacks change, each call must be the one a walk searching afresh
// before every entry would make (the first eligible entry after the last one called), and
// once a walk ends no eligible entry after its last call is left out.
namespace {
struct Probe;
struct WalkCheck {
  std::mt19937 rng{20260};
  std::vector<Probe*> probes;
  std::optional<uint64_t> last[kPhaseCount];
  bool lateBegun = false;
  int calls = 0, edits = 0;

  static const Component* NextEligible(FramePhase p, std::optional<uint64_t> after) {
    const auto& list = RT().phases[p];
    for (Component* c : list.items)
      if ((!after || PhaseKey(c, p) > *after) && PhaseEligible(c, p)) return c;
    return nullptr;
  }
  void WalkEnded(FramePhase p) {
    EXPECT_EQ(NextEligible(p, last[p]), nullptr) << "an eligible entry was left out of phase " << int(p);
  }
  void Called(Component* c, FramePhase p);
  void Edit(Component* self);
};
WalkCheck* g_check = nullptr;

struct Probe : Component {
  void Update() override { g_check->Called(this, kPhaseUpdate); }
  void LateUpdate() override { g_check->Called(this, kPhaseLateUpdate); }
};

Probe* AddProbe(WalkCheck& w) {
  auto* p = GameObject::Create("probe")->AddComponent<Probe>();
  w.probes.push_back(p);
  return p;
}

void WalkCheck::Called(Component* c, FramePhase p) {
  if (p == kPhaseLateUpdate && !lateBegun) {
    lateBegun = true;
    WalkEnded(kPhaseUpdate);  // nothing ran between the two walks
  }
  EXPECT_EQ(NextEligible(p, last[p]), c);
  last[p] = PhaseKey(c, p);  // the key it was reached by, before any change below
  ++calls;
  if (std::uniform_int_distribution<int>(0, 2)(rng) == 0) Edit(c);
}

void WalkCheck::Edit(Component* self) {
  ++edits;
  if (probes.size() < 10) AddProbe(*this);
  const size_t at = std::uniform_int_distribution<size_t>(0, probes.size() - 1)(rng);
  Probe* t = probes[at];
  GameObject* o = t->gameObject;
  auto forget = [&] { probes.erase(probes.begin() + static_cast<std::ptrdiff_t>(at)); };
  switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
    case 0: t->SetEnabled(!t->enabled()); break;
    case 1: o->SetActive(!o->activeSelf()); break;
    case 2: forget(); Destroy(o); break;
    case 3: if (t != self) { forget(); DestroyImmediate(o); } break;
    case 4: case 5: if (probes.size() < 80) AddProbe(*this); break;
    case 6: SetKept(o, !o->dontDestroyOnLoad_); break;
    case 7: if (t->phaseSleep_ & (1u << kPhaseUpdate)) t->WakeUpdate(); else t->SleepUpdate(); break;
    case 8: if (t->phaseSleep_ & (1u << kPhaseLateUpdate)) t->WakeLateUpdate(); else t->SleepLateUpdate(); break;
    case 9: DestroyImmediate(AddProbe(*this)->gameObject); probes.pop_back(); break;
  }
}
}  // namespace

TEST(PhaseLists, WalksMatchAFreshSearchOverRandomEdits) {
  HeadlessHost host;
  WalkCheck check;
  g_check = &check;
  for (int i = 0; i < 30; ++i) AddProbe(check);
  Frame::SetEndHook([] {
    if (!g_check->lateBegun) g_check->WalkEnded(kPhaseUpdate);
    g_check->WalkEnded(kPhaseLateUpdate);  // the destroys since then only remove
    for (auto& l : g_check->last) l.reset();
    g_check->lateBegun = false;
  });
  host.Step(300);
  Frame::SetEndHook(nullptr);
  g_check = nullptr;
  EXPECT_GT(check.calls, 3000);
  EXPECT_GT(check.edits, 1000);
}
