// The dragon altar: dragon crystals merged into the stone's experience open nine stages, each
// opening one option slot of the altar's single set (kinds 0..11, grades 0..5), rerolled for
// sapphires and lockable as the promotion slots are. Battle reads the totals
// (DragonAltarApplyStat), kinds 10 and 11 being the only sources of the dragon's anger.
//
// Lifecycle: the title loader fills the three stored texts; AwakInit_DragonAltarData builds the
// lists and assigns the stored experience (the first, silent assignment). Screen objects are
// set by the altar's screen builder; any may be null headless.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/Statics.h"
#include "ui/HoldButton.h"

class CharacterInfo;
class UIManager;

class DragonAltarManager : public engine::Component {
 public:
  static constexpr int kSlots = 9;
  static constexpr int kKinds = 12;

  // ---- Stored state (title loader).
  static inline std::string sDragonAltar_Option_Index, sDragonAltar_Option_Grade, sDragonAltar_Option_Lock;
  static inline int iDragonAltarOpenIndex = 0;
  static inline std::array<float, kKinds> fDragonAltarApplyStat{};

  // ---- Tables.
  static constexpr std::array<int, kSlots> iDragonStoneMergeNeedAmount{1000,  3500,   9750,    25750,  67750,
                                                                     177750, 477750, 1277750, 3427750};
  static constexpr std::array<int, kSlots> iDragonStoneMergeNeedAmount_Display{1000,   2500,   6250,   16000, 42000,
                                                                             110000, 300000, 800000, 2150000};
  static constexpr std::array<int, kSlots> iDragonStoneMergeAmount{100, 200, 400, 1000, 2000, 4000, 10000, 20000, 40000};
  static constexpr std::array<std::array<float, 6>, kKinds> fOptionStat{{
      {3000, 6000, 10000, 15000, 21000, 28000},
      {11, 22, 33, 44, 55, 66},
      {1, 2, 3, 4, 5, 6},
      {1, 2, 3, 4, 5, 6},
      {10, 20, 30, 40, 50, 60},
      {10, 20, 30, 40, 50, 60},
      {1, 2, 3, 4, 5, 6},
      {11, 22, 33, 44, 55, 66},
      {7, 14, 21, 28, 35, 42},
      {15, 30, 45, 60, 75, 90},
      {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f},
      {10, 20, 30, 40, 50, 60}}};
  static inline const std::array<std::string, kKinds> sOptionDescription_01{
      "공격력 ",        "치명타 공격력 ", "공격속도 ",    "이동속도 ",     "골드 획득량 ",   "경험치 획득량 ",
      "아이템 드랍률 ", "스킬 공격력 ",   "보스 피해량 ", "관통력 ",       "용의분노 확률 ", "용의분노 공격력 "};
  static inline const std::array<std::string, kKinds> sOptionDescription_02{"%", "%", "%", "%", "%", "%",
                                                                          "%", "%", "%", "",  "%", "%"};

  // ---- Instance state.
  std::vector<int> iDragonAltar_Option_Index, iDragonAltar_Option_Grade, iDragonAltar_Option_Lock;
  int iDragonAltarMaxOpen = kSlots;
  bool bExpAwakeFlag = false;
  int iStoneGaugeCurrentExp = 0;
  int iStoneGaugeCurrentLevel = 0;

  // ---- Links.
  CharacterInfo* _CharacterInfo = nullptr;
  UIManager* _UIManager = nullptr;

  // ---- Screen (set by the screen builder).
  engine::GameObject* obj_DragonAltarScreen = nullptr;
  std::array<engine::GameObject*, kSlots> obj_StageMark{}, obj_StageOpenEffect{}, obj_SlotCover{}, obj_SlotLock{};
  std::array<engine::Text*, kSlots> text_Slot{};
  engine::GameObject* obj_FirstStageGuide = nullptr;
  std::array<engine::GameObject*, 3> obj_Dragon{};
  std::array<engine::Animator*, 3> anim_Dragon{};
  engine::GameObject* obj_DragonChangeEffect = nullptr;
  engine::GameObject* obj_MergeTextAnchor = nullptr;
  engine::Image* image_StoneGauge = nullptr;
  engine::Text* text_StoneGauge = nullptr;
  engine::Text* text_StageTitle = nullptr;
  engine::Text* text_MergePrice = nullptr;
  engine::Text* text_OptionChangePrice = nullptr;

  // ---- Battle's getter.
  static float DragonAltarApplyStat(int kind);

  // ---- Operations.
  void AwakInit_DragonAltarData();
  int iDragonStoneExp() const { return iDragonStoneExp_; }
  void iDragonStoneExp(int v);
  void MergeBtnClick();
  void MergeBtnDown();
  void MergeBtnUp();
  void DragonAltarInfoSet(bool immediate) { StoneGaugeFillSet(true, immediate); }
  void StoneGaugeFillSet(bool showLabels, bool immediate);
  static int iDisplayDragonMergeAmount(int exp, int count);
  void OptionChangeBtnClick();
  void OptionChangeBtnDown();
  void OptionChangeBtnUp();
  // Rerolls the open slots; `skip` passes the top-option question. Virtual so a test can
  // stand in.
  virtual void OptionStatChange(bool skip);
  void DragonAltarOptionChangeStatSet(int slot, bool open);
  void OptionDataSave();
  void LockBtn(int slot);
  int iOptionChangePrice() const;
  static int iProbability_Index();
  static int iProbability_Grade();
  static std::string sOptionDescription(int kind, int grade);
  void DragonAltarOptionInfoSet(int slot);
  void DragonAltarApplyStatSet();
  void DragonAltarScreenOpen();
  void DragonAltarScreenClose();

  void OnDisable() override;

 private:
  int MergeAmount() const;
  bool bCanMerge() const;
  void FigureShow(int figure);
  engine::Routine Cou_DragonAltarStoneMerge();
  engine::Routine cou_ViewDragonSet(int index);
  int iDragonStoneExp_ = 0;
  engine::RoutineHandle cou_merge_routine_ = 0, cou_view_ = 0;
  HoldButton mergeHold_, rerollHold_;
  bool bViewStarted_ = false, bMergeStarted_ = false;
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kDragonAltarManagerStatics{
    "DragonAltarManager", platform::StaticsScope::Run,
    DragonAltarManager::sDragonAltar_Option_Index,
    DragonAltarManager::sDragonAltar_Option_Grade,
    DragonAltarManager::sDragonAltar_Option_Lock,
    DragonAltarManager::iDragonAltarOpenIndex,
    DragonAltarManager::fDragonAltarApplyStat};
