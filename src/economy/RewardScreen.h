// Builds the reward popup (a scrolling grid of reward slots, confirm button) and the
// skill-learned popup on `popups` and assigns them to the reward manager.
#pragma once
#include "engine/Engine.h"

class RewardManager;

inline constexpr int kRewardSlots = 30;  // mail claims can list many; more are granted unshown

void BuildRewardScreen(RewardManager* reward, engine::GameObject* popups);
