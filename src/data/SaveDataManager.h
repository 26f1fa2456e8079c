// The cloud save. For now the pending restore only: the level, experience and seven
// currencies of a restored server save, kept in memory from the title scene until the
// play scene's main screen writes them to the store (and clears bLoadFlag).
#pragma once
#include <string>
#include "platform/Statics.h"

class SaveDataManager {
 public:
  // Service table of a save slot: 0 is the player's own row in "UserData"; no other table exists.
  static std::string sDataTableName(int table) { return table == 0 ? "UserData" : std::string(); }

  static inline bool bLoadFlag = false;
  static inline int iLoadPlayerLevel = 0;
  static inline std::string sLoadPlayerExp;
  static inline std::string sLoadPlayerGold;
  static inline std::string sLoadPlayerRuby;
  static inline std::string sLoadPlayerDragonCrystal;
  static inline std::string sLoadPlayerSapphire;
  static inline std::string sLoadPlayerEnchanStone;
  static inline std::string sLoadPlayerMileage;
  static inline std::string sLoadPlayerMedal;
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kSaveDataManagerStatics{
    "SaveDataManager", platform::StaticsScope::Run,
    SaveDataManager::bLoadFlag,
    SaveDataManager::iLoadPlayerLevel,
    SaveDataManager::sLoadPlayerExp,
    SaveDataManager::sLoadPlayerGold,
    SaveDataManager::sLoadPlayerRuby,
    SaveDataManager::sLoadPlayerDragonCrystal,
    SaveDataManager::sLoadPlayerSapphire,
    SaveDataManager::sLoadPlayerEnchanStone,
    SaveDataManager::sLoadPlayerMileage,
    SaveDataManager::sLoadPlayerMedal};
