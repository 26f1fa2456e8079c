// Cached world transforms and raycasts against a direct computation: the parent chain walked
// on every read, and every collider tested in creation order.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "engine/Runtime.h"

using namespace engine;

namespace {

Vec2 Rot(Vec2 v, float deg) {
  // Skipping the arithmetic keeps the bits of an unrotated vector. With cos 1 and sin 0, x = -0
  // and y = -1 would give -0 - (-0) = +0, which compares equal as a float but not as bits.
  if (deg == 0) return v;
  float r = deg * 3.14159265f / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// Adds from the root down, ending with the object's own angle. Float addition depends on its
// order, so summing from the leaf up could differ in the last bit.
float RefRotation(const GameObject* o) {
  return o->parent() ? RefRotation(o->parent()) + o->transform.localRotation() : o->transform.localRotation();
}
// Multiplies the scales per axis and ignores rotation, from the root down for the same reason as
// the angles.
Vec2 RefScale(const GameObject* o) {
  return o->parent() ? Vec2::Scale(RefScale(o->parent()), o->transform.localScale()) : o->transform.localScale();
}
// The local position is scaled by the parent's full scale, then turned by its full rotation, then
// added to its position. With a parent at (1.5, 1), scale (2, 3) and no rotation, local (0.25,
// 0.75) gives (1.5 + 0.5, 1 + 2.25) = (2, 3.25).
Vec2 RefPosition(const GameObject* o) {
  const GameObject* p = o->parent();
  if (!p) return o->transform.localPosition();
  return RefPosition(p) + Rot(Vec2::Scale(o->transform.localPosition(), RefScale(p)), RefRotation(p));
}

// Bit-exact equality: a cached value must be the very float the direct walk gives.
void ExpectSame(const GameObject* o) {
  SCOPED_TRACE(o->Path());
  Vec2 p = o->transform.position(), rp = RefPosition(o);
  Vec2 s = o->transform.lossyScale(), rs = RefScale(o);
  // Comparing bits tells -0 from +0, which a float comparison would treat as equal. The cast needs
  // Vec2 to be exactly two packed floats.
  EXPECT_EQ(std::bit_cast<uint64_t>(p), std::bit_cast<uint64_t>(rp)) << p.x << "," << p.y << " vs " << rp.x << "," << rp.y;
  EXPECT_EQ(std::bit_cast<uint64_t>(s), std::bit_cast<uint64_t>(rs));
  EXPECT_EQ(std::bit_cast<uint32_t>(o->transform.rotation()), std::bit_cast<uint32_t>(RefRotation(o)));
}

// Tests each collider in list order and keeps the nearest hit within the distance. On a tie the
// earlier collider stays, so the list order is part of the answer. The direction is normalized
// first, which makes t a distance in world units.
RaycastHit2D RefRaycast(Vec2 origin, Vec2 dir, float distance, const GameObject* ignore, std::string_view tag) {
  RaycastHit2D best;
  float len = dir.Length();
  // A ray without direction hits nothing; returning here also avoids dividing by zero.
  if (len <= 0) return best;
  Vec2 d = dir / len;
  float bestT = distance;
  for (auto* c : RT().colliders) {
    if (!c || c->dead_ || !c->enabledInScene_ || !c->raycastTarget() || c->gameObject == ignore) continue;
    if (!tag.empty() && c->gameObject->tag != tag) continue;
    Vec2 s = RefScale(c->gameObject);
    // The offset is scaled but not rotated, and boxes stay aligned to the axes, so an object's
    // rotation affects its collider only through the positions of its children.
    Vec2 ctr = RefPosition(c->gameObject) + Vec2::Scale(c->offset, s);
    float t = -1;
    if (c->shape == ColliderShape::Circle) {
      // Only the x scale counts for a circle, and its absolute value is used because mirrored
      // objects have a negative scale.
      float r = c->radius * std::fabs(s.x);
      Vec2 m = origin - ctr;
      float b = m.x * d.x + m.y * d.y;
      // cc is negative inside the circle and b is negative when the ray heads towards the centre.
      // From (0,0) along +x to a circle at (5,0) with radius 1: b = -5, cc = 25 - 1 = 24, disc =
      // 25 - 24 = 1, so t = 5 - 1 = 4. An origin inside counts as a hit at 0, and a circle behind
      // the ray leaves t at -1, a miss.
      float cc = m.x * m.x + m.y * m.y - r * r;
      if (cc <= 0) {
        t = 0;
      } else if (b <= 0) {
        float disc = b * b - cc;
        if (disc >= 0) t = -b - std::sqrt(disc);
      }
    } else {
      Vec2 h{c->size.x * std::fabs(s.x) / 2, c->size.y * std::fabs(s.y) / 2};
      // The stretch of the ray inside the box is narrowed axis by axis. Starting at 0 makes an
      // origin inside the box a hit at distance 0, and ending at the ray's length rejects boxes
      // beyond it.
      float tmin = 0, tmax = distance;
      bool hit = true;
      for (int axis = 0; axis < 2 && hit; ++axis) {
        float o = axis ? origin.y : origin.x, dd = axis ? d.y : d.x;
        float lo = (axis ? ctr.y - h.y : ctr.x - h.x), hi = (axis ? ctr.y + h.y : ctr.x + h.x);
        // A ray parallel to this pair of sides never crosses them, and dividing by a direction
        // near zero would be useless. It can only hit if its origin already lies between them.
        if (std::fabs(dd) < 1e-8f) {
          if (o < lo || o > hi) hit = false;
        } else {
          float t1 = (lo - o) / dd, t2 = (hi - o) / dd;
          // A ray in the negative direction meets the far side first, so the two are put in order
          // of entry and exit.
          if (t1 > t2) std::swap(t1, t2);
          tmin = std::max(tmin, t1);
          tmax = std::min(tmax, t2);
          if (tmin > tmax) hit = false;
        }
      }
      if (hit) t = tmin;
    }
    if (t >= 0 && t <= bestT) {
      // bestT starts as the full distance, so a first hit exactly at the end of the ray must still
      // count. Only when a collider is already held does an equal distance lose.
      if (best.collider && t == bestT) continue;
      bestT = t;
      best.collider = c;
      best.distance = t;
      best.point = origin + d * t;
    }
  }
  return best;
}

}  // namespace

TEST(CachedTransform, FollowsMovesOfEveryAncestorAndReparenting) {
  HeadlessHost host;
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b", a);
  auto* c = GameObject::Create("c", b);
  auto* other = GameObject::Create("other");
  a->transform.SetLocalPosition({1, 2});
  b->transform.SetLocalPosition({0.5f, -1});
  b->transform.SetLocalScale({2, 3});
  c->transform.SetLocalPosition({0.25f, 0.75f});
  // Reading before the first change fills the cached values, so a change that fails to invalidate
  // them would show up as a stale result.
  ExpectSame(c);
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The steps build on each other, and each one acts on the state left by those before it, so
  // their order matters. They cover moves at each level, a negative scale, world placement,
  // reparenting and the sign of zero.
  const std::vector<Step> steps = {
      {"root moves", [&] { a->transform.SetLocalPosition(Vec2(a->transform.localPosition().x + 3, a->transform.localPosition().y)); }},
      {"root turns", [&] { a->transform.SetLocalRotation(30); }},
      {"middle scales", [&] { b->transform.SetLocalScale(Vec2(b->transform.localScale().x, -0.5f)); }},
      {"middle translates", [&] { b->transform.Translate({1, 1}); }},
      {"leaf placed in world", [&] { c->transform.SetPosition({-4, 9}); }},
      {"middle reparented, world kept", [&] { b->SetParent(other, true); }},
      {"new parent moves", [&] { other->transform.SetLocalPosition({7, 7}); }},
      {"leaf becomes a root", [&] { c->SetParent(nullptr); }},
      {"leaf back under the first root", [&] { c->SetParent(a); }},
      {"negative zero", [&] { a->transform.SetLocalPosition({-0.0f, 0.0f}); a->transform.SetLocalRotation(0); }},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    // All four objects are read after each change, both to check them and to have their caches
    // filled again before the next one.
    for (auto* o : {a, b, c, other}) ExpectSame(o);
  }
}

TEST(CachedTransform, ANewParentAtAFreedAddressIsNotMistakenForTheOld) {
  HeadlessHost host;
  auto* child = GameObject::Create("child");
  child->transform.SetLocalPosition({1, 1});
  for (int i = 0; i < 20; ++i) {
    // Freed and created in turn, the parents may well get the same address. A cache that
    // recognised its parent by pointer alone would then keep the position from the previous pass;
    // the x of i makes that visible.
    auto* p = GameObject::Create("p");
    p->transform.SetLocalPosition({static_cast<float>(i), 0});
    child->SetParent(p);
    ExpectSame(child);
    child->SetParent(nullptr);
    DestroyImmediate(p);
    host.Step(2);  // frees the parent
  }
}

// Random worlds of circles and boxes, nested, scaled, some disabled, hidden, tagged or no ray
// targets, and rays of every length from every side: the same collider, point and distance
// every time.
TEST(Raycast, SameAnswersAsTestingEveryCollider) {
  HeadlessHost host;
  // A fixed seed repeats the same sequence on each run, so a failing round and ray can be found
  // again. Adding or removing a draw changes everything after it.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-6, 6), unit(0, 1);
  std::vector<GameObject*> objects;
  std::vector<Collider2D*> colliders;
  for (int i = 0; i < 60; ++i) {
    // About half the objects are roots; the others hang under a random earlier one, which gives
    // chains of varying depth.
    GameObject* parent = objects.empty() || unit(rng) < 0.5f ? nullptr : objects[rng() % objects.size()];
    auto* o = GameObject::Create("o" + std::to_string(i), parent);
    o->transform.SetLocalPosition({u(rng), u(rng) / 2});
    // About one in five gets the minus sign, which puts the x scale between -1.5 and 0.5 instead
    // of 0.5 and 2.5, so mirrored and very thin colliders occur too.
    o->transform.SetLocalScale({0.5f + unit(rng) * 2 * (unit(rng) < 0.2f ? -1 : 1), 0.5f + unit(rng)});
    if (unit(rng) < 0.3f) o->tag = "Enemy";
    auto* col = o->AddComponent<Collider2D>();
    col->shape = unit(rng) < 0.5f ? ColliderShape::Circle : ColliderShape::Box;
    col->radius = 0.1f + unit(rng);
    col->size = {0.1f + unit(rng) * 2, 0.1f + unit(rng) * 2};
    col->offset = {u(rng) / 10, u(rng) / 10};
    objects.push_back(o);
    colliders.push_back(col);
  }
  int hits = 0, cases = 0;
  for (int round = 0; round < 30; ++round) {
    // Moves reach rays at a sync; colliders shown or enabled after it are seen where they are.
    for (auto* col : colliders)
      if (unit(rng) < 0.3f) col->gameObject->transform.SetLocalPosition(Vec2(col->gameObject->transform.localPosition().x + (u(rng) / 4), col->gameObject->transform.localPosition().y));
    // Even rounds use the explicit sync and odd ones a full step, so both ways of publishing moves
    // are tested.
    if (round % 2 == 0) Physics2D::SyncTransforms();
    else host.Step();
    for (auto* col : colliders) {
      if (unit(rng) < 0.1f) col->SetEnabled(!col->enabled());
      if (unit(rng) < 0.05f) col->gameObject->SetActive(!col->gameObject->activeSelf());
      if (unit(rng) < 0.03f) col->SetRaycastTarget(!col->raycastTarget());
    }
    if (round == 10) {  // a subtree goes; the list forgets it before the objects are freed
      DestroyImmediate(objects[3]);
      // Destroyed objects can still be read here, as they are freed only in a later step. The
      // colliders are filtered through their objects, so both lists must be cleaned before the
      // step that ends the round.
      std::erase_if(colliders, [](Collider2D* c) { return c->gameObject->destroyed(); });
      std::erase_if(objects, [](GameObject* o) { return o->destroyed(); });
    }
    for (int r = 0; r < 200; ++r) {
      Vec2 origin{u(rng) * 1.5f, u(rng)};
      // Every seventh ray is exactly horizontal, to reach the case of a ray parallel to a box
      // side.
      Vec2 dir{u(rng), r % 7 == 0 ? 0 : u(rng)};
      // Lengths are mixed: every eleventh ray is practically endless, a third of the others stay
      // under 0.5, and the rest reach up to 8.
      float dist = r % 11 == 0 ? 1e30f : unit(rng) * (r % 3 == 0 ? 0.5f : 8.0f);
      const GameObject* ignore = r % 4 == 0 ? objects[rng() % objects.size()] : nullptr;
      std::string_view tag = r % 5 == 0 ? "Enemy" : "";
      RaycastHit2D want = RefRaycast(origin, dir, dist, ignore, tag);
      RaycastHit2D got = Physics2D::Raycast(origin, dir, dist, ignore, tag);
      ++cases;
      hits += want ? 1 : 0;
      // A different collider stops the test, since comparing distance and point would then mean
      // little. On a miss both colliders are null, and the remaining fields must still match.
      ASSERT_EQ(got.collider, want.collider) << "round " << round << " ray " << r;
      EXPECT_EQ(std::bit_cast<uint32_t>(got.distance), std::bit_cast<uint32_t>(want.distance));
      EXPECT_EQ(std::bit_cast<uint64_t>(got.point), std::bit_cast<uint64_t>(want.point));
    }
    host.Step();
  }
  // With 30 rounds of 200 rays there are 6000 cases, so hits must lie above 600 and below 5400.
  // Otherwise one of the two outcomes would hardly be tested.
  EXPECT_GT(hits, cases / 10) << "the rays should hit often enough to mean something";
  EXPECT_LT(hits, cases * 9 / 10);
}

namespace {
// Keeps the open contacts of one collider in its own set and adds each begin to a list shared by
// all logs. The pointers are followed unchecked, so they must be set before the first step.
struct ContactLog : Component {
  std::set<const Collider2D*>* touching = nullptr;
  Collider2D* self = nullptr;
  std::vector<std::pair<const Collider2D*, const Collider2D*>>* calls = nullptr;
  void OnTriggerEnter2D(Collider2D* other) override {
    touching->insert(other);
    calls->emplace_back(self, other);
  }
  void OnTriggerExit2D(Collider2D* other) override { touching->erase(other); }
};
}  // namespace

// Moving circles and boxes: after every step each collider's begun-and-not-ended contacts are
// exactly the live colliders it overlaps (outside its own contact group, when grouped), and
// begins arrive in creation order of the pairs.
static void ContactsAgainstEveryPair(bool grouped) {
  HeadlessHost host;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-5, 5), unit(0, 1);
  constexpr int kCount = 40;
  std::vector<Collider2D*> cols;
  // Sized up front because the logs keep pointers to the elements; growing the vector later could
  // move them.
  std::vector<std::set<const Collider2D*>> touching(kCount);
  std::vector<std::pair<const Collider2D*, const Collider2D*>> calls;
  for (int i = 0; i < kCount; ++i) {
    auto* o = GameObject::Create("c" + std::to_string(i));
    o->transform.SetLocalPosition({u(rng), u(rng) / 3});
    o->transform.SetLocalScale({0.5f + unit(rng), 0.5f + unit(rng)});
    auto* col = o->AddComponent<Collider2D>();
    col->shape = i % 2 ? ColliderShape::Circle : ColliderShape::Box;
    col->radius = 0.2f + unit(rng) / 2;
    col->size = {0.2f + unit(rng), 0.2f + unit(rng)};
    // Group 0 means no group. Colliders 1 and 4 share group 1 and ignore each other, while 1 and 2
    // are in different groups and may touch, as may 0 and 3, both ungrouped.
    col->ignoreGroup = grouped ? i % 3 : 0;  // ungrouped, a crowd, and a second crowd
    auto* log = o->AddComponent<ContactLog>();
    log->touching = &touching[i];
    log->self = col;
    log->calls = &calls;
    cols.push_back(col);
  }
  int overlaps = 0;
  for (int step = 0; step < 120; ++step) {
    for (auto* c : cols) {
      c->gameObject->transform.SetLocalPosition(Vec2(c->gameObject->transform.localPosition().x + (u(rng) / 10), c->gameObject->transform.localPosition().y));
      if (unit(rng) < 0.03f) c->SetEnabled(!c->enabled());
    }
    // Begins are ordered only within one step, so the list starts empty for each.
    calls.clear();
    host.Step();
    for (size_t i = 0; i < cols.size(); ++i) {
      // Disabled colliders are left out on both sides, because their sets may hold contacts that
      // never got an end call.
      if (!cols[i]->isActiveAndEnabled()) continue;
      std::set<const Collider2D*> want;
      for (size_t j = 0; j < cols.size(); ++j)
        if (j != i && cols[j]->isActiveAndEnabled() && cols[i]->Overlaps(*cols[j]) &&
            (cols[i]->ignoreGroup == 0 || cols[i]->ignoreGroup != cols[j]->ignoreGroup))
          want.insert(cols[j]);
      // A collider disabled while touching gets no end call, so compare only live partners.
      std::set<const Collider2D*> have;
      for (auto* o : touching[i])
        if (o->isActiveAndEnabled()) have.insert(o);
      ASSERT_EQ(have, want) << "step " << step << " collider " << i;
      overlaps += static_cast<int>(want.size());
    }
    for (size_t k = 1; k < calls.size(); ++k) {
      auto key = [](const std::pair<const Collider2D*, const Collider2D*>& p) {
        // Both sides of a contact report it, as (2,5) and (5,2). Sorting the ids gives the two the
        // same key, so the order check must allow equal neighbours: (2,5), (2,5), (3,4) passes.
        return std::minmax(p.first->id_, p.second->id_);
      };
      EXPECT_LE(key(calls[k - 1]), key(calls[k])) << "begins in pair order";
    }
  }
  // Guards against a world so sparse that empty sets are compared with empty sets.
  EXPECT_GT(overlaps, 100);
}

TEST(Contacts, SameAsTestingEveryPair) { ContactsAgainstEveryPair(false); }
TEST(Contacts, SameAsTestingEveryPairOutsideContactGroups) { ContactsAgainstEveryPair(true); }

namespace {
struct Marked {  // not a component: reached by a side cast
  virtual ~Marked() = default;
};
// Marked is the second base, so a cast to it must return an adjusted pointer and not merely the
// component's address.
struct MarkedText : Text, Marked {};
struct Plain : Component {};
}  // namespace

// The class-indexed cast answers as dynamic_cast does, for bases, subclasses, unrelated
// classes and side casts, the second time (from its table) as the first.
TEST(WorldQueries, ComponentCastAgreesWithDynamicCast) {
  HeadlessHost host;
  GameObject* o = CreateUIObject("o", nullptr);
  std::vector<Component*> all = {o->rect, o->AddComponent<Text>(), o->AddComponent<MarkedText>(),
                                 o->AddComponent<Image>(), o->AddComponent<Plain>()};
  // The first pass has to work out each answer and the second finds it already stored; a wrong
  // entry would show only in the second.
  for (int pass = 0; pass < 2; ++pass)
    for (Component* c : all) {
      SCOPED_TRACE(typeid(*c).name());
      EXPECT_EQ(ComponentAs<Text>(c), dynamic_cast<Text*>(c));
      EXPECT_EQ(ComponentAs<Graphic>(c), dynamic_cast<Graphic*>(c));
      EXPECT_EQ(ComponentAs<RectTransform>(c), dynamic_cast<RectTransform*>(c));
      EXPECT_EQ(ComponentAs<Plain>(c), dynamic_cast<Plain*>(c));
      EXPECT_EQ(ComponentAs<Marked>(c), dynamic_cast<Marked*>(c));
    }
  // The first match in the order of adding wins: the rect transform is no Graphic, so the plain
  // Text is found.
  EXPECT_EQ(o->GetComponent<Graphic>(), all[1]);
  EXPECT_EQ(o->GetComponent<Marked>(), dynamic_cast<Marked*>(all[2]));
  std::vector<Text*> texts;
  o->GetComponentsInChildren(texts);
  // The search includes the object itself and accepts subclasses, so it finds both the Text and
  // the MarkedText.
  EXPECT_EQ(texts.size(), 2u);
}

// The lists the renderer draws trails and particles from hold every live one, in creation
// order, wherever it sits in the scene, and forget one once its object is freed.
TEST(RenderLists, HoldEveryTrailAndParticleSystemUntilFreed) {
  HeadlessHost host;
  auto contains = [](const auto& list, const auto* item) { return std::find(list.begin(), list.end(), item) != list.end(); };
  auto* root = GameObject::Create("root");
  auto* deep = GameObject::Create("deep", GameObject::Create("mid", root));
  auto* trailA = deep->AddComponent<TrailRenderer>();
  auto* burst = root->AddComponent<ParticleSystem>();
  auto* loose = GameObject::Create("loose");
  auto* trailB = loose->AddComponent<TrailRenderer>();
  loose->SetParent(deep);  // moved under another object: still listed, still after trailA
  const auto& trails = Render::Trails();
  // The iterators point into the renderer's own list, so they are used before anything is
  // destroyed and the list changes.
  auto a = std::find(trails.begin(), trails.end(), trailA), b = std::find(trails.begin(), trails.end(), trailB);
  ASSERT_NE(a, trails.end());
  ASSERT_NE(b, trails.end());
  EXPECT_LT(a, b);
  EXPECT_TRUE(contains(Render::ParticleSystems(), burst));
  // The loose object goes too, since it was moved under a descendant of the root; that is why the
  // second trail must vanish as well.
  Destroy(root);
  host.Step(3);  // destroyed at the end of a frame, freed after it
  // The objects are freed by now, so these pointers are only compared with the entries, not
  // followed.
  EXPECT_FALSE(contains(Render::Trails(), trailA));
  EXPECT_FALSE(contains(Render::Trails(), trailB));
  EXPECT_FALSE(contains(Render::ParticleSystems(), burst));
}
