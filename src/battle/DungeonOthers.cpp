// The four other dungeons (dragon's nest, dragon king's room, five-elements mountain,
// training ground): least forms until their own rules land. A passed entry gate and their ad
// actions answer that the content is still being built; their formulas give 0.
#include "battle/DungeonManager.h"

using platform::BigInteger;

void DungeonManager::DragonPopUpBtn() { DevelopTaost(); }
void DungeonManager::DragonKingsRoomStagePopUpSet() { DevelopTaost(); }
void DungeonManager::MountainPopUpBtn() { DevelopTaost(); }
void DungeonManager::TrainingGroundBattleBtn() { DevelopTaost(); }

void DungeonManager::DragonBattle() { DevelopTaost(); }
void DungeonManager::DragonSweepTry(int) { DevelopTaost(); }
void DungeonManager::DragonKingsRoomBattle() { DevelopTaost(); }
void DungeonManager::DragonKingsRoomSweepTry(int) { DevelopTaost(); }
void DungeonManager::MountainDestroydBattle() { DevelopTaost(); }
void DungeonManager::MountainDestroydSweepTry(int) { DevelopTaost(); }

void DungeonManager::DragonGetRewardPopUpSet() {}
void DungeonManager::DragonKingsRoomGetRewardPopUpSet() {}
void DungeonManager::MountainDestroydGetRewardPopUpSet() {}
void DungeonManager::TrainingGroundGetRewardPopUpSet() {}

BigInteger DungeonManager::bi_DragonKingsRoomBossHP(int) { return BigInteger(0); }
BigInteger DungeonManager::bi_DragonKingsRoomBossDefence(int) { return BigInteger(0); }
BigInteger DungeonManager::bi_MontainDestroyHP(int) { return BigInteger(0); }
BigInteger DungeonManager::bi_DragonBossHP(int) { return BigInteger(0); }
BigInteger DungeonManager::bi_DragonBossDefense() { return BigInteger(0); }
BigInteger DungeonManager::bi_TrainingGroundBossHP(int) { return BigInteger(0); }
