// Builds the reward popup (the one reward grid of ui/RewardGrid.h: centred when few,
// scrolling when they do not fit, one confirm button centred under it) and the skill-learned
// popup on `popups` and assigns them to the reward manager.
#pragma once
#include "engine/Engine.h"

class RewardManager;

inline constexpr int kRewardSlots = 10;  // made at start; a longer list makes more

void BuildRewardScreen(RewardManager* reward, engine::GameObject* popups);
