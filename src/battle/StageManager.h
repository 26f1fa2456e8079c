// The normal stage loop and the referee of every timed fight: stage counters, kill gauge,
// boss challenge start / timer / failure / give-up, the automatic boss switch, the boss and
// timer bars, the stage popup, the stage map and the notices.
//
// Challenge kinds: 0 normal boss, 1 promotion boss, 2 adventure, 3 dragon's nest, 4 dragon
// king's room, 5 five-elements mountain, 6 training ground (limits in fBossClearTime). When
// several flags are set, the first in that order decides.
//
// Lifecycle: Awake subscribes StageUISet to the pool's onStageApply, reads "BOSS_AUTO", shows
// the fade object, draws the gauge once and shows the current stage's map without waiting.
// The statics live for the whole run (the title scene resets the flags); instance fields live
// with the play scene. StageScreen.cpp builds the objects and assigns the obj_/text_/image_
// fields; every field may be null in tests.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "data/Kinds.h"
#include "engine/Engine.h"
#include "platform/BigInteger.h"
#include "platform/Statics.h"
#include "ui/GlobalToast.h"

class EnemyContainer;
class BossController;
class CharacterController;
class SkillManager;
class DungeonManager;
class InventoryManager;

// One reward slot of a popup.
struct StageGetItemInfo {
  std::vector<engine::GameObject*> obj_star;
  engine::Image* image_bg = nullptr;
  engine::Image* image_icon = nullptr;
  engine::Image* image_icon_02 = nullptr;
  engine::Text* text_grade = nullptr;
  engine::Text* text_amount = nullptr;
};

class StageManager : public engine::Component {
 public:
  using BigInteger = platform::BigInteger;

  static inline StageManager* instance = nullptr;

  // Shared state.
  // Highest stage index a stored value may give: index + 1 and the stage formulas stay in range.
  static constexpr int kMaxStageIndex = 0x7ffffffe;
  static inline int iStageIndex = 0;       // "NORMAL_STAGE_INDEX"
  static inline int iStageClearIndex = 0;  // "NORMAL_STAGE_CLEAR_INDEX"
  static inline int iNormalStageChapterIndex = 0;
  static inline int iBossChallengeType = 0;
  static inline bool bNormalBossChallengeFlag = false;
  static inline bool bPromotionBossChallengeFlag = false;
  static inline bool bAdventureChallengeFlag = false;
  static inline bool bDragonChallengeFlag = false;
  static inline bool bDragonKingsRommChallengeFlag = false;
  static inline bool bMountainDestroydChallengeFlag = false;
  static inline bool bTrainingGroundChallengeFlag = false;
  static inline bool bAdventureEscape = false;
  static inline bool bDragonKingsRommEscape = false;
  static inline bool bMountainDestroydEscape = false;
  static inline bool bNormalBossEffectFlag = false;
  static inline std::array<bool, 7> bBossChallengeTimerFlag{};
  static inline std::array<float, 7> fBossClearTimer{};
  static inline const std::array<float, 7> fBossClearTime{10, 10, 20, 30, 30, 6, 15};
  static inline float iBossHPFillPer = 1;
  static inline int iBossHPFillStep = 0;
  static inline const std::array<engine::Color, 2> color_BossTimer{
      engine::Color(96 / 255.0f, 233 / 255.0f, 217 / 255.0f, 1), engine::Color(1.0f, 168 / 255.0f, 168 / 255.0f, 1)};
  static inline const engine::Vec2 v2_MapLimitSize{5, -3};
  // Chapter walk state of NormalStageChapterIndex.
  static inline int NormalStageChapterIndexreturnval = 0;
  static inline int NormalStageChapterIndex_increase = 0;

  // Instance state.
  bool bBossAutoFlag = false;
  int iStagePopUpSelectStageIndex = 0;
  float StageUISet_StageFill = 0;
  float BossRunBtnSet_StageFill = 0;
  int iBossHPFillStepSet = 0;
  float BossHPFillSet_Speed = 0;
  engine::RoutineHandle cou_StagePopUpStageSelect = 0;
  // Dragon's nest bar.
  BigInteger bi_DragonBosssHPorg;
  bool bDragonHPFillSetFlag = false;
  engine::RoutineHandle cou_DragonHPFillSet = 0;

  // Scene references (set by StageScreen.cpp; any may be null).
  EnemyContainer* _EnemyContainer = nullptr;
  CharacterController* _CharacterController = nullptr;
  SkillManager* _SkillManager = nullptr;
  DungeonManager* _DungeonManager = nullptr;
  InventoryManager* _InventoryManager = nullptr;
  std::vector<engine::GameObject*> obj_NormalStageMap_01, obj_NormalStageMap_02, obj_NormalStageMap_03;
  std::vector<engine::SpriteRenderer*> renderer_NormalStageCloud_01, renderer_NormalStageCloud_02,
      renderer_NormalStageCloud_03;
  std::vector<std::string> sprt_NormalStageCloud_01, sprt_NormalStageCloud_02, sprt_NormalStageCloud_03;
  engine::GameObject* obj_MapCloudGroup = nullptr;
  engine::GameObject* obj_MapFog = nullptr;
  engine::GameObject* obj_Map_07_Sunset = nullptr;
  engine::Image* image_StageClearFill = nullptr;  // kill gauge, and the boss bar in fights
  engine::Text* text_StageClearPer = nullptr;
  engine::GameObject* obj_BossTimerGroup = nullptr;
  engine::Image* image_BossTimerFill = nullptr;
  std::array<engine::GameObject*, 2> obj_BossBtn{};  // [0] challenge, [1] give up
  std::array<std::string, 2> sprt_BossHPBar{};       // [0] kill gauge, [1] boss hit points
  engine::GameObject* obj_BossAutoCheck = nullptr;
  engine::Text* text_CurrentStage = nullptr;
  engine::Text* text_SafeModeCurrentStage = nullptr;
  engine::GameObject* obj_StagePopUp = nullptr;
  engine::Slider* slider_StagePopUp = nullptr;
  engine::Text* text_StagePopUpStage = nullptr;
  std::array<StageGetItemInfo, 6> _StageGetItemInfo{};
  engine::GameObject* obj_LevelUpNotice = nullptr;
  engine::GameObject* obj_ClearNotice = nullptr;
  engine::GameObject* obj_PromotionNotice = nullptr;
  engine::Image* image_PromotionNoticeGrade = nullptr;
  engine::Text* text_PromotionNoticeName = nullptr;
  engine::Text* text_PromotionNoticeAbility = nullptr;
  engine::GameObject* obj_Fade = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Challenge state.
  static bool bBossChallengeFlag();    // kinds 0, 1, 3, 6: one boss
  static bool bDungeonChallengeFlag(); // any challenge
  static int iRunningChallengeKind();  // the first set flag in kind order, -1 when none

  // Formulas.
  int StageClearKill(int stage);
  static int NormalStageChapterIndex(int stage);
  static int NormalStageMapIndex(int stage);
  float fStageFillAmount();

  // Gauge and challenge.
  void StageUISet();
  void BossChallenge(int bosstype);
  void BossChallengeBtn() { BossChallenge(BossKind::kNormal); }
  void BossAutoBtn();
  void BossGiveUpBtn();
  void DragonFillSetStop();
  void BossChallengeUpdate();
  void BossChallengeFailed();
  void BossChallengeClear(bool challenge);
  void BossRunBtnSet(int bosshpindex, bool flag);
  void BossHPFillStepReset();
  void BossHPFillSet(int step);
  void BossTakeDamageUISet(BossController* boss);

  // Map and stage move.
  void NormalStageMapSet(float delay, bool fadeinout, bool awake);
  void StageMoveDelay(float delay);
  void StageMove();

  // Stage popup.
  void StagePopUpBtn();
  void StagePopUpSet();
  void StagePopupStageSelectChanged(float value);
  void StagePopupStageSelect(int val);
  void StagePopUpStageSelectBtnClick(int val) { StagePopupStageSelect(val); }
  void StagePopUpStageSelectBtnDown(int val);
  void StagePopUpStageSelectBtnUp();
  void StagePopUpStageMoveBtn();

  // Notices.
  void LevelUpNotice();
  void ClearNotice();
  void PromotionSuccessNotice();

  // Success hooks of the dungeon fights (StageMapSwitch.cpp): each stops its fight's timer at
  // once, so the limit cannot end a won fight, and ends the fight 0.2 s later by name.
  void AdventureSuccess();
  void DragonKingsRoomSuccess();
  void DragonDungeonSuccess();

  // The dungeons' map switches (StageMapSwitch.cpp): enable true enters the fight's map,
  // false leaves it; _Clear (leaving) says the fight was won. Nothing stops one once started.
  void TrainingGroundMapSet(bool enable, bool _Clear);
  void MountainDestroydMapSet(bool enable, bool _Clear);
  void DragonKingsRoomMapSet(bool enable, bool _Clear);
  void DragonMapSet(bool enable, bool _Clear);
  void AdventureMapSet(bool enable, bool _Clear);
  // A dungeon fight of this kind is decided (its success hook or leaving switch has begun):
  // a give-up or time-out of it is ignored from then on. Cleared when the kind is entered.
  static inline std::array<bool, 7> bChallengeDecided{};
  // Map slots of the dungeons beside the five normal maps.
  static constexpr int kAdventureMapSlot = 5;
  static constexpr int kDragonKingsRoomMapSlot = 6;

  // Promotion trial switch: entering sets the fight up 0.12 s later; leaving after a win shows
  // the clear notice, waits 1 s, then 0.12 s later the growth screen and the success notice.
  void PromotionMapSet(bool enable, bool _Clear);
  engine::GameObject* obj_GrowthScreen = nullptr;  // shown after a won trial

  // Stage text "STAGE n" on the main screen and the battery saver.
  void StageTextSet();
  // Writes the stage counters through the stored properties.
  static void SaveStageIndex();
  static void SaveStageClearIndex();

 private:
  void HeroSwingStop();
  void ChallengeEnd(bool giveUp);
  void MapShow(int m);
  engine::Routine Cou_NormalStageMapSet(float delay, bool fadeinout, bool awake);
  engine::Routine Cou_StagePopUpStageSelect(int val);
  void GaugeShow(float fill);
  void RestartNotice(engine::GameObject* obj);
  engine::Routine Cou_PromotionMapSet(bool enable, bool clear);
  engine::Routine Cou_DungeonMapSet(int kind, bool enable, bool clear);
  void DungeonMapSlotSet(int kind, bool enable);
  void SlotLayersSet(int slot, bool on);
  void CloudSpritesSet(int slot);
  engine::RoutineHandle cou_MapSet_ = 0;
  engine::RoutineHandle cou_PromotionMapSet_ = 0;
  int onStageApplyId_ = 0;
};

// Builds the battle view's top (stage label, boss-challenge / give-up buttons, auto switch,
// kill gauge doubling as the boss bar, challenge timer) on `battleCanvas` and the stage popup on
// `popupCanvas`, and assigns them to the manager's fields. Call inside the scene's BuildScope,
// before the manager's Awake.
void BuildStageScreen(StageManager* manager, engine::GameObject* battleCanvas, engine::GameObject* popupCanvas);

// Back to a new start with the other statics (platform/Statics.h); the fight and skill
// flags also each time the title scene starts.
inline const platform::StaticsRegistration kStageManagerVisitStatics{
    "StageManager", platform::StaticsScope::Visit,
    StageManager::bAdventureChallengeFlag,
    StageManager::bAdventureEscape,
    StageManager::bDragonChallengeFlag,
    StageManager::bDragonKingsRommChallengeFlag,
    StageManager::bDragonKingsRommEscape,
    StageManager::bMountainDestroydChallengeFlag,
    StageManager::bMountainDestroydEscape,
    StageManager::bNormalBossChallengeFlag,
    StageManager::bNormalBossEffectFlag,
    StageManager::bPromotionBossChallengeFlag,
    StageManager::bTrainingGroundChallengeFlag,
    StageManager::bChallengeDecided,
    StageManager::iBossChallengeType};
inline const platform::StaticsRegistration kStageManagerStatics{
    "StageManager", platform::StaticsScope::Run,
    StageManager::iStageIndex,
    StageManager::iStageClearIndex,
    StageManager::iNormalStageChapterIndex,
    StageManager::bBossChallengeTimerFlag,
    StageManager::fBossClearTimer,
    StageManager::iBossHPFillPer,
    StageManager::iBossHPFillStep,
    StageManager::NormalStageChapterIndexreturnval,
    StageManager::NormalStageChapterIndex_increase};

// The toast's sentence for the challenge that runs (the first set flag in this order).
std::string StageChallengeToastText();
inline const bool kStageChallengeToastInstalled = (GlobalToast::challengeText = &StageChallengeToastText, true);
