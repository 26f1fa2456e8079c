// Builds the inventory screen and its two popups on `popups` and assigns them to the
// inventory's fields. Call inside the scene's BuildScope, before the inventory initialiser.
#pragma once
#include "engine/Engine.h"

class InventoryManager;

void BuildInventoryScreen(InventoryManager* inv, engine::GameObject* popups);
void SetActiveIf(engine::GameObject* o, bool on);

// A label that shows one summed equipment effect while it is shown.
class EquipEffectLabel : public engine::Component {
 public:
  void Bind(engine::Text* text, int kind, int index) {
    text_ = text;
    kind_ = kind;
    index_ = index;
    made_ = false;
  }
  void Update() override;

 private:
  engine::Text* text_ = nullptr;
  int kind_ = 0, index_ = 0;
  // The stat the shown text was made from; the text is made again only when it changes.
  bool made_ = false;
  int madeStat_ = 0;
};
