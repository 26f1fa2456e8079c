/*
 * Drives small object trees through a headless host and checks which component callbacks run, in
 * what order and on which step. Recorder appends its tag and the callback's name to the shared
 * g_log, which tests compare with an exact list after creating, hiding, showing or destroying
 * objects. Frames advance only through the host's Step. Path lookup and a self-removing event
 * handler are checked without the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/HeadlessHost.h"

using namespace engine;

namespace {
// Outlives each test, so a test that reads it clears it first; clearing after the setup also drops
// the setup's own callbacks.
std::vector<std::string> g_log;

struct Recorder : Component {
  std::string tag;
  explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
  void Awake() override { g_log.push_back(tag + ".Awake"); }
  void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
  void Start() override { g_log.push_back(tag + ".Start"); }
  void Update() override { g_log.push_back(tag + ".Update"); }
  void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
  void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};
}  // namespace

TEST(Lifecycle, FrameOrderFromCreationToDestroy) {
  HeadlessHost host;
  g_log.clear();
  auto* obj = GameObject::Create("a");
  obj->AddComponent<Recorder>("a");
  host.Step(1);
  // Nothing is logged until the next Step, where the object still gets Update and LateUpdate
  // before OnDisable and OnDestroy.
  Destroy(obj);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
  host.Step(1);
  std::vector<std::string> tail(g_log.end() - 4, g_log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST(Lifecycle, BuildScopeDefersAwakeUntilTheTreeIsWired) {
  HeadlessHost host;
  g_log.clear();
  struct Wired : Component {
    GameObject* target = nullptr;
    bool sawTarget = false;
    void Awake() override { sawTarget = target != nullptr; }
  };
  Wired* w;
  {
    // Awake is held back until this scope closes, so target, set after AddComponent, is there when
    // Awake reads it.
    BuildScope scope;
    auto* o = GameObject::Create("o");
    w = o->AddComponent<Wired>();
    w->target = GameObject::Create("t", o);
    EXPECT_FALSE(w->awoken_);
  }
  EXPECT_TRUE(w->sawTarget);
}

TEST(Lifecycle, HideThenShowRestartsTheEnableStep) {
  HeadlessHost host;
  auto* obj = GameObject::Create("a");
  auto* child = GameObject::Create("b", obj);
  child->AddComponent<Recorder>("b");
  g_log.clear();
  obj->SetActive(false);
  obj->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"b.OnDisable", "b.OnEnable"}));
  EXPECT_TRUE(child->activeInHierarchy());
}

TEST(Lifecycle, InactiveParentHidesChildrenAndSkipsUpdate) {
  HeadlessHost host;
  auto* parent = GameObject::Create("p");
  auto* child = GameObject::Create("c", parent);
  child->AddComponent<Recorder>("c");
  parent->SetActive(false);
  g_log.clear();
  host.Step(2);
  EXPECT_TRUE(g_log.empty());
  // Hiding the parent leaves the child's own flag set; only the combined state turns false.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
}

TEST(Lifecycle, ComponentCreatedOnInactiveObjectEnablesWhenShown) {
  HeadlessHost host;
  auto* obj = GameObject::Create("a");
  obj->SetActive(false);
  g_log.clear();
  obj->AddComponent<Recorder>("a");
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake"}));
  obj->SetActive(true);
  host.Step(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, FindByPathIncludesInactiveObjects) {
  HeadlessHost host;
  auto* root = GameObject::Create("Canvas");
  auto* panel = GameObject::Create("Panel", root);
  auto* button = GameObject::Create("Button", panel);
  panel->SetActive(false);
  EXPECT_EQ(FindObject("Canvas/Panel/Button"), button);
  EXPECT_EQ(FindObject("Canvas/Missing"), nullptr);
  EXPECT_EQ(button->Path(), "Canvas/Panel/Button");
}

TEST(Event, HandlersRunInOrderAndMayRemoveThemselves) {
  Event<int> ev;
  std::vector<int> seen;
  // Captured by reference, because the id is known only once Add returns. Invoke(1) records 1 and
  // 10 while the first handler removes itself, so Invoke(2) adds only 20.
  int id1 = 0;
  id1 = ev.Add([&](int v) { seen.push_back(v); ev.Remove(id1); });
  ev.Add([&](int v) { seen.push_back(v * 10); });
  ev.Invoke(1);
  ev.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
  EXPECT_EQ(ev.Count(), 1);
}
