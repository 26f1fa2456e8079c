#include "online/OnlineSetup.h"

#include <filesystem>
#include <memory>
#include <utility>

#include "platform/DataFolder.h"
#include "platform/DesktopGamesSignIn.h"
#include "platform/LocalGameService.h"
#include "platform/LocalServiceAdmin.h"
#include "platform/Settings.h"
#include "platform/ScriptedGameService.h"
#include "platform/Log.h"
#include "platform/PurchaseStores.h"

namespace {
std::string g_notice;
}

std::string TakeServiceNotice() { return std::exchange(g_notice, std::string()); }

bool InstallLocalOnline() {
  platform::SetGamesSignIn(std::make_unique<platform::DesktopGamesSignIn>());
  const std::string& dir = platform::Settings::Get().dataDir;
  // A folder that takes no writes: the service file is left alone (the save's notice says why).
  if (!platform::ProbeDataFolder(dir).ok()) {
    platform::LogWarn("game service: not available: the data folder " + dir + " cannot be written");
    platform::SetService(platform::MakeUnavailableService("local service not available"));
    return false;
  }
  platform::ServiceOpenReport report;
  std::unique_ptr<platform::LocalGameService> service =
      platform::LocalGameService::Open(platform::LocalServiceOptions::FromSettings(), &report);
  if (report.movedAside) {
    platform::LogWarn("game service: service.db was moved aside: " + report.message);
    g_notice = "로컬 서비스 파일(service.db)을 읽을 수 없어 새로 만들었습니다.\n"
               "이전 파일은 지우지 않고 따로 보관했습니다:\n" +
               std::filesystem::path(report.movedAsidePath).filename().string();
  }
  // The file may have been moved aside and still give no service. This text then replaces the one
  // set above, as one notice is all that is kept.
  if (!service) {
    platform::LogWarn("game service: not available: " + report.message);
    g_notice = "로컬 서비스 파일(service.db)을 열 수 없어 로그인할 수 없습니다.\n자세한 내용은 로그(harudan.log)에 있습니다.";
    platform::SetService(platform::MakeUnavailableService("local service not available"));
    return false;
  }
  platform::SetService(std::move(service));
  // Purchases go to the desktop test store; its unconfirmed purchases sit beside the save.
  platform::SetPurchases(std::make_unique<platform::LocalTestStore>(platform::Settings::Get().dataDir + "/test_store.json"));
  CreateNoticeCoupons(platform::Settings::Get().dataDir);
  return true;
}

// The "notice_coupons" entry decides whether to create, not a search for the coupons themselves,
// so one that an administrator has removed does not come back at the next start.
void CreateNoticeCoupons(const std::string& dataDir) {
  std::unique_ptr<platform::LocalServiceAdmin> admin = platform::LocalServiceAdmin::Open(dataDir);
  if (!admin || !admin->Db().Meta("notice_coupons").empty()) return;
  // Codes and amounts pair up by position: in the second coupon 102 goes with 3000 (rubies) and
  // 101 with 100000 (gold).
  bool ok = admin->CreateCoupon("KWAZ", "102", "1000", std::nullopt, std::nullopt) &&
            admin->CreateCoupon("MIRVEK318", "102,101", "3000,100000", std::nullopt, std::nullopt);
  if (!ok) platform::LogWarn("game service: the notices' coupons could not all be created");
  admin->Db().SetMeta("notice_coupons", "1");
}

void InstallMemoryOnline() {
  platform::SetGamesSignIn(std::make_unique<platform::ScriptedGamesSignIn>());
  platform::SetService(std::make_unique<platform::ScriptedGameService>());
  platform::SetPurchases(std::make_unique<platform::ScriptedPurchaseService>());
}
