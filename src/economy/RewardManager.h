// Reward codes and the offline reward. Shell: the heartbeat the main screen calls every
// 60 s of unscaled time. It only advances a last-seen time taken from the server, which
// does not exist yet, so it does nothing. Virtual so a test can stand in.
#pragma once
#include "engine/Object.h"

class RewardManager : public engine::Component {
 public:
  virtual void GameQuitOffLineTimeSet(int /*seconds*/) {}
};
