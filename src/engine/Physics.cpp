// Trigger contacts by brute-force overlap tests, and raycasts.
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
  Vec2 s = gameObject->transform.lossyScale();
  return gameObject->transform.position() + Vec2::Scale(offset, s);
}

bool Collider2D::Overlaps(const Collider2D& o) const {
  Vec2 a = WorldCenter(), b = o.WorldCenter();
  Vec2 sa = gameObject->transform.lossyScale(), sb = o.gameObject->transform.lossyScale();
  float ra = radius * std::fabs(sa.x), rb = o.radius * std::fabs(sb.x);
  Vec2 ha{size.x * std::fabs(sa.x) / 2, size.y * std::fabs(sa.y) / 2};
  Vec2 hb{o.size.x * std::fabs(sb.x) / 2, o.size.y * std::fabs(sb.y) / 2};
  if (shape == ColliderShape::Circle && o.shape == ColliderShape::Circle)
    return Vec2::Distance(a, b) < ra + rb;
  if (shape == ColliderShape::Box && o.shape == ColliderShape::Box)
    return std::fabs(a.x - b.x) < ha.x + hb.x && std::fabs(a.y - b.y) < ha.y + hb.y;
  // circle against box
  Vec2 c = shape == ColliderShape::Circle ? a : b;
  float r = shape == ColliderShape::Circle ? ra : rb;
  Vec2 bc = shape == ColliderShape::Circle ? b : a;
  Vec2 h = shape == ColliderShape::Circle ? hb : ha;
  float dx = std::clamp(c.x, bc.x - h.x, bc.x + h.x) - c.x;
  float dy = std::clamp(c.y, bc.y - h.y, bc.y + h.y) - c.y;
  return dx * dx + dy * dy < r * r;
}

void Collider2D::Awake() {}
void Collider2D::OnDestroy() {}

namespace Physics2D {

void Reset() {
  g_prev.clear();
  g_cur.clear();
  g_active.clear();
}

void Step() {
  auto& all = RT().colliders;
  g_active.clear();
  for (auto* c : all)
    if (Live(c)) g_active.push_back(c);
  g_cur.clear();
  for (size_t i = 0; i < g_active.size(); ++i)
    for (size_t j = i + 1; j < g_active.size(); ++j) {
      Collider2D* a = g_active[i];
      Collider2D* b = g_active[j];
      if (a->gameObject == b->gameObject) continue;
      if (a->Overlaps(*b)) g_cur.emplace_back(a->id_, b->id_);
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
  for (auto* c : RT().colliders) {
    if (!Live(c) || c->gameObject == ignore) continue;
    if (!tag.empty() && c->gameObject->tag != tag) continue;
    Vec2 ctr = c->WorldCenter();
    Vec2 s = c->gameObject->transform.lossyScale();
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
