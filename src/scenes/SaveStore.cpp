#include "scenes/SaveStore.h"

#include <filesystem>

#include "platform/Log.h"
#include "platform/PrefStore.h"

namespace SaveStore {
namespace {
std::string g_notice;
}

std::string SavePath(const std::string& dataDir) { return (std::filesystem::path(dataDir) / "save.db").string(); }

bool Open(const std::string& dataDir) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  platform::StoreOpenReport report;
  auto store = platform::OpenSqlitePrefStore(SavePath(dataDir), &report);
  if (!report.message.empty()) platform::LogWarn("save store: " + report.message);
  if (report.movedAside) {
    g_notice = "저장 데이터가 손상되어 따로 보관했습니다. 새 데이터로 시작합니다.";
    if (report.backupAvailable) g_notice += " (백업이 남아 있습니다)";
  } else if (!report.ok) {
    g_notice = "저장 데이터를 열 수 없습니다. 이번 실행은 저장되지 않습니다.";
  }
  if (store) platform::SetPrefs(std::move(store));
  return report.ok || report.movedAside;
}

std::string TakePendingNotice() { return std::exchange(g_notice, {}); }

}  // namespace SaveStore
