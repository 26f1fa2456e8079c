// DungeonManager: the dungeon screen and the state of the five dungeons (adventure, dragon's
// nest, dragon king's room, five-elements mountain, training ground).
//
// Numberings (each table and argument uses its own column):
//   dungeon          battle  lock/notice  ticket  ad actions  kind
//   adventure          0     5..14 maps     0       0, 1        2
//   dragon's nest      1         3          1       2, 3        3
//   dragon king's room 2         0          2       4, 5        4
//   mountain           3         2          3       6, 7        5
//   training ground    4         1          -        -          6
// Notice 4 is the dragon altar.
//
// The manager lives on the play scene's manager object, so its ad waiters outlive the screen.
// "Its object" is the screen (obj_DungeonScreen) its builder assigns; a small view component
// on that screen runs OnScreenShown / OnScreenHidden when it is enabled or disabled.
//
// Files: DungeonManager.cpp the shared rules (tickets, refill, gates, ad entries, charge,
// battle end, notices, tabs); DungeonAdventure.cpp the adventure dungeon; DungeonScreen.cpp
// the screen builder; DungeonRoom.cpp, DungeonNest.cpp and DungeonMountain.cpp the four
// other dungeons, DungeonsTwoScreen.cpp their popups.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/StageManager.h"
#include "engine/Engine.h"
#include "platform/BigInteger.h"
#include "platform/Format.h"
#include "platform/Statics.h"

class UIManager;
class UISkillManager;
class MissionManager;
class RewardManager;
class DragonAltarManager;
class EnemyContainer;
class SkillManager;

class DungeonManager : public engine::Component {
 public:
  using BigInteger = platform::BigInteger;

  static inline DungeonManager* instance = nullptr;

  // ---- Numbering helpers.
  static constexpr int kTickets = 4;   // ticket index 0 adventure, 1 nest, 2 room, 3 mountain
  static constexpr int kLocks = 4;     // lock index 0 room, 1 training, 2 mountain, 3 nest
  static constexpr int kNotices = 15;  // 0..3 dungeons (lock order), 4 altar, 5..14 maps 1..10
  static constexpr int kMaps = 10;
  static constexpr int kDifficulties = 4;
  static constexpr int kHandPoints = 14;

  // ---- Framework statics (loaded at the title scene, stored at each change).
  static inline int iDungeonTicketDay = 0;             // "DUNGEON_TICKET_DAY", 0..31
  static inline std::array<int, 4> iDungeonTicket{};   // by ticket index
  static inline std::array<int, 4> iDungeonAdsEnter{}; // ad entries used today, by ticket index
  // Set when an ad entry has been granted; cleared by the next charge. The mark belongs to
  // the dungeon it was granted for (iAdsEnterTicket) and is dropped when that fight is lost.
  static inline bool bAdsEnterFlag = false;
  static inline int iAdsEnterTicket = -1;
  // Hero level that opens adventure map 1..10.
  static constexpr std::array<int, 10> iAdventureEnterLevelLimit{20, 40, 70, 110, 160, 220, 290, 370, 460, 560};
  // Stages cleared that open a dungeon, by lock index.
  static constexpr std::array<int, 4> iDungeonEnterStageLimit{50, 200, 100, 500};

  // ---- Framework instance fields.
  std::array<int, 4> iDungeonMaxTicket{6, 3, 3, 3};
  std::array<int, 4> iDungeonAdsEnterLimit{2, 2, 2, 2};
  int iTabSlotIndex = 0;
  bool bTutorialdHandPointActive = false;
  platform::DateTime datetime_TicketTime{};
  int iBattleClear = 0;
  bool bBattleClearSuccess = false;
  std::vector<int> list_ObjPoolIndex;  // pending unlock notices, in arrival order
  static inline const std::array<std::string, 15> sObjPoolDescription{
      "[던전] 용왕의 방 오픈", "[던전] 수련장 오픈", "[던전] 오행산 파괴 오픈", "[던전] 용의 둥지 오픈", "용의 제단 오픈",
      "[모험] 검은숲 1 오픈",  "[모험] 검은숲 2 오픈", "[모험] 검은숲 3 오픈",  "[모험] 검은숲 4 오픈",
      "[모험] 검은숲 5 오픈",  "[모험] 검은숲 6 오픈", "[모험] 검은숲 7 오픈",  "[모험] 검은숲 8 오픈",
      "[모험] 검은숲 9 오픈",  "[모험] 검은숲 10 오픈"};
  // The mountain's reward button: black at 195/255, and clear.
  static inline const std::array<engine::Color, 2> color_RewardBtn{engine::Color(0, 0, 0, 195.0f / 255.0f),
                                                                   engine::Color(0, 0, 0, 0)};

  // ---- Scene objects (set by the screen builder; any may be null in tests).
  engine::GameObject* obj_DungeonScreen = nullptr;  // "its object"
  std::array<engine::GameObject*, 2> obj_TabSlot{};
  std::array<engine::GameObject*, kHandPoints> obj_TutorialHandPoint{};
  std::vector<engine::GameObject*> obj_ObjPool;  // notice banners
  std::vector<engine::Text*> text_ObjPool;
  std::array<engine::GameObject*, 4> obj_DungeonBtnLock{}, obj_DungeonBsetScoreBG{};
  std::array<engine::Text*, 4> text_DungeonBestScore{};
  std::array<engine::GameObject*, 4> obj_DungeonTicketText{}, obj_DungeonEnterText{}, obj_DungeonSweepEnterText{};
  std::array<engine::GameObject*, 4> obj_DungeonAdsTicketText{}, obj_DungeonAdsEnterText{}, obj_DungeonSweepAdsEnterText{};
  std::array<engine::Text*, 4> text_DungeonTicket{}, text_DungeonAdsEnter{};

  // ---- Links.
  UIManager* _UIManager = nullptr;
  UISkillManager* _UISkillManager = nullptr;
  MissionManager* _MissionManager = nullptr;
  RewardManager* _RewardManager = nullptr;
  DragonAltarManager* _DragonAltarManager = nullptr;
  StageManager* _StageManager = nullptr;
  EnemyContainer* _EnemyContainer = nullptr;
  SkillManager* _SkillManager = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // ---- Framework.
  void AwakeInit_DungeonData();
  void OnScreenShown();   // the screen object enabled
  void OnScreenHidden();  // the screen object disabled
  void TicketDayChk();
  void DungeonTicketLabelsSet();  // the labels of every ticket index from the current counts
  void DungeonPopUpSet();
  void DungeonTicketBtnSet(int index, bool enable);
  void TabSlotBtn(int index);
  void DungeonEnterBtn(int index);
  bool DungeonAdsEnterTry(int index);
  void AdsTry(int index);
  // The end of the ad of action `index` (the gateway's waiter calls it once).
  void cou_WaitReward(int index, bool success);
  // Charge of a won battle (count 1) or a sweep (its count) of ticket index `ticket`.
  // `redrawAds`/`redrawTicket` say which label the caller redraws now.
  void DungeonCharge(int ticket, int count, bool redrawAds = true, bool redrawTicket = true);
  void BattleClear(int _battletype, bool _success);
  void TutorialHandPointDisable();
  static int iAdventureEnterLevel(int level);
  static int iDungeonEnterStage(int stage);
  virtual void ObjPoolIndexSort(int index);
  void ObjPoolSet();
  void ObjPoolActiveBtn(int index);
  void ObjPoolActive(int index);
  void ObjPoolHideBtn(int index);
  // Stored values clamped into their ranges (a damaged store or a restore), logged.
  static void ClampStoredDungeonValues();
  // Stores the framework's counts.
  static void SaveTicket(int index);
  static void SaveAdsEnter(int index);

  // ---- Adventure dungeon (DungeonAdventure.cpp).
  static inline int iAdventureSelectStage = 0;    // "ADVENTURE_DUNGEON_SELECT_STAGE", map 0..9
  static inline int iAdventureSelectChapter = 0;  // "ADVENTURE_DUNGEON_SELECT_CHAPTER", difficulty 0..3
  static inline int iAdventureClearChapter = 0;   // "ADVENTURE_DUNGEON_CLEAR_CHAPTER", 0..3
  static inline int iAdventureClearStage = 0;     // "ADVENTURE_DUNGEON_CLEAR_STAGE", 0..10
  static inline int iAdventureEnemyKillCnt = 0;   // kills in the running fight
  static constexpr std::array<int, 4> iAdventureRewardVal_02_1{1, 11, 21, 31};
  static constexpr std::array<int, 4> iAdventureRewardVal_01{20, 180, 1600, 14000};
  static constexpr std::array<int, 4> iAdventureRewardSkillBookAmount{1, 2, 3, 4};
  static inline std::array<int, 10> AdventureMonsterAmount{40, 40, 40, 40, 40, 40, 40, 40, 40, 40};
  static inline const std::array<std::string, 4> sAdventureDifficultyName{"EASY", "NORMAL", "HARD", "HELL"};
  static inline const std::array<std::string, 4> sAdventureDifficultyColorHex{"91FF3D", "0099FF", "9200FF", "FF002A"};
  static inline const std::array<engine::Color, 4> color_AdventureDifficulty{
      engine::Color::Hex(0x91FF3D), engine::Color::Hex(0x0099FF), engine::Color::Hex(0x9200FF),
      engine::Color::Hex(0xFF002A)};
  static inline BigInteger bi_AdventureEnemyHPreturnval, bi_AdventureEnemyDefensereturnval;

  std::array<engine::GameObject*, 10> obj_AdventureStageSelectImage{}, obj_AdventureMapFlag{}, obj_AdventureLevelLockImage{};
  std::array<engine::Image*, 10> image_AdventureFlag{};
  std::array<std::string, 4> sprt_Flag{"flag_0", "flag_1", "flag_2", "flag_3"};
  engine::GameObject* obj_AdventurePopUp = nullptr;
  std::array<engine::GameObject*, 4> obj_AdventureDifficultyBtnOutLine{}, obj_AdventureDifficultyDisableBtn{};
  std::array<engine::GameObject*, 2> obj_AdventureStageBtn{};  // 0 previous map, 1 next map
  engine::Text* text_AdventureStageTitle = nullptr;
  engine::Text* text_AdventureStageDifficulty = nullptr;
  engine::GameObject* obj_AdventureBattleFreeText = nullptr;
  std::array<StageGetItemInfo, 4> info_AdventureReward{};  // 0 active, 1 passive, 2 stones, 3 gold
  // The reward popup every dungeon shares.
  engine::GameObject* obj_AdventureRewardPopUp = nullptr;
  std::array<StageGetItemInfo, 8> info_GetAdventureReward{};
  engine::Text* text_AdventureRewardPopUpTitle = nullptr;
  engine::GameObject* obj_AdventureRewardRetryBtn = nullptr;
  engine::GameObject* obj_TrainingNextStageBtn = nullptr;

  void AdventureUISet();
  void AdventureLevelLockSet();
  void AdventureMapStageBtn(int index);
  void AdventureStageBtn(int val);
  void AdventureDifficultyBtn(int index);
  void AdventureStagePopUpSet();
  void AdventureBattleBtn();
  void AdventureBattle();
  void AdventureSweepBtn();
  void AdventureSweepTry(int _sweapcount);
  void AdventureBattleSuccess();
  virtual void AdventureBattleFailed();
  void AdventureGetRewardPopUpSet();
  // The reward popup's retry: the same selection again.
  void AdventureRewardRetryBtn();
  static int iAdventureRewardVal_02(int difficulty, int map);
  static int64_t lAdventureClearGold(int difficulty, int map);
  static int iAdventureClearEnchantStone(int difficulty, int map);
  static BigInteger bi_AdventureEnemyHP();
  static BigInteger bi_AdventureEnemyDefense();
  // Whether the selection is the free first clear (the next map on EASY).
  static bool bAdventureFreeEntry();

  // ==== The dragon king's room and the training ground (DungeonRoom.cpp), the dragon's nest
  // (DungeonNest.cpp, its bar in StageDragonBar.cpp), the five-elements mountain
  // (DungeonMountain.cpp); their popups are built by BuildDungeonsTwoPopups.
  //
  // Bounds: stored stages, levels, scores and claims read below 0 as 0; a room selection above
  // the cleared stage as the cleared stage; values no play reaches are capped (logged), so no
  // memo list can exhaust memory.
  static constexpr int kMaxLadderStage = 10000;        // room, training and mountain values
  static constexpr int kMaxDragonLevel = 2000000000;   // nest levels: n + 1 still fits an int
  static constexpr int kDragonMemoCap = 1 << 16;       // nest levels kept in the memo list
  static inline int dragonMemoCap = kDragonMemoCap;     // the cap in effect (tests use a smaller one)
  static constexpr int kDragonLevelsPerStep = 4096;    // nest levels walked per frame at most

  // Dragon king's room.
  static inline int iDragonKingsRoomSelectStage = 0;  // s, "DRAONGKINGSROOM_SELECT_STAGE"
  static inline int iDragonKingsRoomClearStage = 0;   // c, "DRAONGKINGSROOM_CLEAR_STAGE"
  static inline int iDragonKingsRoomEnemyKillCnt = 0;
  static inline int iDragonKingsRoomEnemyCount = 30;
  static inline std::vector<BigInteger> bi_dragonkingsroombosshp, bi_dragonkingsroombossdefence;
  static inline BigInteger bi_DragonKingsRoomBossHPreturnval, bi_DragonKingsRoomBossDefencereturnval;
  engine::GameObject* obj_DragonKingsRoomStagePopUp = nullptr;
  engine::Text* text_DragonKingsRoomStage = nullptr;
  std::array<StageGetItemInfo, 3> info_DragonKingsRoomReward{};  // ruby, gold, experience
  std::array<engine::GameObject*, 2> obj_DragonKingsRoomStageBtn{};  // back, forward
  static BigInteger bi_DragonKingsRoomBossHP(int index);
  static BigInteger bi_DragonKingsRoomBossDefence(int index);
  BigInteger bi_DragonKingsRoomGetRuby(int index);
  BigInteger bi_DragonKingsRoomGetGold(int index);
  BigInteger bi_DragonKingsRoomGetExp(int index);
  void DragonKingsRoomStagePopUpSet();
  void DragonKingsRoomStageBtn(int val);
  void DragonKingsRoomBattleBtn();
  void DragonKingsBattle();
  void DragonKingsRoomSweepBtn();
  void DragonKingsRoomSweepTry(int _sweapcount);
  virtual void DragonKingsRoomSuccess();
  virtual void DragonKingsRoomBattleFailed();
  void DragonKingsRoomGetRewardPopUpSet();
  // The stage advance after a won fight: a win at the highest open stage opens the next.
  void DragonKingsRoomStageAdvance();

  // Training ground.
  static inline int iTrainingGroundClearStage = 0;  // T, "TRAININGGROUND_DUNGEON_CLEAR_STAGE"
  static inline std::vector<BigInteger> bi_traininggroundbosshp;
  static inline BigInteger bi_TrainingGroundBossHPreturnva;
  static BigInteger bi_TrainingGroundBossHP(int index);
  BigInteger bi_TraniningGroundGetRuby(int index);
  void TrainingGroundBattleBtn();
  virtual void TrainingGroundBattleSuccess();
  virtual void TrainingGroundBattleFailed();
  void TrainingGroundGetRewardPopUpSet();

  // Dragon's nest.
  static inline int iDragonAttackCount = 0;        // n, levels cleared in the running fight
  static inline int iDragonDungeonClearStage = 0;  // B, "DRAGON_DUNGEON_CLEAR_STAGE"; opens the altar
  static inline std::vector<BigInteger> bi_dragonbosshp;
  static inline BigInteger bi_DragonBossHPreturnval;
  engine::GameObject* obj_DragonStagePopUp = nullptr;
  engine::Text* text_DragonPopUp_BestScore = nullptr;
  engine::GameObject* obj_DragonStagePopUpBestText = nullptr;
  engine::Text* text_DragonPopUp_Reward_Amount = nullptr;
  static BigInteger bi_DragonBossHP(int index);
  static BigInteger bi_DragonBossDefense();
  // The power term level i adds: "F0" of (390 (i + 1)) ^ 2.58 in double, exponent as a float.
  static void DragonLevelTermInto(int i, BigInteger& out);
  BigInteger bi_DragonBossReward(int index);
  void DragonPopUpBtn();
  void DragonPopUpSet();
  void DragonBattleBtn();
  void DragonBattle();
  virtual void DragonBattleSuccess();
  virtual void DragonBattleFailed();
  void DragonGetRewardPopUpSet();
  void DragonSweepSweepBtn();
  void DragonSweepTry(int _sweapcount);

  // Five-elements mountain.
  static inline int iMountainDestroydKillCnt = 0;     // k
  static inline int iMountainDestroydCreateCnt = 0;
  static inline int iMountainDestroydClearStage = 0;  // B, "MOUNTAINDESTROYD_CLEAR_STAGE"
  static inline int iMountainRewardGetIndex = 0;      // i, "MOUNTAINDESTROYD_GET_REWARD"
  static inline std::vector<BigInteger> bi_mountaindestroydhp;
  static inline BigInteger bi_MontainDestroyHPreturnval;
  engine::Vec2 v3_MountainCreatePos{};
  engine::GameObject* obj_MountainStagePopUp = nullptr;
  engine::Text* text_MountainPopUp_BestScore = nullptr;
  engine::GameObject* obj_MountainStagePopUpBestText = nullptr;
  engine::Text* text_MountainPopUp_Reward_01_Amount = nullptr;
  engine::Text* text_MountainPopUp_Reward_02_Text = nullptr;
  engine::Text* text_MountainPopUp_Reward_02_Amount = nullptr;
  engine::Image* image_MountainPopUp_Reward_02_GetBtn = nullptr;
  static BigInteger bi_MontainDestroyHP(int index);
  BigInteger bi_MountainDestroydGetSapphire(int index);
  int iMountainRewardGetLevel();
  int iMountainRewardGetAmout();
  void MountainPopUpBtn();
  void MountainPopUpSet();
  void MountainSuccessRewardBtn();
  void MountainDestroydBattleBtn();
  void MountainDestryedBattle();
  virtual void MountainDestroydSuccess();
  virtual void MountainDestroydFailed();
  void MountainDestroydGetRewardPopUpSet();
  void MountainSweepBtn();
  void MountainSweepTry(int _sweapcount);

  // The stored values of the four dungeons read back at the title scene, bounded (logged).
  static void LoadDungeonsTwoData();

 private:
  void ShowRewardSlots(std::initializer_list<int> slots);
  void RewardPopUpButtons(bool nextStage);
  void BestScoreLabel(int lock, int value);
  engine::RoutineHandle dragonSettle_ = 0;
  engine::Routine Cou_DragonSettleThenPay();
  void DragonPay();

 private:
  void TicketLabelSet(int index);
  void HandPointShow(int index);
  void SetAdsEnterMark(int ticket);
};

// The view on the screen object: its enable and disable are the screen's shown and hidden steps.
class DungeonScreenView : public engine::Component {
 public:
  DungeonManager* manager = nullptr;
  void OnEnable() override {
    if (manager) manager->OnScreenShown();
  }
  void OnDisable() override {
    if (manager) manager->OnScreenHidden();
  }
};

// Builds the dungeon screen (tabs, the adventure's maps and stage popup, the four dungeon
// cards, the hand pointers), the shared reward popup and the notice banners; assigns the
// manager's fields. `main` is the main canvas (banners), `popups` the popup canvas.
void BuildDungeonScreen(DungeonManager* manager, engine::GameObject* main, engine::GameObject* popups);
// The reward popup every dungeon's fight result shows (the one reward grid; slots 0..7 by
// reward kind), on `popups`; BuildDungeonScreen makes it.
void BuildDungeonRewardPopup(DungeonManager* manager, engine::GameObject* popups);

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kDungeonManagerStatics{
    "DungeonManager", platform::StaticsScope::Run,
    DungeonManager::iDungeonTicketDay,
    DungeonManager::iDungeonTicket,
    DungeonManager::iDungeonAdsEnter,
    DungeonManager::bAdsEnterFlag,
    DungeonManager::iAdsEnterTicket,
    DungeonManager::iAdventureSelectStage,
    DungeonManager::iAdventureSelectChapter,
    DungeonManager::iAdventureClearChapter,
    DungeonManager::iAdventureClearStage,
    DungeonManager::iAdventureEnemyKillCnt,
    DungeonManager::AdventureMonsterAmount,
    DungeonManager::bi_AdventureEnemyHPreturnval,
    DungeonManager::bi_AdventureEnemyDefensereturnval,
    DungeonManager::iDragonDungeonClearStage,
    DungeonManager::iDragonKingsRoomSelectStage,
    DungeonManager::iDragonKingsRoomClearStage,
    DungeonManager::iMountainDestroydClearStage,
    DungeonManager::iMountainRewardGetIndex,
    DungeonManager::iTrainingGroundClearStage,
    DungeonManager::iMountainDestroydKillCnt,
    DungeonManager::iMountainDestroydCreateCnt,
    DungeonManager::iDragonAttackCount,
    DungeonManager::iDragonKingsRoomEnemyKillCnt,
    DungeonManager::iDragonKingsRoomEnemyCount};

// Builds the room's stage popup, the nest and mountain popups and, when the manager has none
// yet, the shared reward popup on `popupCanvas`, and assigns them to the manager's fields.
void BuildDungeonsTwoPopups(DungeonManager* manager, engine::GameObject* popupCanvas);
