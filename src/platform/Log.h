// Debug log: spdlog to the data folder and stderr. Never log secrets.
#pragma once
#include <string>
#include <string_view>

namespace platform {

void InitLog(const std::string& dataDir);  // file sink at dataDir/harudan.log
void LogDebug(std::string_view msg);
void LogInfo(std::string_view msg);
void LogWarn(std::string_view msg);
void LogError(std::string_view msg);
// Tests capture what was logged.
void SetLogCapture(bool on);
const std::string& CapturedLog();

}  // namespace platform
