// The battery-saver screen of the play scene: a dark panel with the clock, the battery and the
// stage while battle goes on behind it without sound, sparks, damage numbers, shake, trails,
// skill particles and chat. The component sits on the saver's screen object: showing the object
// opens the saver (OnEnable), hiding it closes it (OnDisable); the player closes it by dragging
// the handle down to the bottom and letting go.
//
// The statics live here (toolkit) because battle and the main screen's idle timer read them;
// the screen's steps are defined with the screen in mainscreen/BatterySafeMode.cpp. The options
// and the chat state it switches off are remembered in the instance and never stored.
//
// Drag units: the handle's height is measured upwards from its bottom anchor, in canvas units;
// pointer positions (canvas, y downward) are converted once by SaverPoint.
#pragma once
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/Statics.h"

namespace engine {
class Image;
class Text;
class RectTransform;
}  // namespace engine
class UIManager;
class SkillManager;
class ChatManager;
class StageManager;
class CharacterController;

class BatterySafeModeManager : public engine::Component {
 public:
  // Automatic opening after idle time: on/off, the delay (300 s until the options set it)
  // and the idle time so far, advanced by the main screen tick.
  static inline bool bBatterySafeAutoMode = false;
  static inline float fSafeAutoModeDelayTime = 300;
  static inline float fSafeAutoModeTimer = 0;
  // True while the saver screen is shown: battle keeps fighting and paying but skips its
  // costly presentation.
  static inline bool bBatterySafeMode = false;

  static constexpr float kReleaseHeight = 14;  // the handle at or below this lets go of the saver
  static constexpr float kUISetPeriod = 5;     // clock and battery refresh, unscaled seconds

  UIManager* _UIManager = nullptr;
  SkillManager* _SkillManager = nullptr;
  ChatManager* _ChatManager = nullptr;
  StageManager* _StageManager = nullptr;
  CharacterController* _CharacterController = nullptr;
  engine::Image* image_SaveBattery = nullptr;
  engine::Text* text_SaveCrrentTime = nullptr;
  engine::Text* text_SaveBattery = nullptr;
  engine::RectTransform* rect_SafeModeCanvas = nullptr;
  engine::RectTransform* rect_SafeOffDragIcon = nullptr;
  engine::RectTransform* rect_SafeOffDragIcon_02 = nullptr;
  engine::Vec2 v3_SafeOffDraIconOrgPos{};
  engine::Vec2 v3_SafeOffDraIconOrgPos_02{};
  engine::Vec2 v2_DragStartPos{};
  bool bDragFlag = false;
  bool bSafeModeReleaseFlag = false;
  int iEffectFlag = 0;
  int iDamagePoolingFlag = 0;
  int iShakeFlag = 0;
  bool bChatConnected = false;
  float fUISetTimer = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // The handle area's drag step (pointer in canvas coordinates) and drag end.
  void OnDragStep(engine::Vec2 pointer);
  void OnDragEnd();
  void BatterySavingUISet();

  // Canvas point (origin top-left, y down) -> the saver's units (centre 0, y up).
  static engine::Vec2 SaverPoint(engine::Vec2 canvasPoint);
  // A handle's height above its bottom anchor, and setting it (x kept).
  static float Height(const engine::RectTransform* r);
  static void SetHeight(engine::RectTransform* r, float h);

 private:
  void ResetIcons();
  void SetTrails(bool on);
  void SetParticles(bool on);
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kBatterySafeModeManagerStatics{
    "BatterySafeModeManager", platform::StaticsScope::Run,
    BatterySafeModeManager::bBatterySafeAutoMode,
    BatterySafeModeManager::fSafeAutoModeDelayTime,
    BatterySafeModeManager::fSafeAutoModeTimer,
    BatterySafeModeManager::bBatterySafeMode};
