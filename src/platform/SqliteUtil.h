// Thin helpers over the SQLite C API for the local game service and its admin tool: a prepared
// statement that binds parameters (the only way values reach SQL), an immediate transaction
// that rolls back unless committed, and the open-time check that tells damage from a lock.
#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::sql {

class Stmt {
 public:
  Stmt() = default;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() { sqlite3_finalize(st_); }
  bool Prepare(sqlite3* db, std::string_view sql);
  bool ok() const { return st_ != nullptr; }
  // Binds copy their value, so temporaries are safe. Indexes start at 1.
  Stmt& Bind(int i, std::string_view v);
  Stmt& Bind(int i, int64_t v);
  Stmt& BindNull(int i);
  // SQLITE_ROW, SQLITE_DONE or an error code (SQLITE_MISUSE when it never prepared).
  int Step();
  std::string Text(int col) const;
  int64_t Int(int col) const;
  bool IsNull(int col) const;
  void Reset();  // ready for the next use, bindings cleared

 private:
  sqlite3_stmt* st_ = nullptr;
};

bool Exec(sqlite3* db, const char* sql, std::string* err = nullptr);

// BEGIN IMMEDIATE, so a writer waits for the busy timeout instead of failing mid-way.
class Tx {
 public:
  explicit Tx(sqlite3* db);
  ~Tx();
  bool ok() const { return begun_; }
  bool Commit();

 private:
  sqlite3* db_;
  bool begun_ = false;
  bool done_ = false;
};

enum class Check { kOk, kDamaged, kError };
// Only what SQLite calls damaged counts as damaged; a locked file is an error, left in place.
Check Classify(sqlite3* db);
Check QuickCheck(sqlite3* db, std::string* err);
// Renames the database and its -wal/-shm companions to a free name beside it.
bool MoveAside(const std::string& path, const std::string& tag, std::string* dest, std::string* err);

}  // namespace platform::sql
