// State machine playback with clip-time events.
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

namespace engine {

const AnimStateDef* AnimatorController::Find(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimStateDef* Animator::Current() const {
  if (resolved_ && resolvedFor_ == controller) return current_;
  current_ = nullptr;
  if (overrides_) {
    auto it = overrides_->find(state_);
    if (it != overrides_->end()) current_ = &it->second;
  }
  if (!current_ && controller) current_ = controller->Find(state_);
  resolvedFor_ = controller;
  resolved_ = true;
  return current_;
}

void Animator::Enter(const std::string& state, float t) {
  if (state_ != state) {
    state_ = state;
    resolved_ = false;
  }
  t_ = t;
}

void Animator::OnEnable() {
  // Like the phone engine, an animator starts over in its default state when shown.
  if (controller) Enter(controller->defaultState, 0);
  triggers_.clear();
}

void Animator::Play(const std::string& state, float normalizedTime) {
  std::string name = state;  // the argument may alias state_
  const AnimStateDef* def = nullptr;
  if (overrides_) {
    auto it = overrides_->find(name);
    if (it != overrides_->end()) def = &it->second;
  }
  if (!def && controller) def = controller->Find(name);
  Enter(name, def ? normalizedTime * def->length : 0);
  ++generation_;
}

void Animator::SetTrigger(const std::string& name) {
  if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end()) triggers_.push_back(name);
}
void Animator::ResetTrigger(const std::string& name) { std::erase(triggers_, name); }
void Animator::SetBool(const std::string& name, bool v) { bools_[name] = v; }
void Animator::SetFloat(const std::string& name, float v) { floats_[name] = v; }
bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}
float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it != floats_.end() ? it->second : 0;
}

float Animator::NormalizedTime() const {
  const AnimStateDef* s = Current();
  return s && s->length > 0 ? t_ / s->length : 0;
}

void Animator::CheckTransitions() {
  if (!controller) return;
  for (auto& tr : controller->transitions) {
    if (!tr.from.empty() && tr.from != state_) continue;
    bool fire = false;
    if (!tr.trigger.empty()) {
      auto it = std::find(triggers_.begin(), triggers_.end(), tr.trigger);
      if (it != triggers_.end()) {
        triggers_.erase(it);
        fire = true;
      }
    } else if (!tr.boolParam.empty()) {
      fire = GetBool(tr.boolParam) == tr.boolValue && tr.to != state_;
    } else if (!tr.floatParam.empty()) {
      float v = GetFloat(tr.floatParam);
      fire = (tr.greater ? v > tr.threshold : v < tr.threshold) && tr.to != state_;
    }
    if (fire) {
      Enter(tr.to, 0);
      ++generation_;
      return;
    }
  }
}

void Animator::Advance(float dt) {
  if (!controller) return;
  if (state_.empty()) Enter(controller->defaultState, 0);
  CheckTransitions();
  const AnimStateDef* s = Current();
  if (!s) return;
  float prev = t_;
  t_ += dt * speed;
  uint64_t gen = generation_;
  // Events in [prev, t_) of this pass; the clip's end event (time == length) fires on reaching it.
  auto fireRange = [&](float from, float to, bool includeEnd) {
    for (size_t i = 0; i < s->events.size(); ++i) {
      float et = s->events[i].time;
      bool in = et >= from && (et < to || (includeEnd && et <= to));
      if (!in) continue;
      // State tables outlive playback, so the name can be passed without a copy.
      const std::string& name = s->events[i].name;
      onEvent.Invoke(name);
      auto& comps = gameObject->components();
      for (size_t k = 0; k < comps.size(); ++k)
        if (!comps[k]->dead_ && comps[k]->enabledInScene_) comps[k]->OnAnimationEvent(name);
      if (gen != generation_ || dead_ || !enabledInScene_) return false;  // state changed by a handler
    }
    return true;
  };
  if (t_ < s->length || s->length <= 0) {
    fireRange(prev, t_, false);
    return;
  }
  if (!fireRange(prev, s->length, true)) return;
  if (s->loop) {
    float len = s->length;
    t_ = std::fmod(t_, len);
    fireRange(0, t_, false);
  } else if (!s->next.empty()) {
    Enter(s->next, 0);
  } else {
    t_ = s->length;
  }
}

}  // namespace engine
