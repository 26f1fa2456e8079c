// Platform figures, each beside the primitive under it:
//   GuardedWrite (one transaction of three upserts + one MD5) vs RawUpsert / RawUpsertPlusMd5
//   (one raw sqlite3 upsert in a file with the same pragmas); StoreGetInt; Md5Hex of 40 bytes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/PrefStore.h"
#include "platform/Text.h"

namespace {

// Owns a fresh temporary folder for one benchmark call. If mkdtemp fails, path_ stays empty and
// the destructor removes nothing. Declare it before the database that lives in it, so that reverse
// destruction closes the files before the folder goes.
class ScratchDir {
 public:
  ScratchDir() {
    std::string t = (std::filesystem::temp_directory_path() / "harudan-bench-XXXXXX").string();
    if (mkdtemp(t.data())) path_ = t;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  std::string File(const char* n) const { return path_ + "/" + n; }

 private:
  std::string path_;
};

// With a counter of up to ten digits appended, the text is at most 50 bytes, so MD5 still hashes a
// single 64-byte block.
const std::string kText40 = "nickname-0001|stage-0042|gold-1234567890";  // 40 bytes

void BM_GuardedWrite(benchmark::State& state) {
  ScratchDir dir;
  auto store = platform::OpenSqlitePrefStore(dir.File("prefs.db"));
  // Creates the value's row before timing starts, so the loop overwrites it.
  store->SetInt("iGold", 0);
  int32_t v = 0;
  for (auto _ : state) {
    ++v;
    std::string check = platform::Md5Hex(kText40 + std::to_string(v));
    store->SetBatch({{"iGold", v}, {"iGold_check", std::move(check)}, {"iGold_idx", 3}});
  }
  store.reset();
}
BENCHMARK(BM_GuardedWrite);

struct RawDb {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  explicit RawDb(const std::string& path) {
    sqlite3_open(path.c_str(), &db);
    // CREATE TABLE has no IF NOT EXISTS, so the path must name a new file. The table must also
    // exist before the upsert is prepared.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs(key, kind, value) VALUES(?1, 0, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &upsert, nullptr);
  }
  ~RawDb() {
    // Finalize comes first: sqlite3_close refuses to close a connection that still has a live
    // statement.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
  }
  // With no BEGIN around it, each step commits on its own. The first call inserts the row and
  // later ones take the conflict branch.
  void Upsert(int v) {
    sqlite3_bind_text(upsert, 1, "iGold", -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, v);
    sqlite3_step(upsert);
    // A stepped statement must be reset before it can be bound again.
    sqlite3_reset(upsert);
  }
};

void BM_RawUpsert(benchmark::State& state) {
  ScratchDir dir;
  RawDb raw(dir.File("raw.db"));
  int v = 0;
  for (auto _ : state) raw.Upsert(++v);
}
BENCHMARK(BM_RawUpsert);

void BM_RawUpsertPlusMd5(benchmark::State& state) {
  ScratchDir dir;
  RawDb raw(dir.File("raw.db"));
  int v = 0;
  for (auto _ : state) {
    ++v;
    // Nothing else uses the digest, so DoNotOptimize keeps the hash from being dropped.
    benchmark::DoNotOptimize(platform::Md5Hex(kText40 + std::to_string(v)));
    raw.Upsert(v);
  }
}
BENCHMARK(BM_RawUpsertPlusMd5);

void BM_StoreGetInt(benchmark::State& state) {
  ScratchDir dir;
  auto store = platform::OpenSqlitePrefStore(dir.File("prefs.db"));
  for (int i = 0; i < 500; ++i) store->SetInt("key" + std::to_string(i), i);
  // Always hits the same existing key, one of 500.
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("key250"));
  store.reset();
}
BENCHMARK(BM_StoreGetInt);

void BM_Md5Hex40(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(platform::Md5Hex(kText40));
}
BENCHMARK(BM_Md5Hex40);

}  // namespace
