// Building and checking the cloud save's "PlayerData" text against a plain JSON dump and parse
// of a document of the same size, in the same run: the slot walk, the nested int text and the
// whole-row check should cost within a small factor of the bare JSON work.
#include <benchmark/benchmark.h>

#include <string>

#include "data/DataManager.h"
#include "online/CloudSaveFormat.h"
#include "platform/Json.h"
#include "platform/PrefStore.h"
#include "platform/Settings.h"

namespace {

void Fill() {
  platform::Settings::Reset();
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  int n = 1;
  for (const cloudsave::Slot& s : cloudsave::IntSlots())
    if (const StoredPropertyInfo* p = DataManager::FindByKey(s.key)) DataManager::SetInt(*p, n++ * 37);
  for (const cloudsave::Slot& s : cloudsave::TextSlots()) {
    const StoredPropertyInfo* p = DataManager::FindByKey(s.key);
    if (!p) continue;
    if (p->kind == StoredKind::Float) DataManager::SetFloat(*p, 12.5f);
    else DataManager::SetText(*p, s.use == cloudsave::Use::Pending ? "123456789012345" : R"({"t":[1,2,3,4,5,6]})");
  }
  DataManager::PLAYER_LEVEL = 50;
}

void CloudSave_BuildAndParsePlayerData(benchmark::State& state) {
  Fill();
  const cloudsave::LoginValues login{50, "1000"};
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = cloudsave::BuildPlayerData(nullptr, nullptr);
    std::string why;
    auto row = cloudsave::ParsePlayerData(login, text, why);
    benchmark::DoNotOptimize(row);
    bytes = text.size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(CloudSave_BuildAndParsePlayerData);

// The check alone, on a prepared text: the part that is not the ~370 tamper-checked store reads.
void CloudSave_ParsePlayerData(benchmark::State& state) {
  Fill();
  const cloudsave::LoginValues login{50, "1000"};
  const std::string text = cloudsave::BuildPlayerData(nullptr, nullptr);
  for (auto _ : state) {
    std::string why;
    auto row = cloudsave::ParsePlayerData(login, text, why);
    benchmark::DoNotOptimize(row);
  }
}
BENCHMARK(CloudSave_ParsePlayerData);

// The primitive: a JSON array of texts of the same total size, dumped and parsed.
void CloudSave_PlainJsonSameSize(benchmark::State& state) {
  Fill();
  const size_t size = cloudsave::BuildPlayerData(nullptr, nullptr).size();
  platform::Json doc = platform::Json::array();
  size_t total = 2;
  for (int i = 0; total < size; ++i) {
    std::string t = "value-" + std::to_string(i * 7919);
    total += t.size() + 3;
    doc.push_back(t);
  }
  for (auto _ : state) {
    std::string text = platform::DumpJson(doc);
    auto parsed = platform::ParseJson(text);
    benchmark::DoNotOptimize(parsed);
  }
  state.counters["bytes"] = static_cast<double>(total);
}
BENCHMARK(CloudSave_PlainJsonSameSize);

}  // namespace
