// Trigger contacts by overlap tests after a sweep-and-prune broad phase, and raycasts against
// the same spans (the shapes of the last sync). A step in which no collider moved, changed or
// came or went rebuilds nothing: it compares each collider's inputs with those of its span and
// stops there. Rays that keep their answer are checked against what moved near them.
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
// One live collider as the last gather found it: its bounds widened by a margin far above
// rounding, its shape, and whether rays see it there. Small and in one array: the sweep and
// every ray walk these; what a span was made from is kept on its collider.
struct Span {
  float lo, hi, loY, hiY;
  Shape shape;
  uint32_t id;
  int group;
  bool ray;  // a ray target at the last gather that has not left the rays since
  Collider2D* collider;
  const GameObject* obj;
};
// Sorted by (lo, id) when every bound is finite. Colliders move little from one step to the
// next, so the last step's order, sorted again by insertion, costs about one pass.
std::vector<Span> g_spans;
size_t g_nonFinite = 0;    // spans with a non-finite left or right bound
float g_maxWidth = 0;      // the widest span along x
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

struct Bounds {
  float loX, hiX, loY, hiY;
};
Bounds BoundsOf(const Shape& sh) {
  const Vec2 ext = sh.circle ? Vec2{sh.r, sh.r} : sh.h;
  const float mx = 1e-3f + 1e-5f * (std::fabs(sh.c.x) + ext.x), my = 1e-3f + 1e-5f * (std::fabs(sh.c.y) + ext.y);
  return {sh.c.x - ext.x - mx, sh.c.x + ext.x + mx, sh.c.y - ext.y - my, sh.c.y + ext.y + my};
}
// False when the boxes may meet; NaN bounds always may.
bool Apart(const Bounds& a, const Bounds& b) { return a.hiX < b.loX || a.loX > b.hiX || a.hiY < b.loY || a.loY > b.hiY; }

// What rays see: every span with its ray flag (the shapes of the last gather), and the targets
// that joined since, by id, seen where they are now.
std::vector<uint32_t> g_rayFresh;
// Set by every change the spans do not show (a target joining or leaving): the next gather
// sets every span's ray flag afresh.
bool g_rayEdits = true;

// The ray version and the changes behind the last few values of it, so that a kept answer
// can be checked against what moved near its ray. A change no bounds describe (a target
// joining or leaving, a fresh gather) clears the history.
struct RayChange {
  uint64_t version;  // the version it made
  Bounds bounds;     // the span's bounds before and after
  const GameObject* obj;
};
constexpr uint64_t kRayHistory = 8;  // versions of changes kept
uint64_t g_rayVersion = 1;
uint64_t g_rayHistoryFrom = 1;  // every change after this version is in g_rayChanges
std::vector<RayChange> g_rayChanges, g_rayNoted;

// RayVersion() reads a copy, so that a kept ray's check costs no call.
void PublishRayVersion() { Physics2D::detail::rayVersion = g_rayFresh.empty() ? g_rayVersion : 0; }

void RaysChangedUnseen() {
  ++g_rayVersion;
  g_rayHistoryFrom = g_rayVersion;
  g_rayChanges.clear();
  PublishRayVersion();
}

void RaysChangedAsNoted() {
  ++g_rayVersion;
  for (RayChange& ch : g_rayNoted) ch.version = g_rayVersion;
  if (g_rayVersion - g_rayHistoryFrom > kRayHistory) {
    g_rayHistoryFrom = g_rayVersion - kRayHistory;
    // Kept in version order: the ones now too old are a prefix.
    auto kept = std::find_if(g_rayChanges.begin(), g_rayChanges.end(), [](const RayChange& ch) { return ch.version > g_rayHistoryFrom; });
    g_rayChanges.erase(g_rayChanges.begin(), kept);
  }
  g_rayChanges.insert(g_rayChanges.end(), g_rayNoted.begin(), g_rayNoted.end());
  g_rayNoted.clear();
  PublishRayVersion();
}

void ForgetRayEntry(Collider2D* c) {
  RaysChangedUnseen();
  g_rayEdits = true;
  for (Span& sp : g_spans)
    if (sp.id == c->id_) sp.ray = false;
  std::erase(g_rayFresh, c->id_);
  PublishRayVersion();
}

bool SpanBefore(const Span& a, const Span& b) { return a.lo < b.lo || (a.lo == b.lo && a.id < b.id); }
bool NonFinite(const Span& sp) { return !std::isfinite(sp.lo) || !std::isfinite(sp.hi); }

// The collider's span as it is now; its inputs are kept on the collider.
Span SpanOf(Collider2D* c) {
  const GameObject* o = c->gameObject;
  const Transform& t = o->transform;
  const bool root = o->parent() == nullptr;
  const Shape sh = ShapeOf(*c);  // leaves the transform clean: its stamp is that of the values read
  c->spanInputs_ = {c->offset, c->size, c->radius, c->shape, c->ignoreGroup, root, t.localPosition(), t.localScale(), t.stamp()};
  const Bounds b = BoundsOf(sh);
  return {b.loX, b.hiX, b.loY, b.hiY, sh, c->id_, c->ignoreGroup, c->inRays_, c, o};
}

bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameBits(Vec2 a, Vec2 b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// The same transform and the same settings as its span was made from: the shape cannot have
// changed.
bool SameInputs(const Collider2D& c) {
  const Collider2D::SpanInputs& in = c.spanInputs_;
  if (!SameBits(in.offset, c.offset) || !SameBits(in.size, c.size) || !SameBits(in.radius, c.radius) || in.shape != c.shape ||
      in.group != c.ignoreGroup)
    return false;
  const Transform& t = c.gameObject->transform;
  // Most colliders: world values only change in a recomputation, which only a marked transform
  // gets and which gives it a new stamp (a reparented object is marked too).
  if (!t.dirty() && t.stamp() == in.stamp) return true;
  const bool root = c.gameObject->parent() == nullptr;
  if (root != in.root) return false;
  return root ? SameBits(t.localPosition(), in.localPos) && SameBits(t.localScale(), in.localScale) : in.stamp == t.stamp();
}

// Same bits in everything a step or a ray reads from the span.
bool SameSpan(const Span& a, const Span& b) {
  return SameBits(a.lo, b.lo) && SameBits(a.hi, b.hi) && SameBits(a.loY, b.loY) && SameBits(a.hiY, b.hiY) &&
         SameBits(a.shape.c, b.shape.c) && SameBits(a.shape.r, b.shape.r) && SameBits(a.shape.h, b.shape.h) &&
         a.shape.circle == b.shape.circle && a.group == b.group && a.obj == b.obj;
}

// Most steps find every collider where the last one left it, so the spans are kept between
// steps: while no collider joins or leaves the live list, each collider's inputs are compared
// with those of its span, and the pairs are rebuilt only after a change.
uint64_t g_liveEdits = 0;            // bumped whenever a collider joins or leaves the live list
uint64_t g_gatheredAt = UINT64_MAX;  // g_liveEdits at the last gather
bool g_pairsStale = true;
bool g_groupsStale = true;  // the spans' order or groups changed since the step sorted them into g_groups

// True when it moved a span.
bool SortSpans() {
  bool moved = false;
  for (size_t i = 1; i < g_spans.size(); ++i) {
    if (!SpanBefore(g_spans[i], g_spans[i - 1])) continue;
    Span moving = g_spans[i];
    size_t j = i;
    for (; j > 0 && SpanBefore(moving, g_spans[j - 1]); --j) g_spans[j] = g_spans[j - 1];
    g_spans[j] = moving;
    moved = true;
  }
  return moved;
}

// What a refresh changed, so that the sweep's order and widest span are redone only where
// they can have changed.
std::vector<uint32_t> g_refreshed;  // indices of the spans that changed, ascending
bool g_widestChanged = false;       // one of them was as wide as the widest span

// Recomputes in place the spans whose inputs changed, noting what rays see change; false when
// the order rule changes (some bound became finite or not) and the spans must be gathered
// afresh. Every span's collider is live: none joined or left the live list since the gather.
bool RefreshSpans() {
  const size_t nonFiniteBefore = g_nonFinite;
  g_refreshed.clear();
  g_widestChanged = false;
  Span* const first = g_spans.data();
  for (Span *at = first, *end = first + g_spans.size(); at != end; ++at) {
    Span& sp = *at;
    Collider2D* c = sp.collider;
    if (SameInputs(*c)) [[likely]] continue;
    const Span now = SpanOf(c);
    if (SameSpan(now, sp)) continue;
    if (sp.ray || now.ray) {
      const Bounds was{sp.lo, sp.hi, sp.loY, sp.hiY};
      g_rayNoted.push_back({0, {std::min(was.loX, now.lo), std::max(was.hiX, now.hi), std::min(was.loY, now.loY),
                                std::max(was.hiY, now.hiY)}, now.obj});
    }
    g_nonFinite = g_nonFinite - NonFinite(sp) + NonFinite(now);
    if (!(sp.hi - sp.lo < g_maxWidth)) g_widestChanged = true;
    if (sp.group != now.group) g_groupsStale = true;
    sp = now;
    g_refreshed.push_back(static_cast<uint32_t>(at - first));
  }
  return (g_nonFinite == 0) == (nonFiniteBefore == 0);
}

// The spans were in sweep order before the refresh: they still are when each refreshed one
// stands in order with its neighbours.
bool RefreshedInOrder() {
  for (uint32_t i : g_refreshed) {
    if (i > 0 && SpanBefore(g_spans[i], g_spans[i - 1])) return false;
    if (i + 1 < g_spans.size() && SpanBefore(g_spans[i + 1], g_spans[i])) return false;
  }
  return true;
}

// All live colliders' spans, in the last order first, then the ones new to the step.
void GatherAll() {
  auto& rt = RT();
  ++g_stepStamp;
  g_sweepIds.clear();
  for (const Span& sp : g_spans) g_sweepIds.push_back(sp.id);
  g_spans.clear();
  g_refreshed.clear();
  g_nonFinite = 0;
  auto add = [&](Collider2D* c) {
    c->stepStamp_ = g_stepStamp;
    g_spans.push_back(SpanOf(c));
    g_nonFinite += NonFinite(g_spans.back());
  };
  for (uint32_t id : g_sweepIds) {
    Collider2D* c = id < rt.colliders.size() ? rt.colliders[id] : nullptr;
    if (Live(c) && c->stepStamp_ != g_stepStamp) add(c);
  }
  for (Collider2D* c : rt.liveColliderList)
    if (Live(c) && c->stepStamp_ != g_stepStamp) add(c);
}

// Brings the spans and what rays see up to where the colliders are now (a sync).
void GatherShapes() {
  bool unseen = g_rayEdits;
  const bool all = g_gatheredAt != g_liveEdits || !RefreshSpans();
  if (all) {
    GatherAll();
    g_gatheredAt = g_liveEdits;
    unseen = true;
  }
  if (all || !g_refreshed.empty()) {
    g_pairsStale = true;
    // Sorted, the spans have one order ((lo, id) is unique), however they are sorted.
    if (g_nonFinite == 0 && (all || !RefreshedInOrder()) && SortSpans()) g_groupsStale = true;
    if (all) g_groupsStale = true;
    // Without NaN widths (every bound finite) the widest is the same maximum whichever spans
    // are taken first; it can only fall when a span as wide as it changed.
    if (all || g_nonFinite != 0 || g_widestChanged) {
      g_maxWidth = 0;
      for (const Span& sp : g_spans) g_maxWidth = std::max(g_maxWidth, sp.hi - sp.lo);
    } else {
      for (uint32_t i : g_refreshed) g_maxWidth = std::max(g_maxWidth, g_spans[i].hi - g_spans[i].lo);
    }
  }
  if (unseen) {
    for (Span& sp : g_spans) sp.ray = sp.collider->inRays_;
    g_rayFresh.clear();
    g_rayEdits = false;
    g_rayNoted.clear();
    RaysChangedUnseen();
  } else if (!g_rayNoted.empty()) {
    RaysChangedAsNoted();
  }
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
  PublishRayVersion();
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
  JoinRays(false);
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
  g_rayFresh.clear();
  g_rayNoted.clear();
  g_nonFinite = 0;
  g_maxWidth = 0;
  g_refreshed.clear();
  g_gatheredAt = UINT64_MAX;
  g_pairsStale = g_rayEdits = g_groupsStale = true;
  RaysChangedUnseen();
}

void SyncTransforms() { GatherShapes(); }

void Step() {
  auto& all = RT().colliders;
  GatherShapes();
  if (!g_pairsStale) return;  // the same spans make the same pairs: nothing began or ended
  g_pairsStale = false;
  const bool finite = g_nonFinite == 0;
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
    // The same spans' groups in the same order sort into the same lists.
    if (g_groupsStale) {
      g_groupsStale = false;
      for (auto& g : g_groups) g.second.clear();
      for (size_t k = 0; k < n; ++k) {
        const int group = g_spans[k].group;
        auto it = std::find_if(g_groups.begin(), g_groups.end(), [group](const auto& g) { return g.first == group; });
        if (it == g_groups.end()) it = g_groups.insert(g_groups.end(), {group, {}});
        it->second.push_back(static_cast<uint32_t>(k));
      }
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

namespace {
// The ray's bounds: a shape whose bounds lie clear of them cannot be hit.
Bounds SegmentBounds(Vec2 origin, Vec2 d, float distance) {
  const Vec2 end = origin + d * distance;
  return {std::min(origin.x, end.x), std::max(origin.x, end.x), std::min(origin.y, end.y), std::max(origin.y, end.y)};
}

RaycastHit2D Cast(Vec2 origin, Vec2 d, float distance, const GameObject* ignore, std::string_view tag, const Bounds& seg) {
  RaycastHit2D best;
  float bestT = distance;
  // Equal distances go to the lower id, as if every target were tried in creation order.
  auto consider = [&](const Shape& sh, const Bounds& b, Collider2D* c) {
    if (Apart(b, seg) || c->gameObject == ignore) return;  // NaN bounds (an unbounded ray) reject nothing
    if (!tag.empty() && c->gameObject->tag != tag) return;
    const float t = RayDistance(sh, origin, d, distance);
    if (!(t >= 0 && t <= bestT)) return;
    if (best.collider && t == bestT && best.collider->id_ < c->id_) return;
    bestT = t;
    best.collider = c;
    best.distance = t;
    best.point = origin + d * t;
  };
  auto span = [&](const Span& sp) {
    if (sp.ray) consider(sp.shape, {sp.lo, sp.hi, sp.loY, sp.hiY}, sp.collider);
  };
  if (g_nonFinite == 0 && std::isfinite(seg.loX) && std::isfinite(seg.hiX) && !g_spans.empty()) {
    // Spans left of this bound end before the segment starts.
    const float from = seg.loX - g_maxWidth - 1e-3f - 1e-5f * (std::fabs(seg.loX) + g_maxWidth);
    auto it = std::lower_bound(g_spans.begin(), g_spans.end(), from, [](const Span& sp, float x) { return sp.lo < x; });
    for (; it != g_spans.end() && it->lo <= seg.hiX; ++it) span(*it);
  } else {
    for (const Span& sp : g_spans) span(sp);
  }
  const auto& all = RT().colliders;
  for (uint32_t id : g_rayFresh) {
    Collider2D* c = id < all.size() ? all[id] : nullptr;
    if (!Live(c) || !c->raycastTarget()) continue;
    const Shape sh = ShapeOf(*c);
    consider(sh, BoundsOf(sh), c);
  }
  return best;
}

// Nothing rays see changed within the kept ray's bounds since it was cast.
bool KeptAnswerHolds(const RayMemo& m) {
  if (!g_rayFresh.empty() || m.version < g_rayHistoryFrom) return false;  // 0 is before any history
  const Bounds seg{m.loX, m.hiX, m.loY, m.hiY};
  for (auto it = g_rayChanges.rbegin(); it != g_rayChanges.rend() && it->version > m.version; ++it)
    if (it->obj != m.ignore && !Apart(it->bounds, seg)) return false;
  return true;
}
}  // namespace

RaycastHit2D Raycast(Vec2 origin, Vec2 dir, float distance, const GameObject* ignore, std::string_view tag) {
  const float len = dir.Length();
  if (len <= 0) return {};
  const Vec2 d = dir / len;
  return Cast(origin, d, distance, ignore, tag, SegmentBounds(origin, d, distance));
}

RaycastHit2D RaycastUnlessKept(RayMemo& memo, Vec2 origin, Vec2 dir, float distance, const GameObject* ignore) {
  if (SameBits(memo.origin, origin) && SameBits(memo.direction, dir) && SameBits(memo.distance, distance) &&
      memo.ignore == ignore && KeptAnswerHolds(memo)) {
    memo.version = g_rayVersion;  // checked up to now: the next check starts here
    return memo.hit;
  }
  const float len = dir.Length();
  if (len <= 0) return {};
  const Vec2 d = dir / len;
  const Bounds seg = SegmentBounds(origin, d, distance);
  const RaycastHit2D hit = Cast(origin, d, distance, ignore, {}, seg);
  // An answer that saw a target joined since the last gather is not kept.
  memo = {origin, dir, distance, ignore, RayVersion(), seg.loX, seg.hiX, seg.loY, seg.hiY, hit};
  return hit;
}

}  // namespace Physics2D
}  // namespace engine
