// Dirty flags of transforms and rects against a direct computation from the root, after every
// kind of change, with only some objects read between changes (so marks meet objects that are
// still dirty and must stop there without missing a clean one below).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/HeadlessHost.h"

using namespace engine;

namespace {

Vec2 ScaleOfParents(const GameObject* o) {
  Vec2 s{1, 1};
  for (const GameObject* p = o->parent(); p; p = p->parent()) s = Vec2::Scale(s, p->transform.localScale());
  return s;
}

// The rect walked from the root on every read, as the cache must give it.
Rect RefRect(const GameObject* o, Vec2* sizeOut = nullptr) {
  const RectTransform& r = *o->rect;
  const GameObject* p = o->parent();
  Rect pr = p && p->rect ? RefRect(p) : Rect{0, 0, kCanvasWidth, kCanvasHeight};
  Vec2 ps = ScaleOfParents(o);
  Vec2 size{(r.anchorMax().x - r.anchorMin().x) * pr.w / (ps.x != 0 ? ps.x : 1) + r.sizeDelta().x,
            (r.anchorMax().y - r.anchorMin().y) * pr.h / (ps.y != 0 ? ps.y : 1) + r.sizeDelta().y};
  if (sizeOut) *sizeOut = size;
  Vec2 amin{pr.x + r.anchorMin().x * pr.w, pr.y + r.anchorMin().y * pr.h};
  Vec2 amax{pr.x + r.anchorMax().x * pr.w, pr.y + r.anchorMax().y * pr.h};
  Vec2 own = o->transform.localScale();
  Vec2 ws{size.x * ps.x * own.x, size.y * ps.y * own.y};
  Vec2 pivot = amin + Vec2::Scale(amax - amin, r.pivot()) + Vec2::Scale(o->transform.localPosition(), ps);
  return {pivot.x - ws.x * r.pivot().x, pivot.y - ws.y * r.pivot().y, std::fabs(ws.x), std::fabs(ws.y)};
}

bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

void ExpectRectSame(const GameObject* o) {
  Vec2 size;
  const Rect want = RefRect(o, &size);
  const Rect got = o->rect->WorldRect();
  const Vec2 gotSize = o->rect->Size();
  EXPECT_TRUE(Same(got.x, want.x) && Same(got.y, want.y) && Same(got.w, want.w) && Same(got.h, want.h))
      << o->Path() << ": " << got.x << "," << got.y << " " << got.w << "x" << got.h << " want " << want.x << ","
      << want.y << " " << want.w << "x" << want.h;
  EXPECT_TRUE(Same(gotSize.x, size.x) && Same(gotSize.y, size.y)) << o->Path();
}

}  // namespace

// A random interface tree, some objects without a rect in the middle of it, changed at random
// (rect values, position, scale, reparenting), a few objects read after each change: every rect
// equals the direct computation bit for bit.
TEST(DirtyFlags, RectsFollowEveryChangeAboveThemEvenThroughObjectsWithoutARect) {
  HeadlessHost host;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-50, 50), unit(0, 1);
  GameObject* canvas = CreateCanvas("Canvas");
  std::vector<GameObject*> all{canvas};
  std::vector<GameObject*> withRect{canvas};
  for (int i = 0; i < 60; ++i) {
    GameObject* parent = all[rng() % all.size()];
    const bool plain = unit(rng) < 0.2f;  // a holder without a rect
    GameObject* o = plain ? GameObject::Create("p" + std::to_string(i), parent)
                          : CreateUIObject("r" + std::to_string(i), parent);
    if (!plain) {
      o->rect->SetAnchorMin({unit(rng) * 0.5f, unit(rng) * 0.5f});
      o->rect->SetAnchorMax({0.5f + unit(rng) * 0.5f, 0.5f + unit(rng) * 0.5f});
      o->rect->SetSizeDelta({u(rng), u(rng)});
      withRect.push_back(o);
    }
    all.push_back(o);
  }
  auto pick = [&](const std::vector<GameObject*>& v) { return v[1 + rng() % (v.size() - 1)]; };
  auto isBelow = [](const GameObject* o, const GameObject* top) {
    for (const GameObject* a = o; a; a = a->parent())
      if (a == top) return true;
    return false;
  };
  const std::vector<std::function<void()>> changes = {
      [&] { pick(withRect)->rect->SetAnchorMin({unit(rng) * 0.5f, unit(rng) * 0.5f}); },
      [&] { pick(withRect)->rect->SetAnchorMax({0.5f + unit(rng) * 0.5f, 0.5f + unit(rng) * 0.5f}); },
      [&] { pick(withRect)->rect->SetPivot({unit(rng), unit(rng)}); },
      [&] { pick(withRect)->rect->SetSizeDelta({u(rng), u(rng)}); },
      [&] { pick(all)->transform.SetLocalPosition({u(rng), u(rng)}); },
      [&] { pick(all)->transform.SetLocalScale({0.5f + unit(rng), 0.5f + unit(rng)}); },
      [&] {
        GameObject* o = pick(all);
        GameObject* p = all[rng() % all.size()];
        if (!isBelow(p, o)) o->SetParent(p);
      },
  };
  for (int step = 0; step < 3000; ++step) {
    changes[rng() % changes.size()]();
    for (int k = 0; k < 3; ++k) {
      GameObject* o = withRect[rng() % withRect.size()];
      SCOPED_TRACE(step);
      ExpectRectSame(o);
    }
    if (HasFailure()) return;
  }
  for (GameObject* o : withRect) ExpectRectSame(o);
}

// The world values walked from the root on every read, as the cache must give them.
struct RefPose {
  Vec2 position, scale;
  float rotation;
};
RefPose RefWorld(const GameObject* o) {
  const Transform& t = o->transform;
  if (!o->parent()) return {t.localPosition(), t.localScale(), t.localRotation()};
  const RefPose p = RefWorld(o->parent());
  Vec2 v = Vec2::Scale(t.localPosition(), p.scale);
  if (p.rotation != 0) {
    const float r = p.rotation * 3.14159265f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    v = {v.x * c - v.y * s, v.x * s + v.y * c};
  }
  return {p.position + v, Vec2::Scale(p.scale, t.localScale()), p.rotation + t.localRotation()};
}

void ExpectWorldSame(const GameObject* o) {
  const RefPose want = RefWorld(o);
  const Transform::Pose got = o->transform.world();
  EXPECT_TRUE(Same(got.position.x, want.position.x) && Same(got.position.y, want.position.y) &&
              Same(got.scale.x, want.scale.x) && Same(got.scale.y, want.scale.y) && Same(got.rotation, want.rotation))
      << o->Path() << ": " << got.position.x << "," << got.position.y << " want " << want.position.x << ","
      << want.position.y;
}

// A random tree of plain objects (no rects anywhere, so world marks may end at children already
// marked), moved at random by local and world setters and reparenting, with only a few objects
// read between changes: every world value equals the direct computation bit for bit.
TEST(DirtyFlags, WorldValuesFollowEveryChangeWhenOnlySomeObjectsAreRead) {
  HeadlessHost host;
  std::mt19937 rng(17);
  std::uniform_real_distribution<float> u(-50, 50), unit(0, 1);
  std::vector<GameObject*> all;
  for (int i = 0; i < 40; ++i) {
    GameObject* parent = all.empty() || unit(rng) < 0.1f ? nullptr : all[rng() % all.size()];
    all.push_back(GameObject::Create("o" + std::to_string(i), parent));
  }
  auto pick = [&] { return all[rng() % all.size()]; };
  auto isBelow = [](const GameObject* o, const GameObject* top) {
    for (const GameObject* a = o; a; a = a->parent())
      if (a == top) return true;
    return false;
  };
  const std::vector<std::function<void()>> changes = {
      [&] { pick()->transform.SetLocalPosition({u(rng), u(rng)}); },
      [&] { pick()->transform.SetLocalScale({0.5f + unit(rng), 0.5f + unit(rng)}); },
      [&] { pick()->transform.SetLocalRotation(unit(rng) < 0.5f ? 0.0f : u(rng)); },
      [&] { pick()->transform.SetPosition({u(rng), u(rng)}); },
      [&] {
        GameObject* o = pick();
        GameObject* p = unit(rng) < 0.1f ? nullptr : pick();
        if (!p || !isBelow(p, o)) o->SetParent(p, unit(rng) < 0.5f);
      },
  };
  for (int step = 0; step < 4000; ++step) {
    changes[rng() % changes.size()]();
    const int reads = static_cast<int>(rng() % 3);
    for (int k = 0; k < reads; ++k) {
      SCOPED_TRACE(step);
      ExpectWorldSame(pick());
    }
    if (HasFailure()) return;
  }
  for (GameObject* o : all) ExpectWorldSame(o);
}

// Marks reach exactly the objects below a change; reads of clean values recompute nothing, and
// a bit-identical setter is no change at all.
TEST(DirtyFlags, AChangeMarksItsSubtreeOnlyAndCleanReadsKeepTheirStamps) {
  HeadlessHost host;
  GameObject* canvas = CreateCanvas("Canvas");
  GameObject* panel = CreateUIObject("Panel", canvas);
  GameObject* holder = GameObject::Create("Holder", panel);  // no rect
  GameObject* leaf = CreateUIObject("Leaf", holder);
  GameObject* side = CreateUIObject("Side", canvas);
  panel->rect->SetRect(10, 20, 300, 200);
  leaf->rect->Stretch(5, 5, 5, 5);
  side->rect->SetRect(0, 0, 50, 50);
  for (GameObject* o : {canvas, panel, leaf, side}) o->rect->stamp();
  for (GameObject* o : {canvas, panel, holder, leaf, side}) o->transform.stamp();
  const uint64_t leafRect = leaf->rect->stamp(), sideRect = side->rect->stamp();
  const uint64_t leafWorld = leaf->transform.stamp(), sideWorld = side->transform.stamp();
  const uint64_t before = RectRecomputations();
  for (int i = 0; i < 3; ++i) {
    leaf->rect->WorldRect();
    side->rect->Size();
    leaf->transform.position();
  }
  EXPECT_EQ(RectRecomputations(), before) << "clean reads";

  panel->rect->SetSizeDelta(panel->rect->sizeDelta());  // the same bits
  panel->transform.SetLocalScale({1, 1});
  EXPECT_FALSE(leaf->rect->dirty());
  EXPECT_FALSE(leaf->transform.dirty());

  holder->transform.SetLocalScale({2, 2});  // through the object without a rect
  EXPECT_TRUE(leaf->rect->dirty());
  EXPECT_TRUE(leaf->transform.dirty());
  EXPECT_FALSE(panel->rect->dirty());
  EXPECT_FALSE(side->rect->dirty());
  EXPECT_FALSE(side->transform.dirty());
  EXPECT_EQ(side->rect->stamp(), sideRect);
  EXPECT_EQ(side->transform.stamp(), sideWorld);
  EXPECT_NE(leaf->rect->stamp(), leafRect);
  EXPECT_NE(leaf->transform.stamp(), leafWorld);
  ExpectRectSame(leaf);
  EXPECT_FLOAT_EQ(leaf->rect->Size().x, 720.0f / 2 - 10);  // in the canvas: the holder has no rect

  // Rect values above mark the rects under them, not their world transforms.
  const uint64_t world = leaf->transform.stamp();
  panel->rect->SetAnchorMax({0.5f, 0.5f});
  panel->rect->SetAnchorMin({0.5f, 0.5f});
  EXPECT_TRUE(leaf->rect->dirty());
  EXPECT_FALSE(leaf->transform.dirty());
  ExpectRectSame(leaf);
  EXPECT_EQ(leaf->transform.stamp(), world);

  // Reparenting re-marks the moved subtree and the rect stands in its new parent.
  leaf->SetParent(side);
  EXPECT_TRUE(leaf->rect->dirty());
  ExpectRectSame(leaf);
  EXPECT_FLOAT_EQ(leaf->rect->Size().x, 40);
  // A parent moved: the child's world values follow.
  side->transform.SetLocalPosition({100, 0});
  EXPECT_FLOAT_EQ(leaf->transform.position().x, 105);
  EXPECT_FLOAT_EQ(leaf->rect->WorldRect().x, 105);
}
