// A popup that answers a finished fight, a claim or a purchase (the reward popups, the
// dungeons' result, summon results, the offline reward) is drawn above everything it answers,
// whatever was built after it: each time it is shown it moves to the end of its siblings.
// The move waits for the frame's late step (the popup may be shown while its parent is
// still showing its children) and happens before the frame is drawn; popups shown in one
// frame end up in the order they were shown.
#pragma once
#include <vector>

#include "engine/Engine.h"

namespace Widgets {

class RaiseOnShow : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override { Drop(); }
  void OnDestroy() override { Drop(); }
  void LateUpdate() override { RaisePending(); }
  // Moves every popup shown since the last call to the top of its siblings, in show order.
  static void RaisePending();

 private:
  void Drop();
  static inline std::vector<RaiseOnShow*> pending_;
};

// Marks `popup` (a popup root) as one that answers: see above.
void RaiseWhenShown(engine::GameObject* popup);

}  // namespace Widgets
