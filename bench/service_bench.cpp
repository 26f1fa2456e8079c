// Local game service figures, each beside the primitive under it (goal: within 3x):
//   LocalOwnRowsAndUpdate  OwnRows("UserData") + UpdateRow of a PlayerData-sized cell through
//                          LocalGameService (session check, cell checks, JSON answer)
//   RawSelectAndUpdate     one prepared SQLite select of the same row and one prepared update
//                          of the same cell, in a file with the same pragmas
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/LocalGameService.h"

namespace {

// Owns a uniquely named folder for one benchmark run and deletes it with everything inside when it
// goes out of scope.
class ScratchDir {
 public:
  ScratchDir() {
    std::string t = (std::filesystem::temp_directory_path() / "harudan-bench-XXXXXX").string();
    // mkdtemp writes the final name over the X's in t itself. On failure path_ stays empty, which
    // the destructor reads as nothing to delete.
    if (mkdtemp(t.data())) path_ = t;
  }
  ~ScratchDir() {
    // The error_code overload reports a failed removal through ec instead of throwing out of the
    // destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string File(const char* n) const { return path_ + "/" + n; }

 private:
  std::string path_;
};

// About the size of a whole save written as list wrappers.
std::string PlayerDataCell() {
  // Starts as {"d":["0","7919","15838" and grows until it holds at least 16384 bytes; the closing
  // brackets come on top of that.
  std::string s = "{\"d\":[";
  for (int i = 0; s.size() < 16 * 1024; ++i) s += (i ? ",\"" : "\"") + std::to_string(i * 7919) + "\"";
  return s + "]}";
}

void BM_LocalOwnRowsAndUpdate(benchmark::State& state) {
  // Declared before the service, so it is destroyed after it and the folder outlives whatever the
  // service holds there.
  ScratchDir dir;
  platform::LocalServiceOptions o;
  o.dataDir = dir.path();
  o.appId = "bench";
  o.signatureKey = "bench-key";
  auto s = platform::LocalGameService::Open(o);
  // The order matters: open, initialise with the same id and key as in the options, then sign in.
  // The first step that fails stops the chain.
  if (!s || !s->ServiceInitialise({"bench", "bench-key"}).success || !s->GuestSignIn().success) {
    state.SkipWithError("service did not open");
    return;
  }
  std::string owner = s->UserInfo().body["row"]["gamerId"];
  platform::Json cells{{"PlayerData", PlayerDataCell()}};
  platform::ServiceResult ins = s->InsertRow("UserData", platform::Json{{"LoginData", "[\"1\",\"0\"]"}, {"PlayerData", ""}});
  // A reference into cells, so an edit through it changes what UpdateRow is given without building
  // the JSON again.
  std::string& cell = cells["PlayerData"].get_ref<std::string&>();
  size_t n = 0;
  for (auto _ : state) {
    platform::ServiceResult rows = s->OwnRows("UserData", platform::Json::object());
    benchmark::DoNotOptimize(rows.Rows().size());
    cell[10] = static_cast<char>('0' + (++n % 10));
    platform::ServiceResult up = s->UpdateRow("UserData", ins.rowId, owner, cells);
    if (!up.success) {
      state.SkipWithError(up.message.c_str());
      return;
    }
  }
}
BENCHMARK(BM_LocalOwnRowsAndUpdate);

void BM_RawSelectAndUpdate(benchmark::State& state) {
  ScratchDir dir;
  sqlite3* db = nullptr;
  sqlite3_open(dir.File("raw.db").c_str(), &db);
  // The one row is inserted before timing starts. The index on owner serves the select's WHERE
  // clause, while the update finds its row by primary key.
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE t(in_date TEXT PRIMARY KEY, owner INTEGER NOT NULL, updated_ms INTEGER,"
               " LoginData TEXT, PlayerData TEXT);"
               "CREATE INDEX t_owner ON t(owner);"
               "INSERT INTO t VALUES('row-1', 1, 0, '[\"1\",\"0\"]', '');",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* sel = nullptr;
  sqlite3_stmt* upd = nullptr;
  // Both statements are prepared once, so the loop pays for binding, stepping and resetting but
  // not for parsing SQL.
  sqlite3_prepare_v2(db, "SELECT in_date, updated_ms, LoginData, PlayerData FROM t WHERE owner = ?", -1, &sel, nullptr);
  sqlite3_prepare_v2(db, "UPDATE t SET updated_ms = ?, PlayerData = ? WHERE in_date = ? AND owner = ?", -1, &upd,
                     nullptr);
  std::string cell = PlayerDataCell();
  size_t n = 0;
  for (auto _ : state) {
    sqlite3_bind_int64(sel, 1, 1);
    while (sqlite3_step(sel) == SQLITE_ROW) {
      // Copies the cell out, because SQLite's column pointer is valid only until the statement is
      // stepped or reset.
      std::string data(reinterpret_cast<const char*>(sqlite3_column_text(sel, 3)), sqlite3_column_bytes(sel, 3));
      benchmark::DoNotOptimize(data.data());
    }
    // A statement that has been stepped must be reset before it can be bound again.
    sqlite3_reset(sel);
    cell[10] = static_cast<char>('0' + (++n % 10));
    sqlite3_bind_int64(upd, 1, static_cast<int64_t>(n));
    // SQLITE_TRANSIENT makes SQLite copy the whole cell on each bind; the row id below is a
    // literal that never goes away, so SQLITE_STATIC spares that copy.
    sqlite3_bind_text(upd, 2, cell.data(), static_cast<int>(cell.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upd, 3, "row-1", -1, SQLITE_STATIC);
    sqlite3_bind_int64(upd, 4, 1);
    if (sqlite3_step(upd) != SQLITE_DONE) {
      state.SkipWithError(sqlite3_errmsg(db));
      break;
    }
    sqlite3_reset(upd);
  }
  // Statements go before the connection, since sqlite3_close refuses while any are open. The error
  // path leaves the loop with break so that it passes here too.
  sqlite3_finalize(sel);
  sqlite3_finalize(upd);
  sqlite3_close(db);
}
BENCHMARK(BM_RawSelectAndUpdate);

}  // namespace
