// The pass screen the extra menu's 패스 opens: three tabs (attendance grid, level pass, stage
// pass) over the popups, assigned to PassSystemManager's fields. The tabs take over red dots
// 5-7 of the main screen.
#pragma once
#include "engine/Engine.h"

class PassSystemManager;
class UIManager;

void BuildPassScreen(PassSystemManager* m, UIManager* ui, engine::GameObject* popups);
