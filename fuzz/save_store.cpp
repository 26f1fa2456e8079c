// The save store's open and decode: any save.db opens, or is moved aside byte for byte and a
// fresh store takes its place (nothing deleted, nothing else written). An opened store reads
// every entry without a crash, and what it holds survives a close and a new open.
#include <map>

#include "FuzzSupport.h"
#include "platform/PrefStore.h"

namespace {
std::map<std::string, std::string> Contents(platform::PrefStore& s) {
  std::map<std::string, std::string> m;
  for (const std::string& k : s.Keys()) m[k] = s.GetString(k) + "|" + std::to_string(s.GetInt(k)) + "|" +
                                                std::to_string(s.GetFloat(k));
  return m;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzzing::FreshScratch();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto path = dir / "save.db";
  fuzzing::WriteBytes(path, bytes);
  platform::StoreOpenReport report;
  std::unique_ptr<platform::PrefStore> store = platform::OpenSqlitePrefStore(path.string(), &report);
  fuzzing::Require(store != nullptr, "a store always comes back");
  if (report.movedAside) {
    fuzzing::Require(fuzzing::ReadBytes(report.movedAsidePath) == bytes, "the damaged file is kept as it was");
    fuzzing::Require(!report.restored, "no backup exists to restore from");
  }
  std::map<std::string, std::string> before = Contents(*store);
  store.reset();  // closes
  if (!report.ok) return 0;
  platform::StoreOpenReport again;
  store = platform::OpenSqlitePrefStore(path.string(), &again);
  fuzzing::Require(again.ok && !again.movedAside, "a store that opened opens again");
  fuzzing::Require(Contents(*store) == before, "the entries survive a close and an open");
  return 0;
}
