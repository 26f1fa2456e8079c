// Trigger contacts by overlap tests after a sweep-and-prune broad phase, and raycasts against
// the shapes of the last sync. A step in which no collider moved, changed or came or went
// rebuilds nothing: it compares each collider's span with the last one and stops there.
#include "engine/Physics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Runtime.h"

namespace engine {

namespace {
// A touching pair as (lower id << 32 | higher id): sorted, it is in creation order.
using Pair = uint64_t;
constexpr Pair MakePair(uint32_t a, uint32_t b) { return static_cast<Pair>(a) << 32 | b; }
constexpr uint32_t First(Pair p) { return static_cast<uint32_t>(p >> 32); }
constexpr uint32_t Second(Pair p) { return static_cast<uint32_t>(p); }
std::vector<Pair> g_prev, g_cur, g_ended, g_begun;

// World shape of one collider, computed once per step.
struct Shape {
  Vec2 c;
  float r;
  Vec2 h;
  bool circle;
};
// One live collider in the step: its shape and bounds widened by a margin far above rounding.
struct Span {
  float lo, hi, loY, hiY;
  Shape shape;
  Collider2D* collider;
  uint32_t id;
  int group;
  const GameObject* obj;
  // What the shape was made from: the same settings and the same transform (for a root
  // object its local position and scale, which are its world ones bit for bit; else the
  // transform's stamp) make the same shape.
  bool root;
  Vec2 localPos, localScale;
  uint64_t stamp;
  Vec2 offset, size;
  float radius;
  ColliderShape kind;
};
// Sorted by (lo, id) when every bound is finite. Colliders move little from one step to the
// next, so the last step's order, sorted again by insertion, costs about one pass.
std::vector<Span> g_spans;
std::vector<uint32_t> g_sweepIds;  // the last step's order, by id
uint32_t g_stepStamp = 0;
// The spans of each contact group (by index into g_spans, in sweep order).
std::vector<std::pair<int, std::vector<uint32_t>>> g_groups;

Shape ShapeOf(const Collider2D& col) {
  Transform::Pose w = col.gameObject->transform.world();
  Vec2 s = w.scale;
  Vec2 p = w.position + Vec2::Scale(col.offset, s);
  return {p, col.radius * std::fabs(s.x), {col.size.x * std::fabs(s.x) / 2, col.size.y * std::fabs(s.y) / 2},
          col.shape == ColliderShape::Circle};
}

bool ShapesOverlap(const Shape& a, const Shape& b) {
  if (a.circle && b.circle) {
    float dx = a.c.x - b.c.x, dy = a.c.y - b.c.y, rr = a.r + b.r;
    return dx * dx + dy * dy < rr * rr;
  }
  if (!a.circle && !b.circle)
    return std::fabs(a.c.x - b.c.x) < a.h.x + b.h.x && std::fabs(a.c.y - b.c.y) < a.h.y + b.h.y;
  const Shape& c = a.circle ? a : b;
  const Shape& box = a.circle ? b : a;
  float dx = std::clamp(c.c.x, box.c.x - box.h.x, box.c.x + box.h.x) - c.c.x;
  float dy = std::clamp(c.c.y, box.c.y - box.h.y, box.c.y + box.h.y) - c.c.y;
  return dx * dx + dy * dy < c.r * c.r;
}

bool Live(const Collider2D* c) { return c && !c->dead_ && c->enabledInScene_; }

// What rays see: every ray target's shape as of the last sync, in order of its left bound
// (when all bounds are finite), and the targets that joined since, by id.
constexpr uint32_t kGone = UINT32_MAX;
struct RayEntry {
  float loX, hiX, loY, hiY;  // bounds widened by a margin far above rounding
  Shape shape;
  uint32_t id;  // kGone once the collider left the rays
};
std::vector<RayEntry> g_rays;
bool g_raysSorted = true;
float g_rayMaxWidth = 0;
std::vector<uint32_t> g_rayFresh;
uint32_t g_raySync = 1;
uint64_t g_rayVersion = 1;  // changes whenever what rays see may have changed

RayEntry EntryOf(const Shape& sh, uint32_t id) {
  const Vec2 ext = sh.circle ? Vec2{sh.r, sh.r} : sh.h;
  const float mx = 1e-3f + 1e-5f * (std::fabs(sh.c.x) + ext.x), my = 1e-3f + 1e-5f * (std::fabs(sh.c.y) + ext.y);
  return {sh.c.x - ext.x - mx, sh.c.x + ext.x + mx, sh.c.y - ext.y - my, sh.c.y + ext.y + my, sh, id};
}

// Set by every change the spans do not show (a target joining or leaving): the next sync rebuilds.
bool g_rayEdits = true;

void ForgetRayEntry(Collider2D* c) {
  ++g_rayVersion;
  g_rayEdits = true;
  if (c->rayCache_ >= 0 && c->raySync_ == g_raySync && static_cast<size_t>(c->rayCache_) < g_rays.size())
    g_rays[static_cast<size_t>(c->rayCache_)].id = kGone;
  c->rayCache_ = -1;
  std::erase(g_rayFresh, c->id_);
}

// Rebuilds what rays see from the step's spans (`sorted`: in order of their left bound).
void SyncRays(bool sorted) {
  ++g_raySync;  // every entry index handed out before is stale now
  ++g_rayVersion;
  g_rayEdits = false;
  g_rays.clear();
  g_rayFresh.clear();
  g_raysSorted = sorted;
  g_rayMaxWidth = 0;
  for (const Span& sp : g_spans) {
    Collider2D* c = sp.collider;
    if (!c->raycastTarget()) continue;
    c->rayCache_ = static_cast<int>(g_rays.size());
    c->raySync_ = g_raySync;
    g_rays.push_back(EntryOf(sp.shape, sp.id));
    g_rayMaxWidth = std::max(g_rayMaxWidth, g_rays.back().hiX - g_rays.back().loX);
  }
}

bool SpanBefore(const Span& a, const Span& b) { return a.lo < b.lo || (a.lo == b.lo && a.id < b.id); }

Span SpanOf(Collider2D* c) {
  const Shape sh = ShapeOf(*c);
  const float ext = sh.circle ? sh.r : sh.h.x, extY = sh.circle ? sh.r : sh.h.y;
  const float m = 1e-3f + 1e-5f * (std::fabs(sh.c.x) + ext), my = 1e-3f + 1e-5f * (std::fabs(sh.c.y) + extY);
  const GameObject* o = c->gameObject;
  const bool root = o->parent() == nullptr;
  return {sh.c.x - ext - m, sh.c.x + ext + m, sh.c.y - extY - my, sh.c.y + extY + my, sh, c, c->id_, c->ignoreGroup, o, root,
          o->transform.localPosition(), o->transform.localScale(), root ? 0 : o->transform.stamp(), c->offset, c->size, c->radius,
          c->shape};
}

bool SameBits(Vec2 a, Vec2 b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// The same transform and the same settings: the shape cannot have changed.
bool SameInputs(const Span& sp, const Collider2D& c) {
  const Transform& t = c.gameObject->transform;
  const bool root = c.gameObject->parent() == nullptr;
  if (root != sp.root) return false;
  if (root ? !SameBits(t.localPosition(), sp.localPos) || !SameBits(t.localScale(), sp.localScale) : sp.stamp != t.stamp())
    return false;
  return sp.group == c.ignoreGroup && sp.kind == c.shape && std::bit_cast<uint32_t>(sp.radius) == std::bit_cast<uint32_t>(c.radius) &&
         SameBits(sp.offset, c.offset) && SameBits(sp.size, c.size);
}

// Same bits in everything a step or a ray reads from the span.
bool SameSpan(const Span& a, const Span& b) {
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  return bits(a.lo) == bits(b.lo) && bits(a.hi) == bits(b.hi) && bits(a.loY) == bits(b.loY) && bits(a.hiY) == bits(b.hiY) &&
         bits(a.shape.c.x) == bits(b.shape.c.x) && bits(a.shape.c.y) == bits(b.shape.c.y) && bits(a.shape.r) == bits(b.shape.r) &&
         bits(a.shape.h.x) == bits(b.shape.h.x) && bits(a.shape.h.y) == bits(b.shape.h.y) && a.shape.circle == b.shape.circle &&
         a.group == b.group && a.obj == b.obj;
}

// Most steps find every collider where the last one left it, so the spans are kept between
// steps: while no collider joins or leaves the live list, each span is recomputed in place and
// compared, and the pairs and what rays see are rebuilt only after a change.
uint64_t g_liveEdits = 0;               // bumped whenever a collider joins or leaves the live list
uint64_t g_gatheredAt = UINT64_MAX;     // g_liveEdits at the last gather
bool g_spansFinite = true;
bool g_pairsStale = true, g_raysStale = true;

void SyncRaysIfStale() {
  if (!g_raysStale && !g_rayEdits) return;
  g_raysStale = false;
  SyncRays(g_spansFinite);
}

void SortSpans() {
  for (size_t i = 1; i < g_spans.size(); ++i) {
    if (!SpanBefore(g_spans[i], g_spans[i - 1])) continue;
    Span moving = g_spans[i];
    size_t j = i;
    for (; j > 0 && SpanBefore(moving, g_spans[j - 1]); --j) g_spans[j] = g_spans[j - 1];
    g_spans[j] = moving;
  }
}

// Recomputes the spans in place; false when a collider it held is no longer live.
bool RefreshSpans() {
  const auto& all = RT().colliders;
  bool changed = false;
  for (Span& sp : g_spans) {
    Collider2D* c = sp.collider;
    if (sp.id >= all.size() || all[sp.id] != c || !Live(c)) return false;
    if (SameInputs(sp, *c)) continue;
    const Span now = SpanOf(c);
    changed = changed || !SameSpan(now, sp);
    sp = now;
  }
  if (!changed) return true;  // the same bounds: as finite as before
  g_pairsStale = g_raysStale = true;
  bool finite = true;
  for (const Span& sp : g_spans) finite = finite && std::isfinite(sp.lo) && std::isfinite(sp.hi);
  if (finite != g_spansFinite) return false;  // the order rule changes: gather afresh
  if (finite) SortSpans();
  return true;
}

// All live colliders' spans, in the last order first, then the ones new to the step; sorted
// by left bound when every bound is finite.
void GatherAll() {
  auto& rt = RT();
  ++g_stepStamp;
  g_sweepIds.clear();
  for (const Span& sp : g_spans) g_sweepIds.push_back(sp.id);
  g_spans.clear();
  bool finite = true;
  auto add = [&](Collider2D* c) {
    c->stepStamp_ = g_stepStamp;
    g_spans.push_back(SpanOf(c));
    finite = finite && std::isfinite(g_spans.back().lo) && std::isfinite(g_spans.back().hi);
  };
  for (uint32_t id : g_sweepIds) {
    Collider2D* c = id < rt.colliders.size() ? rt.colliders[id] : nullptr;
    if (Live(c) && c->stepStamp_ != g_stepStamp) add(c);
  }
  for (Collider2D* c : rt.liveColliderList)
    if (Live(c) && c->stepStamp_ != g_stepStamp) add(c);
  if (finite) SortSpans();
  g_spansFinite = finite;
  g_pairsStale = g_raysStale = true;
}

// Brings the spans up to where the colliders are now.
void GatherShapes() {
  if (g_gatheredAt == g_liveEdits && RefreshSpans()) return;
  GatherAll();
  g_gatheredAt = g_liveEdits;
}

// Distance along the unit ray to the shape, or -1.
float RayDistance(const Shape& sh, Vec2 origin, Vec2 d, float distance) {
  float t = -1;
  if (sh.circle) {
    Vec2 m = origin - sh.c;
    float b = m.x * d.x + m.y * d.y;
    float cc = m.x * m.x + m.y * m.y - sh.r * sh.r;
    if (cc <= 0) {
      t = 0;
    } else if (b <= 0) {
      float disc = b * b - cc;
      if (disc >= 0) t = -b - std::sqrt(disc);
    }
    return t;
  }
  float tmin = 0, tmax = distance;
  for (int axis = 0; axis < 2; ++axis) {
    float o = axis ? origin.y : origin.x, dd = axis ? d.y : d.x;
    float lo = axis ? sh.c.y - sh.h.y : sh.c.x - sh.h.x, hi = axis ? sh.c.y + sh.h.y : sh.c.x + sh.h.x;
    if (std::fabs(dd) < 1e-8f) {
      if (o < lo || o > hi) return -1;
    } else {
      float t1 = (lo - o) / dd, t2 = (hi - o) / dd;
      if (t1 > t2) std::swap(t1, t2);
      tmin = std::max(tmin, t1);
      tmax = std::min(tmax, t2);
      if (tmin > tmax) return -1;
    }
  }
  return tmin;
}

void Deliver(GameObject* obj, Collider2D* other, bool enter) {
  auto& comps = obj->components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->dead_ || !c->enabledInScene_) continue;
    if (enter)
      c->OnTriggerEnter2D(other);
    else
      c->OnTriggerExit2D(other);
  }
}
}  // namespace

Vec2 Collider2D::WorldCenter() const {
  Transform::Pose w = gameObject->transform.world();
  return w.position + Vec2::Scale(offset, w.scale);
}

bool Collider2D::Overlaps(const Collider2D& o) const { return ShapesOverlap(ShapeOf(*this), ShapeOf(o)); }

void Collider2D::JoinRays(bool on) {
  if (on == inRays_) return;
  inRays_ = on;
  ForgetRayEntry(this);
  if (on) g_rayFresh.push_back(id_);  // seen where it is now until the next sync
}

void Collider2D::JoinLive(bool on) {
  auto& live = RT().liveColliderList;
  auto at = std::lower_bound(live.begin(), live.end(), this, [](const Collider2D* a, const Collider2D* b) { return a->id_ < b->id_; });
  const bool listed = at != live.end() && *at == this;
  if (on && !listed) {
    live.insert(at, this);
    ++g_liveEdits;
  } else if (!on && listed) {
    live.erase(at);
    ++g_liveEdits;
  }
}

void Collider2D::SetRaycastTarget(bool on) {
  if (on == raycastTarget_) return;
  raycastTarget_ = on;
  JoinRays(on && enabledInScene_);
}

void Collider2D::OnEnable() {
  JoinLive(true);
  JoinRays(raycastTarget_);
}
void Collider2D::OnDisable() {
  JoinLive(false);
  JoinRays(false);
}

void Collider2D::Awake() {}
void Collider2D::OnDestroy() {
  JoinLive(false);
  ForgetRayEntry(this);
}

namespace Physics2D {

void Reset() {
  g_spans.clear();
  g_sweepIds.clear();
  g_groups.clear();
  g_prev.clear();
  g_cur.clear();
  g_ended.clear();
  g_begun.clear();
  g_rays.clear();
  g_rayFresh.clear();
  g_raysSorted = true;
  g_rayMaxWidth = 0;
  g_gatheredAt = UINT64_MAX;
  g_spansFinite = true;
  g_pairsStale = g_raysStale = g_rayEdits = true;
  ++g_rayVersion;
}

uint64_t RayVersion() { return g_rayFresh.empty() ? g_rayVersion : 0; }

void SyncTransforms() {
  GatherShapes();
  SyncRaysIfStale();
}

void Step() {
  auto& all = RT().colliders;
  GatherShapes();
  SyncRaysIfStale();
  if (!g_pairsStale) return;  // the same spans make the same pairs: nothing began or ended
  g_pairsStale = false;
  const bool finite = g_spansFinite;
  g_cur.clear();
  auto test = [](const Span& a, const Span& b) {
    if (b.loY > a.hiY || b.hiY < a.loY) return;  // apart in y (NaN bounds reject nothing)
    if (a.obj == b.obj) return;
    const bool aFirst = a.id < b.id;
    if (ShapesOverlap(aFirst ? a.shape : b.shape, aFirst ? b.shape : a.shape))
      g_cur.push_back(aFirst ? MakePair(a.id, b.id) : MakePair(b.id, a.id));
  };
  // Broad phase: colliders of one nonzero group never pair, so each group's spans are swept
  // against the other groups' and the ungrouped ones; along x, shapes whose ranges are apart
  // cannot overlap. The pairs are sorted below, so the sweep order does not show. Non-finite
  // bounds fall back to testing every pair.
  const size_t n = g_spans.size();
  if (finite) {
    for (auto& g : g_groups) g.second.clear();
    for (size_t k = 0; k < n; ++k) {
      const int group = g_spans[k].group;
      auto it = std::find_if(g_groups.begin(), g_groups.end(), [group](const auto& g) { return g.first == group; });
      if (it == g_groups.end()) it = g_groups.insert(g_groups.end(), {group, {}});
      it->second.push_back(static_cast<uint32_t>(k));
    }
    for (size_t ga = 0; ga < g_groups.size(); ++ga) {
      const auto& A = g_groups[ga].second;
      if (A.empty()) continue;
      if (g_groups[ga].first == 0)  // the ungrouped ones meet each other
        for (size_t k = 0; k < A.size(); ++k)
          for (size_t q = k + 1; q < A.size() && g_spans[A[q]].lo <= g_spans[A[k]].hi; ++q) test(g_spans[A[k]], g_spans[A[q]]);
      for (size_t gb = ga + 1; gb < g_groups.size(); ++gb) {
        const auto& B = g_groups[gb].second;
        // Walk both in sweep order; each span meets the other list's spans that start within it.
        size_t ia = 0, ib = 0;
        while (ia < A.size() && ib < B.size()) {
          const bool fromA = A[ia] < B[ib];  // indices follow the sweep order
          const Span& e = g_spans[fromA ? A[ia] : B[ib]];
          const auto& other = fromA ? B : A;
          for (size_t q = fromA ? ib : ia; q < other.size() && g_spans[other[q]].lo <= e.hi; ++q) test(e, g_spans[other[q]]);
          if (fromA) ++ia;
          else ++ib;
        }
      }
    }
  } else {
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j)
        if (g_spans[i].group == 0 || g_spans[i].group != g_spans[j].group) test(g_spans[i], g_spans[j]);
  }
  std::sort(g_cur.begin(), g_cur.end());
  // Both lists are sorted: one walk finds the pairs gone and the pairs new.
  g_ended.clear();
  g_begun.clear();
  {
    size_t a = 0, b = 0;
    while (a < g_prev.size() || b < g_cur.size()) {
      if (b == g_cur.size() || (a < g_prev.size() && g_prev[a] < g_cur[b])) g_ended.push_back(g_prev[a++]);
      else if (a == g_prev.size() || g_cur[b] < g_prev[a]) g_begun.push_back(g_cur[b++]);
      else ++a, ++b;
    }
  }
  // Ends first (pairs gone), then begins, each in collider creation order.
  for (Pair p : g_ended) {
    Collider2D* a = First(p) < all.size() ? all[First(p)] : nullptr;
    Collider2D* b = Second(p) < all.size() ? all[Second(p)] : nullptr;
    if (!a || !b || a->dead_ || b->dead_) continue;  // a destroyed side gets no callback
    Deliver(a->gameObject, b, false);
    if (!b->dead_ && !a->dead_) Deliver(b->gameObject, a, false);
  }
  for (Pair p : g_begun) {
    Collider2D* a = all[First(p)];
    Collider2D* b = all[Second(p)];
    if (!Live(a) || !Live(b)) continue;
    Deliver(a->gameObject, b, true);
    if (Live(a) && Live(b)) Deliver(b->gameObject, a, true);
  }
  std::swap(g_prev, g_cur);
}

RaycastHit2D Raycast(Vec2 origin, Vec2 dir, float distance, const GameObject* ignore, std::string_view tag) {
  RaycastHit2D best;
  float len = dir.Length();
  if (len <= 0) return best;
  Vec2 d = dir / len;
  float bestT = distance;
  // Broad phase: a shape whose bounds lie clear of the ray segment's bounds cannot be hit.
  // NaN bounds (an unbounded ray) reject nothing.
  Vec2 end = origin + d * distance;
  const float segLoX = std::min(origin.x, end.x), segHiX = std::max(origin.x, end.x);
  const float segLoY = std::min(origin.y, end.y), segHiY = std::max(origin.y, end.y);
  // Equal distances go to the lower id, as if every target were tried in creation order.
  auto consider = [&](const Shape& sh, float loX, float hiX, float loY, float hiY, Collider2D* c) {
    if (hiX < segLoX || loX > segHiX || hiY < segLoY || loY > segHiY) return;
    if (!Live(c) || c->gameObject == ignore) return;
    if (!tag.empty() && c->gameObject->tag != tag) return;
    const float t = RayDistance(sh, origin, d, distance);
    if (!(t >= 0 && t <= bestT)) return;
    if (best.collider && t == bestT && best.collider->id_ < c->id_) return;
    bestT = t;
    best.collider = c;
    best.distance = t;
    best.point = origin + d * t;
  };
  const auto& all = RT().colliders;
  auto entry = [&](const RayEntry& e) {
    if (e.id == kGone) return;
    consider(e.shape, e.loX, e.hiX, e.loY, e.hiY, e.id < all.size() ? all[e.id] : nullptr);
  };
  const bool segFinite = std::isfinite(segLoX) && std::isfinite(segHiX);
  if (g_raysSorted && segFinite && !g_rays.empty()) {
    // Entries left of this bound end before the segment starts.
    const float from = segLoX - g_rayMaxWidth - 1e-3f - 1e-5f * (std::fabs(segLoX) + g_rayMaxWidth);
    auto it = std::lower_bound(g_rays.begin(), g_rays.end(), from, [](const RayEntry& e, float x) { return e.loX < x; });
    for (; it != g_rays.end() && it->loX <= segHiX; ++it) entry(*it);
  } else {
    for (const RayEntry& e : g_rays) entry(e);
  }
  for (uint32_t id : g_rayFresh) {
    Collider2D* c = id < all.size() ? all[id] : nullptr;
    if (!Live(c) || !c->raycastTarget()) continue;
    const RayEntry e = EntryOf(ShapeOf(*c), id);
    consider(e.shape, e.loX, e.hiX, e.loY, e.hiY, c);
  }
  return best;
}

}  // namespace Physics2D
}  // namespace engine
