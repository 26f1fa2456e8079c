/*
 * Keeps buff time in two layers: the statics hold the running flag and the last stored time and
 * outlive the component, while the ftemp members count on from there each frame.
 * AwakeInit_BuffData must copy the stored time over before BuffUpdate counts. A new buff starts in
 * BuffAdsTry, whose callback cou_WaitReward writes statics and storage first and touches the
 * component only if one exists. Once iBuffAdsBuy is set, counting stops and all three buffs stay
 * on.
 */
#include "battle/BuffManager.h"

#include <cmath>
#include <fmt/format.h>

#include "data/DataManager.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "engine/Time.h"
#include "platform/Log.h"
#include "ui/GlobalToast.h"

namespace {
std::string BuffKey(int i) { return fmt::format("ADS_BUFF_{:02d}", i + 1); }
std::string TimeKey(int i) { return fmt::format("ADS_BUFF_TIME_{:02d}", i + 1); }
}  // namespace

void BuffManager::Awake() { instance = this; }

void BuffManager::OnDestroy() {
  // Clears the pointer only if it is still this object, so a successor that has already registered
  // is kept.
  if (instance == this) instance = nullptr;
}

float BuffManager::ClampedBuffTime(const std::string& key, float v) {
  if (std::isfinite(v) && v >= 0 && v <= fBuffApplyTime) return v;
  // NaN and negatives become 0, while 2000 or positive infinity becomes 1800.
  const float held = std::isnan(v) ? 0.0f : v < 0 ? 0.0f : fBuffApplyTime;
  platform::LogWarn(fmt::format("Stored {} = {} is outside 0..1800; read as {}", key, v, held));
  return held;
}

void BuffManager::AwakeInit_BuffData() {
  if (iBuffAdsBuy == 0) {
    for (int i = 0; i < 3; ++i) {
      const auto k = static_cast<size_t>(i);
      // Both counters start at the stored time, so the next checkpoint is due a full 60 s later.
      if (iAdsBuff[k] > 0) ftempAdsBuffTime[k] = ftempBuffTime[k] = fAdsBuffTime[k];
    }
    for (int i = 0; i < 3; ++i) BuffUISet(i, iAdsBuff[static_cast<size_t>(i)] > 0);
  } else {
    iAdsBuff = {1, 1, 1};
    for (int i = 0; i < 3; ++i) BuffUISet(i, true);
  }
}

void BuffManager::BuffUpdate() {
  if (iBuffAdsBuy != 0) return;
  for (int i = 0; i < 3; ++i) {
    const auto k = static_cast<size_t>(i);
    if (iAdsBuff[k] <= 0) continue;
    ftempAdsBuffTime[k] += engine::Time::unscaledDeltaTime;
    const float elapsed = ftempAdsBuffTime[k];
    // With a checkpoint at 120 the next write comes once 180 is passed, which spares storage a
    // write every frame.
    if (elapsed > ftempBuffTime[k] + fBuffTimeSaveTime) {
      ftempBuffTime[k] = fAdsBuffTime[k] = elapsed;
      DataManager::SetFloat(TimeKey(i), elapsed);
    }
    if (elapsed > fBuffApplyTime) {
      // Flag and time are both stored, so a restart does not revive the ended buff.
      iAdsBuff[k] = 0;
      DataManager::SetInt(BuffKey(i), 0);
      ftempAdsBuffTime[k] = ftempBuffTime[k] = fAdsBuffTime[k] = 0;
      DataManager::SetFloat(TimeKey(i), 0);
      BuffUISet(i, false);
    } else {
      if (image_BuffTime[k]) image_BuffTime[k]->fillAmount = elapsed / fBuffApplyTime;
      if (text_PopUpBuffTime[k]) {
        std::string t = Utility::f_delayTime_01(static_cast<int>(fBuffApplyTime - elapsed));
        text_PopUpBuffTime[k]->SetText(t);
      }
    }
  }
}

void BuffManager::BuffAdsTry(int index) {
  if (index < 0 || index > 2) return;
  GlobalToast* toast = GlobalToast::instance;
  if (iBuffAdsBuy > 0 || iAdsBuff[static_cast<size_t>(index)] > 0) {
    if (toast) toast->ShowToast(std::string(kBuffActiveText));
    return;
  }
  if (!toast) return;
  // The callback captures nothing, so it stays valid if this component is destroyed during the ad.
  toast->RewardedAdsRequest(index, [](bool success, int slot) { cou_WaitReward(success, slot); });
}

void BuffManager::cou_WaitReward(bool success, int index) {
  if (success && index >= 0 && index < 3) {
    const auto k = static_cast<size_t>(index);
    fAdsBuffTime[k] = 0;
    DataManager::SetFloat(TimeKey(index), 0);
    iAdsBuff[k] = 1;
    DataManager::SetInt(BuffKey(index), 1);
    if (instance) {
      instance->ftempAdsBuffTime[k] = instance->ftempBuffTime[k] = 0;
      instance->BuffUISet(index, true);
    }
  }
  if (instance && instance->_MissionManager) instance->_MissionManager->MissionCondtionApply(1, 5, 1);
}

void BuffManager::BuffUISet(int index, bool flag) {
  if (index < 0 || index > 2) return;
  const auto k = static_cast<size_t>(index);
  auto tint = [&](engine::Color c) {
    if (image_PopUpBuffIcon[k]) image_PopUpBuffIcon[k]->color = c;
    if (image_PopUpBuffIcon_X2[k]) image_PopUpBuffIcon_X2[k]->color = c;
  };
  if (iBuffAdsBuy == 0) {
    SetActive(obj_BuffUIEffect[k], flag);
    SetActive(obj_BuffDisable[k], !flag);
    tint(flag ? engine::Color::White() : color_disable);
    // The gauge fills with elapsed time, 450 s being 0.25, so an ended buff rests at full.
    if (!flag && image_BuffTime[k]) image_BuffTime[k]->fillAmount = 1;
    SetActive(obj_BuffAdsBtn[k], !flag);
    SetActive(obj_BuffApply[k], flag);
  } else {
    if (image_BuffTime[k]) {
      image_BuffTime[k]->fillAmount = 0;
      SetActive(image_BuffTime[k]->gameObject, false);
    }
    SetActive(obj_BuffUIEffect[k], true);
    SetActive(obj_BuffDisable[k], false);
    tint(engine::Color::White());
    if (text_PopUpBuffTime[k]) text_PopUpBuffTime[k]->SetText("무제한");
    SetActive(obj_BuffAdsBtn[k], false);
    SetActive(obj_BuffApply[k], true);
  }
}

void BuffManager::BuffAdsBuySet() {
  // Must be set before the redraw, because BuffUISet chooses the permanent look by it.
  iBuffAdsBuy = 1;
  iAdsBuff = {1, 1, 1};
  for (int i = 0; i < 3; ++i) BuffUISet(i, true);
}
