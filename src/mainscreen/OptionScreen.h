// Builds the options screen with its popups, and the battery-saver screen, on `popups`, and
// assigns them to the managers' fields. Call inside the scene's BuildScope.
#pragma once
#include "engine/Engine.h"

class OptionManager;
class BatterySafeModeManager;
class UIManager;
class StageManager;
class SaveDataManager;

void BuildOptionScreen(OptionManager* om, UIManager* ui, engine::GameObject* popups);
// The cloud load's popup: going back to the title, whose sign-in restores a further-on server copy.
void BuildReloadPopup(SaveDataManager* save, engine::GameObject* popups);
BatterySafeModeManager* BuildBatterySaverScreen(UIManager* ui, StageManager* stage, engine::GameObject* canvas);
