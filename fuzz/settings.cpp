// settings.json: any file loads without a crash, is never written, and loads the same twice
// (the same refused names, the same message); the values it leaves are readable.
#include "FuzzSupport.h"
#include "platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzzing::FreshScratch();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzzing::WriteBytes(dir / "settings.json", bytes);
  platform::Settings::Reset();
  std::string first;
  platform::Settings::Load(dir.string(), &first);
  std::vector<std::string> refused = platform::Settings::Refused();
  platform::SettingsData once = platform::Settings::Get();
  platform::Settings::Reset();
  std::string second;
  platform::Settings::Load(dir.string(), &second);
  fuzzing::Require(first == second, "the same message for the same file");
  fuzzing::Require(refused == platform::Settings::Refused(), "the same refused names for the same file");
  fuzzing::Require(once.privateKey == platform::Settings::Get().privateKey, "the same keys for the same file");
  fuzzing::Require(once.checkKeys == platform::Settings::Get().checkKeys, "the same check keys for the same file");
  fuzzing::Require(fuzzing::ReadBytes(dir / "settings.json") == bytes, "the settings file is never written");
  platform::Settings::Reset();
  return 0;
}
