/*
 * Checks the settings loader, the device layer and the log against throwaway folders and values
 * set by the test. What these classes hold is static, so a load, a clock setting, a hook or a quit
 * flag outlives the call that made it. The settings tests therefore load before they read
 * Settings::Get(), and the tests that install a hook, a system root or a log file let go of it
 * before their locals are destroyed. Input goes in through files in a TempDir, environment
 * variables or setters, and comes back through the getters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "TempDir.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Settings.h"

using namespace platform;
using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;
namespace fs = std::filesystem;

TEST(Settings, MissingFileGivesDefaultsAndTheDataDir) {
  TempDir dir;
  std::string msg;
  // A missing file is no error: Load returns true with an empty message, unlike a file that exists
  // but cannot be parsed.
  EXPECT_TRUE(Settings::Load(dir.path(), &msg));
  EXPECT_TRUE(msg.empty());
  EXPECT_EQ(Settings::Get().dataDir, dir.path());
  EXPECT_EQ(Settings::Get().serviceAppId, "harudan-local");
  EXPECT_EQ(Settings::Get().checkKeys[4], "Tm5Ko0Ri");
}

TEST(Settings, KnownKeysOverrideWrongOnesAreReportedWithoutValues) {
  TempDir dir;
  // Load judges key by key: good values are taken, bad ones leave the default in place, and the
  // call still returns true with the complaints in msg.
  WriteFile(dir.File("settings.json"), R"({
    "serviceAppId": "my-app", "fontPath": "/fonts/a.ttf",
    "checkKeys": ["AAAAAAAA","BBBBBBBB","CCCCCCCC","DDDDDDDD","EEEEEEEE"],
    "signatureKey": 12345, "privateKey": "tooShortSecretValue", "adGameId": "x",
    "dataDir": "/elsewhere", "surprise": true })");
  std::string msg;
  EXPECT_TRUE(Settings::Load(dir.path(), &msg));
  const SettingsData& s = Settings::Get();
  EXPECT_EQ(s.serviceAppId, "my-app");
  EXPECT_EQ(s.fontPath, "/fonts/a.ttf");
  EXPECT_EQ(s.adGameId, "x");
  EXPECT_EQ(s.checkKeys[2], "CCCCCCCC");
  EXPECT_EQ(s.signatureKey, "harudan-local-signature");  // wrong type: default kept
  EXPECT_EQ(s.privateKey, "H4tgx9zOg2s5mbVru89p");       // wrong length: default kept
  EXPECT_EQ(s.dataDir, dir.path());                      // the folder comes from the caller
  for (const char* named : {"signatureKey", "privateKey", "dataDir", "surprise"})
    EXPECT_NE(msg.find(named), std::string::npos) << named;
  EXPECT_EQ(msg.find("tooShortSecretValue"), std::string::npos);  // secrets never in messages
  EXPECT_EQ(msg.find("12345"), std::string::npos);
}

TEST(Settings, MalformedFileKeepsDefaults) {
  TempDir dir;
  // Cut-off JSON, valid JSON whose top level is not an object, and bytes that are not UTF-8. The
  // first already holds a readable serviceAppId, so finding the default afterwards shows that
  // nothing is taken from a file that breaks off later.
  for (const char* text : {"{\"serviceAppId\": \"x\",", "[1,2]", "\xFF\xFE"}) {
    WriteFile(dir.File("settings.json"), text);
    std::string msg;
    EXPECT_FALSE(Settings::Load(dir.path(), &msg)) << text;
    EXPECT_FALSE(msg.empty());
    EXPECT_EQ(Settings::Get().serviceAppId, "harudan-local");
    EXPECT_EQ(Settings::Get().dataDir, dir.path());
  }
}

TEST(Settings, DefaultDataDirFollowsXdgThenHome) {
  setenv("XDG_DATA_HOME", "/xdg/data", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(DefaultDataDir(), "/xdg/data/harudan");
  // A relative XDG_DATA_HOME counts as unset, so the path falls through to HOME.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(DefaultDataDir(), "/home/player/.local/share/harudan");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultDataDir(), "/home/player/.local/share/harudan");
}

TEST(Device, SettableClock) {
  // Pins the zone for the whole process; tzset makes the C library read TZ again, so the calendar
  // times below do not depend on the machine.
  setenv("TZ", "UTC", 1);
  tzset();
  Device::SetNow(DateTime{2024, 12, 31, 23, 59, 30});
  EXPECT_EQ(FormatDateTime(Device::Now()), "2024-12-31 23:59:30");
  // 23:59:30 plus 45 seconds crosses the minute, the day and the year in one step.
  Device::AdvanceSeconds(45);
  EXPECT_EQ(FormatDateTime(Device::Now()), "2025-01-01 00:00:15");
  Device::SetNowUnix(0);
  EXPECT_EQ(Device::NowUnix(), 0);
  Device::UseRealClock();
  // The two clocks are read at slightly different moments, hence two seconds of slack; the 3598
  // below is 3600 less the same slack.
  EXPECT_LE(std::llabs(Device::NowUnix() - static_cast<int64_t>(std::time(nullptr))), 2);
  Device::AdvanceSeconds(3600);  // the real clock can be shifted too
  EXPECT_GE(Device::NowUnix() - static_cast<int64_t>(std::time(nullptr)), 3598);
}

TEST(Device, BatteryAndModelFromSys) {
  TempDir sys;
  Device::SetSysRoot(sys.path());
  EXPECT_EQ(Device::BatteryLevel(), -1.0f);  // no battery: unknown, not low
  EXPECT_FALSE(Device::BatteryCharging());
  // With a mains adapter beside it, the battery has to be picked out of several entries.
  fs::create_directories(sys.File("class/power_supply/BAT1"));
  fs::create_directories(sys.File("class/power_supply/AC"));
  WriteFile(sys.File("class/power_supply/BAT1/capacity"), "57\n");
  WriteFile(sys.File("class/power_supply/BAT1/status"), "Charging\n");
  EXPECT_FLOAT_EQ(Device::BatteryLevel(), 0.57f);
  EXPECT_TRUE(Device::BatteryCharging());
  WriteFile(sys.File("class/power_supply/BAT1/status"), "Discharging\n");
  // Text that is no number reads as unknown, the same -1 as having no battery, and not as an empty
  // battery.
  WriteFile(sys.File("class/power_supply/BAT1/capacity"), "garbage");
  EXPECT_FALSE(Device::BatteryCharging());
  EXPECT_EQ(Device::BatteryLevel(), -1.0f);

  fs::create_directories(sys.File("devices/virtual/dmi/id"));
  WriteFile(sys.File("devices/virtual/dmi/id/product_name"), "Test Laptop 3\n");
  EXPECT_EQ(Device::DeviceModel(), "Test Laptop 3");
  fs::remove(sys.File("devices/virtual/dmi/id/product_name"));
  EXPECT_FALSE(Device::DeviceModel().empty());  // falls back to uname
  // The root is static, so it is moved off the temporary folder before TempDir deletes that
  // folder.
  Device::SetSysRoot("");
}

TEST(Device, OpenUrlHookAndRefusals) {
  std::vector<std::string> opened;
  // The hook refers to the local vector, so it has to be removed before the test returns.
  Device::SetOpenURLHook([&](const std::string& u) {
    opened.push_back(u);
    return true;
  });
  EXPECT_TRUE(Device::OpenURL("https://example.com/a?q=1"));
  // The space, the quote and the non-ASCII bytes get encoded while the URL's own : / ? and = stay:
  // 검 is EA B2 80 in UTF-8 and becomes %EA%B2%80.
  EXPECT_TRUE(Device::OpenURL("https://example.com/검색?q=a b\"c"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/a?q=1",
                                              "https://example.com/%EA%B2%80%EC%83%89?q=a%20b%22c"}));
  Device::SetOpenURLHook(nullptr);
  // Without the hook, only web and mail links reach the opener.
  for (const char* bad : {"--help", "file:///etc/passwd", "javascript:alert(1)", ""})
    EXPECT_FALSE(Device::OpenURL(bad)) << bad;
}

TEST(Device, QuitFlag) {
  EXPECT_FALSE(Device::QuitRequested());
  Device::Quit();
  EXPECT_TRUE(Device::QuitRequested());
  Device::ClearQuit();
  EXPECT_FALSE(Device::QuitRequested());
}

TEST(Log, WorksBeforeInitAndCaptures) {
  LogInfo("before init");  // stderr only, must not crash
  LogWarn("warning before init");
  SetLogCapture(true);
  LogDebug("d1");
  LogError("e1");
  EXPECT_NE(CapturedLog().find("d1"), std::string::npos);
  EXPECT_NE(CapturedLog().find("e1"), std::string::npos);
  SetLogCapture(false);
}

TEST(Log, FileSinkInDataDir) {
  TempDir dir;
  InitLog(dir.path());
  LogInfo("info line");
  // The file is read while the log still has it open, so the flush here must carry out the earlier
  // info line too.
  LogWarn("warn line");  // flushes
  std::string text = ReadFile(dir.File("harudan.log"));
  EXPECT_NE(text.find("info line"), std::string::npos);
  EXPECT_NE(text.find("warn line"), std::string::npos);
  InitLog("");  // release the file before the folder goes
}
