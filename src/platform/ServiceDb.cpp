/*
 * Opens the service's SQLite file, checks it, creates its tables, and keeps a clock that does not
 * follow changes of the device clock within a boot. Open runs TryOpen, and only when that reports
 * damage does it move the file aside and try once more with a new one. The open database then
 * hands out cached statements through Q, which Meta and SetMeta also use. The clock stores its
 * anchor and last answer in the meta table, so processes sharing the file share one time line.
 */
#include "platform/ServiceDb.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/Device.h"
#include "platform/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
// There is no migration step. A file whose tables differ from the schema below, even by one
// missing table, is moved aside at open, so any change to a table or column needs a plan for
// existing files.
constexpr int kSchemaVersion = 1;

// Fixed schema. Row tables come from ServiceTables, one SQL table "rows_<name>" each.
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS accounts(id INTEGER PRIMARY KEY, gamer_id TEXT NOT NULL UNIQUE,"
    " in_date TEXT NOT NULL UNIQUE, guest_id TEXT UNIQUE, guest_secret_hash TEXT, federation_id TEXT UNIQUE,"
    " nickname TEXT UNIQUE COLLATE NOCASE, blocked INTEGER NOT NULL DEFAULT 0, created_ms INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS sessions(id INTEGER PRIMARY KEY,"
    " account_id INTEGER NOT NULL REFERENCES accounts(id), access_hash TEXT NOT NULL UNIQUE,"
    " access_expires_ms INTEGER NOT NULL, refresh_hash TEXT NOT NULL UNIQUE, refresh_expires_ms INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS sessions_account ON sessions(account_id);"
    "CREATE TABLE IF NOT EXISTS board_entries(board_id TEXT NOT NULL,"
    " account_id INTEGER NOT NULL REFERENCES accounts(id), row_in_date TEXT NOT NULL, score INTEGER NOT NULL,"
    " updated_ms INTEGER NOT NULL, PRIMARY KEY(board_id, account_id));"
    "CREATE INDEX IF NOT EXISTS board_rank ON board_entries(board_id, score DESC, updated_ms, account_id);"
    "CREATE TABLE IF NOT EXISTS mail(id INTEGER PRIMARY KEY, in_date TEXT NOT NULL UNIQUE,"
    " recipient INTEGER REFERENCES accounts(id), title TEXT NOT NULL, content TEXT NOT NULL,"
    " item_ids TEXT NOT NULL, item_eas TEXT NOT NULL, sent_ms INTEGER NOT NULL, expires_ms INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS mail_claims(mail_id INTEGER NOT NULL REFERENCES mail(id),"
    " account_id INTEGER NOT NULL REFERENCES accounts(id), claimed_ms INTEGER NOT NULL,"
    " PRIMARY KEY(mail_id, account_id)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS coupons(code TEXT PRIMARY KEY NOT NULL, item_ids TEXT NOT NULL,"
    " amounts TEXT NOT NULL, max_uses INTEGER, expires_ms INTEGER, created_ms INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS coupon_uses(code TEXT NOT NULL REFERENCES coupons(code),"
    " account_id INTEGER NOT NULL REFERENCES accounts(id), used_ms INTEGER NOT NULL,"
    " PRIMARY KEY(code, account_id)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS chat_channels(in_date TEXT PRIMARY KEY NOT NULL, group_name TEXT NOT NULL,"
    " address TEXT NOT NULL, port INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS chat_messages(id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT NOT NULL,"
    " account_id INTEGER NOT NULL, nickname TEXT NOT NULL, text TEXT NOT NULL, sent_ms INTEGER NOT NULL);"
    "INSERT OR IGNORE INTO meta(key, value) VALUES('latest_version', '4');"
    "INSERT OR IGNORE INTO chat_channels VALUES('Server_01-public', 'Server_01', '127.0.0.1', 0);";

// Cells have no NOT NULL, so a row may leave them unset. For "stageranking" this makes
// "rows_stageranking" with the four fixed columns, then "stage" INTEGER and "info" TEXT, plus an
// index on owner. Names go into the SQL as they are, so they must come from the compiled-in list.
std::string RowTableSchema(const TableDef& t) {
  std::string s = std::string("CREATE TABLE IF NOT EXISTS \"rows_") + t.name +
                  "\"(in_date TEXT PRIMARY KEY NOT NULL, owner INTEGER NOT NULL REFERENCES accounts(id),"
                  " created_ms INTEGER NOT NULL, updated_ms INTEGER NOT NULL";
  for (const auto& c : t.columns) s += std::string(", \"") + c.name + (c.kind == 'N' ? "\" INTEGER" : "\" TEXT");
  s += std::string(");CREATE INDEX IF NOT EXISTS \"rows_") + t.name + "_owner\" ON \"rows_" + t.name + "\"(owner);";
  return s;
}

// Gives -1 when the version cannot be read, which differs from 0, the value SQLite reports for a
// file that never had one set.
int UserVersion(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  int v = -1;
  if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    v = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  return v;
}

std::string FullSchema() {
  std::string schema = kSchema;
  for (const auto& t : ServiceTables()) schema += RowTableSchema(t);
  return schema;
}

// Each table as "name: column type notnull pk, ..." in column order.
std::map<std::string, std::string> TableShapes(sqlite3* db, std::string* err) {
  std::map<std::string, std::string> out;
  sqlite3_stmt* st = nullptr;
  // SQLite's own tables are skipped, and p.cid keeps the columns in declared order, as the
  // comparison is on plain text. Indexes, defaults and UNIQUE or foreign key rules are not part of
  // a shape, so changing only those is not noticed at open.
  if (sqlite3_prepare_v2(db,
                         "SELECT m.name, p.name, upper(p.type), p.\"notnull\", p.pk FROM sqlite_schema m,"
                         " pragma_table_info(m.name) p WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%'"
                         " ORDER BY m.name, p.cid",
                         -1, &st, nullptr) != SQLITE_OK) {
    *err = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return out;
  }
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    auto text = [&](int c) {
      const unsigned char* t = sqlite3_column_text(st, c);
      return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    // The meta table, for example, becomes "key TEXT 1 1, value TEXT 1 0, ".
    std::string& shape = out[text(0)];
    shape += text(1) + " " + text(2) + " " + text(3) + " " + text(4) + ", ";
  }
  // Ending on anything but SQLITE_DONE means the list may be cut short, so err is set and the
  // caller must not compare the map.
  if (rc != SQLITE_DONE) *err = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  return out;
}

// The tables this version creates, from the schema itself run in memory.
const std::map<std::string, std::string>& ExpectedShapes() {
  // Built once, on first use. Running the real schema and reading it back with the same query
  // means there is no second list of columns to keep in step.
  static const std::map<std::string, std::string> shapes = [] {
    sqlite3* mem = nullptr;
    std::map<std::string, std::string> s;
    std::string err;
    if (sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sql::Exec(mem, FullSchema().c_str(), &err))
      s = TableShapes(mem, &err);
    sqlite3_close_v2(mem);
    return s;
  }();
  return shapes;
}

// Empty when the file holds nothing yet or holds every table of this version in its shape;
// otherwise why not. Tables of its own that a file adds are left alone.
std::string ShapeMismatch(sqlite3* db, int version, sql::Check* check) {
  // A failed read and a wrong shape both return a reason; check tells them apart. It holds the
  // classified SQLite error for the first and kOk for the second, so a busy file is not taken for
  // a foreign one.
  std::string err;
  std::map<std::string, std::string> have = TableShapes(db, &err);
  if (!err.empty()) {
    *check = sql::Classify(db);
    return err;
  }
  *check = sql::Check::kOk;
  if (have.empty()) return {};
  // TryOpen commits the tables and the version number together, so a file made here never has
  // tables at version 0.
  if (version == 0) return "it holds tables of another program";
  for (const auto& [name, shape] : ExpectedShapes()) {
    auto it = have.find(name);
    if (it == have.end()) return "the table " + name + " is missing";
    if (it->second != shape) return "the table " + name + " has other columns";
  }
  return {};
}

bool IsUnreadableFile(const std::string& path) {
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  // A path with nothing there is not unreadable: SQLite is left to create the file.
  if (ec || !fs::exists(st)) return false;
  if (!fs::is_regular_file(st)) return true;
  return ::access(path.c_str(), R_OK) != 0;
}

// On kOk the caller owns the connection in out; on any other result it is closed and out stays
// null. kDamaged makes Open move the file aside, so it must not be returned for a passing
// condition such as a lock.
sql::Check TryOpen(const std::string& path, sqlite3** out, std::string* err) {
  *out = nullptr;
  if (IsUnreadableFile(path)) {
    *err = "the file cannot be read";
    return sql::Check::kDamaged;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    *err = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // SQLite usually hands back a connection even when opening fails, and it must still be closed;
    // without one only the bare result code can explain the error.
    sql::Check c = db ? sql::Classify(db) : sql::Check::kError;
    sqlite3_close_v2(db);
    return c;
  }
  // Waits up to 5 seconds for a lock held by another process before a call fails as busy.
  sqlite3_busy_timeout(db, 5000);
  // Closes the connection, so the error text and its class must be taken from db before the call,
  // as the arguments below do.
  auto fail = [&](sql::Check c) {
    sqlite3_close_v2(db);
    return c;
  };
  if (sql::Check c = sql::QuickCheck(db, err); c != sql::Check::kOk) return fail(c);
  // Checked before anything is written, so a file that is not ours is moved aside as it was.
  int version = UserVersion(db);
  if (version < 0) {
    *err = sqlite3_errmsg(db);
    return fail(sql::Classify(db));
  }
  if (version > kSchemaVersion) {
    *err = "written by a newer version (schema " + std::to_string(version) + ")";
    return fail(sql::Check::kDamaged);
  }
  sql::Check shapeCheck;
  if (std::string why = ShapeMismatch(db, version, &shapeCheck); !why.empty()) {
    *err = why;
    // The tables were read but do not fit: that counts as damaged. If reading them failed, the
    // class of that error is passed on instead.
    return fail(shapeCheck == sql::Check::kOk ? sql::Check::kDamaged : shapeCheck);
  }
  // These run before the transaction because SQLite cannot switch to WAL inside one and ignores a
  // foreign_keys change there. Foreign keys are a setting of the connection, so they are turned on
  // at every open.
  if (!sql::Exec(db, "PRAGMA journal_mode=WAL", err) || !sql::Exec(db, "PRAGMA synchronous=NORMAL", err) ||
      !sql::Exec(db, "PRAGMA foreign_keys=ON", err))
    return fail(sql::Classify(db));
  // Runs at every open, not only for new files; IF NOT EXISTS and INSERT OR IGNORE leave existing
  // tables and values as they are.
  std::string schema = FullSchema() + "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
  {
    sql::Tx tx(db);
    if (!tx.ok() || !sql::Exec(db, schema.c_str(), err) || !tx.Commit()) {
      // Starting or committing the transaction can fail without filling err, so the text is then
      // taken from the connection.
      if (err->empty()) *err = sqlite3_errmsg(db);
      sql::Check c = sql::Classify(db);
      return fail(c);
    }
  }
  *out = db;
  return sql::Check::kOk;
}

// Gives an empty string when the file cannot be read; LoadAnchor accepts that.
std::string ReadBootId() {
  std::ifstream in("/proc/sys/kernel/random/boot_id");
  std::string id;
  std::getline(in, id);
  return id;
}

}  // namespace

const ColumnDef* TableDef::Column(std::string_view col) const {
  for (const auto& c : columns)
    if (col == c.name) return &c;
  return nullptr;
}

const std::vector<TableDef>& ServiceTables() {
  // Names and kinds shape the SQL tables, so changing one makes existing files fail the shape
  // check. The byte and row limits are not part of the SQL and can change without that.
  static const std::vector<TableDef> tables{
      {"UserData", {{"LoginData", 'S', 4 * 1024}, {"PlayerData", 'S', 512 * 1024}}, 1},
      {"stageranking", {{"stage", 'N', 0}, {"info", 'S', 1024}}, 1},
      {"damageranking", {{"damage", 'N', 0}, {"info", 'S', 1024}}, 1},
  };
  return tables;
}

// Matches the exact name, case included. The result points into the static list and stays valid
// for the whole run; null means the name is not a game-data table and must not reach SQL text.
const TableDef* FindServiceTable(std::string_view name) {
  for (const auto& t : ServiceTables())
    if (name == t.name) return &t;
  return nullptr;
}

ServiceClockSource DefaultServiceClock() {
  ServiceClockSource c;
  c.wallMs = [] { return Device::NowUnix() * 1000; };
  c.monotonicMs = [] {
    timespec ts{};
    // CLOCK_BOOTTIME keeps counting while the device sleeps, so service time does not fall behind
    // after a suspend. 12 s and 345678901 ns give 12345.
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  };
  c.bootId = ReadBootId;
  return c;
}

// The returned pointer, not report.ok, tells whether there is a database: after a damaged file was
// replaced, ok stays false although the new one is open and usable.
std::unique_ptr<ServiceDb> ServiceDb::Open(const std::string& path, ServiceClockSource clock,
                                           ServiceOpenReport* report) {
  ServiceOpenReport local;
  ServiceOpenReport& r = report ? *report : local;
  r = ServiceOpenReport();
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  // An error here is not checked, because opening the file then fails and is reported with its
  // path.
  if (!parent.empty()) fs::create_directories(parent, ec);
  sqlite3* db = nullptr;
  std::string err;
  // Must be asked before TryOpen, which creates a missing file.
  bool existed = fs::exists(path, ec);
  sql::Check f = TryOpen(path, &db, &err);
  if (f == sql::Check::kDamaged) {
    std::string aside, moveErr;
    if (!sql::MoveAside(path, "corrupt", &aside, &moveErr)) {
      r.ok = false;
      r.message = "The local service file " + path + " is damaged (" + err + ") and could not be moved aside (" +
                  moveErr + "); nothing was changed.";
      LogError(r.message);
      return nullptr;
    }
    r.ok = false;
    r.movedAside = true;
    r.movedAsidePath = aside;
    r.message = "The local service file was damaged or not of this version (" + err + ") and was kept as " + aside +
                "; a new one was started.";
    err.clear();
    // The file opened next is a new one, so it gets the owner-only permissions below.
    existed = false;
    f = TryOpen(path, &db, &err);
  }
  if (f != sql::Check::kOk) {
    r.ok = false;
    if (!r.message.empty()) r.message += ' ';
    r.message += "The local service file " + path + " could not be opened (" + err + ").";
    LogError(r.message);
    return nullptr;
  }
  if (!r.message.empty()) LogError(r.message);
  // Token hashes and chat: a file this call created is its owner's alone, whoever opened it
  // (the game's start makes every new file private already; harudan-admin does not).
  if (!existed)
    for (const char* sfx : {"", "-wal", "-shm"}) fs::permissions(path + sfx, fs::perms::owner_read | fs::perms::owner_write, ec);
  // Fills in only the sources the caller left empty, so one of them can be replaced on its own.
  if (!clock.wallMs || !clock.monotonicMs || !clock.bootId) {
    ServiceClockSource d = DefaultServiceClock();
    if (!clock.wallMs) clock.wallMs = d.wallMs;
    if (!clock.monotonicMs) clock.monotonicMs = d.monotonicMs;
    if (!clock.bootId) clock.bootId = d.bootId;
  }
  return std::unique_ptr<ServiceDb>(new ServiceDb(db, path, std::move(clock)));
}

ServiceDb::ServiceDb(sqlite3* db, std::string path, ServiceClockSource clock)
    : db_(db), path_(std::move(path)), clock_(std::move(clock)) {}

ServiceDb::~ServiceDb() {
  // Members are destroyed after this body, so the cached statements are dropped by hand before the
  // connection they belong to is closed.
  stmts_.clear();
  sqlite3_close_v2(db_);
}

// The reference stays valid while the cache grows, as each statement is its own allocation. The
// same SQL text gives the same statement, though, so asking for it again while stepping through
// its rows starts it over.
sql::Stmt& ServiceDb::Q(const std::string& sqlText) {
  auto it = stmts_.find(sqlText);
  if (it == stmts_.end()) {
    auto st = std::make_unique<sql::Stmt>();
    if (!st->Prepare(db_, sqlText)) {
      LogError("local service: cannot prepare a statement: " + LastError());
      prepareFailed_ = true;
      return unprepared_;
    }
    it = stmts_.emplace(sqlText, std::move(st)).first;
  }
  it->second->Reset();
  return *it->second;
}

void ServiceDb::EndCall() {
  prepareFailed_ = false;
  // Walks the connection's own list, so statements prepared outside Q are reset too.
  for (sqlite3_stmt* st = sqlite3_next_stmt(db_, nullptr); st; st = sqlite3_next_stmt(db_, st))
    if (sqlite3_stmt_busy(st)) sqlite3_reset(st);
}

std::string ServiceDb::Meta(const std::string& key, const std::string& fallback) {
  sql::Stmt& q = Q("SELECT value FROM meta WHERE key=?");
  q.Bind(1, key);
  // The fallback also covers a failed read, not just a missing key. The value is copied out before
  // the reset, which ends the read.
  std::string v = q.Step() == SQLITE_ROW ? q.Text(0) : fallback;
  q.Reset();
  return v;
}

bool ServiceDb::SetMeta(const std::string& key, const std::string& value) {
  sql::Stmt& q = Q("INSERT INTO meta(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value=excluded.value");
  q.Bind(1, key).Bind(2, value);
  bool ok = q.Step() == SQLITE_DONE;
  q.Reset();
  return ok;
}

// The anchor of this boot: taken once per boot, by whichever process comes first.
bool ServiceDb::LoadAnchor() {
  // Reuses the stored anchor when it belongs to this boot and takes a new one otherwise. The
  // members are set only after everything has succeeded, so after a failure anchored_ stays as it
  // was and NowMs tries again.
  std::string id = clock_.bootId();
  // Without a boot id the monotonic clock alone tells a reboot.
  const std::string boot = id.empty() ? std::string("-") : id;
  int64_t mono = clock_.monotonicMs();
  std::optional<sql::Tx> tx;
  if (sqlite3_get_autocommit(db_)) {  // else the caller's transaction covers this
    // The stored anchor is read and, if need be, replaced within one transaction.
    tx.emplace(db_);
    if (!tx->ok()) return false;
  }
  // Missing or unreadable numbers count as 0, so a bad stored value does not throw out of the
  // clock.
  auto num = [&](const char* key) {
    std::string v = Meta(key, "0");
    try {
      return static_cast<int64_t>(std::stoll(v));
    } catch (...) {
      return static_cast<int64_t>(0);
    }
  };
  int64_t last = num("clock_last_answer");
  std::string storedBoot = Meta("clock_boot");
  int64_t aMono = num("clock_anchor_mono");
  int64_t aUtc = num("clock_anchor_utc");
  // The same boot id with the monotonic clock behind the anchor is a clock reset all the same.
  if (storedBoot.empty() || storedBoot != boot || mono < aMono) {
    aMono = mono;
    // Time must not go back across boots: with a last answer of 9000 and a device clock set back
    // to 5000, the new anchor is 9000.
    aUtc = std::max(clock_.wallMs(), last);
    if (!SetMeta("clock_boot", boot) || !SetMeta("clock_anchor_mono", std::to_string(aMono)) ||
        !SetMeta("clock_anchor_utc", std::to_string(aUtc)) || (tx && !tx->Commit()))
      return false;
  }
  anchorMono_ = aMono;
  anchorUtc_ = aUtc;
  lastAnswer_ = last;
  anchored_ = true;
  return true;
}

int64_t ServiceDb::NowMs() {
  // Without an anchor the device clock stands in, still held at or above the last answer known to
  // this object.
  if (!anchored_ && !LoadAnchor()) return std::max(clock_.wallMs(), lastAnswer_);
  int64_t mono = clock_.monotonicMs();
  if (mono < anchorMono_) {  // the monotonic source went back: a new boot under our feet
    anchored_ = false;
    if (!LoadAnchor()) return std::max(clock_.wallMs(), lastAnswer_);
    mono = clock_.monotonicMs();
  }
  // With an anchor of 1000000 taken at monotonic 5000, a reading of 8000 gives 1003000, whatever
  // the device clock says.
  return std::max(anchorUtc_ + (mono - anchorMono_), lastAnswer_);
}

int64_t ServiceDb::AnswerNowMs() {
  int64_t t = NowMs();
  // Read again each time and not taken from lastAnswer_, because another process may have stored a
  // later answer.
  std::string stored = Meta("clock_last_answer", "0");
  int64_t s = 0;
  try {
    s = std::stoll(stored);
  } catch (...) {
  }
  t = std::max(t, s);
  // Written only when time has moved on, so repeated answers within one millisecond cost no write.
  if (t > s) SetMeta("clock_last_answer", std::to_string(t));
  lastAnswer_ = t;
  return t;
}

}  // namespace platform
