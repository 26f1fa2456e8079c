// A ray that keeps its answer must give, after any change a script can make, the very hit a
// fresh cast gives: the kept answer may only stand while nothing rays see changed near it.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/HeadlessHost.h"

using namespace engine;

namespace {
GameObject* Circle(const char* name, Vec2 at, float r) {
  auto* o = GameObject::Create(name);
  o->transform.SetLocalPosition(at);
  o->AddComponent<Collider2D>()->radius = r;
  return o;
}

struct Ray {
  Vec2 origin, dir;
  float distance;
  const GameObject* ignore;
  Physics2D::RayMemo memo{};
};

// The kept answer against a fresh cast, bit for bit.
void ExpectSameAsCasting(Ray& r, const std::string& when) {
  const RaycastHit2D kept = Physics2D::Raycast(r.memo, r.origin, r.dir, r.distance, r.ignore);
  const RaycastHit2D cast = Physics2D::Raycast(r.origin, r.dir, r.distance, r.ignore);
  ASSERT_EQ(kept.collider, cast.collider) << when;
  EXPECT_EQ(std::bit_cast<uint32_t>(kept.distance), std::bit_cast<uint32_t>(cast.distance)) << when;
  EXPECT_EQ(std::bit_cast<uint64_t>(kept.point), std::bit_cast<uint64_t>(cast.point)) << when;
}

// A caster with three short rays (ahead, up and down the diagonals), a wall ahead, one
// collider beside the upper ray and one far away.
struct World {
  GameObject *self, *wall, *beside, *far;
  std::vector<Ray> rays;
  World() {
    self = Circle("self", {0, 0}, 0.5f);
    wall = Circle("wall", {1.8f, 0}, 0.5f);
    beside = Circle("beside", {1.4f, 1.9f}, 0.5f);
    far = Circle("far", {8, 3}, 0.5f);
    const Vec2 up = Vec2{0.7f, 0.7f} / Vec2{0.7f, 0.7f}.Length(), down{up.x, -up.y};
    rays = {{{0.52f, 0}, {1, 0}, 1.5f, self}, {up * 0.52f, up, 1.5f, self}, {down * 0.52f, down, 1.5f, self}};
  }
};
}  // namespace

TEST(PhysicsRayMemo, EveryKindOfChangeGivesTheAnswerOfAFreshCast) {
  struct Case {
    const char* what;
    std::function<void(World&)> change;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"nothing", [](World&) {}},
      {"far moves", [](World& w) { w.far->transform.SetLocalPosition({8.5f, 3}); }},
      {"far moves onto the ray", [](World& w) { w.far->transform.SetLocalPosition({1.1f, 0}); }},
      {"wall moves away", [](World& w) { w.wall->transform.SetLocalPosition({5, 0}); }},
      {"wall moves nearer", [](World& w) { w.wall->transform.SetLocalPosition({1.2f, 0}); }},
      {"wall moves a hair", [](World& w) { w.wall->transform.Translate({1e-6f, 0}); }},
      {"the caster moves", [](World& w) { w.self->transform.SetLocalPosition({0.3f, 0.1f}); }},
      {"beside slides onto the upper ray", [](World& w) { w.beside->transform.SetLocalPosition({1.2f, 1.2f}); }},
      {"wall grows", [](World& w) { w.wall->GetComponent<Collider2D>()->radius = 0.9f; }},
      {"wall becomes a box", [](World& w) {
         auto* c = w.wall->GetComponent<Collider2D>();
         c->shape = ColliderShape::Box;
         c->size = {0.4f, 3};
       }},
      {"wall offset", [](World& w) { w.wall->GetComponent<Collider2D>()->offset = {-0.5f, 0}; }},
      {"wall disabled", [](World& w) { w.wall->GetComponent<Collider2D>()->SetEnabled(false); }},
      {"wall hidden", [](World& w) { w.wall->SetActive(false); }},
      {"wall hidden, moved and shown", [](World& w) {
         w.wall->SetActive(false);
         w.wall->transform.SetLocalPosition({1.0f, 0});
         w.wall->SetActive(true);
       }},
      {"wall destroyed", [](World& w) { Destroy(w.wall); }},
      {"wall no ray target", [](World& w) { w.wall->GetComponent<Collider2D>()->SetRaycastTarget(false); }},
      {"wall no ray target and back", [](World& w) {
         auto* c = w.wall->GetComponent<Collider2D>();
         c->SetRaycastTarget(false);
         w.wall->transform.SetLocalPosition({1.1f, 0});
         c->SetRaycastTarget(true);
       }},
      {"a new collider on the ray", [](World&) { Circle("new", {1.0f, 0}, 0.2f); }},
      {"a new collider beside the rays", [](World&) { Circle("new", {1.0f, 4}, 0.2f); }},
      {"far to infinity", [&](World& w) { w.far->transform.SetLocalPosition({inf, 3}); }},
      {"everything shifts", [](World& w) {
         for (GameObject* o : {w.self, w.wall, w.beside, w.far}) o->transform.Translate({-0.25f, 0});
       }},
  };
  for (const Case& c : cases) {
    for (const bool bySync : {false, true}) {
      const std::string what = std::string(c.what) + (bySync ? " (sync)" : " (step)");
      HeadlessHost host;
      World w;
      host.Step();
      for (Ray& r : w.rays) ExpectSameAsCasting(r, what + ": before");
      c.change(w);
      for (Ray& r : w.rays) ExpectSameAsCasting(r, what + ": changed, not yet synced");
      if (bySync) Physics2D::SyncTransforms();
      else host.Step();
      for (Ray& r : w.rays) ExpectSameAsCasting(r, what + ": synced");
      host.Step(2);
      for (Ray& r : w.rays) ExpectSameAsCasting(r, what + ": later");
    }
  }
}

// A memo checked rarely while the world moved many times since: it cannot rely on changes it
// no longer sees, and must still find the wall that came.
TEST(PhysicsRayMemo, AMemoOlderThanWhatIsRememberedIsCastAgain) {
  HeadlessHost host;
  World w;
  host.Step();
  Ray& ahead = w.rays[0];
  ExpectSameAsCasting(ahead, "first");
  w.wall->transform.SetLocalPosition({1.1f, 0});
  host.Step();
  for (int i = 0; i < 40; ++i) {
    w.far->transform.Translate({0.1f, 0});
    host.Step();
  }
  const RaycastHit2D hit = Physics2D::Raycast(ahead.memo, ahead.origin, ahead.dir, ahead.distance, ahead.ignore);
  ASSERT_EQ(hit.collider, w.wall->GetComponent<Collider2D>());
  EXPECT_NEAR(hit.distance, 0.08f, 1e-4);
}

// A crowd that walks, stops, blinks and changes size, watched by fixed rays each keeping its
// answer: every step each kept answer is the one a fresh cast gives.
TEST(PhysicsRayMemo, ACrowdWatchedByKeptRaysAgreesWithFreshCasts) {
  HeadlessHost host;
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> u(-4, 4), unit(0, 1);
  std::vector<GameObject*> crowd;
  for (int i = 0; i < 30; ++i) {
    auto* o = Circle(("c" + std::to_string(i)).c_str(), {u(rng), u(rng) / 2}, 0.2f + unit(rng) / 3);
    if (i % 5 == 0) {
      auto* c = o->GetComponent<Collider2D>();
      c->shape = ColliderShape::Box;
      c->size = {0.3f + unit(rng), 0.3f + unit(rng)};
    }
    crowd.push_back(o);
  }
  // Half the rays start inside a caster of their own, which they skip.
  std::vector<Ray> rays;
  for (int i = 0; i < 40; ++i) {
    const Vec2 origin{u(rng), u(rng) / 2}, dir = i % 3 == 0 ? Vec2{-1, 0} : Vec2{u(rng), u(rng)};
    const GameObject* caster = i % 2 ? Circle("caster", origin, 0.3f) : nullptr;
    rays.push_back({origin, dir, i % 7 == 0 ? 6.0f : 0.5f + unit(rng), caster});
  }
  int changedSince = 0;
  for (int step = 0; step < 300; ++step) {
    // Most walk only now and then, so that many steps leave most rays' surroundings alone.
    for (GameObject* o : crowd) {
      if (unit(rng) < 0.1f) o->transform.Translate({u(rng) / 8, 0});
      if (unit(rng) < 0.01f) o->SetActive(!o->activeSelf());
      if (unit(rng) < 0.005f) o->GetComponent<Collider2D>()->radius *= 1.1f;
      if (unit(rng) < 0.005f) o->GetComponent<Collider2D>()->SetRaycastTarget(!o->GetComponent<Collider2D>()->raycastTarget());
    }
    if (step % 50 == 25) {
      Destroy(crowd[step % crowd.size()]);
      crowd.erase(crowd.begin() + step % crowd.size());
    }
    if (step % 10 == 5) Physics2D::SyncTransforms();
    else host.Step();
    for (size_t i = 0; i < rays.size(); ++i) {
      // Some rays are asked only every few steps.
      if (i % 4 == 3 && step % 6 != 0) continue;
      const uint64_t before = rays[i].memo.version;
      ExpectSameAsCasting(rays[i], "step " + std::to_string(step) + " ray " + std::to_string(i));
      changedSince += before != 0 && before != Physics2D::RayVersion();
    }
  }
  EXPECT_GT(changedSince, 1000) << "rays whose world changed since their last answer should be common";
}
