// Pointer, wheel, back-key and text dispatch to the topmost hit widget (frame phase 5).
#include <cmath>

#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/UI.h"

namespace engine {
namespace {
constexpr float kDragThreshold = 10;  // canvas pixels before a press becomes a drag

// The one press in progress, shared by the functions below. It starts empty in OnDown, is updated
// by OnMove and is emptied by OnUp or ResetInputDispatch. target and drag may be the same
// component, as with a Slider, which takes both pointer and drag events.
struct PressState {
  Component* target = nullptr;   // receives up/click
  Component* drag = nullptr;     // receives drag events once dragging
  GameObject* pressObj = nullptr;
  uint64_t pressObjId = 0;
  Vec2 pressPos{}, lastPos{};
  bool held = false;
  bool dragging = false;
} g_press;

bool Alive(Component* c) { return c && !c->dead_ && c->enabledInScene_; }

// Climbs from the hit object to the root, so a press on a button's label reaches the button.
// Within one object the first matching component wins, and a null hit gives nullptr.
Component* FindHandler(GameObject* hit, bool drag) {
  for (GameObject* o = hit; o; o = o->parent())
    for (auto& c : o->components())
      if (!c->dead_ && c->enabledInScene_ && (drag ? c->HandlesDrag() : c->HandlesPointer())) return c.get();
  return nullptr;
}

// The delta is measured from lastPos, so this has to run before OnMove stores the new position.
PointerEvent MakeEvent(Vec2 p) {
  PointerEvent e;
  e.position = p;
  e.pressPosition = g_press.pressPos;
  e.delta = p - g_press.lastPos;
  return e;
}

void OnDown(Vec2 p) {
  Input::pointerHeld = true;
  Input::touchCount = 1;
  GameObject* hit = RaycastUI(p);
  g_press = {};
  g_press.held = true;
  g_press.pressPos = g_press.lastPos = p;
  g_press.pressObj = hit;
  g_press.pressObjId = hit ? hit->id() : 0;
  g_press.target = FindHandler(hit, false);
  // Pressing anywhere but on the focused field ends its editing, before the new target hears of
  // the press.
  if (InputField::focused && (!g_press.target || g_press.target != InputField::focused))
    InputField::focused->DeactivateInputField();
  if (g_press.target) g_press.target->OnPointerDown(MakeEvent(p));
}

void OnMove(Vec2 p) {
  if (!g_press.held) return;
  // Exactly 10 pixels is still a press. The id is compared along with the pointer, so an object
  // other than the one pressed cannot start the drag.
  if (!g_press.dragging && Vec2::Distance(p, g_press.pressPos) > kDragThreshold && g_press.pressObj &&
      !g_press.pressObj->destroyed() && g_press.pressObj->id() == g_press.pressObjId) {
    Component* d = FindHandler(g_press.pressObj, true);
    if (d) {
      g_press.dragging = true;
      g_press.drag = d;
      if (g_press.target && g_press.target != d && Alive(g_press.target)) {
        g_press.target->OnPointerUp(MakeEvent(p));  // a drag cancels the button's click
        g_press.target = nullptr;
      }
      d->OnBeginDrag(MakeEvent(p));
    }
  }
  // The move that starts a drag is delivered twice, as OnBeginDrag and then as OnDrag, with the
  // same delta.
  if (g_press.dragging && Alive(g_press.drag)) g_press.drag->OnDrag(MakeEvent(p));
  g_press.lastPos = p;
}

void OnUp(Vec2 p) {
  Input::pointerHeld = false;
  Input::touchCount = 0;
  if (!g_press.held) return;
  // The press is copied and cleared first, so the handlers called below run with no press held.
  PressState s = g_press;
  g_press = {};
  PointerEvent e;
  e.position = p;
  e.pressPosition = s.pressPos;
  e.delta = p - s.lastPos;
  if (s.dragging && Alive(s.drag)) s.drag->OnEndDrag(e);
  if (Alive(s.target)) {
    s.target->OnPointerUp(e);
    bool sameDrag = s.dragging && s.drag == s.target;
    if (!s.dragging || sameDrag) {
      // A click needs the release to land on the same handler as the press; sliding off a button
      // by even a few pixels gives only OnPointerUp. Alive is asked again because OnPointerUp may
      // have disabled the target.
      if (Alive(s.target) && FindHandler(RaycastUI(p), false) == s.target) s.target->OnPointerClick(e);
    }
  }
}

void OnWheel(Vec2 p, float steps) {
  GameObject* hit = RaycastUI(p);
  for (GameObject* o = hit; o; o = o->parent())
    if (auto* s = o->GetComponent<ScrollRect>()) {
      // A disabled ScrollRect lets the wheel through to one further up; the first enabled one
      // takes it alone.
      if (!s->enabledInScene_) continue;
      PointerEvent e;
      e.position = p;
      e.scroll = steps;
      s->OnScroll(e);
      return;
    }
}
}  // namespace

void ResetInputDispatch() { g_press = {}; }

// Called when an object is destroyed, so the press state never points at freed components.
void ForgetInputTargets(const GameObject* obj) {
  auto owned = [obj](Component* c) { return c && c->gameObject == obj; };
  if (owned(g_press.target)) g_press.target = nullptr;
  if (owned(g_press.drag)) { g_press.drag = nullptr; g_press.dragging = false; }
  if (g_press.pressObj == obj) { g_press.pressObj = nullptr; g_press.pressObjId = 0; }
}

void DispatchInput() {
  if (Input::queue.empty()) return;
  std::vector<InputEvent> events;
  // Events that handlers push during the loop land in the emptied queue and wait for the next
  // call.
  events.swap(Input::queue);
  for (auto& ev : events) {
    switch (ev.kind) {
      case InputEvent::Down: OnDown(ev.pos); break;
      case InputEvent::Move: OnMove(ev.pos); break;
      // The move comes first so that a release far from the last known position can still turn the
      // press into a drag instead of a click.
      case InputEvent::Up: OnMove(ev.pos); OnUp(ev.pos); break;
      case InputEvent::Wheel: OnWheel(ev.pos, ev.scroll); break;
      case InputEvent::Back: break;  // read through Input::backKeyDown by game code
      case InputEvent::Text:
        if (InputField::focused) InputField::focused->OnTextInput(ev.text);
        break;
      case InputEvent::Key:
        if (InputField::focused) InputField::focused->OnKey(ev.key);
        break;
    }
  }
  // Keep the buffer's capacity for the next frame (no allocation in steady state).
  events.clear();
  // If handlers queued new events, the queue keeps its own buffer and this one is dropped.
  if (Input::queue.empty()) Input::queue.swap(events);
}

}  // namespace engine
