// Device services on the desktop: clock, battery and model from /sys, URLs through xdg-open.
#include "platform/Device.h"
#include "platform/Text.h"

#include <malloc.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct DeviceState {
  std::optional<int64_t> frozen;  // SetNow: the clock stands still
  int64_t offset = 0;             // AdvanceSeconds on the real clock
  std::function<bool(const std::string&)> urlHook;
  std::atomic<bool> quit{false};
  std::string sysRoot;
  bool runInBackground = false;
  bool neverSleep = false;
};

DeviceState& D() {
  static DeviceState s;
  return s;
}

std::string ReadLine(const fs::path& p) {
  std::ifstream in(p);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

// The first battery (BAT0, BAT1, ...) under power_supply, or empty.
fs::path BatteryDir() {
  std::error_code ec;
  fs::path base = fs::path(D().sysRoot.empty() ? "/sys" : D().sysRoot) / "class/power_supply";
  std::optional<fs::path> best;
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.rfind("BAT", 0) == 0 && (!best || it->path() < *best)) best = it->path();
  }
  return best.value_or(fs::path());
}

// Only web and mail links; anything else (a leading '-' would read as an option) is refused.
bool SafeUrl(const std::string& url) {
  return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
}

// Percent-encodes the bytes a URL may not hold as they are (spaces, quotes, non-ASCII, ...);
// reserved characters and existing %XX escapes stay, so a well-formed URL is unchanged.
std::string EncodeUnsafeBytes(const std::string& url) {
  return PercentEncodeExcept(url, [](unsigned char c) {
    return c > 0x20 && c < 0x7F && c != '"' && c != '<' && c != '>' && c != '\\' && c != '^' && c != '`' &&
           c != '{' && c != '|' && c != '}';
  });
}

}  // namespace

int64_t Device::NowUnix() {
  DeviceState& s = D();
  if (s.frozen) return *s.frozen;
  return static_cast<int64_t>(std::time(nullptr)) + s.offset;
}

DateTime Device::Now() { return DateTime::FromUnixSeconds(NowUnix()); }
void Device::SetNow(const DateTime& t) { D().frozen = t.ToUnixSeconds(); }
void Device::SetNowUnix(int64_t t) { D().frozen = t; }

void Device::AdvanceSeconds(int64_t s) {
  if (D().frozen)
    *D().frozen += s;
  else
    D().offset += s;
}

void Device::UseRealClock() {
  D().frozen.reset();
  D().offset = 0;
}

float Device::BatteryLevel() {
  fs::path dir = BatteryDir();
  if (dir.empty()) return -1.0f;
  std::string cap = ReadLine(dir / "capacity");
  char* end = nullptr;
  long v = std::strtol(cap.c_str(), &end, 10);
  if (cap.empty() || *end != '\0' || v < 0 || v > 100) return -1.0f;
  return static_cast<float>(v) / 100.0f;
}

bool Device::BatteryCharging() {
  fs::path dir = BatteryDir();
  if (dir.empty()) return false;
  std::string status = ReadLine(dir / "status");
  return status == "Charging" || status == "Full";  // full means plugged in
}

Device::BatteryState Device::BatteryStatus() {
  fs::path dir = BatteryDir();
  if (dir.empty()) return BatteryState::Other;
  std::string status = ReadLine(dir / "status");
  if (status == "Discharging") return BatteryState::Discharging;
  if (status == "Charging") return BatteryState::Charging;
  return BatteryState::Other;
}

std::string Device::DeviceModel() {
  fs::path root = D().sysRoot.empty() ? "/sys" : D().sysRoot;
  std::string product = ReadLine(root / "devices/virtual/dmi/id/product_name");
  if (!product.empty()) return product;
  utsname u{};
  if (uname(&u) == 0) return std::string(u.sysname) + " " + u.machine;
  return "Desktop";
}

bool Device::OpenURL(const std::string& rawUrl) {
  std::string url = EncodeUnsafeBytes(rawUrl);
  if (D().urlHook) return D().urlHook(url);
  if (!SafeUrl(url)) {
    LogWarn("OpenURL: refused a link that is not http(s) or mailto");
    return false;
  }
  // Argument vector only; the middle child exits at once so the opener is never our zombie.
  std::string prog = "xdg-open";
  std::string arg = url;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    pid_t grand = fork();
    if (grand == 0) {
      execvp(argv[0], argv);
      _exit(127);
    }
    _exit(grand < 0 ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Device::SetOpenURLHook(std::function<bool(const std::string&)> hook) { D().urlHook = std::move(hook); }

void Device::Quit() { D().quit = true; }
bool Device::QuitRequested() { return D().quit; }
void Device::ClearQuit() { D().quit = false; }

void Device::SetRunInBackground(bool on) { D().runInBackground = on; }
bool Device::RunInBackground() { return D().runInBackground; }
void Device::SetScreenNeverSleeps(bool on) { D().neverSleep = on; }
bool Device::ScreenNeverSleeps() { return D().neverSleep; }

void Device::ReclaimMemory() { malloc_trim(0); }

void Device::SetSysRoot(const std::string& root) { D().sysRoot = root; }

}  // namespace platform
