// Animator: named states with clip lengths, parameters, transitions, and events at clip times.
// Events are delivered in frame phase 7 to onEvent (by name) and onEventId (by id). State
// tables are data (one table per character).
//
// Names of states, parameters and events are interned: each distinct name gets one small id
// for the whole run (AnimIdOf), so playback compares and passes numbers; the names stay in the
// tables and in the logs. A table's ids are taken at its first playback: its names are fixed
// from then on, and so are its transitions and each state's events (a playing animator reads
// them as it enters a state). Edit a copy instead.
#pragma once
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"

namespace engine {

using AnimId = uint32_t;  // 0 is the empty name
AnimId AnimIdOf(std::string_view name);
const std::string& AnimNameOf(AnimId id);  // the empty name for an id never handed out

struct AnimEventDef {
  float time;        // seconds into the clip
  std::string name;  // handler name
  mutable AnimId id = 0;  // internal: the interned name
};

struct AnimStateDef {
  std::string name;
  float length = 1;         // seconds at speed 1
  bool loop = true;
  std::string next;         // state entered when a non-looping clip ends (empty: hold)
  std::vector<AnimEventDef> events;
  mutable AnimId id = 0, nextId = 0;  // internal: the interned names
  mutable bool interned = false;
  void Intern() const;
};

struct AnimTransition {
  std::string from;         // empty = any state
  std::string to;
  std::string trigger;      // fires when this trigger is set
  std::string boolParam;    // or when this bool equals boolValue
  bool boolValue = true;
  std::string floatParam;   // or when this float is above (greater=true) or below threshold
  float threshold = 0;
  bool greater = true;
  mutable AnimId fromId = 0, toId = 0, triggerId = 0, boolId = 0, floatId = 0;  // internal
};

struct AnimatorController {
  std::string defaultState;
  std::vector<AnimStateDef> states;
  std::vector<AnimTransition> transitions;
  mutable AnimId defaultId = 0;  // internal: the interned names, taken at first playback
  mutable bool interned = false;
  const AnimStateDef* Find(const std::string& name) const;
  const AnimStateDef* Find(AnimId state) const;
  void Intern() const;
};

class Animator : public Component {
 public:
  using StateOverrides = std::map<std::string, AnimStateDef>;
  const AnimatorController* controller = nullptr;
  float speed = 1;
  bool unscaledTime = false;
  Event<const std::string&> onEvent;  // by name (logs, tools)
  Event<AnimId> onEventId;            // the same events by id (game handlers)

  void Play(AnimId state, float normalizedTime = 0);
  void Play(const std::string& state, float normalizedTime = 0) { Play(AnimIdOf(state), normalizedTime); }
  void SetTrigger(AnimId name);
  void SetTrigger(const std::string& name) { SetTrigger(AnimIdOf(name)); }
  void ResetTrigger(AnimId name);
  void ResetTrigger(const std::string& name) { ResetTrigger(AnimIdOf(name)); }
  void SetBool(AnimId name, bool v);
  void SetBool(const std::string& name, bool v) { SetBool(AnimIdOf(name), v); }
  void SetFloat(AnimId name, float v);
  void SetFloat(const std::string& name, float v) { SetFloat(AnimIdOf(name), v); }
  bool GetBool(AnimId name) const;
  bool GetBool(const std::string& name) const { return GetBool(AnimIdOf(name)); }
  float GetFloat(AnimId name) const;
  float GetFloat(const std::string& name) const { return GetFloat(AnimIdOf(name)); }
  const std::string& CurrentState() const { return AnimNameOf(state_); }
  AnimId CurrentStateId() const { return state_; }
  bool IsInState(AnimId state) const { return state_ == state; }
  bool IsInState(const std::string& name) const { return CurrentState() == name; }
  float StateTime() const { return t_; }
  float NormalizedTime() const;
  // Per-costume override: replaces clip lengths and event times of named states.
  void SetOverride(const StateOverrides* overrides) {
    overrides_ = overrides;
    Forget();
  }

  void OnEnable() override;
  // Advances (frame phase 7); called by the runtime. Most frames of most animators only move
  // the clock inside a clip that has no events, under a table without transitions; that step
  // is inlined here. It adds to t_ exactly as the full step does, and leaves everything else
  // (a clip end, a first state, a change of table) to it.
  void Advance(float dt) {
    if (resolvedFor_ == controller) {
      const float t = t_ + dt * speed;
      if (t < plainEnd_) {
        t_ = t;
        return;
      }
    }
    Step(dt);
  }

 private:
  void Step(float dt);
  void Forget() {
    resolved_ = false;
    plainEnd_ = quietEnd_ = -kInfinity;
    cursorState_ = nullptr;
  }
  const AnimStateDef* Current() const;
  void Remember(const AnimStateDef* def) const;
  const AnimStateDef* Lookup(AnimId state) const;
  void Enter(AnimId state, float t);
  void CheckTransitions();
  bool FireEvents(const AnimStateDef& s, float from, float to, bool includeEnd);
  bool QuietPass(const AnimStateDef& s, float from, float to);
  void NoteQuiet(const AnimStateDef& s);
  AnimId state_ = 0;
  float t_ = 0;
  std::vector<std::pair<AnimId, float>> floats_;
  std::vector<std::pair<AnimId, bool>> bools_;
  std::vector<AnimId> triggers_;
  const StateOverrides* overrides_ = nullptr;
  uint64_t generation_ = 0;  // bumped on every state change
  // The current state's definition, looked up once per state change instead of by name
  // every frame; a change of table or override drops it.
  mutable const AnimStateDef* current_ = nullptr;
  mutable const AnimatorController* resolvedFor_ = nullptr;
  mutable bool resolved_ = false;
  // Whether the current state's event times are ascending (taken with current_): the events
  // of a window are then one run found by binary search.
  mutable bool eventsSorted_ = false;
  // When current_ has no events and the table no transitions, only its clock moves until the
  // clip ends: the clock below which a step does nothing else (the clip length; infinity for
  // a clip without length, which never ends; NaN for a NaN length, which every step leaves to
  // the full one). Minus infinity for any other state.
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  mutable float plainEnd_ = -kInfinity;
  // The same for a state with ascending events under a table without transitions, taken after
  // a pass that stopped at t_: a step that keeps the clock in [quietFrom_, quietEnd_), from t_
  // to the next event or the clip's end, whichever comes first, passes no event and only moves
  // the clock. An empty range for any other state.
  mutable float quietFrom_ = kInfinity;
  mutable float quietEnd_ = -kInfinity;
  // Where the last event pass stopped: the first event of cursorState_ at or after cursorTime_.
  // Dropped whenever the current state is looked up again.
  mutable const AnimStateDef* cursorState_ = nullptr;
  float cursorTime_ = 0;
  size_t cursorIndex_ = 0;
};

}  // namespace engine
