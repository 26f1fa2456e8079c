// Builders of the quest screen (the 퀘스트 menu's full-screen popup: daily and repeat tabs with
// red dots 3 and 4, one row per quest, claim-all) and of the mission banner on the battle
// view's left under the stage gauge. Builders only create objects and wire the managers'
// fields and buttons; call inside the play scene's build, after the main screen.
#pragma once
#include "engine/Engine.h"

class MissionManager;
class QuestManager;
class UIManager;

// The quest popup on `popups`; takes red dots 3 and 4 of `ui` onto its tabs.
void BuildQuestScreen(QuestManager* quests, UIManager* ui, engine::GameObject* popups);
// The mission banner, on a canvas of its own over the battle view's feedback; returns it.
engine::GameObject* BuildMissionBanner(MissionManager* missions);
