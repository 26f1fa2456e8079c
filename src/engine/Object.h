// Game objects and components: the scene tree and the component lifecycle.
//
// Lifecycle contract of a Component:
//   Awake       once, when added (inside a scene build or BuildScope: after the whole batch
//               is built, in creation order, so builders can wire fields first)
//   OnEnable    each time it becomes active in the scene (object active with all parents, and
//               the component enabled); runs synchronously inside SetActive / SetEnabled
//   Start       once, before its first Update (frame phase 3)
//   Update, LateUpdate   each frame while active (frame phases 4 and 8). The frame keeps a
//               list per phase of the components that take part in it; the first component
//               of a class that does not override Update or LateUpdate runs the base body
//               once, and from then on no component of that class enters that list (the
//               base bodies are private, so no override can call them).
//               A component with nothing to do until one of its own calls can sleep in a
//               phase (SleepUpdate): it leaves that list, staying enabled, until it wakes.
//   OnDisable   each time it stops being active; its object's routines stop for good
//   OnDestroy   once, when its object is destroyed (after OnDisable if it was active)
// Inactive objects get no Update; delayed calls (Invoke) still fire on them.
#pragma once
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Component;
class RectTransform;
class Collider2D;

template <class T>
T* ComponentAs(Component* c);
template <class T>
const T* ComponentAs(const Component* c) {
  return ComponentAs<T>(const_cast<Component*>(c));
}

// Bit-for-bit equality: a setter given the value it holds changes nothing (and -0 differs from 0).
namespace bits {
inline bool Same(Vec2 a, Vec2 b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
inline bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
}  // namespace bits

// World values are cached behind dirty flags: a setter that changes a local value marks the
// object and its descendants (a dirty object's descendants are always dirty, so the mark stops
// at one already dirty), and a read recomputes only a marked object, its marked parents first.
// A clean read is one flag test.
// Member order: what a read touches fills the first 64 bytes, which start a cache line of the
// object (GameObject is aligned and begins with its transform).
class Transform {
 public:
  Vec2 localPosition() const { return localPosition_; }
  Vec2 localScale() const { return localScale_; }
  float localRotation() const { return localRotation_; }  // degrees, counter-clockwise
  void SetLocalPosition(Vec2 p) {
    if (bits::Same(p, localPosition_)) return;
    localPosition_ = p;
    LocalChanged();
  }
  void SetLocalScale(Vec2 s) {
    if (bits::Same(s, localScale_)) return;
    localScale_ = s;
    LocalChanged();
  }
  void SetLocalRotation(float deg) {
    if (bits::Same(deg, localRotation_)) return;
    localRotation_ = deg;
    LocalChanged();
  }

  // World position; a root object's is its local one.
  Vec2 position() const { return Refresh().worldPos_; }
  void SetPosition(Vec2 world);      // sets localPosition so that position() == world
  Vec2 lossyScale() const { return Refresh().worldScale_; }
  float rotation() const { return Refresh().worldRot_; }
  // Position, scale and rotation from one refresh.
  struct Pose {
    Vec2 position, scale;
    float rotation;
  };
  Pose world() const {
    const Transform& t = Refresh();
    return {t.worldPos_, t.worldScale_, t.worldRot_};
  }
  void Translate(Vec2 d) { SetLocalPosition(localPosition_ + d); }
  Transform* parent() const;
  // Stamp of the current world values: changes whenever they were recomputed.
  uint64_t stamp() const { return Refresh().gen_; }
  // True while the world values wait for a recomputation (tests count recomputations by it).
  bool dirty() const { return dirty_; }

 private:
  friend class GameObject;
  inline void LocalChanged();  // defined below GameObject
  const Transform& Refresh() const {
    if (dirty_) Recompute();
    return *this;
  }
  void Recompute() const;

  Vec2 localPosition_{};
  Vec2 localScale_{1, 1};
  float localRotation_ = 0;
  mutable bool dirty_ = true;
  mutable Vec2 worldPos_{}, worldScale_{1, 1};
  mutable float worldRot_ = 0;
  mutable uint64_t gen_ = 0;  // unique stamp of the current world values

 public:
  GameObject* gameObject = nullptr;
};

struct PointerEvent {
  Vec2 position;       // canvas coordinates
  Vec2 pressPosition;
  Vec2 delta;          // drag step
  float scroll = 0;    // wheel steps, positive = up
};

class Component {
 public:
  virtual ~Component() = default;
  GameObject* gameObject = nullptr;
  Transform* transform() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Trigger contacts (frame phase 2).
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}

  // Pointer handling (frame phase 5). A component that returns true from HandlesPointer
  // receives the events of a press that started on it or its children.
  virtual bool HandlesPointer() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  virtual void OnScroll(const PointerEvent&) {}
  // Keyboard text (focused input fields only).
  virtual void OnTextInput(std::string_view /*utf8*/) {}
  virtual void OnKey(int /*key*/) {}

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  // Sleep: the frame skips this component's Update (LateUpdate) until it wakes; only for a
  // component whose body would do nothing meanwhile. Enabling and disabling do not wake it.
  void SleepUpdate() { Sleep(1, true); }
  void WakeUpdate() { Sleep(1, false); }
  void SleepLateUpdate() { Sleep(2, true); }
  void WakeLateUpdate() { Sleep(2, false); }

  // Routines: run synchronously up to the first wait; stopped when the object is hidden or
  // destroyed (and not resumed when shown again).
  RoutineHandle StartCoroutine(Routine r);
  void StopCoroutine(RoutineHandle h);
  void StopAllCoroutines();
  bool IsRunning(RoutineHandle h) const;

  // Delayed calls by name on scaled time; they fire even while the object is inactive.
  void Invoke(const std::string& name, float delay, std::function<void()> fn);
  void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // Internal state used by the runtime.
  bool awoken_ = false;
  bool started_ = false;
  bool enabledInScene_ = false;  // OnEnable ran and OnDisable has not
  bool dead_ = false;
  bool kept_ = false;            // its object is kept across scene loads (runs first)
  uint8_t phaseIn_ = 0;          // phase lists that hold this component (bit per phase)
  uint8_t phaseSkip_ = 0;        // phases this class does not take part in
  uint8_t phaseSleep_ = 0;       // phases it sleeps in
  uint16_t typeIndex_ = 0;       // of its class, for ComponentAs; 0 before Attach
  uint64_t order_ = 0;           // creation order

 private:
  friend struct PhaseRunner;
  void Sleep(int phase, bool asleep);
  // Found not overridden when the base body runs: the component leaves that phase's list.
  virtual void Update();
  virtual void LateUpdate();
  bool enabled_ = true;
};

// Aligned, with the fields a frame reads most (transform, parent, rect, flags) first, so a
// transform or rect read touches two cache lines of its object.
class alignas(64) GameObject {
 public:
  // Creates an object owned by the runtime, as the last child of parent (or a root).
  static GameObject* Create(std::string name, GameObject* parent = nullptr);

  Transform transform;
  GameObject* parent_ = nullptr;  // internal
  RectTransform* rect = nullptr;  // set when the object is a UI element
  bool activeSelf_ = true;        // internal, with the six below
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool dontDestroyOnLoad_ = false;
  bool rectBelow_ = false;        // a descendant has (or had) a rect: marks pass through
  bool childrenMarked_ = false;   // every child's world values are marked (a child's recomputation clears it)
  // Counts changes a layout group on this object places by: its own rect, and its children
  // (added, removed, shown, hidden, reordered, or their rects). Transforms count only with a rect.
  uint32_t layoutEpoch_ = 0;
  int layer = 0;
  std::string name;
  std::string tag = "Untagged";

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  size_t childCount() const { return children_.size(); }
  void SetParent(GameObject* p, bool worldPositionStays = false);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // Descendant by slash path of names ("Panel/Button"); nullptr when absent.
  GameObject* Find(std::string_view path) const;
  std::string Path() const;

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->dead_)
        if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  // This object's component of type T, else the nearest parent's.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent())
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (!c->dead_)
        if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    for (auto* ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool destroyed() const { return destroyed_; }
  bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
  uint64_t id() const { return id_; }

  // Internal.
  void Attach(std::unique_ptr<Component> c);
  // Marks this object's cached values and its descendants' dirty: the world values too when
  // `world`, the rects always. Tells the layout groups on it and on its parent.
  void MarkDirty(bool world);
  // True when MarkDirty(world) would change nothing here and go no further: the world values
  // are already marked (or not asked for) and there is no rect on or below this object.
  bool MarkStopsHere(bool world) const { return (!world || transform.dirty_) && !rect && !rectBelow_; }
  void ChildrenChanged() { ++layoutEpoch_; }
  void RemoveChild(GameObject* ch);
  void RefreshActive(bool parentActive);
  uint64_t id_ = 0;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Inline: a tween or a mover writes a transform every frame, and its object is usually still
// marked from the last write (nothing read it since), so the mark ends at once.
inline void Transform::LocalChanged() {
  GameObject* o = gameObject;
  // Counted even when the mark stops here: a layout group (and what watches one) reads a child's
  // values through its rect. A transform without a rect is in no count; the rects below it are
  // counted as the mark reaches them.
  if (o->rect) {
    ++o->layoutEpoch_;
    if (o->parent_) ++o->parent_->layoutEpoch_;
  }
  if (!o->MarkStopsHere(true)) o->MarkDirty(true);
}

// A component as T, or nullptr: dynamic_cast's answer, asked once per pair of classes and
// then read from a table by the component's class index.
uint16_t ComponentTypeIndex(const std::type_info& type);  // 1, 2, ... in order of first sight
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (!std::is_base_of_v<Component, std::remove_cv_t<T>>) {
    return dynamic_cast<T*>(c);  // a side cast: no table
  } else {
    static std::vector<int8_t> known;  // by class index: 1 is a T, -1 is not, 0 not asked yet
    const uint16_t k = c ? c->typeIndex_ : 0;
    if (k == 0) return dynamic_cast<T*>(c);
    if (k >= known.size()) known.resize(k + 16u, 0);
    if (known[k] == 0) known[k] = dynamic_cast<T*>(c) ? 1 : -1;
    return known[k] > 0 ? static_cast<T*>(c) : nullptr;
  }
}

// Destroyed at the end of the frame (OnDisable, then OnDestroy, children first).
void Destroy(GameObject* obj);
void DestroyImmediate(GameObject* obj);
// Keeps a root object (and its children) across scene loads.
void DontDestroyOnLoad(GameObject* obj);
// An object by slash path from a root ("Canvas/Top/Gold"); searches inactive objects too.
GameObject* FindObject(std::string_view path);
// Every root object, in creation order.
const std::vector<GameObject*>& RootObjects();

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (auto* r : RootObjects())
    if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

// Defers Awake/OnEnable of everything created inside the scope until the scope ends, so a
// builder can create a tree and wire its fields before any lifecycle call. Scopes nest.
class BuildScope {
 public:
  BuildScope();
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine
