// Device services: the local clock (settable in tests), battery, model, URLs, quit.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "platform/Format.h"

namespace platform {

class Device {
 public:
  // Local wall clock. Tests freeze it with SetNow and move it with Advance.
  static DateTime Now();
  static int64_t NowUnix();
  static void SetNow(const DateTime& t);
  static void SetNowUnix(int64_t t);
  static void AdvanceSeconds(int64_t s);
  static void UseRealClock();

  static float BatteryLevel();  // 0..1, or -1 when unknown
  static bool BatteryCharging();  // charging or full (plugged in)
  // The battery's state as the battery saver reads it: full, not charging and unknown are Other.
  enum class BatteryState { Discharging, Charging, Other };
  static BatteryState BatteryStatus();
  static std::string DeviceModel();
  // Opens a URL with an argument vector (xdg-open), never through a shell. Tests install a hook.
  static bool OpenURL(const std::string& url);
  static void SetOpenURLHook(std::function<bool(const std::string&)> hook);
  // Quit request: the app loop checks it.
  static void Quit();
  static bool QuitRequested();
  static void ClearQuit();
  // Requests of the game: keep running while the window is not focused; keep the screen awake.
  // The desktop loop honours them.
  static void SetRunInBackground(bool on);
  static bool RunInBackground();
  static void SetScreenNeverSleeps(bool on);
  static bool ScreenNeverSleeps();
  // Hands freed heap pages back to the system (low-memory warnings).
  static void ReclaimMemory();
  // Tests point the battery and model reads at a fake /sys tree ("" = the real one).
  static void SetSysRoot(const std::string& root);
};

}  // namespace platform
