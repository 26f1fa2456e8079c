/*
 * Runs SQL through SQLite's C API, checks a database file and can set it aside. A statement is
 * prepared, bound, stepped and read, then reset before it is bound again. Failures come back as
 * false, a result code or an empty value, so callers have to test for them.
 */
#include "platform/SqliteUtil.h"

#include <ctime>
#include <filesystem>

namespace platform::sql {
namespace fs = std::filesystem;

bool Stmt::Prepare(sqlite3* db, std::string_view sql) {
  // Finalizing null does nothing, so first use and reuse take the same path.
  sqlite3_finalize(st_);
  st_ = nullptr;
  return sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st_,
                            nullptr) == SQLITE_OK;
}

// A statement that failed to prepare is null: every step on it is refused, never handed to SQLite.
Stmt& Stmt::Bind(int i, std::string_view v) {
  if (!st_) return *this;
  sqlite3_bind_text64(st_, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  return *this;
}
Stmt& Stmt::Bind(int i, int64_t v) {
  if (!st_) return *this;
  sqlite3_bind_int64(st_, i, v);
  return *this;
}
Stmt& Stmt::BindNull(int i) {
  if (!st_) return *this;
  sqlite3_bind_null(st_, i);
  return *this;
}
int Stmt::Step() { return st_ ? sqlite3_step(st_) : SQLITE_MISUSE; }
std::string Stmt::Text(int col) const {
  if (!st_) return {};
  const unsigned char* t = sqlite3_column_text(st_, col);
  // Asked after the text call, which may convert the value to UTF-8 and so change its byte count.
  int n = sqlite3_column_bytes(st_, col);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)) : std::string();
}
int64_t Stmt::Int(int col) const { return st_ ? sqlite3_column_int64(st_, col) : 0; }
bool Stmt::IsNull(int col) const { return !st_ || sqlite3_column_type(st_, col) == SQLITE_NULL; }
void Stmt::Reset() {
  if (!st_) return;
  // Resetting keeps the old bindings, so they are cleared separately.
  sqlite3_reset(st_);
  sqlite3_clear_bindings(st_);
}

bool Exec(sqlite3* db, const char* sql, std::string* err) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK && err) *err = msg ? msg : sqlite3_errstr(rc);
  sqlite3_free(msg);
  return rc == SQLITE_OK;
}

Tx::Tx(sqlite3* db) : db_(db) { begun_ = Exec(db_, "BEGIN IMMEDIATE"); }
Tx::~Tx() {
  if (begun_ && !done_) Exec(db_, "ROLLBACK");
}
bool Tx::Commit() {
  if (!begun_ || done_) return false;
  // A failed COMMIT leaves done_ false, so the destructor still rolls back.
  done_ = Exec(db_, "COMMIT");
  return done_;
}

Check Classify(sqlite3* db) {
  // The connection holds the result of its latest call, so no other call on it may come between
  // the failure and this.
  int code = sqlite3_errcode(db);
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? Check::kDamaged : Check::kError;
}

Check QuickCheck(sqlite3* db, std::string* err) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) {
    *err = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return Classify(db);
  }
  Check result;
  if (sqlite3_step(st) == SQLITE_ROW) {
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // A healthy database gives the single row "ok"; otherwise the first row describes a problem
    // and becomes the error text.
    bool ok = t && std::string(t) == "ok";
    if (!ok) *err = t ? t : "quick_check failed";
    result = ok ? Check::kOk : Check::kDamaged;
  } else {
    *err = sqlite3_errmsg(db);
    result = Classify(db);
  }
  sqlite3_finalize(st);
  return result;
}

bool MoveAside(const std::string& path, const std::string& tag, std::string* dest, std::string* err) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::error_code ec;
  std::string base = path + "." + tag + "-" + stamp;
  std::string p = base;
  // Tries base, then base-2, base-3 and so on. A leftover -wal also makes a name taken, since
  // SQLite would pair it with the moved database.
  for (int n = 2; fs::exists(p, ec) || fs::exists(p + "-wal", ec); ++n) p = base + "-" + std::to_string(n);
  // The database goes first: if this fails, its companions stay beside it and dest is untouched.
  fs::rename(path, p, ec);
  if (ec) {
    *err = ec.message();
    return false;
  }
  // A stale WAL must never meet another database file, so the three move together.
  for (const char* sfx : {"-wal", "-shm"})
    if (fs::exists(path + sfx, ec)) fs::rename(path + sfx, p + sfx, ec);
  *dest = p;
  return true;
}

}  // namespace platform::sql
