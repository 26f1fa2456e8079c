// The preference store in one SQLite file.
// Configuration: WAL journal, synchronous=NORMAL (a commit is atomic; a power cut may lose the
// last commits but never splits one), prepared statements kept for the life of the store.
// Schema: prefs(key TEXT PRIMARY KEY, kind INTEGER, value) with kind 0 int, 1 float (REAL,
// exact for a 32-bit float), 2 text; versioned with PRAGMA user_version.
// Safety: PRAGMA quick_check at open; a damaged file is renamed aside, never deleted, and the
// newest good backup generation takes its place; before the first write of a run the previous
// contents become the newest generation (VACUUM INTO). Writes wait in memory until they commit.
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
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

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

bool Exists(const std::string& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// A free name "base", "base-2", "base-3", ...
std::string FreeName(const std::string& base) {
  std::string p = base;
  for (int n = 2; Exists(p) || Exists(p + "-wal"); ++n) p = base + "-" + std::to_string(n);
  return p;
}

// Renames the store file and its WAL/shared-memory companions to dest (+ "-wal", "-shm").
// A stale WAL must never meet another database file, so the three move together.
bool MoveStoreFiles(const std::string& path, const std::string& dest, std::string* err) {
  std::error_code ec;
  fs::rename(path, dest, ec);
  if (ec) {
    *err = ec.message();
    return false;
  }
  for (const char* sfx : {"-wal", "-shm"}) {
    if (Exists(path + sfx)) fs::rename(path + sfx, dest + sfx, ec);
  }
  return true;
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
  SqlitePrefStore(sqlite3* db, std::string path, bool rotateBackups)
      : db_(db), path_(std::move(path)), needBackup_(rotateBackups) {}
  // close_v2 waits for the member statements, finalized right after this body.
  ~SqlitePrefStore() override {
    {
      std::lock_guard<std::mutex> lock(mu_);
      depth_ = 0;
      if (!pending_.empty() || clearAll_) FlushLocked(true);
      if (!held_ && (!pending_.empty() || clearAll_))
        LogError("pref store: " + std::to_string(pending_.size()) + " entries could not be saved at close");
      else if (rotated_ && commits_ > 0 && !held_)
        KeepLastClose();
    }
    sqlite3_close_v2(db_);
  }

  bool PrepareAll() {
    return get_.Prepare(db_, "SELECT kind, value FROM prefs WHERE key = ?1") &&
           has_.Prepare(db_, "SELECT 1 FROM prefs WHERE key = ?1") &&
           upsert_.Prepare(db_,
                           "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value") &&
           del_.Prepare(db_, "DELETE FROM prefs WHERE key = ?1") &&
           delAll_.Prepare(db_, "DELETE FROM prefs") && keys_.Prepare(db_, "SELECT key FROM prefs ORDER BY key") &&
           begin_.Prepare(db_, "BEGIN IMMEDIATE") && commit_.Prepare(db_, "COMMIT") &&
           rollback_.Prepare(db_, "ROLLBACK") && all_.Prepare(db_, "SELECT key, kind, value FROM prefs");
  }

  int32_t GetInt(std::string_view key, int32_t fallback) override {
    std::lock_guard<std::mutex> lock(mu_);
    if (const auto* p = Pending(key)) return Kind<int32_t>(*p, fallback);
    if (clearAll_) return fallback;
    if (const PrefSlot* s = nullptr; FromSnapshot(key, &s)) return Typed<int32_t>(s, fallback);
    int32_t out = fallback;
    if (Find(key, kInt)) {
      // Written as int32; anything wider came from outside and saturates.
      int64_t v = sqlite3_column_int64(get_.get(), 1);
      out = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    }
    get_.Done();
    return out;
  }

  float GetFloat(std::string_view key, float fallback) override {
    std::lock_guard<std::mutex> lock(mu_);
    if (const auto* p = Pending(key)) return Kind<float>(*p, fallback);
    if (clearAll_) return fallback;
    if (const PrefSlot* s = nullptr; FromSnapshot(key, &s)) return Typed<float>(s, fallback);
    float out = fallback;
    if (Find(key, kFloat)) out = static_cast<float>(sqlite3_column_double(get_.get(), 1));
    get_.Done();
    return out;
  }

  std::string GetString(std::string_view key, std::string_view fallback) override {
    std::lock_guard<std::mutex> lock(mu_);
    if (const auto* p = Pending(key)) return Kind<std::string>(*p, std::string(fallback));
    if (clearAll_) return std::string(fallback);
    if (const PrefSlot* s = nullptr; FromSnapshot(key, &s)) return Typed<std::string>(s, std::string(fallback));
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
    if (const auto* p = Pending(key)) return p->has_value();
    if (clearAll_) return false;
    if (const PrefSlot* s = nullptr; FromSnapshot(key, &s)) return s != nullptr;
    has_.BindKey(key);
    bool found = sqlite3_step(has_.get()) == SQLITE_ROW;
    has_.Done();
    return found;
  }

  void GetMany(std::span<const std::string_view> keys, std::span<PrefSlot> out) override {
    std::lock_guard<std::mutex> lock(mu_);
    const size_t n = std::min(keys.size(), out.size());
    for (size_t at = 0; at < n; at += kManyMax) ReadMany(keys.subspan(at, std::min(kManyMax, n - at)), out.subspan(at));
  }

  void SetInt(std::string_view key, int32_t v) override { SetBatch({{std::string(key), v}}); }
  void SetFloat(std::string_view key, float v) override { SetBatch({{std::string(key), v}}); }
  void SetString(std::string_view key, std::string_view v) override {
    SetBatch({{std::string(key), std::string(v)}});
  }

  void SetBatch(const std::vector<PrefEntry>& entries) override {
    std::lock_guard<std::mutex> lock(mu_);
    for (const auto& e : entries) pending_[e.key] = e.value;
    AfterWrite();
  }

  void DeleteKey(std::string_view key) override {
    std::lock_guard<std::mutex> lock(mu_);
    pending_[std::string(key)] = std::nullopt;
    AfterWrite();
  }

  void DeleteKeys(const std::vector<std::string>& keys) override {
    std::lock_guard<std::mutex> lock(mu_);
    for (const auto& k : keys) pending_[k] = std::nullopt;
    AfterWrite();
  }

  void DeleteAll() override {
    std::lock_guard<std::mutex> lock(mu_);
    pending_.clear();
    clearAll_ = true;
    AfterWrite();
  }

  std::vector<std::string> Keys() override {
    std::lock_guard<std::mutex> lock(mu_);
    std::set<std::string> out;
    if (!clearAll_) {
      while (sqlite3_step(keys_.get()) == SQLITE_ROW) {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(keys_.get(), 0));
        out.emplace(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(keys_.get(), 0)));
      }
      keys_.Done();
    }
    for (const auto& [k, v] : pending_) {
      if (v) out.insert(k);
      else out.erase(k);
    }
    return {out.begin(), out.end()};
  }

  void BeginRead() override {
    std::lock_guard<std::mutex> lock(mu_);
    ++readDepth_;
  }
  void EndRead() override {
    std::lock_guard<std::mutex> lock(mu_);
    if (readDepth_ > 0 && --readDepth_ == 0) {
      snapshot_.clear();
      snapshotTaken_ = false;
    }
  }

  void BeginGroup() override {
    std::lock_guard<std::mutex> lock(mu_);
    ++depth_;
  }
  void EndGroup() override {
    std::lock_guard<std::mutex> lock(mu_);
    if (depth_ > 0 && --depth_ == 0 && !deferred_) FlushLocked(false);
  }
  void SetDeferred(bool on) override {
    std::lock_guard<std::mutex> lock(mu_);
    deferred_ = on;
    if (!on && depth_ == 0) FlushLocked(false);
  }
  bool Flush() override {
    std::lock_guard<std::mutex> lock(mu_);
    return FlushLocked(false);
  }
  void HoldWrites(bool on) override {
    std::lock_guard<std::mutex> lock(mu_);
    held_ = on;
  }
  bool WritesHeld() const override { return held_; }
  int WriteFailures() const override { return failures_; }
  bool WriteFailing() const override { return failing_; }
  int64_t Commits() const override { return commits_; }

  std::string GetMeta(std::string_view name) override {
    std::lock_guard<std::mutex> lock(mu_);
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM meta WHERE name = ?1", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
      if (sqlite3_step(st) == SQLITE_ROW) {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        out = t ? t : "";
      }
    }
    sqlite3_finalize(st);
    return out;
  }

  void SetMeta(std::string_view name, std::string_view value) override {
    std::lock_guard<std::mutex> lock(mu_);
    if (held_) return;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO meta(name, value) VALUES(?1, ?2)", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(st, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
      sqlite3_bind_text(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
      rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) LogWarn(std::string("pref store: meta write failed: ") + sqlite3_errmsg(db_));
  }

 private:
  using Slot = std::optional<PrefValue>;

  const Slot* Pending(std::string_view key) const {
    auto it = pending_.find(key);
    return it == pending_.end() ? nullptr : &it->second;
  }
  // Inside a read scope: true, with *out the scan's entry for key (nullptr when the file has
  // none). The scan is taken at the scope's first read.
  bool FromSnapshot(std::string_view key, const PrefSlot** out) {
    if (readDepth_ == 0) return false;
    if (!snapshotTaken_) TakeSnapshot();
    auto it = snapshot_.find(key);
    *out = it == snapshot_.end() ? nullptr : &it->second;
    return true;
  }
  void TakeSnapshot() {
    snapshot_.clear();
    sqlite3_stmt* st = all_.get();
    while (sqlite3_step(st) == SQLITE_ROW) {
      const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      auto [it, fresh] = snapshot_.try_emplace(std::string(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0))));
      ReadRow(st, 1, it->second);
    }
    all_.Done();
    snapshotTaken_ = true;
  }
  // What a commit stored, carried into the scan so the scope keeps reading the file's state.
  void CommitToSnapshot() {
    if (!snapshotTaken_) return;
    if (clearAll_) snapshot_.clear();
    for (auto& [k, v] : pending_) {
      if (!v) {
        if (auto it = snapshot_.find(k); it != snapshot_.end()) snapshot_.erase(it);
        continue;
      }
      PrefSlot& slot = snapshot_[k];
      slot.found = true;
      slot.value = *v;
    }
  }
  template <typename T>
  static T Typed(const PrefSlot* s, T fallback) {
    if (!s || !s->found) return fallback;
    if (const T* v = std::get_if<T>(&s->value)) return *v;
    return fallback;
  }
  template <typename T>
  static T Kind(const Slot& s, T fallback) {
    if (!s) return fallback;
    if (const T* v = std::get_if<T>(&*s)) return *v;
    return fallback;
  }

  void AfterWrite() {
    if (depth_ == 0 && !deferred_) FlushLocked(false);
  }

  // Commits every waiting write in one transaction. While commits fail, only every
  // kRetryEvery-th call tries again (about once a second at 60 calls a second); force tries now.
  bool FlushLocked(bool force) {
    if (pending_.empty() && !clearAll_) return true;
    if (held_) return false;
    if (failing_ && !force && ++sinceFailure_ < kRetryEvery) return false;
    sinceFailure_ = 0;
    BeforeWrite();
    bool ok = Step(begin_, "BEGIN");
    if (ok && clearAll_) ok = Step(delAll_, "DELETE ALL");
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it)
      ok = it->second ? Upsert(it->first, *it->second) : DeleteOne(it->first);
    if (ok) ok = Step(commit_, "COMMIT");
    if (!ok) {
      std::string why = sqlite3_errmsg(db_);
      // A failed COMMIT may already have rolled back; a second ROLLBACK would only add an error.
      if (!sqlite3_get_autocommit(db_)) Step(rollback_, "ROLLBACK");
      if (!failing_) {
        failing_ = true;
        ++failures_;
        LogError("pref store: saving failed (" + why + "); " + std::to_string(pending_.size()) +
                 " entries wait in memory and are retried");
      }
      return false;
    }
    ++commits_;
    CommitToSnapshot();
    pending_.clear();
    clearAll_ = false;
    if (failing_) {
      failing_ = false;
      LogInfo("pref store: saving works again; the waiting entries are stored");
    }
    return true;
  }

  // Up to kManyMax keys in one statement: waiting writes answer first, the file the rest.
  void ReadMany(std::span<const std::string_view> keys, std::span<PrefSlot> out) {
    bool fromFile = false;
    for (size_t i = 0; i < keys.size(); ++i) {
      out[i].found = false;
      if (const Slot* p = Pending(keys[i])) {
        if (*p) {
          out[i].found = true;
          out[i].value = **p;
        }
      } else if (!clearAll_) {
        fromFile = true;
      }
    }
    if (!fromFile) return;
    if (readDepth_ > 0) {
      for (size_t i = 0; i < keys.size(); ++i) {
        const PrefSlot* s = nullptr;
        if (!Pending(keys[i]) && FromSnapshot(keys[i], &s) && s) out[i] = *s;
      }
      return;
    }
    Stmt& st = ManyStatement(keys.size());
    if (!st.get()) {  // could not be prepared: key by key
      for (size_t i = 0; i < keys.size(); ++i) {
        if (Pending(keys[i])) continue;
        get_.BindKey(keys[i]);
        if (sqlite3_step(get_.get()) == SQLITE_ROW) ReadRow(get_.get(), 0, out[i]);
        get_.Done();
      }
      return;
    }
    for (size_t i = 0; i < keys.size(); ++i)
      sqlite3_bind_text(st.get(), static_cast<int>(i) + 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
      size_t i = static_cast<size_t>(sqlite3_column_int(st.get(), 0));
      if (i >= keys.size() || Pending(keys[i])) continue;
      ReadRow(st.get(), 1, out[i]);
    }
    st.Done();
  }

  // The row's value (kind in column col, value after it) as GetInt / GetFloat / GetString read
  // it; a kind the store does not write is not found.
  static void ReadRow(sqlite3_stmt* st, int col, PrefSlot& slot) {
    switch (sqlite3_column_int(st, col)) {
      case kInt:
        slot.value = static_cast<int32_t>(std::clamp<int64_t>(sqlite3_column_int64(st, col + 1), INT32_MIN, INT32_MAX));
        break;
      case kFloat:
        slot.value = static_cast<float>(sqlite3_column_double(st, col + 1));
        break;
      case kText: {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col + 1));
        size_t n = t ? static_cast<size_t>(sqlite3_column_bytes(st, col + 1)) : 0;
        if (auto* s = std::get_if<std::string>(&slot.value)) s->assign(t ? t : "", n);
        else slot.value.emplace<std::string>(t ? t : "", n);
        break;
      }
      default:
        return;
    }
    slot.found = true;
  }

  // "SELECT 0, kind, value FROM prefs WHERE key = ?1 UNION ALL SELECT 1, ..." for n keys: one
  // statement seeks each key, so the read transaction and its file locks are taken once.
  Stmt& ManyStatement(size_t n) {
    Stmt& st = many_[n - 1];
    if (!st.get()) {
      std::string sql;
      for (size_t i = 0; i < n; ++i) {
        if (i) sql += " UNION ALL ";
        sql += "SELECT " + std::to_string(i) + ", kind, value FROM prefs WHERE key = ?" + std::to_string(i + 1);
      }
      st.Prepare(db_, sql.c_str());
    }
    return st;
  }

  // Steps get_ for key; true when a row of the wanted kind is there. Caller calls get_.Done().
  bool Find(std::string_view key, int kind) {
    get_.BindKey(key);
    if (sqlite3_step(get_.get()) != SQLITE_ROW) return false;
    return sqlite3_column_int(get_.get(), 0) == kind;
  }

  // Errors are logged by the caller once per failure episode, not per statement.
  bool Step(Stmt& s, const char*) {
    int rc = sqlite3_step(s.get());
    s.Done();
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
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

  // The first write of a run keeps the store as it was at open as the newest backup
  // generation; the older ones move down one place and the oldest goes. VACUUM INTO needs a
  // new file, so it writes a temporary one first; nothing rotates unless that worked.
  void BeforeWrite() {
    if (!needBackup_) return;
    needBackup_ = false;
    std::string tmp = BackupPath(path_, 0) + ".tmp-" + std::to_string(::getpid());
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
    for (int g = kBackupGenerations - 1; g > 0; --g) {
      if (Exists(BackupPath(path_, g - 1))) fs::rename(BackupPath(path_, g - 1), BackupPath(path_, g), ec);
    }
    fs::rename(tmp, BackupPath(path_, 0), ec);
    if (ec) LogWarn("pref store: backup rename failed: " + ec.message());
    else rotated_ = true;
  }

  // A run that opened a healthy store and saved keeps its state at a clean close as
  // LastClosePath, which a damaged store is restored from first. Only a copy that passes
  // quick_check replaces it; runs that started fresh or restored never write it.
  void KeepLastClose() {
    std::string why;
    if (QuickCheck(db_, &why) != Check::kOk) {
      LogWarn("pref store: the closing state fails its check (" + why + "); the last copy is kept");
      return;
    }
    std::string last = LastClosePath(path_);
    std::string tmp = last + ".tmp-" + std::to_string(::getpid());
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
      fs::remove(tmp, ec);
      return;
    }
    fs::rename(tmp, last, ec);
  }

  static constexpr int kRetryEvery = 60;
  static constexpr size_t kManyMax = 4;

  std::mutex mu_;
  sqlite3* db_;
  std::string path_;
  bool needBackup_;
  bool rotated_ = false;
  std::map<std::string, Slot, std::less<>> pending_;
  bool clearAll_ = false;
  int depth_ = 0;
  bool deferred_ = false;
  bool held_ = false;
  bool failing_ = false;
  int failures_ = 0;
  int sinceFailure_ = 0;
  int64_t commits_ = 0;
  int readDepth_ = 0;
  bool snapshotTaken_ = false;
  std::map<std::string, PrefSlot, std::less<>> snapshot_;  // the read scope's scan
  Stmt get_, has_, upsert_, del_, delAll_, keys_, begin_, commit_, rollback_, all_;
  Stmt many_[kManyMax];
};

// Opens and checks the file and brings the schema up. *out stays null on failure. A file
// that opens only for reading is still opened (its entries are readable); *readOnly says so.
// "file:" URI of path with immutable=1: SQLite then neither locks nor creates -wal/-shm files.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (unsigned char c : fs::absolute(path).string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      uri += buf;
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?immutable=1";
}

// With onlyRead the file is opened immutable: nothing beside it is created or changed.
Check TryOpen(const std::string& path, sqlite3** out, bool* hadEntries, bool* readOnly, std::string* err,
              bool onlyRead = false) {
  *out = nullptr;
  *readOnly = false;
  sqlite3* db = nullptr;
  int rc;
  if (onlyRead) {
    rc = sqlite3_open_v2(ImmutableUri(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  } else {
    rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  }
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
  *readOnly = sqlite3_db_readonly(db, "main") == 1;
  if (!*readOnly &&
      (!Exec(db, "PRAGMA journal_mode=WAL", err) || !Exec(db, "PRAGMA synchronous=NORMAL", err)))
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
  if (version < 1 && *readOnly) {
    *err = "the file is read-only and holds no store";
    return fail(Check::kError);
  }
  bool hasMeta = false;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'meta'", -1, &st,
                         nullptr) == SQLITE_OK)
    hasMeta = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  // A store already in shape is not written at open.
  if (!*readOnly && (version < 1 || !hasMeta)) {
    // meta came after version 1; older readers ignore the extra table.
    if (!Exec(db,
              "BEGIN IMMEDIATE;"
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
              " WITHOUT ROWID;"
              "CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY NOT NULL, value TEXT) WITHOUT ROWID;"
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

std::unique_ptr<PrefStore> MakeStore(sqlite3* db, const std::string& path, bool rotate, std::string* err) {
  auto store = std::make_unique<SqlitePrefStore>(db, path, rotate);
  if (!store->PrepareAll()) {
    *err = sqlite3_errmsg(db);
    return nullptr;
  }
  return store;
}

std::string FileTime(const std::string& p) {
  struct stat sb {};
  if (::stat(p.c_str(), &sb) != 0) return {};
  std::tm tm{};
  localtime_r(&sb.st_mtime, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

bool IsRegular(const std::string& p) {
  struct stat sb {};
  return ::stat(p.c_str(), &sb) == 0 && S_ISREG(sb.st_mode);
}

// A regular file that the process cannot open at all counts as damaged: it is kept aside and
// a backup takes its place. A folder or a missing parent stays an error and is left alone.
bool Unreadable(const std::string& p) { return IsRegular(p) && ::access(p.c_str(), R_OK) != 0; }

bool ZeroBytes(const std::string& p) {
  struct stat sb {};
  return ::stat(p.c_str(), &sb) == 0 && S_ISREG(sb.st_mode) && sb.st_size == 0 && !Exists(p + "-wal");
}

// Copies the generation into path when it passes quick_check and holds entries. A damaged
// generation is moved aside, so it is kept and never chosen again. *err says why not.
enum class Copy { kDone, kNotGood, kFailed };
Copy CopyBackupInto(const std::string& bak, const std::string& path, std::string* err) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(bak.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string why;
  bool good = rc == SQLITE_OK && QuickCheck(db, &why) == Check::kOk;
  if (good) {
    sqlite3_stmt* st = nullptr;
    good = sqlite3_prepare_v2(db, "SELECT EXISTS(SELECT 1 FROM prefs)", -1, &st, nullptr) == SQLITE_OK &&
           sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) != 0;
    if (!good) why = "no entries";
    sqlite3_finalize(st);
  } else if (why.empty()) {
    why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  }
  if (!good) {
    sqlite3_close_v2(db);
    *err = bak + ": " + why;
    std::string moveErr;
    MoveStoreFiles(bak, FreeName(bak + ".corrupt-" + Timestamp()), &moveErr);
    return Copy::kNotGood;
  }
  std::string tmp = path + ".restoring-" + std::to_string(::getpid());
  std::error_code ec;
  fs::remove(tmp, ec);
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(st, 1, tmp.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
  }
  if (rc != SQLITE_DONE) *err = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  sqlite3_close_v2(db);
  if (rc != SQLITE_DONE) {
    fs::remove(tmp, ec);
    return Copy::kFailed;
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    *err = ec.message();
    fs::remove(tmp, ec);
    return Copy::kFailed;
  }
  return Copy::kDone;
}

// The newest good copy into path (which must be free): with withLast the state of the last
// clean close first, then the generations. *from names it.
bool RestoreNewestGood(const std::string& path, bool withLast, std::string* from, std::string* when,
                       std::string* err) {
  std::string why;
  for (int g = withLast ? -1 : 0; g < kBackupGenerations; ++g) {
    std::string bak = g < 0 ? LastClosePath(path) : BackupPath(path, g);
    if (!Exists(bak)) continue;
    std::string t = FileTime(bak);
    std::string e;
    Copy c = CopyBackupInto(bak, path, &e);
    if (c == Copy::kDone) {
      *from = bak;
      *when = t;
      return true;
    }
    if (!why.empty()) why += "; ";
    why += e;
    if (c == Copy::kFailed) break;  // the folder refuses writes: later generations would too
  }
  *err = why.empty() ? "no backup" : why;
  return false;
}

bool AnyBackup(const std::string& path, bool withLast) {
  if (withLast && Exists(LastClosePath(path))) return true;
  for (int g = 0; g < kBackupGenerations; ++g)
    if (Exists(BackupPath(path, g))) return true;
  return false;
}

}  // namespace

std::string LastClosePath(const std::string& path) { return path + ".last"; }

std::string BackupPath(const std::string& path, int generation) {
  return generation == 0 ? path + ".bak" : path + ".bak." + std::to_string(generation);
}

std::unique_ptr<PrefStore> OpenSqlitePrefStoreToRead(const std::string& path, StoreOpenReport* report) {
  StoreOpenReport local;
  StoreOpenReport& r = report ? *report : local;
  r = StoreOpenReport();
  r.ok = false;
  r.readOnly = true;
  r.backupAvailable = AnyBackup(path, true);
  if (!Exists(path)) {
    r.message = "There is no save file to read; progress of this run will not be saved.";
    LogError(r.message);
    return MakeMemoryPrefStore();
  }
  sqlite3* db = nullptr;
  bool hadEntries = false, readOnly = false;
  std::string err;
  Check f = TryOpen(path, &db, &hadEntries, &readOnly, &err, true);
  std::unique_ptr<PrefStore> store = f == Check::kOk ? MakeStore(db, path, false, &err) : nullptr;
  if (!store) {
    r.message = "The save file could not be read (" + err + "); it was left as it is. Progress of this run will not be saved.";
    LogError(r.message);
    return MakeMemoryPrefStore();
  }
  r.message = "The save file is only read; progress of this run will not be saved.";
  LogError(r.message);
  return store;
}

std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path, StoreOpenReport* report) {
  StoreOpenReport local;
  StoreOpenReport& r = report ? *report : local;
  r = StoreOpenReport();
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  sqlite3* db = nullptr;
  bool hadEntries = false;
  bool readOnly = false;
  std::string err;
  Check f;
  r.backupAvailable = AnyBackup(path, true);
  // An empty file with no copy beside it is a first start cut off before its first write: it
  // held nothing, so it opens as the new save it was becoming. With a copy, it was emptied.
  if (ZeroBytes(path) && r.backupAvailable) {
    f = Check::kDamaged;
    err = "the file is empty";
  } else if (Unreadable(path)) {
    f = Check::kDamaged;
    err = "the file cannot be read";
  } else {
    f = TryOpen(path, &db, &hadEntries, &readOnly, &err);
  }
  bool rotate = true;
  if (f == Check::kDamaged) {
    rotate = false;  // neither a fresh store nor a restored copy may push a backup out
    std::string aside = FreeName(path + ".corrupt-" + Timestamp());
    std::string moveErr;
    if (!MoveStoreFiles(path, aside, &moveErr)) {
      r.ok = false;
      r.message = "The save file is damaged (" + err + ") and could not be moved aside (" + moveErr +
                  "); nothing was changed. Progress of this run will not be saved.";
      LogError(r.message);
      return MakeMemoryPrefStore();
    }
    r.ok = false;
    r.movedAside = true;
    r.movedAsidePath = aside;
    r.message = "The save file was damaged (" + err + ") and was kept as " + aside + ".";
    std::string restoreErr;
    if (r.backupAvailable && RestoreNewestGood(path, true, &r.restoredFrom, &r.restoredTime, &restoreErr)) {
      r.restored = true;
      r.message += " The backup " + r.restoredFrom + " (" + r.restoredTime + ") was restored.";
    } else {
      r.message += r.backupAvailable ? " No backup could be restored (" + restoreErr + "); a new save was started."
                                     : " A new save was started.";
    }
    f = TryOpen(path, &db, &hadEntries, &readOnly, &err);
  }
  if (f != Check::kOk) {
    r.ok = false;
    if (!r.message.empty()) r.message += ' ';
    r.message += "The save file could not be opened (" + err + "); progress of this run will not be saved.";
    LogError(r.message);
    return MakeMemoryPrefStore();
  }
  if (readOnly) {
    r.ok = false;
    r.readOnly = true;
    if (!r.message.empty()) r.message += ' ';
    r.message += "The save file can be read but not written; progress of this run will not be saved.";
  }
  auto store = MakeStore(db, path, rotate && hadEntries && !readOnly, &err);
  if (!store) {
    r.ok = false;
    r.message = "The save file could not be prepared (" + err + "); progress of this run will not be saved.";
    LogError(r.message);
    return MakeMemoryPrefStore();
  }
  if (!r.message.empty()) LogError(r.message);
  return store;
}

bool RestoreBackup(const std::string& path, std::string* message) {
  std::string local;
  std::string& msg = message ? *message : local;
  if (!AnyBackup(path, false)) {
    msg = "No backup to restore.";
    return false;
  }
  // The current file is kept too: a restore must not lose anything either.
  std::string kept, err;
  if (Exists(path)) {
    kept = FreeName(path + ".replaced-" + Timestamp());
    if (!MoveStoreFiles(path, kept, &err)) {
      msg = "The current save could not be moved aside (" + err + "); nothing was changed.";
      return false;
    }
  }
  std::string from, when;
  if (!RestoreNewestGood(path, false, &from, &when, &err)) {
    std::string back;
    if (!kept.empty()) MoveStoreFiles(kept, path, &back);
    msg = "No backup could be restored (" + err + "); nothing was changed.";
    return false;
  }
  msg = "The backup " + from + " was restored" +
        (kept.empty() ? std::string(".") : "; the previous save was kept as " + kept + ".");
  LogInfo(msg);
  return true;
}

namespace {
int g_lockFd = -1;
}

bool AcquireFolderLock(const std::string& dir, std::string* message) {
  if (g_lockFd >= 0) return true;
  std::string p = (fs::path(dir) / "harudan.lock").string();
  int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    int e = errno;
    struct stat st {};
    if (::lstat(p.c_str(), &st) == 0) {
      // Left by a run as another user, or restored with its modes: another copy may hold it.
      if (message)
        *message = "the lock file " + p + " exists but cannot be opened for writing (" + std::strerror(e) +
                   "); give it back to this user or remove it once no copy of the game runs";
      return false;
    }
    // A folder that cannot be written holds a save that cannot change: the start opens it
    // read-only and says so on the title.
    LogWarn("the lock file " + p + " cannot be created (" + std::strerror(e) + "); running without it");
    return true;
  }
  if (fd < 0) {
    if (message) *message = "the lock file " + p + " cannot be opened (" + std::strerror(errno) + ")";
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    ::close(fd);
    if (message)
      *message = e == EWOULDBLOCK ? "another copy of the game is running on " + dir
                                  : "the lock file " + p + " cannot be locked (" + std::strerror(e) + ")";
    return false;
  }
  g_lockFd = fd;
  return true;
}

void ReleaseFolderLock() {
  if (g_lockFd < 0) return;
  ::flock(g_lockFd, LOCK_UN);
  ::close(g_lockFd);
  g_lockFd = -1;
}

}  // namespace platform
