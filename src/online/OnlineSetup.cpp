#include "online/OnlineSetup.h"

#include <memory>

#include "platform/DesktopGamesSignIn.h"
#include "platform/LocalGameService.h"
#include "platform/LocalServiceAdmin.h"
#include "platform/Settings.h"
#include "platform/ScriptedGameService.h"
#include "platform/Log.h"
#include "platform/PurchaseStores.h"

bool InstallLocalOnline() {
  platform::SetGamesSignIn(std::make_unique<platform::DesktopGamesSignIn>());
  platform::ServiceOpenReport report;
  std::unique_ptr<platform::LocalGameService> service =
      platform::LocalGameService::Open(platform::LocalServiceOptions::FromSettings(), &report);
  if (report.movedAside) platform::LogWarn("game service: a damaged service.db was moved aside: " + report.message);
  if (!service) {
    platform::LogWarn("game service: not available: " + report.message);
    return false;
  }
  platform::SetService(std::move(service));
  // Purchases go to the desktop test store; its unconfirmed purchases sit beside the save.
  platform::SetPurchases(std::make_unique<platform::LocalTestStore>(platform::Settings::Get().dataDir + "/test_store.json"));
  CreateNoticeCoupons(platform::Settings::Get().dataDir);
  return true;
}

void CreateNoticeCoupons(const std::string& dataDir) {
  std::unique_ptr<platform::LocalServiceAdmin> admin = platform::LocalServiceAdmin::Open(dataDir);
  if (!admin || !admin->Db().Meta("notice_coupons").empty()) return;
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
