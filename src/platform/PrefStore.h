// Key-value preference store: int, float and text entries by key.
// SqlitePrefStore keeps them in one SQLite file (WAL, synchronous=NORMAL, prepared upserts);
// MemoryPrefStore serves tests. SetBatch writes several entries in one transaction, so a crash
// never leaves a value without the entries written with it.
//
// Grouping: writes between BeginGroup and the matching EndGroup, and every write while the store
// is deferred, wait in memory (reads see them) and reach the file together at the outermost
// EndGroup or at Flush. A failed commit keeps them waiting: the next flush retries, and the
// failure is reported once (WriteFailures), not once per attempt.
// Held: writes stay in memory for good (the run plays on, nothing reaches the file).
// Read scope: between BeginRead and the matching EndRead the file store answers reads from one
// scan of the file taken at the first read, kept up to date by the scope's own writes (the
// title reads every stored key at once).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

using PrefValue = std::variant<int32_t, float, std::string>;

struct PrefEntry {
  std::string key;
  PrefValue value;
};

// One entry as GetMany reads it: found when the key holds a value of a known kind. A slot read
// into again keeps its text's buffer, so a reader that reuses its slots allocates nothing.
struct PrefSlot {
  bool found = false;
  PrefValue value;
};

class PrefStore {
 public:
  virtual ~PrefStore() = default;
  // Reads return the fallback when the key is absent or holds another kind.
  virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0.0f) = 0;
  virtual std::string GetString(std::string_view key, std::string_view fallback = {}) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  // Several entries read together (one statement on the file store): out[i] for keys[i].
  virtual void GetMany(std::span<const std::string_view> keys, std::span<PrefSlot> out) = 0;
  virtual void SetInt(std::string_view key, int32_t v) = 0;
  virtual void SetFloat(std::string_view key, float v) = 0;
  virtual void SetString(std::string_view key, std::string_view v) = 0;
  // All entries in one transaction: either every entry is stored or none is.
  virtual void SetBatch(const std::vector<PrefEntry>& entries) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // Deletes several keys in one transaction.
  virtual void DeleteKeys(const std::vector<std::string>& keys) = 0;
  virtual void DeleteAll() = 0;
  virtual std::vector<std::string> Keys() = 0;

  virtual void BeginGroup() {}
  virtual void EndGroup() {}
  virtual void BeginRead() {}
  virtual void EndRead() {}
  virtual void SetDeferred(bool) {}
  // Commits what waits; false when it could not (it keeps waiting).
  virtual bool Flush() { return true; }
  virtual void HoldWrites(bool) {}
  virtual bool WritesHeld() const { return false; }
  // Failure episodes so far (a run of failed commits counts once) and whether one is running.
  virtual int WriteFailures() const { return 0; }
  virtual bool WriteFailing() const { return false; }
  // Commits made since the store was opened (benchmarks).
  virtual int64_t Commits() const { return 0; }
  // Store-level facts outside the entries (the key fingerprint); empty when absent.
  virtual std::string GetMeta(std::string_view name) { return meta_.count(std::string(name)) ? meta_[std::string(name)] : std::string(); }
  virtual void SetMeta(std::string_view name, std::string_view value) { meta_[std::string(name)] = std::string(value); }

 private:
  std::map<std::string, std::string> meta_;
};

// Every write made while one lives goes to the store in one transaction.
class PrefGroup {
 public:
  explicit PrefGroup(PrefStore& s) : s_(s) { s_.BeginGroup(); }
  ~PrefGroup() { s_.EndGroup(); }
  PrefGroup(const PrefGroup&) = delete;
  PrefGroup& operator=(const PrefGroup&) = delete;

 private:
  PrefStore& s_;
};

// Reads made while one lives come from one scan of the store.
class PrefReadScope {
 public:
  explicit PrefReadScope(PrefStore& s) : s_(s) { s_.BeginRead(); }
  ~PrefReadScope() { s_.EndRead(); }
  PrefReadScope(const PrefReadScope&) = delete;
  PrefReadScope& operator=(const PrefReadScope&) = delete;

 private:
  PrefStore& s_;
};

// Same semantics as the file store, kept in memory (tests, and the fallback when no file
// store can be opened).
class MemoryPrefStore final : public PrefStore {
 public:
  int32_t GetInt(std::string_view key, int32_t fallback = 0) override;
  float GetFloat(std::string_view key, float fallback = 0.0f) override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) override;
  bool HasKey(std::string_view key) override;
  void GetMany(std::span<const std::string_view> keys, std::span<PrefSlot> out) override;
  void SetInt(std::string_view key, int32_t v) override;
  void SetFloat(std::string_view key, float v) override;
  void SetString(std::string_view key, std::string_view v) override;
  void SetBatch(const std::vector<PrefEntry>& entries) override;
  void DeleteKey(std::string_view key) override;
  void DeleteKeys(const std::vector<std::string>& keys) override;
  void DeleteAll() override;
  std::vector<std::string> Keys() override;

 private:
  std::map<std::string, PrefValue, std::less<>> entries_;
};

// Result of opening the file store.
struct StoreOpenReport {
  bool ok = true;
  bool movedAside = false;       // the damaged file was renamed, not deleted
  std::string movedAsidePath;    // where it went
  bool backupAvailable = false;  // a backup generation exists
  bool restored = false;         // the damaged file was replaced by a good backup
  std::string restoredFrom;      // which generation
  std::string restoredTime;      // when that backup was taken ("yyyy-MM-dd HH:mm:ss")
  bool readOnly = false;         // the file opened but cannot be written
  std::string message;           // human-readable, for the log
};

// Backup generations kept beside the store: path.bak (newest), path.bak.1, path.bak.2.
constexpr int kBackupGenerations = 3;
std::string BackupPath(const std::string& path, int generation);
// The state of the last clean close of a run that saved (path.last).
std::string LastClosePath(const std::string& path);

// Opens (or creates) the SQLite store at path. A file that cannot be read, fails PRAGMA
// quick_check or is empty (zero bytes) is moved aside (never deleted); the newest good copy
// (the last clean close, then the backup generations) takes its place, or, without one, a
// fresh store starts. Before the first
// write of a run that opened a healthy store with entries, the generations rotate and the
// contents at open become path.bak; a run that started fresh or restored never rotates, so
// the last good copy stays.
std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path, StoreOpenReport* report = nullptr);
// The store at path for reading only (a folder that cannot be written): nothing beside it is
// created, moved or changed, and a file that cannot be read gives a memory store. The store's
// writes must be held (HoldWrites) by the caller.
std::unique_ptr<PrefStore> OpenSqlitePrefStoreToRead(const std::string& path, StoreOpenReport* report = nullptr);
std::unique_ptr<PrefStore> MakeMemoryPrefStore();
// Replaces the store file with the newest good backup generation. The store must be closed.
bool RestoreBackup(const std::string& path, std::string* message = nullptr);

// One copy of the game per data folder: an advisory lock on dir/lockName held for the life of
// the process. False (with a message) when another process holds it or when it exists but
// cannot be opened for writing; true without a lock when the folder itself cannot be written.
bool AcquireFolderLock(const std::string& dir, std::string* message = nullptr);
void ReleaseFolderLock();

// The process-wide store the game uses; tests install a memory store or a temporary file.
PrefStore& Prefs();
void SetPrefs(std::unique_ptr<PrefStore> store);
bool HasPrefs();

}  // namespace platform
