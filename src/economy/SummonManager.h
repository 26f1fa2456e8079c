// Equipment and artifact summons. Shell: the play-scene initialiser and the per-frame
// cooldown tick the start-up and the main screen call (empty until the summons land), and the
// equipment result popup the inventory's better-item popup waits for (none yet: closed).
#pragma once
#include "engine/Object.h"

class SummonManager : public engine::Component {
 public:
  engine::GameObject* g_EquipSummonResultPopUp = nullptr;
  virtual void AwakeInit_SummonData() {}
  virtual void SummonUpdate() {}
};
