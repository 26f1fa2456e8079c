// DungeonManager: the dungeon screen, tickets and the unlock-notice banners.
#pragma once
#include <array>
#include <initializer_list>
#include <vector>

#include "battle/StageManager.h"
#include "engine/Engine.h"
#include "platform/BigInteger.h"
#include "platform/Statics.h"

class RewardManager;
class UIManager;
class EnemyContainer;
class SkillManager;
class BossController;

class DungeonManager : public engine::Component {
 public:
  using BigInteger = platform::BigInteger;
  // Tickets by ticket index: 0 adventure, 1 dragon's nest, 2 dragon king's room, 3 mountain.
  static inline std::array<int, 4> iDungeonTicket{};
  // Play-scene initialiser (empty until the dungeons land).
  void AwakeInit_DungeonData() {}
  // Hero level that opens adventure map 1..10.
  static constexpr std::array<int, 10> iAdventureEnterLevelLimit{20, 40, 70, 110, 160, 220, 290, 370, 460, 560};
  // Pending unlock notices (0..3 dungeons, 4 dragon altar, 5..14 adventure maps 1..10).
  std::vector<int> list_ObjPoolIndex;

  // The adventure map opened at exactly this level (1-based), else 0.
  static int iAdventureEnterLevel(int level);
  // Queues an unlock notice; a negative index is ignored. Virtual so a test can stand in.
  virtual void ObjPoolIndexSort(int index);
  // ---- Fight values the stage formulas forward to, and the time-out / give-up handlers
  // the stage loop calls (0 and no-ops until the dungeons land; virtual so tests can stand in).
  static platform::BigInteger bi_AdventureEnemyHP();
  static platform::BigInteger bi_AdventureEnemyDefense();
  virtual void AdventureBattleFailed() {}
  // ---- End of the stage loop's members.
  // ---- What enemies and bosses read and write (minimal until the dungeons land).
  static inline int iAdventureEnemyKillCnt = 0;
  static inline int iAdventureSelectStage = 0;
  // Enemies of each adventure map (placeholder counts until the adventure dungeon lands).
  static inline std::array<int, 10> AdventureMonsterAmount{30, 30, 30, 30, 30, 30, 30, 30, 30, 30};
  // The dungeon (1-based) that opens at exactly this stage count, else 0.
  static int iDungeonEnterStage(int stage) { (void)stage; return 0; }
  // ---- End of the enemies' members.
  // ==== Shared dungeon rules the four dungeons below use (stand-ins with the framework's
  // names and meaning: DungeonFrameworkStandIn.cpp).
  static inline DungeonManager* instance = nullptr;
  static inline std::array<int, 4> iDungeonAdsEnter{};  // ad entries used today, by ticket index
  static inline bool bAdsEnterFlag = false;             // an ad entry was granted; the next charge uses it
  std::array<int, 4> iDungeonMaxTicket{6, 3, 3, 3};
  std::array<int, 4> iDungeonAdsEnterLimit{2, 2, 2, 2};
  int iBattleClear = 0;
  bool bBattleClearSuccess = false;
  // The reward popup every dungeon shares: slots 3 gold, 4 dragon crystal, 5 ruby, 6 experience,
  // 7 sapphire.
  engine::GameObject* obj_AdventureRewardPopUp = nullptr;
  std::array<StageGetItemInfo, 8> info_GetAdventureReward{};
  engine::Text* text_AdventureRewardPopUpTitle = nullptr;
  engine::GameObject* obj_AdventureRewardRetryBtn = nullptr;
  engine::GameObject* obj_TrainingNextStageBtn = nullptr;
  std::array<engine::Text*, 4> text_DungeonBestScore{};  // by lock index
  engine::GameObject* obj_DungeonScreen = nullptr;
  RewardManager* _RewardManager = nullptr;
  UIManager* _UIManager = nullptr;
  StageManager* _StageManager = nullptr;
  EnemyContainer* _EnemyContainer = nullptr;
  SkillManager* _SkillManager = nullptr;
  void Awake() override;
  void OnDestroy() override;
  bool DungeonAdsEnterTry(int index);
  void AdsTry(int index);
  void DungeonCharge(int ticket, int count, bool redrawAds = true, bool redrawTicket = true);
  void BattleClear(int _battletype, bool _success);
  // The action of ad action `index` once its ad was watched (or the no-ads purchase is owned).
  void AdsAction(int index);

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
  static inline const std::array<engine::Color, 2> color_RewardBtn{engine::Color(0, 0, 0, 195.0f / 255.0f),
                                                                   engine::Color(0, 0, 0, 0)};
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
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kDungeonManagerStatics{
    "DungeonManager", platform::StaticsScope::Run,
    DungeonManager::iDragonDungeonClearStage,
    DungeonManager::iDragonKingsRoomSelectStage,
    DungeonManager::iMountainDestroydKillCnt,
    DungeonManager::iDragonAttackCount,
    DungeonManager::iTrainingGroundClearStage,
    DungeonManager::iAdventureEnemyKillCnt,
    DungeonManager::iAdventureSelectStage,
    DungeonManager::AdventureMonsterAmount,
    DungeonManager::iDragonKingsRoomEnemyKillCnt,
    DungeonManager::iDragonKingsRoomEnemyCount,
    DungeonManager::iMountainDestroydCreateCnt,
    DungeonManager::iDungeonTicket};
inline const platform::StaticsRegistration kDungeonsTwoStatics{
    "DungeonManager", platform::StaticsScope::Run,
    DungeonManager::iDragonKingsRoomClearStage,
    DungeonManager::iMountainDestroydClearStage,
    DungeonManager::iMountainRewardGetIndex,
    DungeonManager::iDungeonAdsEnter,
    DungeonManager::bAdsEnterFlag};

// Builds the room's stage popup, the nest and mountain popups and, when the manager has none
// yet, the shared reward popup on `popupCanvas`, and assigns them to the manager's fields.
void BuildDungeonsTwoPopups(DungeonManager* manager, engine::GameObject* popupCanvas);
