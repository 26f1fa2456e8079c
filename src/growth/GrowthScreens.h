// Builders of the growth screens. Each creates its screen's objects and assigns them to its
// manager's fields; call inside the scene's BuildScope, before the initialisers run.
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
