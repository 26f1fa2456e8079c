// Start-up settings of the title scene: the build's version and update number, and the service
// settings handed to the sign-in controller and the leaderboards. The ids and the key come
// from platform::Settings; tables and columns are fixed.
#pragma once
#include <string>

class APIManager {
 public:
  static inline std::string GameVersion = "1.0.4";
  static inline int BackEndUpdateVersion = 4;

  // Fills LoginManager's app id and key and RankManager's board ids, tables and columns.
  // Runs when the title scene is built, before the title controller reads GameVersion.
  static void ServiceSettingsSet();
};
