// The one rule of buttons that repeat while held. A press starts the hold; after kDelay the
// action repeats every kEvery (at most once a frame) until the release. The engine sends a
// click on release, so the click counts only for a plain click (released before anything
// repeated); a release that ends a hold is not a click.
//
// Lifecycle: a member of the button's owner. Press on the button's down, Release on its up,
// Click() first thing in its click handler. A repeat run as a routine belongs to the owner
// (it stops when the owner is hidden or destroyed); an owner that times the repeat in its own
// frame step calls Repeated() each time it acts.
#pragma once
#include <functional>
#include <utility>

#include "engine/Object.h"

class HoldButton {
 public:
  static constexpr float kDelay = 0.5f;
  static constexpr float kEvery = 0.025f;

  // A new press: the last hold is forgotten.
  void Press() { repeated_ = false; }
  // A new press whose repeat runs as a routine on `owner`: `step` acts once and returns
  // whether the hold may go on (without a step nothing repeats).
  void Press(engine::Component& owner, std::function<bool()> step);
  // A step that acts and always lets the hold go on.
  static std::function<bool()> Always(std::function<void()> act) {
    return [act = std::move(act)] {
      act();
      return true;
    };
  }
  // The release (or the owner going away): the routine stops.
  void Release(engine::Component& owner);
  // The hold acted once (owners that time the repeat themselves).
  void Repeated() { repeated_ = true; }
  // The release's click: true for a plain click. It is used up either way, so a later call
  // without a press (a scripted click) acts.
  bool Click() {
    const bool plain = !repeated_;
    repeated_ = false;
    return plain;
  }

 private:
  engine::RoutineHandle routine_ = 0;
  bool repeated_ = false;
};
