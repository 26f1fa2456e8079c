// Builders of the growth screens. Each creates its screen's objects with the layout helpers and
// assigns them to its manager's fields; the caller wires the menu. Call inside the scene's
// BuildScope, before the managers' initialisers run.
#pragma once
#include "engine/Engine.h"

class ArtifactManager;
class UICharacterManager;
class UISkillManager;
class UIManager;
class UpgradeManager;

// The character panel's 골드 and 스탯 pages.
void BuildUpgradeScreen(UpgradeManager* upgrade, UICharacterManager* character);
// The character panel's 유물 page.
void BuildArtifactScreen(ArtifactManager* artifact, UICharacterManager* character);
// The skill screen (menu bar 스킬) and its detail popup on `popups`; the screen's dot sits on
// the menu bar's skill button of the main `canvas`.
void BuildSkillScreen(UISkillManager* skill, UIManager* ui, engine::GameObject* canvas, engine::GameObject* popups);

// The promotion page and its option popup, the dragon altar, the collection book with its
// medal shop, the costumes and the level milestones.
class PromotionManager;
class DragonAltarManager;
class CollectionManager;
class CostumeManager;
class CharacterLevelRewardManager;

// The promotion page is built into `page`; `screen`, when given, is what a trial's start closes.
// Without it the page alone closes and the panel shows "승급전 진행 중" in its place, so the
// panel area never goes blank during a trial.
void BuildPromotionScreen(PromotionManager* m, engine::GameObject* page, engine::GameObject* screen,
                          engine::GameObject* popups);
void BuildDragonAltarScreen(DragonAltarManager* m, engine::GameObject* popups);
void BuildCollectionScreen(CollectionManager* m, engine::GameObject* popups);
void BuildCostumeScreen(CostumeManager* m, engine::GameObject* popups);
void BuildLevelRewardScreen(CharacterLevelRewardManager* m, engine::GameObject* popups);
