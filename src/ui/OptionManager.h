// Options of the play scene. The option values are static so battle, sound and the pools
// read them directly; the title loader fills them from the store. Stored volumes are steps
// 0..10 with 0 the loudest; the flags are 0 on, 1 off.
// (The options screen itself is built on top of these statics.)
#pragma once
#include "platform/Statics.h"

class OptionManager {
 public:
  // Play-scene initialiser (empty until the options screen lands).
  static void AwakeInit_OptionData() {}
  static inline int bgm_volume = 0;
  static inline int sfx_volume = 0;
  static inline int effect_chk = 0;
  static inline int damage_chk = 0;
  static inline int push_chk = 0;
  static inline int shake_chk = 0;
  static inline int safe_time = 0;

  // Stored step -> played volume: (10 - v) x 0.1.
  static float fVolumeSet(int v);
  // Slider value 0..1 -> stored step: 10 minus the F0-rounded s x 10.
  static int iVolumeGet(float s);
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kOptionManagerStatics{
    "OptionManager", platform::StaticsScope::Run, OptionManager::bgm_volume, OptionManager::sfx_volume,
    OptionManager::effect_chk, OptionManager::damage_chk, OptionManager::push_chk, OptionManager::shake_chk,
    OptionManager::safe_time};
