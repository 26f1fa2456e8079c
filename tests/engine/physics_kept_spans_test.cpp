// The contact step keeps its shapes between steps and rebuilds only after a change: every kind
// of change a script can make between two steps must still reach the contacts and the rays.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/HeadlessHost.h"

using namespace engine;

namespace {
struct ContactLog : Component {
  std::vector<std::string> log;
  void OnTriggerEnter2D(Collider2D* o) override { log.push_back("enter " + o->gameObject->name); }
  void OnTriggerExit2D(Collider2D* o) override { log.push_back("exit " + o->gameObject->name); }
};

GameObject* Circle(const char* name, Vec2 at, float r, GameObject* parent = nullptr) {
  auto* o = GameObject::Create(name, parent);
  o->transform.SetLocalPosition(at);
  o->AddComponent<Collider2D>()->radius = r;
  return o;
}
}  // namespace

// Two circles 3 apart: each change below makes them touch without moving the logged one.
TEST(PhysicsKeptSpans, EveryKindOfChangeBetweenStepsStartsTheContact) {
  struct Case {
    const char* what;
    std::function<void(GameObject* other)> change;
  };
  const Case cases[] = {
      {"moved", [](GameObject* o) { o->transform.SetLocalPosition({0.8f, 0}); }},
      {"grown", [](GameObject* o) { o->GetComponent<Collider2D>()->radius = 2.6f; }},
      {"offset", [](GameObject* o) { o->GetComponent<Collider2D>()->offset = {-2.5f, 0}; }},
      {"scaled", [](GameObject* o) { o->transform.SetLocalScale({5.5f, 5.5f}); }},
      {"boxed",
       [](GameObject* o) {
         auto* c = o->GetComponent<Collider2D>();
         c->shape = ColliderShape::Box;
         c->size = {5.2f, 1};
       }},
      {"parent moved", [](GameObject* o) { o->parent()->transform.SetLocalPosition({-2.5f, 0}); }},
      {"made a root", [](GameObject* o) {
         o->parent()->transform.SetLocalPosition({-2.5f, 0});
         o->SetParent(nullptr, false);
         o->transform.SetLocalPosition({0.5f, 0});
       }},
  };
  for (const Case& c : cases) {
    HeadlessHost host;
    auto* self = Circle("self", {0, 0}, 0.5f);
    auto* log = self->AddComponent<ContactLog>();
    auto* holder = GameObject::Create("holder");
    auto* other = Circle("other", {3, 0}, 0.5f, holder);
    host.Step(3);
    ASSERT_TRUE(log->log.empty()) << c.what;
    c.change(other);
    host.Step();
    EXPECT_EQ(log->log, (std::vector<std::string>{"enter other"})) << c.what;
    host.Step(2);
    EXPECT_EQ(log->log.size(), 1u) << c.what << ": a kept contact is not begun again";
    ASSERT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, 10, self)) << c.what;
  }
}

// A group change alone ends a contact; a move seen first by SyncTransforms still reaches the
// next step's contacts.
TEST(PhysicsKeptSpans, GroupChangesAndSyncedMovesReachTheContacts) {
  HeadlessHost host;
  auto* a = Circle("a", {0, 0}, 1);
  auto* b = Circle("b", {0.5f, 0}, 1);
  auto* log = a->AddComponent<ContactLog>();
  host.Step();
  ASSERT_EQ(log->log, (std::vector<std::string>{"enter b"}));
  a->GetComponent<Collider2D>()->ignoreGroup = 4;
  b->GetComponent<Collider2D>()->ignoreGroup = 4;
  host.Step();
  EXPECT_EQ(log->log, (std::vector<std::string>{"enter b", "exit b"}));
  b->GetComponent<Collider2D>()->ignoreGroup = 0;
  b->transform.SetLocalPosition({10, 0});
  Physics2D::SyncTransforms();
  b->transform.SetLocalPosition({0.5f, 0});
  Physics2D::SyncTransforms();
  host.Step();
  EXPECT_EQ(log->log, (std::vector<std::string>{"enter b", "exit b", "enter b"}));
}

// The ray version moves with every change rays can see and holds while nothing changes.
TEST(PhysicsKeptSpans, RayVersionHoldsOnlyWhileRaysSeeTheSame) {
  HeadlessHost host;
  auto* self = Circle("self", {0, 0}, 0.5f);
  auto* wall = Circle("wall", {3, 0}, 0.5f);
  host.Step();
  const uint64_t v = Physics2D::RayVersion();
  ASSERT_NE(v, 0u);
  host.Step(3);
  EXPECT_EQ(Physics2D::RayVersion(), v) << "nothing changed";
  wall->transform.SetLocalPosition({2, 0});
  host.Step();
  const uint64_t moved = Physics2D::RayVersion();
  EXPECT_NE(moved, v);
  wall->GetComponent<Collider2D>()->SetRaycastTarget(false);
  EXPECT_NE(Physics2D::RayVersion(), moved);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10, self));
  wall->GetComponent<Collider2D>()->SetRaycastTarget(true);
  EXPECT_EQ(Physics2D::RayVersion(), 0u) << "a target joined since the sync is seen where it is now";
  host.Step();
  EXPECT_NE(Physics2D::RayVersion(), 0u);
  // Hidden and shown again between two steps: it must stay a ray target.
  wall->SetActive(false);
  wall->SetActive(true);
  host.Step();
  auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, self);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject, wall);
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4);
}
