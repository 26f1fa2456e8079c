/*
 * Copies the service ids and key from the platform settings into static fields of the sign-in and
 * ranking classes, so no instance is needed and a repeated call just overwrites them.
 */
#include "online/APIManager.h"

#include "online/LoginManager.h"
#include "online/RankManager.h"
#include "platform/Settings.h"

void APIManager::ServiceSettingsSet() {
  const platform::SettingsData& s = platform::Settings::Get();
  LoginManager::sBackEndClientAppID = s.serviceAppId;
  LoginManager::sBackEndSignatureKey = s.signatureKey;
  RankManager::sStageRankUUID = s.stageLeaderboardId;
  RankManager::sStageRankTable = "stageranking";
  RankManager::sStageRankColumn = "stage";
  RankManager::sDamageRankUUID = s.damageLeaderboardId;
  RankManager::sDamageRankTable = "damageranking";
  RankManager::sDamageRankColumn = "damage";
}
