// The preference store in one SQLite file.
// Configuration: WAL journal, synchronous=NORMAL (a commit is atomic; a power cut may lose the
// last commits but never splits one), prepared statements kept for the life of the store.
// Schema: prefs(key TEXT PRIMARY KEY, kind INTEGER, value) with kind 0 int, 1 float (REAL,
// exact for a 32-bit float), 2 text; versioned with PRAGMA user_version.
// Safety: PRAGMA quick_check at open; a damaged file is renamed aside, never deleted; before
// the first write of a run the previous contents are kept in path + ".bak" (VACUUM INTO).
#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/SqliteUtil.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr int kSchemaVersion = 1;
enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };

using sql::Check;
using sql::Classify;
using sql::Exec;
using sql::QuickCheck;

bool Exists(const std::string& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

class Stmt {
 public:
  Stmt() = default;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() { sqlite3_finalize(st_); }
  bool Prepare(sqlite3* db, const char* sql) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr) == SQLITE_OK;
  }
  sqlite3_stmt* get() const { return st_; }
  // Clears the statement for the next use; bound buffers may die after this.
  void Done() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
  }
  void BindKey(std::string_view key) {
    sqlite3_bind_text(st_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  }

 private:
  sqlite3_stmt* st_ = nullptr;
};

class SqlitePrefStore final : public PrefStore {
 public:
  SqlitePrefStore(sqlite3* db, std::string path, bool hadEntries)
      : db_(db), path_(std::move(path)), needBackup_(hadEntries) {}
  // close_v2 waits for the member statements, finalized right after this body.
  ~SqlitePrefStore() override { sqlite3_close_v2(db_); }

  bool PrepareAll() {
    return get_.Prepare(db_, "SELECT kind, value FROM prefs WHERE key = ?1") &&
           has_.Prepare(db_, "SELECT 1 FROM prefs WHERE key = ?1") &&
           upsert_.Prepare(db_,
                           "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value") &&
           del_.Prepare(db_, "DELETE FROM prefs WHERE key = ?1") &&
           delAll_.Prepare(db_, "DELETE FROM prefs") && keys_.Prepare(db_, "SELECT key FROM prefs ORDER BY key") &&
           begin_.Prepare(db_, "BEGIN IMMEDIATE") && commit_.Prepare(db_, "COMMIT") &&
           rollback_.Prepare(db_, "ROLLBACK");
  }

  int32_t GetInt(std::string_view key, int32_t fallback) override {
    std::lock_guard<std::mutex> lock(mu_);
    int32_t out = fallback;
    if (Find(key, kInt)) out = static_cast<int32_t>(sqlite3_column_int64(get_.get(), 1));
    get_.Done();
    return out;
  }

  float GetFloat(std::string_view key, float fallback) override {
    std::lock_guard<std::mutex> lock(mu_);
    float out = fallback;
    if (Find(key, kFloat)) out = static_cast<float>(sqlite3_column_double(get_.get(), 1));
    get_.Done();
    return out;
  }

  std::string GetString(std::string_view key, std::string_view fallback) override {
    std::lock_guard<std::mutex> lock(mu_);
    std::string out(fallback);
    if (Find(key, kText)) {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(get_.get(), 1));
      int n = sqlite3_column_bytes(get_.get(), 1);
      out = t ? std::string(t, static_cast<size_t>(n)) : std::string();
    }
    get_.Done();
    return out;
  }

  bool HasKey(std::string_view key) override {
    std::lock_guard<std::mutex> lock(mu_);
    has_.BindKey(key);
    bool found = sqlite3_step(has_.get()) == SQLITE_ROW;
    has_.Done();
    return found;
  }

  void SetInt(std::string_view key, int32_t v) override { SetOne(key, PrefValue(v)); }
  void SetFloat(std::string_view key, float v) override { SetOne(key, PrefValue(v)); }
  void SetString(std::string_view key, std::string_view v) override { SetOne(key, PrefValue(std::string(v))); }

  void SetBatch(const std::vector<PrefEntry>& entries) override {
    std::lock_guard<std::mutex> lock(mu_);
    BeforeWrite();
    if (!Step(begin_, "BEGIN")) return;
    for (const auto& e : entries) {
      if (!Upsert(e.key, e.value)) {
        Step(rollback_, "ROLLBACK");
        return;
      }
    }
    if (!Step(commit_, "COMMIT")) Step(rollback_, "ROLLBACK");
  }

  void DeleteKey(std::string_view key) override {
    std::lock_guard<std::mutex> lock(mu_);
    BeforeWrite();
    DeleteOne(key);
  }

  void DeleteKeys(const std::vector<std::string>& keys) override {
    std::lock_guard<std::mutex> lock(mu_);
    BeforeWrite();
    if (!Step(begin_, "BEGIN")) return;
    for (const auto& k : keys) {
      if (!DeleteOne(k)) {
        Step(rollback_, "ROLLBACK");
        return;
      }
    }
    if (!Step(commit_, "COMMIT")) Step(rollback_, "ROLLBACK");
  }

  void DeleteAll() override {
    std::lock_guard<std::mutex> lock(mu_);
    BeforeWrite();
    Step(delAll_, "DELETE ALL");
  }

  std::vector<std::string> Keys() override {
    std::lock_guard<std::mutex> lock(mu_);
    std::vector<std::string> out;
    while (sqlite3_step(keys_.get()) == SQLITE_ROW) {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(keys_.get(), 0));
      out.emplace_back(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(keys_.get(), 0)));
    }
    keys_.Done();
    return out;
  }

 private:
  // Steps get_ for key; true when a row of the wanted kind is there. Caller calls get_.Done().
  bool Find(std::string_view key, int kind) {
    get_.BindKey(key);
    if (sqlite3_step(get_.get()) != SQLITE_ROW) return false;
    return sqlite3_column_int(get_.get(), 0) == kind;
  }

  bool Step(Stmt& s, const char* what) {
    int rc = sqlite3_step(s.get());
    s.Done();
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    LogWarn(std::string("pref store: ") + what + " failed: " + sqlite3_errmsg(db_));
    return false;
  }

  bool Upsert(std::string_view key, const PrefValue& v) {
    sqlite3_stmt* st = upsert_.get();
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int32_t* i = std::get_if<int32_t>(&v)) {
      sqlite3_bind_int(st, 2, kInt);
      sqlite3_bind_int64(st, 3, *i);
    } else if (const float* f = std::get_if<float>(&v)) {
      sqlite3_bind_int(st, 2, kFloat);
      sqlite3_bind_double(st, 3, static_cast<double>(*f));
    } else {
      const std::string& s = std::get<std::string>(v);
      sqlite3_bind_int(st, 2, kText);
      sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return Step(upsert_, "upsert");
  }

  bool DeleteOne(std::string_view key) {
    del_.BindKey(key);
    return Step(del_, "delete");
  }

  void SetOne(std::string_view key, const PrefValue& v) {
    std::lock_guard<std::mutex> lock(mu_);
    BeforeWrite();
    Upsert(key, v);  // autocommit: one transaction
  }

  // The first write of a run keeps the store as it was at open in path.bak. VACUUM INTO
  // needs a new file, so it writes a temporary one that then replaces the old backup.
  void BeforeWrite() {
    if (!needBackup_) return;
    needBackup_ = false;
    std::string bak = path_ + ".bak";
    std::string tmp = bak + ".tmp";
    std::error_code ec;
    fs::remove(tmp, ec);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(st, 1, tmp.c_str(), -1, SQLITE_TRANSIENT);
      rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
      LogWarn(std::string("pref store: backup failed: ") + sqlite3_errmsg(db_));
      fs::remove(tmp, ec);
      return;
    }
    fs::rename(tmp, bak, ec);
    if (ec) LogWarn("pref store: backup rename failed: " + ec.message());
  }

  std::mutex mu_;
  sqlite3* db_;
  std::string path_;
  bool needBackup_;
  Stmt get_, has_, upsert_, del_, delAll_, keys_, begin_, commit_, rollback_;
};

// Opens and checks the file and brings the schema up. *out stays null on failure.
Check TryOpen(const std::string& path, sqlite3** out, bool* hadEntries, std::string* err) {
  *out = nullptr;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    *err = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    Check c = db ? Classify(db) : Check::kError;
    sqlite3_close_v2(db);
    return c;
  }
  sqlite3_busy_timeout(db, 2000);
  auto fail = [&](Check c) {
    sqlite3_close_v2(db);
    return c;
  };
  if (Check c = QuickCheck(db, err); c != Check::kOk) return fail(c);
  if (!Exec(db, "PRAGMA journal_mode=WAL", err) || !Exec(db, "PRAGMA synchronous=NORMAL", err))
    return fail(Classify(db));

  sqlite3_stmt* st = nullptr;
  int version = 0;
  if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    version = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  if (version > kSchemaVersion) {
    *err = "store was written by a newer version (schema " + std::to_string(version) + ")";
    return fail(Check::kError);
  }
  if (version < 1) {
    if (!Exec(db,
              "BEGIN IMMEDIATE;"
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
              " WITHOUT ROWID;"
              "PRAGMA user_version=1;"
              "COMMIT;",
              err)) {
      Check c = Classify(db);
      Exec(db, "ROLLBACK");
      return fail(c);
    }
  }
  *hadEntries = false;
  if (sqlite3_prepare_v2(db, "SELECT EXISTS(SELECT 1 FROM prefs)", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    *hadEntries = sqlite3_column_int(st, 0) != 0;
  else {
    *err = sqlite3_errmsg(db);
    Check c = Classify(db);
    sqlite3_finalize(st);
    return fail(c);
  }
  sqlite3_finalize(st);
  *out = db;
  return Check::kOk;
}

std::unique_ptr<PrefStore> MakeStore(sqlite3* db, const std::string& path, bool hadEntries, std::string* err) {
  auto store = std::make_unique<SqlitePrefStore>(db, path, hadEntries);
  if (!store->PrepareAll()) {
    *err = sqlite3_errmsg(db);
    return nullptr;
  }
  return store;
}

}  // namespace

std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path, StoreOpenReport* report) {
  StoreOpenReport local;
  StoreOpenReport& r = report ? *report : local;
  r = StoreOpenReport();
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  sqlite3* db = nullptr;
  bool hadEntries = false;
  std::string err;
  Check f = TryOpen(path, &db, &hadEntries, &err);
  if (f == Check::kDamaged) {
    std::string aside, moveErr;
    if (!sql::MoveAside(path, "corrupt", &aside, &moveErr)) {
      r.ok = false;
      r.message = "The save file is damaged (" + err + ") and could not be moved aside (" + moveErr +
                  "); nothing was changed. Progress of this run will not be saved.";
      LogError(r.message);
      return MakeMemoryPrefStore();
    }
    r.ok = false;
    r.movedAside = true;
    r.movedAsidePath = aside;
    r.message = "The save file was damaged (" + err + ") and was kept as " + aside + "; a new save was started.";
    f = TryOpen(path, &db, &hadEntries, &err);
  }
  r.backupAvailable = Exists(path + ".bak");
  if (f != Check::kOk) {
    r.ok = false;
    if (!r.message.empty()) r.message += ' ';
    r.message += "The save file could not be opened (" + err + "); progress of this run will not be saved.";
    LogError(r.message);
    return MakeMemoryPrefStore();
  }
  if (r.backupAvailable && r.movedAside) r.message += " A backup can be restored.";
  if (!r.message.empty()) LogError(r.message);
  auto store = MakeStore(db, path, hadEntries, &err);
  if (!store) {
    r.ok = false;
    r.message = "The save file could not be prepared (" + err + "); progress of this run will not be saved.";
    LogError(r.message);
    return MakeMemoryPrefStore();
  }
  return store;
}

bool RestoreBackup(const std::string& path, std::string* message) {
  std::string local;
  std::string& msg = message ? *message : local;
  std::string bak = path + ".bak";
  if (!Exists(bak)) {
    msg = "No backup to restore.";
    return false;
  }
  sqlite3* db = nullptr;
  std::string err;
  int rc = sqlite3_open_v2(bak.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc != SQLITE_OK || QuickCheck(db, &err) != Check::kOk) {
    if (err.empty()) err = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    msg = "The backup is damaged (" + err + "); nothing was changed.";
    return false;
  }
  // Copy through SQLite into a temporary file; the backup itself stays for another try.
  std::string tmp = path + ".restoring";
  std::error_code ec;
  fs::remove(tmp, ec);
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(st, 1, tmp.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
  }
  if (rc != SQLITE_DONE) err = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  sqlite3_close_v2(db);
  if (rc != SQLITE_DONE) {
    fs::remove(tmp, ec);
    msg = "The backup could not be read (" + err + "); nothing was changed.";
    return false;
  }
  // The current file is kept too: a restore must not lose anything either.
  std::string kept;
  if (Exists(path)) {
    if (!sql::MoveAside(path, "replaced", &kept, &err)) {
      fs::remove(tmp, ec);
      msg = "The current save could not be moved aside (" + err + "); nothing was changed.";
      return false;
    }
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    msg = "The backup could not be put in place (" + ec.message() + ").";
    return false;
  }
  msg = kept.empty() ? "The backup was restored." : "The backup was restored; the previous save was kept as " + kept + ".";
  LogInfo(msg);
  return true;
}

}  // namespace platform
