// State machine playback with clip-time events. Playback works on interned ids: a frame
// compares numbers only, and a state change looks its definition up by id (a small per-animator
// memo in front of the override table and the controller).
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <unordered_map>

namespace engine {

namespace {
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct Names {
  std::deque<std::string> byId{std::string()};  // a deque: references to names stay valid
  std::unordered_map<std::string_view, AnimId, NameHash, std::equal_to<>> ids;
};
Names& Registry() {
  static Names n;
  return n;
}
}  // namespace

AnimId AnimIdOf(std::string_view name) {
  if (name.empty()) return 0;
  Names& r = Registry();
  auto it = r.ids.find(name);
  if (it != r.ids.end()) return it->second;
  const AnimId id = static_cast<AnimId>(r.byId.size());
  r.byId.emplace_back(name);
  r.ids.emplace(r.byId.back(), id);
  return id;
}

const std::string& AnimNameOf(AnimId id) {
  const Names& r = Registry();
  return id < r.byId.size() ? r.byId[id] : r.byId[0];
}

void AnimStateDef::Intern() const {
  id = AnimIdOf(name);
  nextId = AnimIdOf(next);
  for (const auto& e : events) e.id = AnimIdOf(e.name);
  interned = true;
}

void AnimatorController::Intern() const {
  defaultId = AnimIdOf(defaultState);
  for (const auto& s : states) s.Intern();
  for (const auto& t : transitions) {
    t.fromId = AnimIdOf(t.from);
    t.toId = AnimIdOf(t.to);
    t.triggerId = AnimIdOf(t.trigger);
    t.boolId = AnimIdOf(t.boolParam);
    t.floatId = AnimIdOf(t.floatParam);
  }
  interned = true;
}

const AnimStateDef* AnimatorController::Find(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimStateDef* AnimatorController::Find(AnimId state) const {
  if (!interned) Intern();
  for (auto& s : states)
    if (s.id == state) return &s;
  return nullptr;
}

const AnimStateDef* Animator::Lookup(AnimId state) const {
  const AnimStateDef* def = nullptr;
  if (overrides_ && state != 0) {
    auto it = overrides_->find(AnimNameOf(state));
    if (it != overrides_->end()) def = &it->second;
  }
  if (!def && controller) def = controller->Find(state);
  if (def && !def->interned) def->Intern();
  return def;
}

namespace {
// Ascending and free of NaN, so the events of any window form one run.
bool Ascending(const std::vector<AnimEventDef>& events) {
  for (size_t i = 1; i < events.size(); ++i)
    if (!(events[i - 1].time <= events[i].time)) return false;
  return true;
}
}  // namespace

void Animator::Remember(const AnimStateDef* def) const {
  current_ = def;
  resolvedFor_ = controller;
  resolved_ = true;
  eventsSorted_ = def && Ascending(def->events);
  const bool plain = def && controller && state_ != 0 && controller->transitions.empty() && def->events.empty();
  // The full step ends a clip when !(t < length || length <= 0); below this bound it does not.
  plainEnd_ = !plain ? -kInfinity : def->length <= 0 ? kInfinity : def->length;
  quietEnd_ = -kInfinity;
  cursorState_ = nullptr;
}

const AnimStateDef* Animator::Current() const {
  if (resolved_ && resolvedFor_ == controller) return current_;
  Remember(Lookup(state_));
  return current_;
}

void Animator::Enter(AnimId state, float t) {
  if (state_ != state) {
    state_ = state;
    Forget();
  }
  t_ = t;
}

void Animator::OnEnable() {
  // Like the phone engine, an animator starts over in its default state when shown.
  if (controller) {
    if (!controller->interned) controller->Intern();
    Enter(controller->defaultId, 0);
  }
  triggers_.clear();
}

void Animator::Play(AnimId state, float normalizedTime) {
  const AnimStateDef* def = Lookup(state);
  Enter(state, def ? normalizedTime * def->length : 0);
  // The definition just found is the one Current() would find.
  if (state_ == state && def) Remember(def);
  ++generation_;
}

void Animator::SetTrigger(AnimId name) {
  if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end()) triggers_.push_back(name);
}
void Animator::ResetTrigger(AnimId name) { std::erase(triggers_, name); }

void Animator::SetBool(AnimId name, bool v) {
  for (auto& [k, value] : bools_)
    if (k == name) {
      value = v;
      return;
    }
  bools_.emplace_back(name, v);
}
void Animator::SetFloat(AnimId name, float v) {
  for (auto& [k, value] : floats_)
    if (k == name) {
      value = v;
      return;
    }
  floats_.emplace_back(name, v);
}
bool Animator::GetBool(AnimId name) const {
  for (const auto& [k, value] : bools_)
    if (k == name) return value;
  return false;
}
float Animator::GetFloat(AnimId name) const {
  for (const auto& [k, value] : floats_)
    if (k == name) return value;
  return 0;
}

float Animator::NormalizedTime() const {
  const AnimStateDef* s = Current();
  return s && s->length > 0 ? t_ / s->length : 0;
}

void Animator::CheckTransitions() {
  if (!controller->interned) controller->Intern();
  for (auto& tr : controller->transitions) {
    if (tr.fromId != 0 && tr.fromId != state_) continue;
    bool fire = false;
    if (tr.triggerId != 0) {
      auto it = std::find(triggers_.begin(), triggers_.end(), tr.triggerId);
      if (it != triggers_.end()) {
        triggers_.erase(it);
        fire = true;
      }
    } else if (tr.boolId != 0) {
      fire = GetBool(tr.boolId) == tr.boolValue && tr.toId != state_;
    } else if (tr.floatId != 0) {
      float v = GetFloat(tr.floatId);
      fire = (tr.greater ? v > tr.threshold : v < tr.threshold) && tr.toId != state_;
    }
    if (fire) {
      Enter(tr.toId, 0);
      ++generation_;
      return;
    }
  }
}

// Events in [from, to) of this pass, in table order; the clip's end event (time == length)
// fires on reaching it. False when a handler changed the state or hid the animator.
bool Animator::FireEvents(const AnimStateDef& s, float from, float to, bool includeEnd) {
  const uint64_t gen = generation_;
  const std::vector<AnimEventDef>& events = s.events;
  size_t i = 0;
  // Ascending times: every event from the first at or after `from` passes the lower test, and
  // once one fails the upper test all later ones do, so the window is the run starting there.
  // (A NaN `from` passes no event; the first test below stops at once.) That first index
  // depends on the table and `from` alone, and a frame's window starts where the last one
  // ended, so the index where the last pass stopped is usually the answer.
  const bool sorted = eventsSorted_ && current_ == &s;
  if (sorted) {
    if (&s == cursorState_ && from == cursorTime_)
      i = cursorIndex_;
    else
      i = static_cast<size_t>(
          std::lower_bound(events.begin(), events.end(), from,
                           [](const AnimEventDef& e, float t) { return e.time < t; }) -
          events.begin());
  }
  for (; i < events.size(); ++i) {
    const AnimEventDef& e = events[i];
    const float et = e.time;
    if (!(et >= from && (et < to || (includeEnd && et <= to)))) {
      if (sorted) break;
      continue;
    }
    // State tables outlive playback, so the name can be passed without a copy.
    onEvent.Invoke(e.name);
    onEventId.Invoke(e.id);
    if (gen != generation_ || dead_ || !enabledInScene_) return false;
  }
  // Stopped at the first event at or after `to`, when the window ran forward (a backward one
  // stops at `from`; an end pass stops past `to`).
  if (sorted && !includeEnd && from <= to) {
    cursorState_ = &s;
    cursorTime_ = to;
    cursorIndex_ = i;
  }
  return true;
}

// The usual pass inside a clip with events: it resumes where the last one stopped and the
// next event is still ahead, so none fires; the cursor moves on as FireEvents would move it.
inline bool Animator::QuietPass(const AnimStateDef& s, float from, float to) {
  if (!(eventsSorted_ && current_ == &s && cursorState_ == &s && from == cursorTime_ && from <= to)) return false;
  if (cursorIndex_ < s.events.size() && s.events[cursorIndex_].time < to) return false;
  cursorTime_ = to;
  return true;
}

// After a pass inside the clip that left the cursor at t_: the next event at or after t_ is
// the cursor's, and every one before it lies below t_. A later step that keeps the clock in
// [t_, that event) and short of the clip's end passes no event (a forward window starts at or
// above t_ and ends below the event; a backward one holds none).
void Animator::NoteQuiet(const AnimStateDef& s) {
  // (A handler may have changed the state, the table or the override: then the range stays empty.)
  if (!(controller && resolvedFor_ == controller && eventsSorted_ && current_ == &s && cursorState_ == &s &&
        cursorTime_ == t_ && state_ != 0 && controller->transitions.empty() && s.length > 0))
    return;
  const float next = cursorIndex_ < s.events.size() ? s.events[cursorIndex_].time : kInfinity;
  quietFrom_ = t_;
  quietEnd_ = std::min(next, s.length);
}

void Animator::Step(float dt) {
  // Inside a clip with events, short of the next one: only the clock moves (see NoteQuiet).
  if (resolvedFor_ == controller) {
    const float t = t_ + dt * speed;
    if (t < quietEnd_ && t >= quietFrom_) {
      t_ = t;
      return;
    }
  }
  if (!controller) return;
  if (state_ == 0) {
    if (!controller->interned) controller->Intern();
    Enter(controller->defaultId, 0);
  }
  if (!controller->transitions.empty()) CheckTransitions();
  const AnimStateDef* s = Current();
  if (!s) return;
  float prev = t_;
  t_ += dt * speed;
  const bool events = !s->events.empty();
  if (t_ < s->length || s->length <= 0) {
    if (events) {
      if (!QuietPass(*s, prev, t_)) FireEvents(*s, prev, t_, false);
      NoteQuiet(*s);
    }
    return;
  }
  if (events && !FireEvents(*s, prev, s->length, true)) return;
  if (s->loop) {
    const float len = s->length;
    // Within one more clip, t - len is exact (its operands are within a factor of two) and
    // is the remainder, so it equals std::fmod bit for bit; later passes take fmod itself.
    t_ = t_ < 2 * len ? t_ - len : std::fmod(t_, len);
    if (events) {
      if (!QuietPass(*s, 0, t_)) FireEvents(*s, 0, t_, false);
      NoteQuiet(*s);
    }
  } else if (s->nextId != 0) {
    Enter(s->nextId, 0);
  } else {
    t_ = s->length;
  }
}

}  // namespace engine
