// The contact step redoes only what a change can reach: a collider whose transform was not
// recomputed and whose settings are the same keeps its span, the sweep is sorted again only
// where a span moved past a neighbour, and the widest span is found again only when it
// changed. Random worlds with a few changes a step (the case those shortcuts serve) must give,
// step after step, the contacts and ray hits of a fresh pass over every collider.
#include <gtest/gtest.h>

#include <bit>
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
// Builds the current contact set purely from enter and exit callbacks, so a missed or repeated
// event shows up as a wrong set in a later comparison.
struct Touching : Component {
  std::set<const Collider2D*> now;
  void OnTriggerEnter2D(Collider2D* o) override { now.insert(o); }
  void OnTriggerExit2D(Collider2D* o) override { now.erase(o); }
};

struct RefShape {
  Vec2 c, h;
  float r;
  bool circle;
};
RefShape ShapeNow(const Collider2D& col) {
  const Transform::Pose w = col.gameObject->transform.world();
  const Vec2 s = w.scale;
  return {w.position + Vec2::Scale(col.offset, s), {col.size.x * std::fabs(s.x) / 2, col.size.y * std::fabs(s.y) / 2},
          col.radius * std::fabs(s.x), col.shape == ColliderShape::Circle};
}

bool Live(const Collider2D* c) { return c && !c->dead_ && c->enabledInScene_; }

// Every live ray target tried in creation order from where it is now; ties go to the first.
RaycastHit2D FreshCast(Vec2 origin, Vec2 dir, float distance, const GameObject* ignore) {
  RaycastHit2D best;
  const float len = dir.Length();
  // A zero direction cannot be normalised, so it returns the empty hit.
  if (len <= 0) return best;
  const Vec2 d = dir / len;
  float bestT = distance;
  for (Collider2D* c : RT().colliders) {
    if (!Live(c) || !c->raycastTarget() || c->gameObject == ignore) continue;
    const RefShape sh = ShapeNow(*c);
    float t = -1;
    if (sh.circle) {
      const Vec2 m = origin - sh.c;
      const float b = m.x * d.x + m.y * d.y, cc = m.x * m.x + m.y * m.y - sh.r * sh.r;
      // An origin inside the circle hits at distance 0. Otherwise b > 0 means the ray points away,
      // and a negative b * b - cc means it passes by. From (0,0) along (1,0) to a circle of radius
      // 1 at (3,0): b = -3, cc = 8, t = 3 - 1 = 2.
      if (cc <= 0) t = 0;
      else if (b <= 0 && b * b - cc >= 0) t = -b - std::sqrt(b * b - cc);
    } else {
      // Narrows the stretch of ray inside the box one axis at a time; an empty stretch is a miss.
      // Starting tmin at 0 makes an origin inside the box hit at distance 0.
      float tmin = 0, tmax = distance;
      bool hit = true;
      for (int axis = 0; axis < 2 && hit; ++axis) {
        const float o = axis ? origin.y : origin.x, dd = axis ? d.y : d.x;
        const float lo = axis ? sh.c.y - sh.h.y : sh.c.x - sh.h.x, hi = axis ? sh.c.y + sh.h.y : sh.c.x + sh.h.x;
        // A ray almost parallel to this axis's sides would divide by nearly zero, so it only has
        // to start between them.
        if (std::fabs(dd) < 1e-8f) {
          hit = !(o < lo || o > hi);
        } else {
          float t1 = (lo - o) / dd, t2 = (hi - o) / dd;
          if (t1 > t2) std::swap(t1, t2);
          tmin = std::max(tmin, t1);
          tmax = std::min(tmax, t2);
          hit = tmin <= tmax;
        }
      }
      if (hit) t = tmin;
    }
    // A first hit at exactly the full distance counts, but a later one at the same t does not
    // replace it, which keeps ties with the earlier collider.
    if (t >= 0 && t <= bestT && !(best.collider && t == bestT)) {
      bestT = t;
      best = {c, origin + d * t, t};
    }
  }
  return best;
}

// A query repeated unchanged after every step with the same memo, so an answer remembered from an
// earlier step is tested against a world that has since changed.
struct KeptRay {
  Vec2 origin, dir;
  float distance;
  const GameObject* ignore;
  Physics2D::RayMemo memo{};
};
}  // namespace

TEST(PhysicsIncremental, AFewChangesAStepGiveTheContactsAndHitsOfAFreshPass) {
  // Fixed seeds repeat the same random sequence, so the trace and step number are enough to find a
  // failure again.
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    HeadlessHost host;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-5, 5), unit(0, 1);
    std::vector<GameObject*> holders;
    for (int i = 0; i < 4; ++i) {
      holders.push_back(GameObject::Create("holder" + std::to_string(i)));
      holders.back()->transform.SetLocalPosition({u(rng) / 2, u(rng) / 4});
    }
    std::vector<Collider2D*> cols;
    std::vector<Touching*> logs;
    for (int i = 0; i < 36; ++i) {
      // Some colliders hang under holders, and 5, 14, 23 and 32 hang under collider 0, so one move
      // can shift several of them. Collider 0 itself gets no parent here, so cols[0] exists before
      // it is used.
      GameObject* parent = i % 3 == 1 ? holders[i % 4] : i % 9 == 5 ? cols[0]->gameObject : nullptr;
      auto* o = GameObject::Create("c" + std::to_string(i), parent);
      o->transform.SetLocalPosition({u(rng), u(rng) / 3});
      auto* c = o->AddComponent<Collider2D>();
      c->shape = i % 4 == 0 ? ColliderShape::Box : ColliderShape::Circle;
      c->radius = 0.2f + unit(rng) / 2;
      c->size = {0.2f + unit(rng) * (i == 8 ? 6 : 1), 0.2f + unit(rng)};  // one wide box
      // Group 0 touches everything; two colliders sharing group 1 or 2 ignore each other.
      c->ignoreGroup = i % 5 == 0 ? 0 : i % 2 + 1;
      cols.push_back(c);
      logs.push_back(o->AddComponent<Touching>());
    }
    std::vector<KeptRay> kept;
    for (int i = 0; i < 12; ++i)
      kept.push_back({{u(rng), u(rng) / 2}, {1, i % 3 == 0 ? 0 : u(rng) / 5}, 0.5f + unit(rng) * 3, cols[i * 3]->gameObject});

    auto any = [&] { return cols[rng() % cols.size()]; };
    const int kinds = 16;
    auto change = [&](int kind) {
      Collider2D* c = any();
      Transform& t = c->gameObject->transform;
      switch (kind) {
        case 0: case 1: case 2: t.Translate({u(rng) / 8, kind == 2 ? u(rng) / 8 : 0}); break;
        case 3: holders[rng() % holders.size()]->transform.Translate({u(rng) / 6, u(rng) / 10}); break;
        case 4: holders[rng() % holders.size()]->transform.SetLocalRotation(unit(rng) * 40); break;
        case 5: t.SetLocalScale({0.6f + unit(rng), 0.6f + unit(rng)}); break;
        case 6: {  // moved and moved back: marked, the same values
          const Vec2 at = t.localPosition();
          t.Translate({1, 0});
          (void)t.position();
          t.SetLocalPosition(at);
          break;
        }
        case 7: c->radius = 0.2f + unit(rng) / 2; break;
        case 8: c->size = {0.2f + unit(rng) * (unit(rng) < 0.3f ? 7 : 1), 0.2f + unit(rng)}; break;
        case 9: c->offset = {u(rng) / 5, u(rng) / 5}; break;
        case 10: c->shape = c->shape == ColliderShape::Box ? ColliderShape::Circle : ColliderShape::Box; break;
        case 11: c->ignoreGroup = static_cast<int>(rng() % 3); break;
        case 12: c->SetEnabled(!c->enabled()); break;
        case 13: c->SetRaycastTarget(!c->raycastTarget()); break;
        case 14: {
          // Holders never get a parent themselves, so moving a collider under one cannot form a
          // cycle.
          GameObject* to = unit(rng) < 0.5f ? nullptr : holders[rng() % holders.size()];
          c->gameObject->SetParent(to, unit(rng) < 0.5f);
          break;
        }
        case 15: Physics2D::SyncTransforms(); break;
      }
    };

    int contacts = 0, hits = 0;
    for (int step = 0; step < 250; ++step) {
      // Steps divisible by 7 change nothing, other multiples of 5 make six changes, and the rest
      // make one or two: step 5 makes six, step 35 none.
      const int n = step % 7 == 0 ? 0 : step % 5 == 0 ? 6 : 1 + static_cast<int>(rng() % 2);
      for (int k = 0; k < n; ++k) change(static_cast<int>(rng() % kinds));
      host.Step();
      for (size_t i = 0; i < cols.size(); ++i) {
        if (!Live(cols[i])) continue;
        std::set<const Collider2D*> want, have;
        // The expected set comes from testing every pair directly, with the same exclusions:
        // itself, colliders on the same object, and a shared non-zero group.
        const int g = cols[i]->ignoreGroup;
        for (Collider2D* o : cols)
          if (o != cols[i] && Live(o) && o->gameObject != cols[i]->gameObject && (g == 0 || o->ignoreGroup != g) &&
              cols[i]->Overlaps(*o))
            want.insert(o);
        // The expected set holds live colliders only, so the logged one is cut down the same way
        // before comparing.
        for (const Collider2D* o : logs[i]->now)
          if (Live(o)) have.insert(o);
        ASSERT_EQ(have, want) << "step " << step << " collider " << i;
        contacts += static_cast<int>(want.size());
      }
      for (int r = 0; r < 16; ++r) {
        // Every fourth ray is horizontal, which reaches the parallel branch of FreshCast. The
        // directions are not unit length, so distances agree only if both casts normalise.
        const Vec2 origin{u(rng), u(rng) / 2}, dir{u(rng), r % 4 == 0 ? 0 : u(rng)};
        const float dist = unit(rng) * 6;
        const RaycastHit2D want = FreshCast(origin, dir, dist, nullptr), got = Physics2D::Raycast(origin, dir, dist);
        ASSERT_EQ(got.collider, want.collider) << "step " << step << " ray " << r;
        // Bits are compared, not values within a tolerance, so even 0 and -0 differ. Reordering
        // the arithmetic in FreshCast can therefore fail this check though the formula is
        // mathematically the same.
        EXPECT_EQ(std::bit_cast<uint32_t>(got.distance), std::bit_cast<uint32_t>(want.distance));
        EXPECT_EQ(std::bit_cast<uint64_t>(got.point), std::bit_cast<uint64_t>(want.point));
        hits += want ? 1 : 0;
      }
      for (KeptRay& k : kept) {
        const RaycastHit2D want = FreshCast(k.origin, k.dir, k.distance, k.ignore),
                           got = Physics2D::Raycast(k.memo, k.origin, k.dir, k.distance, k.ignore);
        ASSERT_EQ(got.collider, want.collider) << "step " << step;
        EXPECT_EQ(std::bit_cast<uint32_t>(got.distance), std::bit_cast<uint32_t>(want.distance));
        EXPECT_EQ(std::bit_cast<uint64_t>(got.point), std::bit_cast<uint64_t>(want.point));
      }
    }
    // Both totals cover one seed's 250 steps and guard against a run that passes because nothing
    // met. A touching pair counts once from each side; kept rays are not counted in hits.
    EXPECT_GT(contacts, 250) << "the colliders should touch often enough to mean something";
    EXPECT_GT(hits, 250);
  }
}
