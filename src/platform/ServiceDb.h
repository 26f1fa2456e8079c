// The local game service's database (service.db in the data folder), shared by the game and
// harudan-admin, which may write while the game runs.
// Configuration: WAL, synchronous=NORMAL, a busy timeout, foreign keys on; schema versioned with
// PRAGMA user_version. At open, PRAGMA quick_check, the version and the shape of every table
// (its columns, their types and keys) are checked before anything is written: a file that is
// damaged, unreadable, newer, another program's or of another shape is moved aside (never
// deleted) and reported, and a new one is started. A file that is only busy is left in place.
// Game-data tables and their columns are a fixed list compiled in (ServiceTables); SQL text is
// built only from that list and constants, every value is a bound parameter.
// The service clock: Unix milliseconds that never go below the last time the service answered
// (stored), and that within one boot follow the monotonic clock from an anchor taken at the
// boot's first use, so moving the device clock changes nothing until the next boot.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SqliteUtil.h"

namespace platform {

struct ColumnDef {
  const char* name;
  char kind;         // 'S' text, 'N' 64-bit integer
  size_t maxBytes;   // text cells only
};
struct TableDef {
  const char* name;
  std::vector<ColumnDef> columns;
  int maxRowsPerAccount;
  const ColumnDef* Column(std::string_view col) const;
};
const std::vector<TableDef>& ServiceTables();
const TableDef* FindServiceTable(std::string_view name);

struct ServiceClockSource {
  std::function<int64_t()> wallMs;         // the device clock (Device::NowUnix)
  std::function<int64_t()> monotonicMs;    // time since boot, suspend included
  std::function<std::string()> bootId;     // changes at every boot
};
ServiceClockSource DefaultServiceClock();

struct ServiceOpenReport {
  bool ok = true;
  bool movedAside = false;
  std::string movedAsidePath;
  std::string message;  // for the log and a notice; names no secret
};

class ServiceDb {
 public:
  // Null when the database cannot be opened even after moving a damaged one aside.
  static std::unique_ptr<ServiceDb> Open(const std::string& path, ServiceClockSource clock,
                                         ServiceOpenReport* report = nullptr);
  ~ServiceDb();
  sqlite3* db() const { return db_; }
  const std::string& path() const { return path_; }

  // A statement prepared once per SQL text and reset for reuse. One that fails to prepare is
  // not kept: the caller gets an empty statement whose steps fail, and PrepareFailed says so
  // until the end of the call.
  sql::Stmt& Q(const std::string& sqlText);
  bool PrepareFailed() const { return prepareFailed_; }
  // Resets every statement still stepping, so no read snapshot outlives a call (a stale one
  // would hide what harudan-admin wrote and make the next write fail as busy).
  void EndCall();
  std::string LastError() const { return sqlite3_errmsg(db_); }

  int64_t NowMs();
  int64_t WallMs() const { return clock_.wallMs(); }  // the device clock itself
  // NowMs, stored as the last answer so no later answer (of any run) is lower.
  int64_t AnswerNowMs();

  std::string Meta(const std::string& key, const std::string& fallback = {});
  bool SetMeta(const std::string& key, const std::string& value);

 private:
  ServiceDb(sqlite3* db, std::string path, ServiceClockSource clock);
  bool LoadAnchor();
  sqlite3* db_;
  std::string path_;
  ServiceClockSource clock_;
  std::map<std::string, std::unique_ptr<sql::Stmt>> stmts_;
  sql::Stmt unprepared_;  // never prepared: what Q hands out when preparing fails
  bool prepareFailed_ = false;
  bool anchored_ = false;
  int64_t anchorMono_ = 0, anchorUtc_ = 0, lastAnswer_ = 0;
};

}  // namespace platform
