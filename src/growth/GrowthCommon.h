// Small steps the growth managers share (the toolkit's toast, cue and show steps by their
// growth names), and the shortest number text of a value shown with one or two decimals.
#pragma once
#include <fmt/format.h>

#include <string>

#include "data/Utility.h"
#include "engine/Object.h"
#include "ui/GlobalToast.h"
#include "ui/SoundManager.h"
#include "ui/ViewSteps.h"

namespace growth {

using view::Cue;
using view::Toast;
inline void SetActive(engine::GameObject* o, bool on) { view::Show(o, on); }
inline bool Shown(const engine::GameObject* o) { return o && o->activeSelf(); }
// Hides and shows again, so the object's opening behaviour plays from its start.
inline void Replay(engine::GameObject* o) {
  if (!o) return;
  o->SetActive(false);
  o->SetActive(true);
}
// The value with `decimals` decimals, read back and written in its shortest form (15, 0.3).
inline std::string Shortest(float v, int decimals) {
  return Utility::SetComma(fmt::format("{:.{}f}", static_cast<double>(v), decimals), 0);
}

}  // namespace growth
