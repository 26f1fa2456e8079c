// Guarded store cost: every one of the stored properties written and read once through
// DataManager (value + check + key index in one transaction, one MD5 per entry), against the
// same number of raw PrefStore operations on the same SQLite file in the same run;
// BM_TitleReadVsRaw gives the title's read against the raw reads as one ratio.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "platform/PrefStore.h"
#include "platform/Text.h"

namespace {

// One SQLite store in a temporary folder for the whole run.
struct BenchStore {
  std::string dir;
  BenchStore() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "harudan-bench-XXXXXX").string();
    char* p = mkdtemp(tmpl.data());
    dir = p ? p : tmpl;
    platform::SetPrefs(platform::OpenSqlitePrefStore(dir + "/prefs.sqlite"));
  }
  ~BenchStore() {
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void EnsureStore() { static BenchStore store; }

// Keys of the raw comparison, built once so the loop measures only the store.
const std::vector<std::string>& RawKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (const auto& p : DataManager::Properties()) k.push_back(std::string("RAW_") + p.key);
    return k;
  }();
  return keys;
}

void RawWriteAll(int v) {
  auto& prefs = platform::Prefs();
  const auto& keys = RawKeys();
  size_t i = 0;
  for (const auto& p : DataManager::Properties()) {
    const std::string& key = keys[i++];
    if (IsIntKind(p.kind)) prefs.SetInt(key, v);
    else if (p.kind == StoredKind::Float) prefs.SetFloat(key, static_cast<float>(v) * 0.5f);
    else prefs.SetString(key, std::to_string(v));
  }
}

void WriteAll(int v) {
  for (const auto& p : DataManager::Properties()) {
    if (IsIntKind(p.kind)) DataManager::SetInt(p, v);
    else if (p.kind == StoredKind::Float) DataManager::SetFloat(p, static_cast<float>(v) * 0.5f);
    else DataManager::SetText(p, std::to_string(v));
  }
}

void BM_DataManagerWriteAll(benchmark::State& state) {
  EnsureStore();
  int v = 0;
  for (auto _ : state) WriteAll(++v);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(DataManager::kStoredPropertyCount));
}
BENCHMARK(BM_DataManagerWriteAll);

void BM_RawPrefWriteAll(benchmark::State& state) {
  EnsureStore();
  int v = 0;
  for (auto _ : state) RawWriteAll(++v);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(DataManager::kStoredPropertyCount));
}
BENCHMARK(BM_RawPrefWriteAll);

// The primitive under one guarded write: a raw upsert plus one MD5 of a check-sized text.
// The prefix only has the length of type word, private key and check key; it is not them.
const std::string kCheckSizedPrefix = "int_" + std::string(20, 'p') + "_" + std::string(8, 'c') + "_";

void BM_RawPrefWritePlusMd5All(benchmark::State& state) {
  EnsureStore();
  auto& prefs = platform::Prefs();
  int v = 0;
  for (auto _ : state) {
    ++v;
    for (const auto& key : RawKeys()) {
      prefs.SetInt(key, v);
      benchmark::DoNotOptimize(platform::Md5Hex(kCheckSizedPrefix + std::to_string(v)));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(DataManager::kStoredPropertyCount));
}
BENCHMARK(BM_RawPrefWritePlusMd5All);

// Every stored key read once through its tamper check.
void GuardedReadAll() {
  for (const auto& p : DataManager::Properties()) {
    if (IsIntKind(p.kind)) benchmark::DoNotOptimize(DataManager::GetInt(p));
    else if (p.kind == StoredKind::Float) benchmark::DoNotOptimize(DataManager::GetFloat(p));
    else benchmark::DoNotOptimize(DataManager::GetText(p));
  }
}

// Key by key, outside a read scope: one store statement per key (value and both companions).
void BM_DataManagerReadAll(benchmark::State& state) {
  EnsureStore();
  WriteAll(1);
  for (auto _ : state) GuardedReadAll();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(DataManager::kStoredPropertyCount));
}
BENCHMARK(BM_DataManagerReadAll);

// The same entries read straight from the store, by the companion key names.
void RawReadAll(platform::PrefStore& prefs, const std::vector<std::string>& keys) {
  size_t i = 0;
  for (const auto& p : DataManager::Properties()) {
    const std::string& key = keys[i++];
    if (IsIntKind(p.kind)) benchmark::DoNotOptimize(prefs.GetInt(key));
    else if (p.kind == StoredKind::Float) benchmark::DoNotOptimize(prefs.GetFloat(key));
    else benchmark::DoNotOptimize(prefs.GetString(key));
  }
}

void BM_RawPrefReadAll(benchmark::State& state) {
  EnsureStore();
  auto& prefs = platform::Prefs();
  RawWriteAll(1);
  const auto& keys = RawKeys();
  for (auto _ : state) {
    RawReadAll(prefs, keys);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(DataManager::kStoredPropertyCount));
}
BENCHMARK(BM_RawPrefReadAll);

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The title's read of every stored key (in one read scope, as the title loader reads) against
// the raw reads of the same entries, both in processor time in the same run: read_over_raw,
// with the target it should stay under. keyed_over_raw is the same guarded read key by key
// outside a scope, for comparison.
void BM_TitleReadVsRaw(benchmark::State& state) {
  EnsureStore();
  WriteAll(1);
  RawWriteAll(1);
  auto& prefs = platform::Prefs();
  const auto& keys = RawKeys();
  double guarded = 0, raw = 0, keyed = 0;
  for (auto _ : state) {
    double t0 = ThreadSeconds();
    {
      platform::PrefReadScope scope(prefs);
      GuardedReadAll();
    }
    double t1 = ThreadSeconds();
    RawReadAll(prefs, keys);
    double t2 = ThreadSeconds();
    GuardedReadAll();
    double t3 = ThreadSeconds();
    guarded += t1 - t0;
    raw += t2 - t1;
    keyed += t3 - t2;
  }
  const double n = static_cast<double>(state.iterations() ? state.iterations() : 1);
  state.counters["read_ms"] = guarded / n * 1e3;
  state.counters["raw_ms"] = raw / n * 1e3;
  state.counters["keyed_read_ms"] = keyed / n * 1e3;
  state.counters["read_over_raw"] = raw > 0 ? guarded / raw : 0;
  state.counters["read_over_raw_target"] = 1.5;
  state.counters["keyed_over_raw"] = raw > 0 ? keyed / raw : 0;
}
BENCHMARK(BM_TitleReadVsRaw)->Unit(benchmark::kMillisecond);

}  // namespace
