// Screens of the promotion page and its option popup, the dragon altar, the collection book
// with its medal shop, the costumes and the level milestones. Each builder creates its objects
// with the layout helpers and assigns them to its manager's fields; the caller wires the menu.
// Call inside the scene's BuildScope, before the managers' initialisers.
#pragma once
#include "engine/Engine.h"

class PromotionManager;
class DragonAltarManager;
class CollectionManager;
class CostumeManager;
class CharacterLevelRewardManager;

void BuildPromotionScreen(PromotionManager* m, engine::GameObject* page, engine::GameObject* popups);
void BuildDragonAltarScreen(DragonAltarManager* m, engine::GameObject* popups);
void BuildCollectionScreen(CollectionManager* m, engine::GameObject* popups);
void BuildCostumeScreen(CostumeManager* m, engine::GameObject* popups);
void BuildLevelRewardScreen(CharacterLevelRewardManager* m, engine::GameObject* popups);
