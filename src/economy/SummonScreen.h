// The summon screen (tabs of equipment and artifact summons), its two result popups, the odds
// popup and the level reward board, each assigned to its manager's fields.
#pragma once
#include "engine/Engine.h"

class SummonManager;
class ProbabilityTableManager;

void BuildSummonScreen(SummonManager* summon, ProbabilityTableManager* table, engine::GameObject* popups);
