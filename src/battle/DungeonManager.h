// DungeonManager: the dungeon screen, tickets and the unlock-notice banners.
#pragma once
#include <array>
#include <vector>

#include "engine/Engine.h"
#include "platform/BigInteger.h"
#include "platform/Statics.h"

class DungeonManager : public engine::Component {
 public:
  // Dragon nest levels cleared ("DRAGON_DUNGEON_CLEAR_STAGE"); opens the dragon altar.
  static inline int iDragonDungeonClearStage = 0;
  // Tickets by ticket index: 0 adventure, 1 dragon's nest, 2 dragon king's room, 3 mountain.
  static inline std::array<int, 4> iDungeonTicket{};
  // Adventure difficulty being cleared (0..3) and maps cleared on it (0..10).
  static inline int iAdventureClearChapter = 0;
  static inline int iAdventureClearStage = 0;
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
  static inline int iDragonKingsRoomSelectStage = 0;
  static inline int iMountainDestroydKillCnt = 0;
  static inline int iDragonAttackCount = 0;
  static inline int iTrainingGroundClearStage = 0;
  static platform::BigInteger bi_AdventureEnemyHP();
  static platform::BigInteger bi_AdventureEnemyDefense();
  static platform::BigInteger bi_DragonKingsRoomBossHP(int level);
  static platform::BigInteger bi_DragonKingsRoomBossDefence(int level);
  static platform::BigInteger bi_MontainDestroyHP(int kills);
  static platform::BigInteger bi_DragonBossHP(int count);
  static platform::BigInteger bi_DragonBossDefense();
  static platform::BigInteger bi_TrainingGroundBossHP(int level);
  virtual void AdventureBattleFailed() {}
  virtual void DragonBattleSuccess() {}
  virtual void DragonBattleFailed() {}
  virtual void DragonKingsRoomBattleFailed() {}
  virtual void MountainDestroydSuccess() {}
  virtual void MountainDestroydFailed() {}
  virtual void TrainingGroundBattleFailed() {}
  // ---- End of the stage loop's members.
  // ---- What enemies and bosses read and write (minimal until the dungeons land).
  static inline int iAdventureEnemyKillCnt = 0;
  static inline int iAdventureSelectStage = 0;
  // Enemies of each adventure map (placeholder counts until the adventure dungeon lands).
  static inline std::array<int, 10> AdventureMonsterAmount{30, 30, 30, 30, 30, 30, 30, 30, 30, 30};
  static inline int iDragonKingsRoomEnemyKillCnt = 0;
  static inline int iDragonKingsRoomEnemyCount = 30;
  static inline int iMountainDestroydCreateCnt = 0;
  engine::Vec2 v3_MountainCreatePos{};
  // The dungeon (1-based) that opens at exactly this stage count, else 0.
  static int iDungeonEnterStage(int stage) { (void)stage; return 0; }
  virtual void TrainingGroundBattleSuccess() {}
  // ---- End of the enemies' members.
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
inline const platform::StaticsRegistration kAdventureClearStatics{
    "DungeonManager", platform::StaticsScope::Run, DungeonManager::iAdventureClearChapter,
    DungeonManager::iAdventureClearStage};
