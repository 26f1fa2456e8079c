// Animator: named states with clip lengths, parameters, transitions, and events at clip times.
// Events are delivered in frame phase 7 to every component of the object (OnAnimationEvent)
// and to onEvent. State tables are data (one table per character).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"

namespace engine {

struct AnimEventDef {
  float time;        // seconds into the clip
  std::string name;  // handler name
};

struct AnimStateDef {
  std::string name;
  float length = 1;         // seconds at speed 1
  bool loop = true;
  std::string next;         // state entered when a non-looping clip ends (empty: hold)
  std::vector<AnimEventDef> events;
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
};

struct AnimatorController {
  std::string defaultState;
  std::vector<AnimStateDef> states;
  std::vector<AnimTransition> transitions;
  const AnimStateDef* Find(const std::string& name) const;
};

class Animator : public Component {
 public:
  const AnimatorController* controller = nullptr;
  float speed = 1;
  bool unscaledTime = false;
  Event<const std::string&> onEvent;

  void Play(const std::string& state, float normalizedTime = 0);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool v);
  void SetFloat(const std::string& name, float v);
  bool GetBool(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  const std::string& CurrentState() const { return state_; }
  bool IsInState(const std::string& name) const { return state_ == name; }
  float StateTime() const { return t_; }
  float NormalizedTime() const;
  // Per-costume override: replaces clip lengths and event times of named states.
  void SetOverride(const std::map<std::string, AnimStateDef>* overrides) {
    overrides_ = overrides;
    resolved_ = false;
  }

  void OnEnable() override;
  // Advances (frame phase 7); called by the runtime.
  void Advance(float dt);

 private:
  const AnimStateDef* Current() const;
  void Enter(const std::string& state, float t);
  void CheckTransitions();
  std::string state_;
  float t_ = 0;
  std::map<std::string, float> floats_;
  std::map<std::string, bool> bools_;
  std::vector<std::string> triggers_;
  const std::map<std::string, AnimStateDef>* overrides_ = nullptr;
  uint64_t generation_ = 0;  // bumped on every state change
  // The current state's definition, looked up once per state change instead of by name
  // every frame; a change of table or override drops it.
  mutable const AnimStateDef* current_ = nullptr;
  mutable const AnimatorController* resolvedFor_ = nullptr;
  mutable bool resolved_ = false;
};

}  // namespace engine
