// Trigger contacts by overlap tests after a sweep-and-prune broad phase, and raycasts.
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/Runtime.h"

namespace engine {

namespace {
using Pair = std::pair<uint32_t, uint32_t>;
std::vector<Pair> g_prev, g_cur;
std::vector<Collider2D*> g_active;

// World shape of one collider, computed once per step.
struct Shape {
  Vec2 c;
  float r;
  Vec2 h;
  bool circle;
};
std::vector<Shape> g_shapes;
struct Span {
  float lo, hi;
  uint32_t index;
};
std::vector<Span> g_spans;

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

// The ray list keeps id order, so equally near hits resolve as before.
void Collider2D::JoinRays(bool on) {
  auto& list = RT().rayColliderList;
  auto at = std::lower_bound(list.begin(), list.end(), this, [](const Collider2D* a, const Collider2D* b) { return a->id_ < b->id_; });
  const bool listed = at != list.end() && *at == this;
  if (on && !listed) list.insert(at, this);
  else if (!on && listed) list.erase(at);
}

void Collider2D::SetRaycastTarget(bool on) {
  if (on == raycastTarget_) return;
  raycastTarget_ = on;
  JoinRays(on && enabledInScene_);
}

void Collider2D::OnEnable() { JoinRays(raycastTarget_); }
void Collider2D::OnDisable() { JoinRays(false); }

void Collider2D::Awake() {}
void Collider2D::OnDestroy() {}

namespace Physics2D {

void Reset() {
  g_shapes.clear();
  g_spans.clear();
  g_prev.clear();
  g_cur.clear();
  g_active.clear();
}

void Step() {
  auto& all = RT().colliders;
  g_active.clear();
  g_shapes.clear();
  for (auto* c : all)
    if (Live(c)) {
      g_active.push_back(c);
      g_shapes.push_back(ShapeOf(*c));
    }
  g_cur.clear();
  auto test = [](size_t i, size_t j) {  // i before j in creation order
    Collider2D* a = g_active[i];
    Collider2D* b = g_active[j];
    if (a->gameObject == b->gameObject) return;
    if (a->ignoreGroup != 0 && a->ignoreGroup == b->ignoreGroup) return;
    if (ShapesOverlap(g_shapes[i], g_shapes[j])) g_cur.emplace_back(a->id_, b->id_);
  };
  // Broad phase: sweep along x over bounds widened by a margin far above rounding; shapes
  // whose x ranges are apart cannot overlap. The pairs are sorted below, so the sweep order
  // does not show. Non-finite bounds fall back to testing every pair.
  const size_t n = g_active.size();
  g_spans.clear();
  bool finite = true;
  for (size_t i = 0; i < n; ++i) {
    const Shape& sh = g_shapes[i];
    float ext = sh.circle ? sh.r : sh.h.x;
    float m = 1e-3f + 1e-5f * (std::fabs(sh.c.x) + ext);
    float lo = sh.c.x - ext - m, hi = sh.c.x + ext + m;
    finite = finite && std::isfinite(lo) && std::isfinite(hi);
    g_spans.push_back({lo, hi, static_cast<uint32_t>(i)});
  }
  if (finite) {
    std::sort(g_spans.begin(), g_spans.end(),
              [](const Span& a, const Span& b) { return a.lo < b.lo || (a.lo == b.lo && a.index < b.index); });
    for (size_t k = 0; k < n; ++k)
      for (size_t q = k + 1; q < n && g_spans[q].lo <= g_spans[k].hi; ++q)
        test(std::min(g_spans[k].index, g_spans[q].index), std::max(g_spans[k].index, g_spans[q].index));
  } else {
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j) test(i, j);
  }
  std::sort(g_cur.begin(), g_cur.end());
  // Ends first (pairs gone), then begins, each in collider creation order.
  for (auto& p : g_prev) {
    if (std::binary_search(g_cur.begin(), g_cur.end(), p)) continue;
    Collider2D* a = p.first < all.size() ? all[p.first] : nullptr;
    Collider2D* b = p.second < all.size() ? all[p.second] : nullptr;
    if (!a || !b || a->dead_ || b->dead_) continue;  // a destroyed side gets no callback
    Deliver(a->gameObject, b, false);
    if (!b->dead_ && !a->dead_) Deliver(b->gameObject, a, false);
  }
  for (auto& p : g_cur) {
    if (std::binary_search(g_prev.begin(), g_prev.end(), p)) continue;
    Collider2D* a = all[p.first];
    Collider2D* b = all[p.second];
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
  // Broad phase: a shape whose bounds lie clear of the ray segment's bounds (with a margin
  // far above rounding) cannot be hit. NaN bounds (an unbounded ray) reject nothing.
  Vec2 end = origin + d * distance;
  const float segLoX = std::min(origin.x, end.x), segHiX = std::max(origin.x, end.x);
  const float segLoY = std::min(origin.y, end.y), segHiY = std::max(origin.y, end.y);
  for (auto* c : RT().rayColliderList) {
    if (!Live(c) || c->gameObject == ignore) continue;
    if (!tag.empty() && c->gameObject->tag != tag) continue;
    Transform::Pose w = c->gameObject->transform.world();
    Vec2 s = w.scale;
    Vec2 ctr = w.position + Vec2::Scale(c->offset, s);
    Vec2 ext = c->shape == ColliderShape::Circle
                   ? Vec2{c->radius * std::fabs(s.x), c->radius * std::fabs(s.x)}
                   : Vec2{c->size.x * std::fabs(s.x) / 2, c->size.y * std::fabs(s.y) / 2};
    const float mx = 1e-3f + 1e-5f * (std::fabs(ctr.x) + ext.x), my = 1e-3f + 1e-5f * (std::fabs(ctr.y) + ext.y);
    if (ctr.x + ext.x + mx < segLoX || ctr.x - ext.x - mx > segHiX || ctr.y + ext.y + my < segLoY ||
        ctr.y - ext.y - my > segHiY)
      continue;
    float t = -1;
    if (c->shape == ColliderShape::Circle) {
      float r = c->radius * std::fabs(s.x);
      Vec2 m = origin - ctr;
      float b = m.x * d.x + m.y * d.y;
      float cc = m.x * m.x + m.y * m.y - r * r;
      if (cc <= 0) {
        t = 0;
      } else if (b <= 0) {
        float disc = b * b - cc;
        if (disc >= 0) t = -b - std::sqrt(disc);
      }
    } else {
      Vec2 h{c->size.x * std::fabs(s.x) / 2, c->size.y * std::fabs(s.y) / 2};
      float tmin = 0, tmax = distance;
      bool hit = true;
      for (int axis = 0; axis < 2 && hit; ++axis) {
        float o = axis ? origin.y : origin.x, dd = axis ? d.y : d.x;
        float lo = (axis ? ctr.y - h.y : ctr.x - h.x), hi = (axis ? ctr.y + h.y : ctr.x + h.x);
        if (std::fabs(dd) < 1e-8f) {
          if (o < lo || o > hi) hit = false;
        } else {
          float t1 = (lo - o) / dd, t2 = (hi - o) / dd;
          if (t1 > t2) std::swap(t1, t2);
          tmin = std::max(tmin, t1);
          tmax = std::min(tmax, t2);
          if (tmin > tmax) hit = false;
        }
      }
      if (hit) t = tmin;
    }
    if (t >= 0 && t <= bestT) {
      if (best.collider && t == bestT) continue;
      bestT = t;
      best.collider = c;
      best.distance = t;
      best.point = origin + d * t;
    }
  }
  return best;
}

}  // namespace Physics2D
}  // namespace engine
