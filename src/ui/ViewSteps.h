// Null-safe view steps for managers whose scene may leave any field unset: each touches its
// object only when the value changes.
#pragma once
#include <string>

#include "engine/UI.h"

namespace view {

inline void Show(engine::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}
inline void SetText(engine::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}

}  // namespace view
