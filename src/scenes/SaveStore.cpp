/*
 * Opens the save database, installs it as the global preference store and gathers messages for the
 * player about anything that went wrong. Open picks a writable or a read-only store, compares the
 * save's key fingerprint with the current settings, then defers writes and registers EndOfFrame,
 * which flushes them each frame. Notices collect in one shared list until TakePendingNotice
 * empties it. A count of failures already announced, set in Open, keeps EndOfFrame from repeating
 * its toast.
 */
#include "scenes/SaveStore.h"

#include <filesystem>

#include "data/GuardedStore.h"
#include "engine/Frame.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "ui/GlobalToast.h"

namespace SaveStore {
namespace {

std::vector<std::string> g_notices;
// Write failures up to this count have been announced or date from opening.
int g_toldFailures = 0;

// Only kMismatch blocks writing. kUnknown means there was nothing to sample, as in a new store,
// and is treated like a match.
enum class Keys { kMatch, kMismatch, kUnknown };

// A store from before fingerprints: the keys match when a sample of guarded entries checks.
Keys SampleChecks(platform::PrefStore& store) {
  const std::string suffix = "_encryption_check";
  int sampled = 0, held = 0;
  for (const std::string& k : store.Keys()) {
    if (k.size() <= suffix.size() || k.compare(k.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    // For example, "gold_encryption_check" has 21 characters and the suffix 17, which leaves the
    // key "gold".
    std::string key = k.substr(0, k.size() - suffix.size());
    ++sampled;
    // The value's type is not known here, so each getter is tried, and an answer other than the
    // default passed in counts as held. The second integer probe covers a stored -1, which the
    // first cannot tell from its default.
    bool ok = GuardedStore::GetString(key, "\x01") != "\x01" || GuardedStore::GetInt(key, -1) != -1 ||
              GuardedStore::GetInt(key, 0) != 0 || GuardedStore::GetFloat(key, -1.0f) != -1.0f;
    held += ok ? 1 : 0;
    // One entry that checks is enough; otherwise up to 24 must fail before the keys count as
    // different.
    if (sampled >= 24 || held > 0) break;
  }
  if (sampled == 0) return Keys::kUnknown;
  return held > 0 ? Keys::kMatch : Keys::kMismatch;
}

void CheckFingerprint(platform::PrefStore& store, bool writable) {
  std::string mine = KeyFingerprint();
  std::string stored = store.GetMeta(kFingerprintMeta);
  Keys k = stored.empty() ? SampleChecks(store) : (stored == mine ? Keys::kMatch : Keys::kMismatch);
  if (k == Keys::kMismatch) {
    // The early return leaves the old fingerprint in place, so restoring the former keys makes the
    // next start match.
    store.HoldWrites(true);
    platform::LogError(
        "save store: the save was written with other check keys than the settings give; nothing is repaired "
        "or saved until they match again");
    g_notices.push_back(
        "이 저장 데이터는 지금 설정과 다른 보안 키로 저장되었습니다.\n"
        "데이터를 지키기 위해 키가 맞을 때까지 아무것도 고치거나 저장하지 않습니다.");
    return;
  }
  // Stamps a store that has no fingerprint yet, so later starts compare directly instead of
  // sampling.
  if (stored.empty() && writable) store.SetMeta(kFingerprintMeta, mine);
}

std::string RestoredText(const platform::StoreOpenReport& r) {
  std::string when = r.restoredTime.empty() ? std::string() : "(" + r.restoredTime + ")";
  return "저장 데이터가 손상되어\n백업" + when + "으로 복구했습니다.\n"
         "손상된 파일은 따로 보관했습니다.";
}

}  // namespace

std::string SavePath(const std::string& dataDir) { return (std::filesystem::path(dataDir) / "save.db").string(); }

// Covers the private key and the check keys in order; changing a key, their order or the fixed
// texts here makes existing saves mismatch.
std::string KeyFingerprint() {
  const auto& s = platform::Settings::Get();
  std::string text = "harudan-keys/" + s.privateKey;
  for (const auto& k : s.checkKeys) text += "/" + k;
  return platform::Md5Hex(platform::Md5Hex(text) + "/fingerprint");
}

std::string FolderText(const std::string& dataDir, const platform::DataFolderState& folder) {
  const char* why = folder.problem == platform::FolderProblem::kFull ? "디스크 공간이 가득 찼습니다."
                                                                      : "폴더에 쓸 수 없습니다(쓰기 권한 없음).";
  return std::string("데이터 폴더에 저장할 수 없습니다.\n") + why + "\n" + dataDir +
         "\n저장 데이터는 그대로 두었고, 이번 실행의 진행 상황은 저장되지 않으며 로그인할 수 없습니다.\n"
         "공간을 비우거나 쓰기 권한을 준 뒤 다시 시작하면 평소처럼 로그인합니다.";
}

bool Open(const std::string& dataDir) {
  std::error_code ec;
  // The error code overload does not throw; a folder that could not be made shows up in the probe
  // below.
  std::filesystem::create_directories(dataDir, ec);
  platform::StoreOpenReport report;
  // A folder that takes no writes keeps the save exactly as it is: it is only read, and every
  // write of the run stays in memory.
  const platform::DataFolderState folder = platform::ProbeDataFolder(dataDir);
  if (!folder.ok()) {
    g_notices.push_back(FolderText(dataDir, folder));
    auto store = platform::OpenSqlitePrefStoreToRead(SavePath(dataDir), &report);
    // Held before the store becomes global, so no caller can write to it first.
    store->HoldWrites(true);
    platform::SetPrefs(std::move(store));
    g_toldFailures = platform::Prefs().WriteFailures();
    CheckFingerprint(platform::Prefs(), false);
    platform::Prefs().SetDeferred(true);
    engine::Frame::SetEndHook(&EndOfFrame);
    return false;
  }
  auto store = platform::OpenSqlitePrefStore(SavePath(dataDir), &report);
  // The store has logged its report already.
  if (report.restored) {
    g_notices.push_back(RestoredText(report));
  } else if (report.movedAside) {
    g_notices.push_back(report.backupAvailable
                            ? "저장 데이터가 손상되었고 백업도 복구할 수 없어 새 데이터로 시작합니다.\n"
                              "손상된 파일은 모두 따로 보관했습니다."
                            : "저장 데이터가 손상되어 새 데이터로 시작합니다.\n손상된 파일은 따로 보관했습니다.");
  } else if (report.readOnly) {
    g_notices.push_back("저장 파일에 쓸 수 없습니다.\n이번 실행의 진행 상황은 저장되지 않습니다.");
  } else if (!report.ok) {
    g_notices.push_back("저장 데이터를 열 수 없습니다.\n이번 실행의 진행 상황은 저장되지 않습니다.");
  }
  // No store is installed in this case, which is why EndOfFrame asks HasPrefs first.
  if (!store) return false;
  platform::SetPrefs(std::move(store));
  platform::PrefStore& prefs = platform::Prefs();
  g_toldFailures = prefs.WriteFailures();
  // Follows SetPrefs because GuardedStore is given only a key, not a store.
  CheckFingerprint(prefs, !report.readOnly);
  prefs.SetDeferred(true);
  engine::Frame::SetEndHook(&EndOfFrame);
  // Starting fresh after setting a damaged file aside counts as success.
  return report.ok || report.movedAside;
}

void EndOfFrame() {
  if (!platform::HasPrefs()) return;
  platform::PrefStore& prefs = platform::Prefs();
  prefs.Flush();
  // With 2 failures told and a third from this flush, the toast shows once; while the count stays
  // at 3, later frames are silent.
  if (prefs.WriteFailures() > g_toldFailures) {
    g_toldFailures = prefs.WriteFailures();
    if (GlobalToast::instance)
      GlobalToast::instance->ShowToast(std::string("저장하지 못했습니다. 게임은 계속되며 자동으로 다시 저장합니다."));
  }
}

void AddNotice(const std::string& text) {
  if (!text.empty()) g_notices.push_back(text);
}

// Joins the notices with blank lines and clears the list, so a second call returns an empty
// string.
std::string TakePendingNotice() {
  std::string out;
  for (const auto& n : g_notices) out += (out.empty() ? "" : "\n\n") + n;
  g_notices.clear();
  return out;
}

}  // namespace SaveStore
