/*
 * Keeps the main screen's labels, red dots and menu screens in step with the game's records. Start
 * writes a pending server restore into the store, then loads the stored level, experience and
 * currencies into CharacterInfo, whose events call the Apply methods to redraw the labels. Menu
 * buttons open a screen, or show a toast when the scene has none. Update drives the idle timer,
 * other managers' per-frame steps and the play-time counts, and OnDestroy takes the listeners off
 * the record again.
 */
#include "mainscreen/UIManager.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "battle/BuffManager.h"
#include "battle/DungeonManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Kinds.h"
#include "growth/CharacterLevelRewardManager.h"
#include "growth/CollectionManager.h"
#include "growth/CostumeManager.h"
#include "growth/DragonAltarManager.h"
#include "data/SaveDataManager.h"
#include "data/Utility.h"
#include "growth/UISkillManager.h"
#include "economy/MissionManager.h"
#include "economy/PassSystemManager.h"
#include "economy/QuestManager.h"
#include "economy/RewardManager.h"
#include "economy/ShopManager.h"
#include "economy/SummonManager.h"
#include "growth/InventoryManager.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "ui/BatterySafeModeManager.h"
#include "ui/GlobalToast.h"

using platform::BigInteger;

namespace {

using view::Toast;

// One value may be shown by several labels, so the same text goes to the whole list; null entries
// are skipped and an empty list does nothing.
void SetTexts(const std::vector<engine::Text*>& texts, const std::string& s) {
  for (engine::Text* t : texts)
    if (t) t->SetText(s);
}

void SetUnitTexts(const std::vector<engine::Text*>& texts, const BigInteger& amount) {
  SetTexts(texts, Utility::GetUnitText(amount));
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
  // There is no range check: NoticeSet checks the index it is given, and the others are RedDot
  // constants that obj_MenuNotice must be long enough to hold. A missing dot counts as unlit.
  auto* o = obj_MenuNotice[static_cast<size_t>(index)];
  return o && o->activeSelf();
}

// Switches one dot and nothing else; passing the change on to parent dots is NoticeSet's work.
void UIManager::Show(int index, bool on) {
  auto* o = obj_MenuNotice[static_cast<size_t>(index)];
  if (o && o->activeSelf() != on) o->SetActive(on);
}

// Sets one dot and then its parents. Lighting a child lights its parents at once, while clearing
// it darkens a parent only when no sibling is still lit. An index out of range is ignored.
void UIManager::NoticeSet(int index, bool enable) {
  using namespace RedDot;
  if (index < 0 || index >= static_cast<int>(obj_MenuNotice.size())) return;
  Show(index, enable);
  if (enable) {
    // The pass test, and the loop further down, need kAttendance to kStagePass to be consecutive
    // with no unrelated dot between them.
    if (index == kDailyQuest || index == kRepeatQuest) Show(kQuest, true);
    else if (index >= kAttendance && index <= kStagePass) Show(kPass, true);
    else if (index == kMail) Show(kPost, true);
    else if (index == kCostumeGet) Show(kCostume, true);
    else if (index == kArtifact) Show(kCharacter, true);
    else if (index == kStatPoint || index == kPromotionOption) {
      // These two are two levels deep: the growth tab's dot and the character menu's dot above it
      // both light up.
      Show(kCharacter, true);
      Show(kGrowth, true);
    }
    return;
  }
  switch (index) {
    case kDailyQuest: if (!Lit(kRepeatQuest)) Show(kQuest, false); break;
    case kRepeatQuest: if (!Lit(kDailyQuest)) Show(kQuest, false); break;
    case kAttendance: case kLevelPass: case kStagePass: {
      bool other = false;
      // With the level pass cleared while the stage pass is still lit, `other` ends true and the
      // shared pass dot stays on.
      for (int s = kAttendance; s <= kStagePass; ++s) other = other || (s != index && Lit(s));
      if (!other) Show(kPass, false);
      break;
    }
    // Mail, like the costume below, is the only child of its parent here, so the parent goes dark
    // with it.
    case kMail: Show(kPost, false); break;
    case kCostumeGet: Show(kCostume, false); break;
    case kStatPoint: case kPromotionOption: {
      int sibling = index == kStatPoint ? kPromotionOption : kStatPoint;
      // Growth has to be settled before the character test, which reads its new state. Clearing
      // the stat point with the promotion dot dark turns growth off, and then character too if the
      // artifact dot is dark; with the promotion dot lit both stay on.
      if (Lit(kGrowth) && !Lit(sibling)) Show(kGrowth, false);
      if (!Lit(kArtifact) && !Lit(kGrowth)) Show(kCharacter, false);
      break;
    }
    case kArtifact: if (!Lit(kGrowth)) Show(kCharacter, false); break;
    // Dots with no parent need nothing more.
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
  // A fraction used twice: 0.4567 is written as "45.67%" and also sets the bar's fillAmount.
  float fill = CharacterInfo::instance->CurrentExpFill();
  if (text_UserExp) text_UserExp->SetText(fmt::format("{:.2f}%", fill * 100.0f));
  if (image_UserExp) image_UserExp->fillAmount = fill;
}

std::vector<engine::Text*>& UIManager::CurrencyLabels(Currency c) {
  switch (c) {
    case Currency::Gold: return text_gold;
    case Currency::Ruby: return text_ruby;
    case Currency::DragonCrystal: return text_dragoncrystal;
    case Currency::Sapphire: return text_sapphire;
    case Currency::EnchantStone: return text_enchantstone;
    case Currency::Mileage: return text_mileage;
    // Leaves the switch for the return below it, so the function returns a list on every path.
    case Currency::Medal: break;
  }
  return text_medal;
}

void UIManager::CurrencyApply(Currency c) {
  // `get` is a pointer to the CharacterInfo getter in the currency's table entry, so one body
  // serves the seven wrappers below. Without a record the labels keep their text.
  if (CharacterInfo::instance) SetUnitTexts(CurrencyLabels(c), (CharacterInfo::instance->*CurrencyOf(c).get)());
}

void UIManager::GoldApply() { CurrencyApply(Currency::Gold); }
void UIManager::RubyApply() { CurrencyApply(Currency::Ruby); }
void UIManager::SappahireApply() { CurrencyApply(Currency::Sapphire); }
void UIManager::EnchantStoneApply() { CurrencyApply(Currency::EnchantStone); }
void UIManager::DragonCrystalApply() { CurrencyApply(Currency::DragonCrystal); }
void UIManager::MileageApply() { CurrencyApply(Currency::Mileage); }
void UIManager::MedalApply() { CurrencyApply(Currency::Medal); }

// ---- Buttons.

void UIManager::MainMenuBtn() {
  if (obj_MenuBar) obj_MenuBar->SetActive(!obj_MenuBar->activeSelf());
}

// Locked while no dragon dungeon stage is cleared, the same value that decides in Start whether
// the lock mark is hidden. Once unlocked, the altar manager's screen is preferred, then the plain
// obj_DragonAltar object, then the toast.
void UIManager::DragonAltarMenuBtn() {
  if (DungeonManager::iDragonDungeonClearStage == 0) {
    Toast(kDragonAltarLockText);
    return;
  }
  if (_DragonAltarManager && _DragonAltarManager->obj_DragonAltarScreen) {
    if (obj_MenuBar) obj_MenuBar->SetActive(false);
    _DragonAltarManager->DragonAltarScreenOpen();
  } else if (obj_DragonAltar) {
    obj_DragonAltar->SetActive(true);
  } else {
    DevelopTaost();  // no altar screen in this scene
  }
}

void UIManager::CollectionMenuBtn() {
  // Tested before the menu bar is hidden, so with no screen to open the bar stays as it was and
  // only the toast appears. The handlers below keep the same order.
  if (!_CollectionManager || !_CollectionManager->obj_CollectionScreen) return DevelopTaost();
  if (obj_MenuBar) obj_MenuBar->SetActive(false);
  _CollectionManager->CollectionScreenOpen();
}

void UIManager::CostumeMenuBtn() {
  if (!_CostumeManager || !_CostumeManager->obj_CostumeScreen) return DevelopTaost();
  if (obj_MenuBar) obj_MenuBar->SetActive(false);
  _CostumeManager->CostumeScreenOpen();
}

void UIManager::LevelRewardMenuBtn() {
  if (!_LevelRewaraManager || !_LevelRewaraManager->obj_LevelRewardScreen) return DevelopTaost();
  if (obj_MenuBar) obj_MenuBar->SetActive(false);
  _LevelRewaraManager->LevelRewardScreenOpen();
}

void UIManager::PassMenuBtn() {
  if (!_PassSystemManager || !_PassSystemManager->obj_PassScreen) return DevelopTaost();
  if (obj_MenuBar) obj_MenuBar->SetActive(false);
  _PassSystemManager->PassScreenOpen();
}

void UIManager::DevelopTaost() { Toast(kDevelopText); }

void UIManager::OptionMenuBtn() {
  if (!obj_OptionPopUp) {
    DevelopTaost();
    return;
  }
  if (obj_MenuBar) obj_MenuBar->SetActive(false);
  // Activating the object is enough: its OptionScreenShow component calls OnShow when enabled.
  obj_OptionPopUp->SetActive(true);
}

void UIManager::BatterySafeMenuBtn() {
  if (!obj_BatterySafeModePopUp) {
    DevelopTaost();
    return;
  }
  if (obj_MenuBar) obj_MenuBar->SetActive(false);
  obj_BatterySafeModePopUp->SetActive(true);
}

void UIManager::InventoryMenuBtn() {
  if (!_InventoryManager || !_InventoryManager->obj_Inventory) {
    DevelopTaost();
    return;
  }
  // A second press closes the screen and returns before the other screens are touched.
  if (_InventoryManager->obj_Inventory->activeSelf()) return _InventoryManager->InventoryClose();
  CloseOtherMenuScreens(_InventoryManager->obj_Inventory);
  _InventoryManager->InventoryOpen();
}

void UIManager::SkillMenuBtn() {
  if (!_UISkillManager || !_UISkillManager->obj_SkillScreen) {
    DevelopTaost();
    return;
  }
  if (_UISkillManager->obj_SkillScreen->activeSelf()) return _UISkillManager->CloseSkill();
  CloseOtherMenuScreens(_UISkillManager->obj_SkillScreen);
  _UISkillManager->OpenSkill();
}

void UIManager::ShopMenuBtn() {
  if (!_ShopManager || !_ShopManager->obj_ShopPopUp) {
    DevelopTaost();
    return;
  }
  // There is no closing press here, unlike the inventory and skills: with the shop already open,
  // ShopOpen runs again.
  CloseOtherMenuScreens(_ShopManager->obj_ShopPopUp);
  _ShopManager->ShopOpen();
}

void UIManager::QuestMenuBtn() {
  if (!_QuestManager || !_QuestManager->obj_QuestScreen) return DevelopTaost();
  CloseOtherMenuScreens(_QuestManager->obj_QuestScreen);
  _QuestManager->QuestScreenOpen();
}

void UIManager::DungeonMenuBtn() {
  if (!_DungeonManager || !_DungeonManager->obj_DungeonScreen) {
    DevelopTaost();
    return;
  }
  engine::GameObject* screen = _DungeonManager->obj_DungeonScreen;
  // The other screens are closed only when this press opens the dungeon; a press that hides it
  // leaves them alone. The call skips `screen`, so the toggle below still sees the same state.
  if (!screen->activeSelf()) CloseOtherMenuScreens(screen);
  screen->SetActive(!screen->activeSelf());
}

void UIManager::SummonMenuBtn() {
  if (!_SummonManager || !_SummonManager->obj_SummonPopUp) {
    DevelopTaost();
    return;
  }
  CloseOtherMenuScreens(_SummonManager->obj_SummonPopUp);
  _SummonManager->SummonOpen();
}

// Leaves at most the opening one of these six screens showing. Where a manager has a close method
// it is used, so its closing steps run, while the dungeon screen is just deactivated. A new screen
// that should take part needs its own line here.
void UIManager::CloseOtherMenuScreens(const engine::GameObject* opening) {
  // True only for a screen that exists, is showing and is not the one being opened, so closing
  // steps never run on a hidden screen.
  auto open = [opening](const engine::GameObject* screen) { return screen && screen != opening && screen->activeSelf(); };
  if (_UISkillManager && open(_UISkillManager->obj_SkillScreen)) _UISkillManager->CloseSkill();
  if (_InventoryManager && open(_InventoryManager->obj_Inventory)) _InventoryManager->InventoryClose();
  if (_SummonManager && open(_SummonManager->obj_SummonPopUp)) _SummonManager->SummonClose();
  if (_ShopManager && open(_ShopManager->obj_ShopPopUp)) _ShopManager->ShopClose();
  if (_DungeonManager && open(_DungeonManager->obj_DungeonScreen)) _DungeonManager->obj_DungeonScreen->SetActive(false);
  if (_QuestManager && open(_QuestManager->obj_QuestScreen)) _QuestManager->QuestScreenClose();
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
  // Cleared before the checks, so a malformed restore is refused once and not tried again at each
  // later Start.
  SaveDataManager::bLoadFlag = false;
  // Only the lower bound is tested here; a level above the maximum is stored and then held to the
  // range in Start.
  bool valid = SaveDataManager::iLoadPlayerLevel >= 1 && IsAmount(SaveDataManager::sLoadPlayerExp);
  for (const CurrencyInfo& c : Currencies()) valid = valid && IsAmount(*c.restored);
  if (!valid) {
    platform::LogWarn("Pending restore skipped: the server save holds a malformed level or amount");
    Toast("서버 저장 데이터의 레벨이나 재화 값이 올바르지 않아 불러오지 않았습니다. 기기의 데이터를 유지합니다.");
    return;
  }
  // Must stay a named local: it has to last until the writes below are done.
  platform::PrefGroup group(platform::Prefs());  // all of the restore or none of it
  DataManager::PLAYER_LEVEL = SaveDataManager::iLoadPlayerLevel;
  DataManager::PLAYER_EXP = SaveDataManager::sLoadPlayerExp;
  for (const CurrencyInfo& c : Currencies()) *c.stored = *c.restored;
}

// Each listener is kept as a pair of event address and id, which OnDestroy needs to remove it. The
// level event is missing here because Start adds it earlier, before it sets the level.
void UIManager::Subscribe(CharacterInfo* info) {
  auto add = [this](engine::Event<>& e, void (UIManager::*fn)()) {
    subscriptions_.emplace_back(&e, e.Add([this, fn] { (this->*fn)(); }));
  };
  add(info->onExpApply, &UIManager::ExpApply);
  for (const CurrencyInfo& c : Currencies()) {
    engine::Event<>& e = info->*c.applied;
    // The id is copied so that the listener holds a plain value and not a reference to the loop's
    // entry.
    Currency id = c.id;
    subscriptions_.emplace_back(&e, e.Add([this, id] { CurrencyApply(id); }));
  }
}

// Runs after Subscribe, so any event raised by these setters already reaches the labels. An
// unreadable stored amount is loaded as 0.
void UIManager::LoadRecord(CharacterInfo* info) {
  info->CurrentExp(StoredAmount(DataManager::PLAYER_EXP));
  for (const CurrencyInfo& c : Currencies()) (info->*c.set)(StoredAmount(*c.stored));
}

void UIManager::Start() {
  // Comes first because the level, experience and currencies read below are the stored values a
  // restore replaces.
  ApplyPendingRestore();
  if (text_UserNickName) text_UserNickName->SetText(DataManager::TempPlayerName);
  CharacterInfo* info = CharacterInfo::instance;
  // Without a record only the nickname is set, and nothing is subscribed.
  if (!info) return;
  // Remembered so that OnDestroy can tell whether the current record is still the one listened to.
  subscribed_ = info;
  // Added before the level is set, so an event raised by the setter reaches LevelApply.
  subscriptions_.emplace_back(&info->onLevelApply, info->onLevelApply.Add([this] { LevelApply(); }));
  // The field holds the level before the setter runs, so loading fires no level-up effects.
  int level = DataManager::PLAYER_LEVEL.get();
  if (level < 1 || level > info->iCharacterMaxLevel) {
    // A hand-edited or damaged level: held to the levels there are, so level sums never wrap.
    const int held = std::clamp(level, 1, info->iCharacterMaxLevel);
    platform::LogWarn("Stored PLAYER_LEVEL = " + std::to_string(level) + " is out of range; " + std::to_string(held) + " is used");
    // From here on the held value is used: 0 or less has become 1, and a level past the maximum
    // has become the maximum.
    level = held;
  }
  info->current_level = level;
  info->CurrentLevel(level);
  Subscribe(info);
  LoadRecord(info);
  if (DungeonManager::iDragonDungeonClearStage > 0 && obj_DragonAtlarMenuBtnLock)
    obj_DragonAtlarMenuBtnLock->SetActive(false);
  // Comes after loading, since it works from the level now held in the record.
  if (_LevelRewaraManager) _LevelRewaraManager->LevelRewardStatApply(info->current_level);
}

void UIManager::OnDestroy() {
  // The record outlives the play scene: leave its events.
  if (subscribed_ && CharacterInfo::instance == subscribed_)
    for (auto& [event, id] : subscriptions_) event->Remove(id);
  // Emptied in either case, because the addresses mean nothing once the record is gone.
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
  // The timer stands still while the saver is on or the automatic mode is off, and goes on from
  // the value it had.
  if (BatterySafeModeManager::bBatterySafeMode || !BatterySafeModeManager::bBatterySafeAutoMode) return;
  // Only the press itself resets the timer; holding the button down does not keep it at zero.
  if (engine::Input::GetMouseButtonDown(0)) BatterySafeModeManager::fSafeAutoModeTimer = 0;
  // Unscaled time, so a changed or stopped game speed does not alter the delay.
  BatterySafeModeManager::fSafeAutoModeTimer += engine::Time::unscaledDeltaTime;
  if (BatterySafeModeManager::fSafeAutoModeTimer >= BatterySafeModeManager::fSafeAutoModeDelayTime) {
    // Reset even when the scene has no saver screen, so the next attempt comes a full delay later.
    BatterySafeModeManager::fSafeAutoModeTimer = 0;
    if (obj_BatterySafeModePopUp) obj_BatterySafeModePopUp->SetActive(true);
  }
}

// Each count needs more than a whole second of scaled time; the excess is dropped.
void UIManager::PlayTimeUpdate() {
  // Counts only until the quest's need is met. With frames of 0.25 s the sum 1.0 is not yet enough
  // and 1.25 is, so each count then takes 1.25 s and the extra 0.25 is lost.
  if (_QuestManager && _QuestManager->GetQuestCount(0, 5) < _QuestManager->Quest_Need_Count(0, 5)) {
    _fPlayTime_01 += engine::Time::deltaTime;
    if (_fPlayTime_01 > 1.0f) {
      _fPlayTime_01 = 0;
      _QuestManager->IncreaseCount(0, 5, 1);
    }
  }
  // Has its own timer, because the mission and the quest count under different conditions and
  // would otherwise reset each other.
  if (_MissionManager && MissionManager::iMissionIndex == 4) {
    _fPlayTime_02 += engine::Time::deltaTime;
    if (_fPlayTime_02 > 1.0f) {
      _fPlayTime_02 = 0;
      _MissionManager->MissionCondtionApply(1, 4, 1);
    }
  }
}

// Reports 60 seconds each time a minute of unscaled time has passed. Reaching exactly 60 is enough
// here, the excess is dropped, and the timer restarts even with no reward manager.
void UIManager::OffLineTimeUpdate() {
  _fOffLineTimeSet += engine::Time::unscaledDeltaTime;
  if (_fOffLineTimeSet >= 60.0f) {
    _fOffLineTimeSet = 0;
    if (_RewardManager) _RewardManager->GameQuitOffLineTimeSet(60);
  }
}
