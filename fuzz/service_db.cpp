// The local service's database open: any service.db opens, or is moved aside byte for byte
// and a fresh one takes its place; the opened service answers its first calls (the server
// clock, a guest sign-in) without a crash.
#include "FuzzSupport.h"
#include "platform/LocalGameService.h"
#include "platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzzing::FreshScratch();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzzing::WriteBytes(dir / "service.db", bytes);
  platform::Settings::Reset();
  platform::Settings::Get().dataDir = dir.string();
  platform::ServiceOpenReport report;
  std::unique_ptr<platform::LocalGameService> s =
      platform::LocalGameService::Open(platform::LocalServiceOptions::FromSettings(), &report);
  if (report.movedAside)
    fuzzing::Require(fuzzing::ReadBytes(report.movedAsidePath) == bytes, "the damaged file is kept as it was");
  if (!s) return 0;
  (void)s->ServerTime();
  platform::ServiceResult init = s->ServiceInitialise({platform::Settings::Get().serviceAppId, platform::Settings::Get().signatureKey});
  if (init.success) (void)s->GuestSignIn();
  return 0;
}
