// UIManager: the play scene's main screen. The labels of level, experience, nickname and the
// seven currencies (redrawn by the player record's change events), the eighteen red-dot
// notices of the menus, the menu buttons and the per-frame tick that drives the buff timers,
// the shop and summon cooldowns, the play-time quest and mission, the offline heartbeat and
// the battery saver's idle timer.
//
// Lifecycle: MainScreen.cpp builds the objects and assigns the obj_/text_/image_ fields and
// the manager references (any may be null in tests). Start is the main screen's start step:
// a pending cloud restore goes to the store, the labels subscribe to CharacterInfo and the
// stored level, experience and currencies are loaded into it. OnDestroy unsubscribes.
// The three accumulators start at 0 with the scene and are never stored.
#pragma once
#include "data/Currency.h"
#include "data/Kinds.h"
#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/Statics.h"

class BuffManager;
class QuestManager;
class MissionManager;
class ShopManager;
class DungeonManager;
class SummonManager;
class DragonAltarManager;
class RewardManager;
class CharacterLevelRewardManager;
class CharacterInfo;
class InventoryManager;
class UISkillManager;

class CollectionManager;
class CostumeManager;
class PassSystemManager;

class UIManager : public engine::Component {
 public:
  BuffManager* _BuffManager = nullptr;
  QuestManager* _QuestManager = nullptr;
  MissionManager* _MissionManager = nullptr;
  ShopManager* _ShopManager = nullptr;
  DungeonManager* _DungeonManager = nullptr;
  SummonManager* _SummonManager = nullptr;
  DragonAltarManager* _DragonAltarManager = nullptr;
  RewardManager* _RewardManager = nullptr;
  CharacterLevelRewardManager* _LevelRewaraManager = nullptr;
  CollectionManager* _CollectionManager = nullptr;
  CostumeManager* _CostumeManager = nullptr;
  PassSystemManager* _PassSystemManager = nullptr;
  InventoryManager* _InventoryManager = nullptr;
  UISkillManager* _UISkillManager = nullptr;

  // The main menu's red dots 0..17.
  std::array<engine::GameObject*, RedDot::kCount> obj_MenuNotice{};  // indexes: data/Kinds.h
  engine::GameObject* obj_MenuBar = nullptr;
  engine::GameObject* obj_EnchantStone = nullptr;
  engine::GameObject* obj_DragonAtlarMenuBtnLock = nullptr;
  engine::GameObject* obj_BatterySafeModePopUp = nullptr;
  engine::GameObject* obj_OptionPopUp = nullptr;
  engine::GameObject* obj_DragonAltar = nullptr;  // the altar screen, once it exists

  engine::Image* image_UserExp = nullptr;
  engine::Text* text_UserNickName = nullptr;
  engine::Text* text_UserExp = nullptr;
  std::vector<engine::Text*> text_UserLevel;
  std::vector<engine::Text*> text_gold, text_ruby, text_sapphire, text_enchantstone, text_dragoncrystal,
      text_mileage, text_medal;

  // Screens and popups open now (each raises it when opened, lowers it when closed).
  static inline int iPopUpActiveCount = 0;

  float _fPlayTime_01 = 0;     // daily quest 5
  float _fPlayTime_02 = 0;     // cycle mission "게임 플레이"
  float _fOffLineTimeSet = 0;  // offline-reward heartbeat

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Sets dot `index` and updates its parents: lighting a child lights its parent, clearing
  // one clears the parent only when no sibling keeps it. Virtual so a test can stand in.
  virtual void NoticeSet(int index, bool enable);

  // Label handlers, each redrawing from the record's current value.
  void LevelApply();
  void ExpApply();
  void GoldApply();
  void RubyApply();
  void SappahireApply();
  void EnchantStoneApply();
  void DragonCrystalApply();
  void MileageApply();
  void MedalApply();
  // The labels of one currency, and their redraw from the record.
  std::vector<engine::Text*>& CurrencyLabels(Currency c);
  void CurrencyApply(Currency c);

  // Buttons.
  void MainMenuBtn();
  void DragonAltarMenuBtn();
  void CollectionMenuBtn();
  void CostumeMenuBtn();
  void LevelRewardMenuBtn();
  void PassMenuBtn();
  // The menu bar's 장비: opens the inventory screen, or closes it when it is open.
  void InventoryMenuBtn();
  // The menu bar's 스킬: opens or closes the skill screen.
  void SkillMenuBtn();
  // The menu bar's 상점: opens the shop popup.
  void ShopMenuBtn();
  // The menu bar's 퀘스트: opens the quest screen (its daily check runs then).
  void QuestMenuBtn();
  // "던전": opens the dungeon screen, or closes it when it is open.
  void DungeonMenuBtn();
  // One menu screen at a time: closes the menu bar's open screens other than `opening`, so
  // the one just opened is the one on top.
  void CloseOtherMenuScreens(const engine::GameObject* opening);
  // The menu bar's 소환: opens the summon screen.
  void SummonMenuBtn();
  // The extra menu's 옵션 and 절전: the options screen and the battery saver.
  void OptionMenuBtn();
  void BatterySafeMenuBtn();
  void DevelopTaost();
  void GcCllectTest();

  // Steps of the per-frame tick, in the order Update runs them.
  void BatterySafeIdleUpdate();
  void PlayTimeUpdate();
  void OffLineTimeUpdate();

  static constexpr const char* kDevelopText = "현재 개발중인 컨텐츠입니다.";
  static constexpr const char* kDragonAltarLockText = "[던전]용의 둥지 클리어 시 오픈";

 private:
  bool Lit(int index) const;
  void Show(int index, bool on);
  void ApplyPendingRestore();
  void Subscribe(CharacterInfo* info);
  void LoadRecord(CharacterInfo* info);

  CharacterInfo* subscribed_ = nullptr;
  std::vector<std::pair<engine::Event<>*, int>> subscriptions_;
};

class StageManager;
class UICharacterManager;
// Open screens are a visit's state.
inline const platform::StaticsRegistration kUIManagerStatics{"UIManager", platform::StaticsScope::Visit,
                                                             UIManager::iPopUpActiveCount};

struct MainScreen {
  UIManager* ui = nullptr;
  UICharacterManager* character = nullptr;
};
// Builds the main screen on the play scene's main canvas (top bar, the battle view's top for
// `stage`, character panel, menu bar, extra menu; popups on `popups`) and its UIManager. Call
// inside the scene's BuildScope, before the battle world; the composition links it.
// With `promotion`, the profile's grade emblem and nickname label are its to set.
class PromotionManager;
MainScreen BuildMainScreen(engine::GameObject* canvas, engine::GameObject* popups, StageManager* stage,
                           PromotionManager* promotion = nullptr);
// A currency chip (icon and amount) at the top left of a popup panel, redrawn with the top
// bar's chips: the screens that spend a currency the top bar leaves out show its balance.
void AddBalanceChip(UIManager* ui, engine::GameObject* popupPanel, Currency c);

