// Leaderboards. For now the settings the title hands out, the own row id and the open tab;
// the boards themselves come with the play scene's ranking screen.
#pragma once
#include <string>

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
