// Settings: compiled-in defaults overridden by settings.json in the data folder.
// settings.json keys are the field names below (checkKeys: an array of five texts); dataDir
// always comes from the caller. Secrets (signature key, tamper-check constants) are never
// logged or shown.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

struct SettingsData {
  std::string dataDir;          // where the save, the log and the local service live
  std::string fontPath;         // empty: search the usual font folders for NanumGothic
  std::string fontBoldPath;
  std::string serviceAppId = "harudan-local";
  std::string signatureKey = "harudan-local-signature";
  std::string stageLeaderboardId = "stageranking-local";
  std::string damageLeaderboardId = "damageranking-local";
  std::string adUnitId = "harudan-rewarded-local";
  std::string adGameId = "harudan-game-local";
  std::string adPlacement = "Rewarded_Android";
  // Tamper-check constants: one 20-character private key and five 8-character check keys.
  std::string privateKey = "H4rud4nPr1v4teKey20c";
  std::array<std::string, 5> checkKeys{"Qk7Lm2Xa", "Bz9Rt4Wc", "Np3Hs8Ve", "Gd6Jy1Uf", "Tm5Ko0Ri"};
  // Local game service: the key that signs and verifies desktop games sign-in id tokens, and
  // the token lifetimes in seconds (the game refreshes its access token every 8 hours).
  std::string gamesSignInKey = "harudan-local-games-signin";
  // Where the options screen's support mail goes.
  std::string supportMail = "support@harudan.local";
  int accessTokenSeconds = 86400;
  int refreshTokenSeconds = 30 * 86400;
  int idTokenSeconds = 3600;
};

inline constexpr size_t kMaxSettingsBytes = 64 * 1024;

class Settings {
 public:
  // Loads dataDir/settings.json over the defaults; a malformed file is reported through
  // *message and ignored (defaults stay), and so is every key that was ignored (returning
  // true). Only a regular file of at most kMaxSettingsBytes is read.
  static bool Load(const std::string& dataDir, std::string* message = nullptr);
  // What the last Load refused or ignored, by name and reason (never a value).
  static std::vector<std::string>& Refused();
  static SettingsData& Get();
  static void Reset();  // back to the defaults (tests)
};

// $XDG_DATA_HOME/harudan, else ~/.local/share/harudan.
std::string DefaultDataDir();

}  // namespace platform
