// The summon screen: per equipment kind a daily-limited ad summon of 10 items, 10 items for
// 1,000 rubies and 33 for 3,000; artifact summons of 1 for 500 and 11 for up to 5,000; four
// tutorial steps each give one batch free. A batch deals its results onto cards one after
// another, can be skipped and can repeat by itself (auto).
//
// Summon index (equipment): kind * 10 + count index (0 ad, 1 the 1,000-ruby, 2 the 3,000-ruby
// summon). Artifact summon index: 0 one artifact, 1 eleven.
//
// Rules this manager keeps beyond the screen's covers:
//  - an auto batch of an ad index pays its 1,000 rubies before anything is counted, and an ad
//    slot counts at most its daily limit (later auto batches run for 1,000 without counting);
//  - an eleven-artifact batch is priced by what it can give: 500 per artifact, at most 5,000;
//  - closing the screen deals the paid cards of a running batch to the end and turns both
//    autos off;
//  - an ad's answer comes later: a press while it runs does nothing, and the slot's count and
//    cooldown are tested again when it ends.
//
// Lifecycle: AwakeInit_SummonData once per play scene (from GameManager), SummonUpdate every
// frame (from UIManager). The batches, the confirm steps and the card reveals are routines;
// the batches run on the managers' object, active while the screen is closed. Screen objects
// are set by SummonScreen.cpp; any may be null headless.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/Format.h"
#include "platform/Statics.h"

class ArtifactManager;
class InventoryManager;
class MissionManager;
class ProbabilityTableManager;
class QuestManager;
class SummonManager;

// One result card of the summon popups.
class Summon_ItemInfo : public engine::Component {
 public:
  engine::GameObject* obj_Card = nullptr;  // the card face
  engine::Image* image_item = nullptr;
  engine::Image* image_grade = nullptr;
  engine::Text* text_Item = nullptr;
  engine::Text* text_grade = nullptr;
  std::array<engine::GameObject*, 3> obj_star{};
  std::array<engine::GameObject*, 4> obj_GachaEffect{};  // 0 common, 1 영웅, 2 전설, 3 신화
  engine::GameObject* obj_GlowResult = nullptr;
  engine::ParticleSystem* particle_Effect = nullptr;  // optional
  engine::Tween* _tweenScale = nullptr;
  SummonManager* _summonManager = nullptr;
  engine::RoutineHandle cou_Reveal = 0;

  void SetInfo_EQUIPMENT(int _itemtype, int _itemindex);
  void SetInfo_ARTIFACT(int _type, int _itemindex);
  void EquipSummonSet(int _itemtype, int _itemindex, int iGrade);
  void InfoDisable();
  engine::Routine Cou_TopGradeEquipSummonSet(int _itemtype, int _itemindex, int iGrade);
  // The reveal is running (the card face still hidden).
  bool Revealing() const { return cou_Reveal && IsRunning(cou_Reveal); }
  void OnDisable() override;
};

class SummonManager : public engine::Component {
 public:
  static constexpr int kEquipCards = 33, kArtifactCards = 11;
  static constexpr float kRevealTime = 1.5f;

  // ---- Tables.
  std::array<int, 3> iEquipSummonBuyPrice{0, 1000, 3000};
  std::array<int, 30> iEquipSummonCount{10, 10, 33, 0, 0, 0, 0, 0, 0, 0, 10, 10, 33, 0, 0,
                                        0,  0,  0,  0, 0, 10, 10, 33, 0, 0, 0, 0, 0, 0, 0};
  std::array<int, 2> iArtifactSummonBuyPrice{500, 5000};
  std::array<int, 2> iArtifactSummonCount{1, 11};
  static constexpr int kArtifactUnitPrice = 500;

  // ---- Ad slots (one per equipment kind).
  std::array<int, 3> iSummonAdsGachaLimit{5, 5, 5};
  std::array<int, 3> iSummonAdsGachaDelayTime{600, 600, 600};
  static inline std::array<int, 3> iSummonAdsGachaCount{};
  static inline std::array<int, 3> iSummonAdsMonths{}, iSummonAdsDays{};
  static inline std::array<std::string, 3> sSummonAdsGachaTime{};
  std::array<int, 3> iSummonAdsGachaTime{};  // remaining cooldown, whole seconds
  std::array<float, 3> fTempSummonAdsTime{};
  platform::DateTime datetime_AdsTry{};

  // ---- Batches.
  static inline int iEquipSummonCurrentIndex = 0;
  static inline int iArtifactSummonCurrentIndex = 0;
  bool bEquipSummonComplete = false;         // an equipment batch runs (its closing wait too)
  bool bEquipSummonItemSetComplete = false;  // its cards are being dealt
  bool bEquipSummonSkip = false;
  bool bAutoEquipSummonBtn = false;
  bool bGradeStop = false;
  bool bArtifactSummonComplete = false;
  bool bArtifactSummonSkip = false;
  bool bAutoArtifactSummonBtn = false;
  static inline bool bEquipEffectSkipFlag = false;
  static inline std::array<int, 3> iGacha_24_Flag{};
  int iTempAdsIndex = 0;
  engine::RoutineHandle Cou_SetSummonEquipment = 0;
  engine::RoutineHandle Cou_SetSummonArtifact = 0;

  // ---- Scene objects.
  engine::GameObject* obj_SummonPopUp = nullptr;  // the whole screen
  std::vector<engine::GameObject*> obj_tabSlot, obj_tabEnableBtn;
  std::array<engine::Text*, 3> text_SummonAdsLimit{};
  std::array<engine::Button*, 3> adsButtons_{};  // drawn disabled while cooling down or used up
  engine::GameObject* g_EquipSummonResultPopUp = nullptr;
  std::vector<Summon_ItemInfo*> summon_EquipItemInfos;
  engine::GameObject* obj_EquipResultAutoSummonBtn = nullptr;
  engine::GameObject* obj_EquipResultEffectSkipBtn = nullptr;
  engine::GameObject* g_ArtifactSummonResultPopUp = nullptr;
  std::vector<Summon_ItemInfo*> summon_ArtifactItemInfos;
  engine::GameObject* obj_ArtifactResultAutoSummonBtn = nullptr;
  // Label pairs 0 weapon, 1 ring, 2 necklace, 3 artifact.
  std::array<engine::GameObject*, 4> obj_Summon_Btn_Tutorial_PaidText{}, obj_Summon_Btn_Tutorial_FreeText{};
  // The artifact buttons show the price of what they can give (result popup: the amount; the
  // screen: "루비 " and the amount).
  std::array<engine::Text*, 2> text_ArtifactPrice{}, text_ArtifactTabPrice{};

  // ---- Links.
  ProbabilityTableManager* _ProbabilityTableManager = nullptr;
  InventoryManager* _InventoryManager = nullptr;
  ArtifactManager* _ArtifactManager = nullptr;
  QuestManager* _QuestManager = nullptr;
  MissionManager* _MissionManager = nullptr;

  // ---- Mappings.
  static int iSummonItemType(int _index);
  static int iEquipSummonCountIndex(int _index);
  int iEquipSummonCountIndex() const { return iEquipSummonCountIndex(iEquipSummonCurrentIndex); }
  int iSummonCurrentItemType() const { return iSummonItemType(iEquipSummonCurrentIndex); }
  int iEquipSummonLevel(int _index) const;
  // What an artifact summon costs now: 500 per artifact it can give, at most 5,000.
  int ArtifactSummonPrice(int _index) const;

  // ---- Start-up, day and tick.
  virtual void AwakeInit_SummonData();
  virtual void SummonUpdate();
  void SummonDayChk();
  void SummonAdsInfoSet(int _index);

  // ---- Screen.
  void SummonOpen();
  void SummonClose();
  bool ScreenShown() const { return obj_SummonPopUp && obj_SummonPopUp->activeInHierarchy(); }
  void tabBtn(int _index);

  // ---- Buttons.
  void WeaponSummonBtn(int _index);
  void RingSummonBtn(int _index);
  void NeckSummonBtn(int _index);
  void ArtifactSummonBtn(int _index);
  void AdsTry(int _index);
  // The ad's end for slot `slot`.
  void cou_WaitReward(int slot, bool success);
  void ResultSummonBtn(int _index);
  void ResultAutoSummonBtn(int _index);
  void SummonConfirm(int _index);
  void EquipEffectSkipBtn();

  // ---- Batches.
  engine::Routine _setSummon_EQUIPMENT(int _index, bool _auto);
  engine::Routine _setSummon_ARTIFACT(int _index, bool _auto);
  engine::Routine couEquipSummonConfirm();
  engine::Routine couArtifactSummonConfirm();
  int EquipItemSet(int _type, int _index);
  void ArtifactItemSet(int _type, int _index, int _itemindex);

  void OnDestroy() override;

  static constexpr const char* kLowRuby = "루비가 부족합니다";

 private:
  void EquipSummonButton(int _index, const char* label);
  void StartEquipBatch(int _index, bool _auto);
  void StartArtifactBatch(int _index, bool _auto);
  bool ReadServerTime(const char* label);
  bool TutorialFreeEquip(int _index) const;
  bool TutorialFreeArtifact(int _index) const;
  void UseTutorialFree(int flag, int pair);
  void AdBookkeeping(int slot);
  void EquipAutoOff();
  void ArtifactAutoOff();
  void EndEquipDeal();
  // Deals what a batch still owes at once and ends it (the screen closes mid-batch).
  void FinishEquipBatchNow();
  void FinishArtifactBatchNow();
  void CloseEquipResult();
  void CloseArtifactResult();
  void RefreshArtifactPrices();

  // The batch being dealt.
  int dealKind_ = 0, dealCount_ = 0, dealt_ = 0;
  int artifactType_ = 0, artifactCount_ = 0, artifactDealt_ = 0;
  std::vector<int> artifactPicks_;
  bool equipClosing_ = false;  // in the auto batch's closing wait
  engine::RoutineHandle confirmRoutine_ = 0;
  bool bCounted_ = false;  // this screen's share of iPopUpActiveCount
};

inline const platform::StaticsRegistration kSummonManagerStatics{
    "SummonManager", platform::StaticsScope::Run, SummonManager::iSummonAdsGachaCount, SummonManager::iSummonAdsMonths,
    SummonManager::iSummonAdsDays, SummonManager::sSummonAdsGachaTime, SummonManager::iGacha_24_Flag,
    SummonManager::iEquipSummonCurrentIndex, SummonManager::iArtifactSummonCurrentIndex,
    SummonManager::bEquipEffectSkipFlag};
