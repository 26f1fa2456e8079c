// The battery saver's steps (ui/BatterySafeModeManager.h): opening, closing, the drag that
// closes it, and the clock and battery refresh.
//
// Opening and closing change no stored value: the three options are switched off in memory
// and put back from the instance; the volumes come back from the option statics.
#include <cstdio>

#include "battle/CharacterCloneManager.h"
#include "battle/CharacterController.h"
#include "battle/SkillManager.h"
#include "battle/StageManager.h"
#include "data/Utility.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "online/ChatManager.h"
#include "platform/Device.h"
#include "ui/BatterySafeModeManager.h"
#include "ui/GlobalToast.h"
#include "ui/OptionManager.h"
#include "ui/SoundManager.h"

using engine::Vec2;

// Moves the origin from the canvas corner to its centre and flips y: (0, 0) becomes minus half the
// width and plus half the height, and the canvas centre becomes (0, 0).
Vec2 BatterySafeModeManager::SaverPoint(Vec2 p) {
  return {p.x - engine::kCanvasWidth * 0.5f, engine::kCanvasHeight * 0.5f - p.y};
}

// Anchored y grows downwards here, so the sign is flipped to get a height that grows upwards like
// SaverPoint's y. SetHeight is the inverse and keeps x.
float BatterySafeModeManager::Height(const engine::RectTransform* r) { return r ? -r->anchoredPosition().y : 0; }

void BatterySafeModeManager::SetHeight(engine::RectTransform* r, float h) {
  if (r) r->SetAnchoredPosition({r->anchoredPosition().x, -h});
}

// Relies on the positions OnEnable recorded.
void BatterySafeModeManager::ResetIcons() {
  if (rect_SafeOffDragIcon) rect_SafeOffDragIcon->SetAnchoredPosition(v3_SafeOffDraIconOrgPos);
  if (rect_SafeOffDragIcon_02) rect_SafeOffDragIcon_02->SetAnchoredPosition(v3_SafeOffDraIconOrgPos_02);
}

void BatterySafeModeManager::SetTrails(bool on) {
  auto set = [on](engine::TrailRenderer* t) {
    if (!t) return;
    t->emitting = on;
    // Removes the streak already drawn, which would otherwise stay after emission stops.
    if (!on) t->Clear();
  };
  if (_SkillManager) {
    set(_SkillManager->trail_Character);
    set(_SkillManager->trail_Cloud);
  }
  if (_CharacterController)
    for (CharacterCloneManager* clone : _CharacterController->_CharacterCloneManager)
      if (clone)
        for (engine::TrailRenderer* t : clone->trail_Clone) set(t);
}

void BatterySafeModeManager::SetParticles(bool on) {
  if (!_SkillManager) return;
  for (engine::GameObject* o : _SkillManager->obj_SkillEffectAllParticle)
    if (o) o->SetActive(on);
}

void BatterySafeModeManager::OnEnable() {
  bBatterySafeMode = true;
  fSafeAutoModeTimer = 0;
  // Taken before any drag can move the icons; both the reset and the drag limits are measured from
  // these positions.
  if (rect_SafeOffDragIcon) v3_SafeOffDraIconOrgPos = rect_SafeOffDragIcon->anchoredPosition();
  if (rect_SafeOffDragIcon_02) v3_SafeOffDraIconOrgPos_02 = rect_SafeOffDragIcon_02->anchoredPosition();
  if (SoundManager* s = SoundManager::instance) {
    s->BGM_VOLUME(0);
    s->SFX_VOLUME(0);
  }
  // The three options have to be saved before the line that overwrites them, or OnDisable would
  // restore the switched-off values.
  iEffectFlag = OptionManager::effect_chk;
  iDamagePoolingFlag = OptionManager::damage_chk;
  iShakeFlag = OptionManager::shake_chk;
  OptionManager::effect_chk = OptionManager::damage_chk = OptionManager::shake_chk = 1;
  SetTrails(false);
  // Remembered so that closing reconnects the chat only if opening was what disconnected it.
  bChatConnected = _ChatManager && _ChatManager->bChatConnected;
  if (bChatConnected) _ChatManager->ChatLeaveTry();
  SetParticles(false);
  // The stage index counts from 0, so index 0 shows as STAGE 1.
  if (_StageManager && _StageManager->text_SafeModeCurrentStage)
    _StageManager->text_SafeModeCurrentStage->SetText("STAGE " + std::to_string(StageManager::iStageIndex + 1));
  bDragFlag = false;
  bSafeModeReleaseFlag = false;
  // The clock and battery show from the first frame, not only after the first 5 s refresh.
  BatterySavingUISet();
}

// Undoes OnEnable. Options and volumes are restored in either case; trails, chat, particles and
// the fade follow only while the scene goes on.
void BatterySafeModeManager::OnDisable() {
  // The scene ending: the options and volumes come back, the play-only steps are skipped.
  const bool playing = !engine::SceneManager::IsUnloading();
  if (playing && _CharacterController) _CharacterController->AllPositionReset(1);
  bBatterySafeMode = false;
  ResetIcons();
  if (SoundManager* s = SoundManager::instance) {
    s->BGM_VOLUME(OptionManager::fVolumeSet(OptionManager::bgm_volume));
    s->SFX_VOLUME(OptionManager::fVolumeSet(OptionManager::sfx_volume));
  }
  OptionManager::effect_chk = iEffectFlag;
  OptionManager::damage_chk = iDamagePoolingFlag;
  OptionManager::shake_chk = iShakeFlag;
  if (!playing) return;
  SetTrails(true);
  if (bChatConnected && _ChatManager) _ChatManager->ChatConnectTry();
  bChatConnected = false;
  SetParticles(true);
  if (GlobalToast::instance) GlobalToast::instance->FadeInOut(1);
}

// Moves both icons with the pointer, between the rest height and kReleaseHeight below it. With a
// rest of 300 and a release height of 100, a pull of 50 puts the first icon at 250; a pull of 250
// would put it at 50, so it is held at 100 and the release flag is set.
void BatterySafeModeManager::OnDragStep(Vec2 pointer) {
  if (!rect_SafeOffDragIcon) return;
  Vec2 p = SaverPoint(pointer);
  if (!bDragFlag) {
    v2_DragStartPos = p;
    bDragFlag = true;
  }
  const float rest = -v3_SafeOffDraIconOrgPos.y, rest2 = -v3_SafeOffDraIconOrgPos_02.y;
  const float a = p.y + rest - v2_DragStartPos.y;
  const float now = Height(rect_SafeOffDragIcon);
  // Testing both the new height and the present one lets a fast step overshoot a limit; the code
  // below then brings the icon back to it.
  if ((a > kReleaseHeight || now > kReleaseHeight) && (a < rest || now < rest)) {
    SetHeight(rect_SafeOffDragIcon, a);
    SetHeight(rect_SafeOffDragIcon_02, p.y + rest2 - v2_DragStartPos.y);
  }
  const float h = Height(rect_SafeOffDragIcon);
  if (h <= kReleaseHeight) {
    const float lift = kReleaseHeight - h;
    SetHeight(rect_SafeOffDragIcon, kReleaseHeight);
    // The second icon is raised by the same correction, which keeps the distance between the two.
    SetHeight(rect_SafeOffDragIcon_02, Height(rect_SafeOffDragIcon_02) + lift);
    bSafeModeReleaseFlag = true;
  } else {
    // Pulling the icon back up before letting go cancels the release.
    bSafeModeReleaseFlag = false;
  }
  // A drag above the rest height puts both icons back where they started.
  if (Height(rect_SafeOffDragIcon) > rest) ResetIcons();
}

// The icons return in either case, and the saver closes only if the drag ended at the release
// height. Deactivating the object leads to OnDisable, which restores the rest.
void BatterySafeModeManager::OnDragEnd() {
  bDragFlag = false;
  ResetIcons();
  if (bSafeModeReleaseFlag) {
    bSafeModeReleaseFlag = false;
    gameObject->SetActive(false);
  }
}

void BatterySafeModeManager::Update() {
  // Unscaled time keeps the clock going even when the game's time scale is changed or zero.
  fUISetTimer += engine::Time::unscaledDeltaTime;
  if (fUISetTimer >= kUISetPeriod) {
    fUISetTimer = 0;
    BatterySavingUISet();
  }
}

// The clock is written first, so it stays current even when the battery reading is unusable and
// the method returns early.
void BatterySafeModeManager::BatterySavingUISet() {
  platform::DateTime now = platform::Device::Now();
  char clock[16];
  std::snprintf(clock, sizeof clock, "%02d : %02d", now.hour, now.minute);
  if (text_SaveCrrentTime) text_SaveCrrentTime->SetText(clock);
  const float level = platform::Device::BatteryLevel();
  if (level < 0 || level > 1) return;  // unknown: nothing changes
  switch (platform::Device::BatteryStatus()) {
    case platform::Device::BatteryState::Discharging:
      if (image_SaveBattery) image_SaveBattery->fillAmount = level;
      break;
    case platform::Device::BatteryState::Charging:
      // While charging the bar is drawn full, but the text below still gives the real level.
      if (image_SaveBattery) image_SaveBattery->fillAmount = 1;
      break;
    case platform::Device::BatteryState::Other:
      return;
  }
  // A level of 0.5 shows as 50%.
  if (text_SaveBattery) text_SaveBattery->SetText(std::to_string(Utility::F0Int(level * 100)) + "%");
}
