// The shop popup (four tabs of product rows), the offline-reward popup and the test store's
// purchase sheet, each assigned to its manager's fields.
#pragma once
#include "engine/Engine.h"

class ShopManager;
class RewardManager;

void BuildShopScreen(ShopManager* shop, engine::GameObject* popups);
void BuildOfflineRewardScreen(RewardManager* reward, engine::GameObject* popups);
// A canvas of its own above every popup: shown while the test store waits for the player.
void BuildPurchaseSheet();
