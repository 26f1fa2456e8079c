// Debug log over spdlog: warnings and errors to stderr from the start, everything to
// dataDir/harudan.log once InitLog has run. Tests capture lines instead.
#include "platform/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>

namespace platform {
namespace {

// One instance serves every log call; Write checks capture and picks the logger while holding mu.
struct LogState {
  std::mutex mu;
  std::shared_ptr<spdlog::logger> logger;
  bool capture = false;
  std::string captured;
};

LogState& L() {
  static LogState s;
  return s;
}

std::shared_ptr<spdlog::logger> MakeLogger(const std::string& filePath, std::string* err) {
  auto err_sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
  // The logger itself passes debug and up, so this sink's own level is what keeps debug and info
  // lines out of stderr.
  err_sink->set_level(spdlog::level::warn);
  std::vector<spdlog::sink_ptr> sinks{err_sink};
  // An empty path gives stderr only. A file that cannot be opened gives the same, with the reason
  // left in err, so the caller still gets a working logger.
  if (!filePath.empty()) {
    try {
      auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(filePath);
      file->set_level(spdlog::level::debug);
      sinks.push_back(file);
    } catch (const std::exception& e) {
      *err = e.what();
    }
  }
  auto lg = std::make_shared<spdlog::logger>("harudan", sinks.begin(), sinks.end());
  lg->set_level(spdlog::level::debug);
  // Debug and info lines may wait in the file buffer until a warning or error flushes them.
  lg->flush_on(spdlog::level::warn);
  return lg;
}

void Write(spdlog::level::level_enum lvl, std::string_view msg) {
  LogState& s = L();
  std::shared_ptr<spdlog::logger> lg;
  {
    std::lock_guard<std::mutex> lock(s.mu);
    if (s.capture) {
      s.captured += spdlog::level::to_string_view(lvl).data();
      s.captured += ": ";
      s.captured += msg;
      s.captured += '\n';
      return;
    }
    // A message logged before InitLog creates a stderr-only logger, which InitLog later replaces.
    if (!s.logger) {
      std::string ignored;
      s.logger = MakeLogger("", &ignored);
    }
    // The copied pointer keeps this logger alive if InitLog swaps it, so the sinks are written
    // without holding mu.
    lg = s.logger;
  }
  // Passing msg as an argument keeps braces in it from being read as format fields.
  lg->log(lvl, "{}", msg);
}

}  // namespace

void InitLog(const std::string& dataDir) {
  std::string err;
  auto lg = MakeLogger(dataDir.empty() ? std::string() : dataDir + "/harudan.log", &err);
  {
    std::lock_guard<std::mutex> lock(L().mu);
    L().logger = lg;
  }
  // Must follow the block above: LogWarn locks mu again, and std::mutex is not recursive.
  if (!err.empty()) LogWarn("log file could not be opened: " + err);
}

void LogDebug(std::string_view msg) { Write(spdlog::level::debug, msg); }
void LogInfo(std::string_view msg) { Write(spdlog::level::info, msg); }
void LogWarn(std::string_view msg) { Write(spdlog::level::warn, msg); }
void LogError(std::string_view msg) { Write(spdlog::level::err, msg); }

void SetLogCapture(bool on) {
  std::lock_guard<std::mutex> lock(L().mu);
  L().capture = on;
  if (on) L().captured.clear();
}

const std::string& CapturedLog() { return L().captured; }

}  // namespace platform
