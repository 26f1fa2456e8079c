#include "mainscreen/UIManager.h"

#include <fmt/format.h>

#include "battle/BuffManager.h"
#include "battle/DungeonManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/SaveDataManager.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "economy/QuestManager.h"
#include "economy/RewardManager.h"
#include "economy/ShopManager.h"
#include "economy/SummonManager.h"
#include "growth/CharacterLevelRewardManager.h"
#include "growth/InventoryManager.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "ui/BatterySafeModeManager.h"
#include "ui/GlobalToast.h"

using platform::BigInteger;

namespace {

void SetTexts(const std::vector<engine::Text*>& texts, const std::string& s) {
  for (engine::Text* t : texts)
    if (t) t->text = s;
}

void SetUnitTexts(const std::vector<engine::Text*>& texts, const BigInteger& amount) {
  SetTexts(texts, Utility::GetUnitText(amount.ToString()));
}

void Toast(const std::string& s) {
  if (GlobalToast::instance) GlobalToast::instance->ShowToast(s);
}

// A stored amount as a big integer; a text that does not parse counts as 0.
BigInteger StoredAmount(const TextProperty& p) {
  BigInteger v;
  if (!BigInteger::TryParse(p.get(), v)) return BigInteger(0);
  return v;
}

// A whole number, a negative one too (a server save may carry a debt).
bool IsAmount(const std::string& s) {
  BigInteger v;
  return BigInteger::TryParse(s, v);
}

}  // namespace

// ---- Red dots.

bool UIManager::Lit(int index) const {
  auto* o = obj_MenuNotice[static_cast<size_t>(index)];
  return o && o->activeSelf();
}

void UIManager::Show(int index, bool on) {
  auto* o = obj_MenuNotice[static_cast<size_t>(index)];
  if (o && o->activeSelf() != on) o->SetActive(on);
}

void UIManager::NoticeSet(int index, bool enable) {
  if (index < 0 || index >= static_cast<int>(obj_MenuNotice.size())) return;
  Show(index, enable);
  if (enable) {
    if (index == 3 || index == 4) Show(1, true);
    else if (index >= 5 && index <= 7) Show(2, true);
    else if (index == 11) Show(0, true);
    else if (index == 12) Show(13, true);
    else if (index == 15) Show(9, true);
    else if (index == 8 || index == 16) {
      Show(9, true);
      Show(14, true);
    }
    return;
  }
  switch (index) {
    case 3: if (!Lit(4)) Show(1, false); break;
    case 4: if (!Lit(3)) Show(1, false); break;
    case 5: case 6: case 7: {
      bool other = false;
      for (int s = 5; s <= 7; ++s) other = other || (s != index && Lit(s));
      if (!other) Show(2, false);
      break;
    }
    case 11: Show(0, false); break;
    case 12: Show(13, false); break;
    case 8: case 16: {
      int sibling = index == 8 ? 16 : 8;
      if (Lit(14) && !Lit(sibling)) Show(14, false);
      if (!Lit(15) && !Lit(14)) Show(9, false);
      break;
    }
    case 15: if (!Lit(14)) Show(9, false); break;
    default: break;
  }
}

// ---- Labels.

void UIManager::LevelApply() {
  if (!CharacterInfo::instance) return;
  SetTexts(text_UserLevel, "Lv." + std::to_string(CharacterInfo::instance->CurrentLevel()));
}

void UIManager::ExpApply() {
  if (!CharacterInfo::instance) return;
  float fill = CharacterInfo::instance->CurrentExpFill();
  if (text_UserExp) text_UserExp->text = fmt::format("{:.2f}%", fill * 100.0f);
  if (image_UserExp) image_UserExp->fillAmount = fill;
}

void UIManager::GoldApply() {
  if (CharacterInfo::instance) SetUnitTexts(text_gold, CharacterInfo::instance->CurrentGold());
}
void UIManager::RubyApply() {
  if (CharacterInfo::instance) SetUnitTexts(text_ruby, CharacterInfo::instance->CurrentRuby());
}
void UIManager::SappahireApply() {
  if (CharacterInfo::instance) SetUnitTexts(text_sapphire, CharacterInfo::instance->CurrentSappahire());
}
void UIManager::EnchantStoneApply() {
  if (CharacterInfo::instance) SetUnitTexts(text_enchantstone, CharacterInfo::instance->CurrentEnchantStone());
}
void UIManager::DragonCrystalApply() {
  if (CharacterInfo::instance) SetUnitTexts(text_dragoncrystal, CharacterInfo::instance->CurrentDragonCrystal());
}
void UIManager::MileageApply() {
  if (CharacterInfo::instance) SetUnitTexts(text_mileage, CharacterInfo::instance->CurrentMileage());
}
void UIManager::MedalApply() {
  if (CharacterInfo::instance) SetUnitTexts(text_medal, CharacterInfo::instance->CurrentMedal());
}

// ---- Buttons.

void UIManager::MainMenuBtn() {
  if (obj_MenuBar) obj_MenuBar->SetActive(!obj_MenuBar->activeSelf());
}

void UIManager::DragonAltarMenuBtn() {
  if (DungeonManager::iDragonDungeonClearStage == 0) {
    Toast(kDragonAltarLockText);
    return;
  }
  if (obj_DragonAltar) obj_DragonAltar->SetActive(true);
  else DevelopTaost();  // the altar screen is not built yet
}

void UIManager::DevelopTaost() { Toast(kDevelopText); }

void UIManager::InventoryMenuBtn() {
  if (!_InventoryManager || !_InventoryManager->obj_Inventory) {
    DevelopTaost();
    return;
  }
  if (_InventoryManager->obj_Inventory->activeSelf()) _InventoryManager->InventoryClose();
  else _InventoryManager->InventoryOpen();
}

void UIManager::GcCllectTest() {
  Toast("가비지 콜렉터");
  platform::Device::ReclaimMemory();
}

// ---- Start step.

// A restored server save's level, experience and currencies reach the store here. The texts
// came from the service, so they are checked first: one malformed amount keeps the whole
// local record rather than storing a text that every later start would fail to parse.
void UIManager::ApplyPendingRestore() {
  if (!SaveDataManager::bLoadFlag) return;
  SaveDataManager::bLoadFlag = false;
  const std::string* amounts[] = {&SaveDataManager::sLoadPlayerExp,         &SaveDataManager::sLoadPlayerGold,
                                  &SaveDataManager::sLoadPlayerRuby,        &SaveDataManager::sLoadPlayerDragonCrystal,
                                  &SaveDataManager::sLoadPlayerSapphire,    &SaveDataManager::sLoadPlayerEnchanStone,
                                  &SaveDataManager::sLoadPlayerMileage,     &SaveDataManager::sLoadPlayerMedal};
  bool valid = SaveDataManager::iLoadPlayerLevel >= 1;
  for (const std::string* s : amounts) valid = valid && IsAmount(*s);
  if (!valid) {
    platform::LogWarn("Pending restore skipped: the server save holds a malformed level or amount");
    Toast("서버 저장 데이터의 레벨이나 재화 값이 올바르지 않아 불러오지 않았습니다. 기기의 데이터를 유지합니다.");
    return;
  }
  platform::PrefGroup group(platform::Prefs());  // all of the restore or none of it
  DataManager::PLAYER_LEVEL = SaveDataManager::iLoadPlayerLevel;
  DataManager::PLAYER_EXP = SaveDataManager::sLoadPlayerExp;
  DataManager::PLAYER_GOLD = SaveDataManager::sLoadPlayerGold;
  DataManager::PLAYER_RUBY = SaveDataManager::sLoadPlayerRuby;
  DataManager::PLAYER_DRAGONCRYSTAL = SaveDataManager::sLoadPlayerDragonCrystal;
  DataManager::PLAYER_SAPPHIRE = SaveDataManager::sLoadPlayerSapphire;
  DataManager::PLAYER_ENCHANTSTONE = SaveDataManager::sLoadPlayerEnchanStone;
  DataManager::PLAYER_MILEAGE = SaveDataManager::sLoadPlayerMileage;
  DataManager::PLAYER_MEDAL = SaveDataManager::sLoadPlayerMedal;
}

void UIManager::Subscribe(CharacterInfo* info) {
  auto add = [this](engine::Event<>& e, void (UIManager::*fn)()) {
    subscriptions_.emplace_back(&e, e.Add([this, fn] { (this->*fn)(); }));
  };
  add(info->onExpApply, &UIManager::ExpApply);
  add(info->onGoldApply, &UIManager::GoldApply);
  add(info->onRubyApply, &UIManager::RubyApply);
  add(info->onDragonCrystalApply, &UIManager::DragonCrystalApply);
  add(info->onSappahireApply, &UIManager::SappahireApply);
  add(info->onEnchantStoneApply, &UIManager::EnchantStoneApply);
  add(info->onMileageApply, &UIManager::MileageApply);
  add(info->onMedalApply, &UIManager::MedalApply);
}

void UIManager::LoadRecord(CharacterInfo* info) {
  info->CurrentExp(StoredAmount(DataManager::PLAYER_EXP));
  info->CurrentGold(StoredAmount(DataManager::PLAYER_GOLD));
  info->CurrentRuby(StoredAmount(DataManager::PLAYER_RUBY));
  info->CurrentDragonCrystal(StoredAmount(DataManager::PLAYER_DRAGONCRYSTAL));
  info->CurrentSappahire(StoredAmount(DataManager::PLAYER_SAPPHIRE));
  info->CurrentEnchantStone(StoredAmount(DataManager::PLAYER_ENCHANTSTONE));
  info->CurrentMileage(StoredAmount(DataManager::PLAYER_MILEAGE));
  info->CurrentMedal(StoredAmount(DataManager::PLAYER_MEDAL));
}

void UIManager::Start() {
  ApplyPendingRestore();
  if (text_UserNickName) text_UserNickName->text = DataManager::TempPlayerName;
  CharacterInfo* info = CharacterInfo::instance;
  if (!info) return;
  subscribed_ = info;
  subscriptions_.emplace_back(&info->onLevelApply, info->onLevelApply.Add([this] { LevelApply(); }));
  // The field holds the level before the setter runs, so loading fires no level-up effects.
  int level = DataManager::PLAYER_LEVEL.get();
  info->current_level = level;
  info->CurrentLevel(level);
  Subscribe(info);
  LoadRecord(info);
  if (DungeonManager::iDragonDungeonClearStage > 0 && obj_DragonAtlarMenuBtnLock)
    obj_DragonAtlarMenuBtnLock->SetActive(false);
  if (_LevelRewaraManager) _LevelRewaraManager->LevelRewardStatApply(info->current_level);
}

void UIManager::OnDestroy() {
  // The record outlives the play scene: leave its events.
  if (subscribed_ && CharacterInfo::instance == subscribed_)
    for (auto& [event, id] : subscriptions_) event->Remove(id);
  subscriptions_.clear();
  subscribed_ = nullptr;
}

// ---- Per-frame tick.

void UIManager::Update() {
  BatterySafeIdleUpdate();
  if (_BuffManager) _BuffManager->BuffUpdate();
  if (_ShopManager) _ShopManager->ShopUpdate();
  if (_SummonManager) _SummonManager->SummonUpdate();
  PlayTimeUpdate();
  OffLineTimeUpdate();
}

void UIManager::BatterySafeIdleUpdate() {
  if (BatterySafeModeManager::bBatterySafeMode || !BatterySafeModeManager::bBatterySafeAutoMode) return;
  if (engine::Input::GetMouseButtonDown(0)) BatterySafeModeManager::fSafeAutoModeTimer = 0;
  BatterySafeModeManager::fSafeAutoModeTimer += engine::Time::unscaledDeltaTime;
  if (BatterySafeModeManager::fSafeAutoModeTimer >= BatterySafeModeManager::fSafeAutoModeDelayTime) {
    BatterySafeModeManager::fSafeAutoModeTimer = 0;
    if (obj_BatterySafeModePopUp) obj_BatterySafeModePopUp->SetActive(true);
  }
}

// Each count needs more than a whole second of scaled time; the excess is dropped.
void UIManager::PlayTimeUpdate() {
  if (_QuestManager && _QuestManager->GetQuestCount(0, 5) < _QuestManager->Quest_Need_Count(0, 5)) {
    _fPlayTime_01 += engine::Time::deltaTime;
    if (_fPlayTime_01 > 1.0f) {
      _fPlayTime_01 = 0;
      _QuestManager->IncreaseCount(0, 5, 1);
    }
  }
  if (_MissionManager && MissionManager::iMissionIndex == 4) {
    _fPlayTime_02 += engine::Time::deltaTime;
    if (_fPlayTime_02 > 1.0f) {
      _fPlayTime_02 = 0;
      _MissionManager->MissionCondtionApply(1, 4, 1);
    }
  }
}

void UIManager::OffLineTimeUpdate() {
  _fOffLineTimeSet += engine::Time::unscaledDeltaTime;
  if (_fOffLineTimeSet >= 60.0f) {
    _fOffLineTimeSet = 0;
    if (_RewardManager) _RewardManager->GameQuitOffLineTimeSet(60);
  }
}
