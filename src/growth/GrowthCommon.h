// Small steps the growth managers share: toasts, sound cues, showing an object only when its
// state changes, and the shortest number text of a value shown with one or two decimals.
#pragma once
#include <fmt/format.h>

#include <string>

#include "data/Utility.h"
#include "engine/Object.h"
#include "ui/GlobalToast.h"
#include "ui/SoundManager.h"

namespace growth {

inline void Toast(int index) {
  if (GlobalToast::instance) GlobalToast::instance->ShowToast(index);
}
inline void Toast(const std::string& text) {
  if (GlobalToast::instance) GlobalToast::instance->ShowToast(text);
}
inline void Cue(const AudioClip* SoundManager::*clip) {
  if (SoundManager* s = SoundManager::instance) s->SoundSfxPlay(s->*clip);
}
inline void SetActive(engine::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}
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
