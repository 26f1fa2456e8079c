// Small null-safe view steps shared by the dungeon files (the scene may leave any field unset).
#pragma once
#include <string>

#include "battle/StageManager.h"
#include "engine/Engine.h"
#include "ui/GlobalToast.h"
#include "ui/ViewSteps.h"

namespace dungeon_view {

inline void SetActive(engine::GameObject* o, bool on) { view::Show(o, on); }
using view::SetText;
// A reward slot's own object: the cell that holds its icon.
inline engine::GameObject* SlotObject(const StageGetItemInfo& info) {
  if (info.image_icon) return info.image_icon->gameObject->parent();
  return info.image_bg ? info.image_bg->gameObject : nullptr;
}
using view::Toast;

}  // namespace dungeon_view
