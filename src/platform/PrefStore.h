// Key-value preference store: int, float and text entries by key.
// SqlitePrefStore keeps them in one SQLite file (WAL, synchronous=NORMAL, prepared upserts);
// MemoryPrefStore serves tests. SetBatch writes several entries in one transaction, so a crash
// never leaves a value without the entries written with it.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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

class PrefStore {
 public:
  virtual ~PrefStore() = default;
  // Reads return the fallback when the key is absent or holds another kind.
  virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0.0f) = 0;
  virtual std::string GetString(std::string_view key, std::string_view fallback = {}) = 0;
  virtual bool HasKey(std::string_view key) = 0;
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
};

// Same semantics as the file store, kept in memory (tests, and the fallback when no file
// store can be opened).
class MemoryPrefStore final : public PrefStore {
 public:
  int32_t GetInt(std::string_view key, int32_t fallback = 0) override;
  float GetFloat(std::string_view key, float fallback = 0.0f) override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) override;
  bool HasKey(std::string_view key) override;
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
  bool backupAvailable = false;  // a rotating backup exists that can be restored
  std::string message;           // human-readable, for the log and a popup
};

// Opens (or creates) the SQLite store at path. A file that cannot be opened or fails
// PRAGMA quick_check is moved aside (never deleted) and a fresh store is opened; the report
// says so and whether the backup (path + ".bak") can be restored with RestoreBackup.
std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path, StoreOpenReport* report = nullptr);
std::unique_ptr<PrefStore> MakeMemoryPrefStore();
// Replaces the store file with its rotating backup (taken with VACUUM INTO before the first
// write of a run). The store at path must be closed.
bool RestoreBackup(const std::string& path, std::string* message = nullptr);

// The process-wide store the game uses; tests install a memory store or a temporary file.
PrefStore& Prefs();
void SetPrefs(std::unique_ptr<PrefStore> store);
bool HasPrefs();

}  // namespace platform
