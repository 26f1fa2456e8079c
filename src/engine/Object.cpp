// Scene tree, components and their lifecycle.
#include "engine/Object.h"

#include <algorithm>
#include <cmath>
#include <bit>
#include <typeindex>
#include <unordered_map>

#include "engine/Animator.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Runtime.h"
#include "engine/UI.h"

namespace engine {

// ---- Transform ----

Transform* Transform::parent() const {
  return gameObject && gameObject->parent_ ? &gameObject->parent_->transform : nullptr;
}

// Turns (1,0) by 90 degrees into (0,1). The early return skips the trigonometry and keeps
// unrotated values exact.
static Vec2 Rotate(Vec2 v, float deg) {
  if (deg == 0) return v;
  float r = deg * 3.14159265f / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

namespace {
// One counter serves all transforms, so each recomputation gets a gen_ no other has had, and a
// changed gen_ means the pose was worked out again.
uint64_t g_transformGen = 0;
}  // namespace

// Only a dirty transform gets here; its parent is refreshed first (a clean transform never has
// a dirty parent, which is what lets a mark stop at an object already dirty).
void Transform::Recompute() const {
  const Transform* p = parent();
  if (!p) {
    worldPos_ = localPosition_;
    worldScale_ = localScale_;
    worldRot_ = localRotation_;
  } else {
    // This child is about to become clean. If the parent's flag stayed set, its next world mark
    // could stop early in MarkDirty and leave this child with an old pose.
    gameObject->parent_->childrenMarked_ = false;
    const Transform& pw = p->Refresh();
    // Scale first, then rotation, then the offset: under a parent at (10,0) with scale 2 and
    // rotation 90, local (1,0) becomes (2,0), then (0,2), then (10,2).
    worldPos_ = pw.worldPos_ + Rotate(Vec2::Scale(localPosition_, pw.worldScale_), pw.worldRot_);
    worldScale_ = Vec2::Scale(pw.worldScale_, localScale_);
    worldRot_ = pw.worldRot_ + localRotation_;
  }
  dirty_ = false;
  gen_ = ++g_transformGen;
}

void Transform::SetPosition(Vec2 world) {
  Transform* p = parent();
  if (!p) {
    SetLocalPosition(world);
    return;
  }
  Pose w = p->world();
  Vec2 d = Rotate(world - w.position, -w.rotation);
  Vec2 s = w.scale;
  // Undoes Recompute in reverse order: (10,2) under that same parent gives (0,2), then (2,0), then
  // (1,0). On an axis of zero scale no local value can reach the point, so 0 stands in for the
  // division.
  SetLocalPosition({s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0});
}

// ---- Component ----

// By the address of the type's record first (one per class in a program); a class seen
// through a second record is still one class, found by its name.
uint16_t ComponentTypeIndex(const std::type_info& type) {
  static std::unordered_map<const std::type_info*, uint16_t> byRecord;
  static std::unordered_map<std::type_index, uint16_t> byType;
  if (auto it = byRecord.find(&type); it != byRecord.end()) return it->second;
  // Indices start at 1 and follow the order in which classes are first seen, so they can differ
  // between runs and must not be stored.
  auto [it, added] = byType.try_emplace(type, static_cast<uint16_t>(byType.size() + 1));
  byRecord.emplace(&type, it->second);
  return it->second;
}

// The base bodies run only for a class without an override (kept apart from the frame's
// walk, which then calls through the table without a guess at the target).
void Component::Update() { LearnSkip(this, kPhaseUpdate); }
// The skip is recorded for the whole class, so instances that join later are not listed for this
// phase; one already listed sets its own bit when its turn comes.
void Component::LateUpdate() { LearnSkip(this, kPhaseLateUpdate); }

Transform* Component::transform() const { return &gameObject->transform; }

bool Component::isActiveAndEnabled() const { return enabledInScene_; }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The wish is kept in enabled_ even when nothing can happen yet; AwakenComponent or
  // RefreshActive acts on it later.
  if (!awoken_ || dead_ || !gameObject->activeInHierarchy_) return;
  if (on && !enabledInScene_) {
    // The flag and the phase lists are settled before the callback, so an OnEnable that disables
    // the component again finds a complete state to undo.
    enabledInScene_ = true;
    JoinPhases(this);
    OnEnable();
  } else if (!on && enabledInScene_) {
    enabledInScene_ = false;
    LeavePhases(this);
    OnDisable();
  }
}

RoutineHandle Component::StartCoroutine(Routine r) { return StartRoutine(this, std::move(r)); }
void Component::StopCoroutine(RoutineHandle h) { StopRoutine(h); }
void Component::StopAllCoroutines() { StopRoutinesOfComponent(this); }
bool Component::IsRunning(RoutineHandle h) const { return RoutineRunning(h); }

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
  // The due time is on the scaled clock, so a waiting call stands still while the time scale is
  // zero.
  RT().invokes.push_back({this, name, RT().scaledClock + delay, 0, false, false, std::move(fn)});
}

void Component::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn) {
  RT().invokes.push_back({this, name, RT().scaledClock + delay, rate, true, false, std::move(fn)});
}

void Component::CancelInvoke(const std::string& name) {
  // Entries are only flagged, so the list keeps its length if this is called while it is being
  // walked; IsInvoking already treats a flagged entry as gone.
  for (auto& e : RT().invokes)
    if (e.owner == this && e.name == name) e.cancelled = true;
}

void Component::CancelInvoke() { CancelInvokesOf(this); }

bool Component::IsInvoking(const std::string& name) const {
  for (auto& e : RT().invokes)
    if (e.owner == this && !e.cancelled && e.name == name) return true;
  return false;
}

// ---- GameObject ----

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  auto& rt = RT();
  auto obj = std::make_unique<GameObject>();
  GameObject* raw = obj.get();
  raw->name = std::move(name);
  raw->transform.gameObject = raw;
  raw->id_ = ++rt.nextObjectId;
  // rt.objects is the sole owner; parent_, children_ and roots are plain pointers that must be
  // unlinked before the object is freed.
  rt.objects.push_back(std::move(obj));
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
    parent->ChildrenChanged();
    // Copied directly, without RefreshActive, because a new object has no components to call back.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    raw->dontDestroyOnLoad_ = parent->dontDestroyOnLoad_;
  } else {
    rt.roots.push_back(raw);
  }
  return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  auto& rt = RT();
  Component* raw = c.get();
  raw->gameObject = this;
  raw->order_ = ++rt.nextComponentOrder;
  raw->kept_ = dontDestroyOnLoad_;
  raw->typeIndex_ = ComponentTypeIndex(typeid(*raw));
  components_.push_back(std::move(c));
  rt.components.push_back(raw);
  if (auto* r = ComponentAs<RectTransform>(raw); r && !rect) {
    // The children's rects now stand in this rect instead of the canvas.
    rect = r;
    // The climb can stop at the first ancestor already flagged, since whoever flagged it also
    // flagged everything above it.
    for (GameObject* a = parent_; a && !a->rectBelow_; a = a->parent_) a->rectBelow_ = true;
    MarkDirty(false);
    if (parent_) parent_->ChildrenChanged();
  }
  // The skip bit keeps other classes out of the Animate list, which is what makes the frame's
  // static_cast to Animator valid. The layout bit below does the same for its list.
  if (auto* a = ComponentAs<Animator>(raw))
    rt.animators.push_back(a);
  else
    raw->phaseSkip_ |= 1u << kPhaseAnimate;
  if (auto* s = ComponentAs<SpriteRenderer>(raw)) rt.sprites.push_back(s);
  if (auto* cv = ComponentAs<Canvas>(raw)) rt.canvases.push_back(cv);
  if (auto* l = ComponentAs<LayoutGroup>(raw))
    rt.layouts.push_back(l);
  else
    raw->phaseSkip_ |= 1u << kPhaseLayout;
  if (auto* col = ComponentAs<Collider2D>(raw)) {
    // The id is the slot in rt.colliders, so entries there may be set to null but not erased, or
    // later ids would point at the wrong collider.
    col->id_ = static_cast<uint32_t>(rt.colliders.size());
    rt.colliders.push_back(col);
  }
  if (rt.buildDepth > 0)
    rt.pendingAwake.push_back(raw);
  else
    AwakenComponent(raw);
}

void AwakenComponent(Component* c) {
  if (c->dead_ || c->awoken_) return;
  // Set before Awake so that a nested call for the same component returns at once.
  c->awoken_ = true;
  c->Awake();
  // Awake may have destroyed, disabled or deactivated the component, or already enabled it through
  // SetEnabled; everything is tested again so that OnEnable runs once and only where it applies.
  if (!c->dead_ && c->enabled() && c->gameObject->activeInHierarchy_ && !c->enabledInScene_) {
    c->enabledInScene_ = true;
    JoinPhases(c);
    c->OnEnable();
  }
}

void FlushPendingAwake() {
  auto& rt = RT();
  while (!rt.pendingAwake.empty()) {
    std::vector<Component*> batch;
    // Swapped out first because Awake may attach components and grow the pending list; the outer
    // loop picks up whatever was added.
    batch.swap(rt.pendingAwake);
    for (auto* c : batch) AwakenComponent(c);
  }
}

BuildScope::BuildScope() { ++RT().buildDepth; }
BuildScope::~BuildScope() {
  // Only the outermost scope flushes: with two nested, the inner end takes the depth from 2 to 1
  // and does nothing. Awake therefore runs when the whole tree is built.
  if (--RT().buildDepth == 0) FlushPendingAwake();
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on || destroyed_) return;
  activeSelf_ = on;
  if (parent_) parent_->ChildrenChanged();
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // Descendants depend on this object only through activeInHierarchy_, so an unchanged value ends
  // the walk here.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) {
    // Size and state are read again each time round, as OnEnable may add components or deactivate
    // this object.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
      Component* c = components_[i].get();
      if (c->awoken_ && !c->dead_ && c->enabled() && !c->enabledInScene_) {
        c->enabledInScene_ = true;
        JoinPhases(c);
        c->OnEnable();
      }
    }
  } else {
    StopRoutinesOf(this);
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->enabledInScene_) {
        c->enabledInScene_ = false;
        LeavePhases(c);
        c->OnDisable();
      }
    }
  }
  // A callback may have changed this object's state again; children follow what holds now.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

void GameObject::RemoveChild(GameObject* ch) {
  std::erase(children_, ch);
  ChildrenChanged();
}

// With world false only rects are marked, as when an object gains its first rect and its pose
// stays as it was. A flag already set ends the work early, so repeated moves between two reads
// cost little.
void GameObject::MarkDirty(bool world) {
  bool descend = false;
  if (world && !transform.dirty_) {
    transform.dirty_ = true;
    descend = true;
  }
  if (rect) {
    if (!rect->dirty_) {
      rect->dirty_ = true;
      descend = true;
      ++layoutEpoch_;
      if (parent_) ++parent_->layoutEpoch_;
    }
  } else if (rectBelow_) {
    descend = true;  // a rect-less object keeps no flag of its own for the rects under it
  }
  if (!descend) return;
  // Marked children have marked descendants: with no rect below, a world mark ends here.
  if (world && childrenMarked_ && !rectBelow_) return;
  for (GameObject* ch : children_)
    if (!ch->MarkStopsHere(world)) ch->MarkDirty(world);
  if (world) childrenMarked_ = true;
}

void GameObject::SetParent(GameObject* p, bool worldPositionStays) {
  if (p == parent_ || p == this) return;
  // Read before the links change; afterwards the same call would answer in terms of the new
  // parent.
  Vec2 world = transform.position();
  auto& rt = RT();
  if (parent_)
    parent_->RemoveChild(this);
  else
    std::erase(rt.roots, this);
  parent_ = p;
  if (p) {
    p->children_.push_back(this);
    p->ChildrenChanged();
    if (rect || rectBelow_)
      for (GameObject* a = p; a && !a->rectBelow_; a = a->parent_) a->rectBelow_ = true;
    if (p->dontDestroyOnLoad_) SetKept(this, true);
  } else {
    rt.roots.push_back(this);
  }
  // The mark must precede SetPosition, and RefreshActive comes last because its callbacks may look
  // at the tree. Only the position is restored: world rotation and scale follow the new parent.
  MarkDirty(true);
  if (worldPositionStays) transform.SetPosition(world);
  RefreshActive(p ? p->activeInHierarchy_ : true);
}

int GameObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : RT().roots;
  auto it = std::find(list.begin(), list.end(), this);
  // A root taken out by DestroyNow has neither a parent nor a place among the roots, and gets -1.
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
  if (parent_) parent_->ChildrenChanged();
  auto& list = parent_ ? parent_->children_ : RT().roots;
  std::erase(list, this);
  // The index counts places after the object is taken out: moving A to 1 in A, B, C gives B, A, C.
  // Clamping also lets SetAsLastSibling pass a huge number.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// An empty path returns this object. The first live child of a matching name is taken with no
// return to a later namesake, so "a/b" fails if b is only under a second a.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto* ch : cur->children_)
      if (!ch->destroyed_ && ch->name == seg) {
        next = ch;
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name : name;
}

// ---- Destruction ----

static void DisableTree(GameObject* obj) {
  // Deactivate as seen from outside (runs OnDisable down the tree) without touching activeSelf.
  if (!obj->activeInHierarchy_) return;
  bool self = obj->activeSelf_;
  obj->activeSelf_ = false;
  // Lowering activeSelf_ makes a SetActive(false) from OnDisable a no-op; the old value is put
  // back once the walk is done.
  obj->RefreshActive(false);
  obj->activeSelf_ = self;
}

void ForgetInputTargets(const GameObject* obj);  // UIInput.cpp

static void DestroyComponents(GameObject* obj) {
  // Children go first, so a parent's OnDestroy runs after those of everything below it.
  for (auto* ch : obj->children_) DestroyComponents(ch);
  auto& rt = RT();
  ForgetInputTargets(obj);
  if (InputField::focused && InputField::focused->gameObject == obj) InputField::focused = nullptr;
  for (auto& c : obj->components_) {
    if (c->dead_) continue;
    StopRoutinesOfComponent(c.get());
    CancelInvokesOf(c.get());
    if (c->awoken_) c->OnDestroy();
    c->dead_ = true;
    // Comes after dead_ is set, because the phase marks are worked out from the component's state
    // at the time of the call.
    LeavePhases(c.get());
    rt.componentsDirty = true;
  }
  obj->destroyed_ = true;
}

void DestroyNow(GameObject* obj) {
  if (!obj || obj->destroyed_) return;
  // The whole tree is disabled before any OnDestroy runs, so no OnDestroy meets a component of the
  // tree still enabled.
  DisableTree(obj);
  DestroyComponents(obj);
  auto& rt = RT();
  // Only the top object is unlinked; those below keep their links to each other and are freed
  // along with it.
  if (obj->parent_)
    obj->parent_->RemoveChild(obj);
  else
    std::erase(rt.roots, obj);
  obj->parent_ = nullptr;
}

void Destroy(GameObject* obj) {
  if (!obj || obj->destroyed_) return;
  auto& q = RT().destroyQueue;
  // A second request for a queued object is dropped. The frame drains the queue in rounds, so a
  // Destroy called from OnDestroy still takes effect in the same frame.
  if (std::find(q.begin(), q.end(), obj) == q.end()) q.push_back(obj);
}

void DestroyImmediate(GameObject* obj) { DestroyNow(obj); }

static void MarkKept(GameObject* obj) {
  SetKept(obj, true);
  for (auto* ch : obj->children_) MarkKept(ch);
}

void DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  while (obj->parent_) obj = obj->parent_;
  MarkKept(obj);
}

GameObject* FindObject(std::string_view path) {
  size_t slash = path.find('/');
  std::string_view seg = path.substr(0, slash);
  for (auto* r : RT().roots)
    if (!r->destroyed_ && r->name == seg)
      return slash == std::string_view::npos ? r : r->Find(path.substr(slash + 1));
  return nullptr;
}

const std::vector<GameObject*>& RootObjects() { return RT().roots; }

// Frees destroyed objects and drops dead entries from the registries.
void CompactRuntime() {
  auto& rt = RT();
  // Most frames destroy nothing and stop no entry: there is nothing to compact.
  if (!rt.componentsDirty && rt.phasesToTrim == 0 && rt.graveyard.empty()) return;
  // Holds only what an earlier pass put there, because this pass fills it further down.
  rt.graveyard.clear();
  // After a destroy every phase list is swept, not just those flagged, so that none keeps a
  // pointer to a component about to be freed.
  CompactPhases(rt.componentsDirty);
  if (!rt.componentsDirty) return;
  rt.componentsDirty = false;
  auto dead = [](Component* c) { return c == nullptr || c->dead_; };
  std::erase_if(rt.components, dead);
  std::erase_if(rt.animators, [&](Animator* a) { return dead(a); });
  std::erase_if(rt.sprites, [&](SpriteRenderer* s) { return dead(s); });
  std::erase_if(rt.canvases, [&](Canvas* c) { return dead(c); });
  std::erase_if(rt.layouts, [&](LayoutGroup* l) { return dead(l); });
  for (auto& c : rt.colliders)
    if (c && c->dead_) c = nullptr;
  std::erase_if(rt.liveColliderList, [&](Collider2D* c) { return dead(c); });
  std::erase_if(rt.pendingAwake, dead);
  // Move destroyed objects to the graveyard (freed next frame, so pointers taken this frame
  // stay valid until then).
  for (auto& o : rt.objects)
    if (o->destroyed_) rt.graveyard.push_back(std::move(o));
  // Moving an owner to the graveyard left a null behind, and those nulls are what is erased here.
  std::erase_if(rt.objects, [](const std::unique_ptr<GameObject>& o) { return !o; });
}

}  // namespace engine
