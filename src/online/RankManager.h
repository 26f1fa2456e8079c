// Leaderboards. For now the settings the title hands out, the own row id and the open tab;
// the boards themselves come with the play scene's ranking screen.
#pragma once
#include <string>

#include "platform/Statics.h"

class RankManager {
 public:
  static inline std::string sStageRankUUID;
  static inline std::string sStageRankTable;
  static inline std::string sStageRankColumn;
  static inline std::string sDamageRankUUID;
  static inline std::string sDamageRankTable;
  static inline std::string sDamageRankColumn;

  // The service's row id ("inDate") of the player's own row last read or inserted.
  static inline std::string sUserInDate;
  // The open leaderboard tab: 0 damage, 1 stage.
  static inline int iRankTabIndex = 0;
};

// Back to a new start with the other statics (platform/Statics.h); the title sets the tab.
inline const platform::StaticsRegistration kRankManagerStatics{
    "RankManager", platform::StaticsScope::Run, RankManager::sStageRankUUID, RankManager::sStageRankTable,
    RankManager::sStageRankColumn, RankManager::sDamageRankUUID, RankManager::sDamageRankTable,
    RankManager::sDamageRankColumn, RankManager::sUserInDate, RankManager::iRankTabIndex};
