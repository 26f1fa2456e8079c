// The harudan program's command line: headless runs, the no-display hint, screenshots and
// bad arguments. Skipped when the executable has not been built.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/VirtualDisplay.h"

namespace fs = std::filesystem;

namespace {

struct Result {
  int code = -1;
  std::string out;
};

Result RunCommand(const std::string& cmd) {
  Result r;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 512> buf;
  while (fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  int st = pclose(p);
  r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    exe_ = fs::path(HARUDAN_TEST_BIN_DIR) / "harudan";
    if (!fs::exists(exe_)) GTEST_SKIP() << "harudan not built";
    dir_ = fs::temp_directory_path() / ("harudan_prog_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  std::string Cmd(const std::string& args) const {
    return "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy '" + exe_.string() + "' --data-dir '" + dir_.string() + "' " + args;
  }
  fs::path exe_, dir_;
};

TEST_F(Program, HeadlessRunPrintsASummary) {
  Result r = RunCommand("env -u DISPLAY " + Cmd("--headless 2"));
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("headless: 120 frames"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(dir_ / "harudan.log"));
}

TEST_F(Program, WithoutADisplayItSaysHowToRunHeadless) {
  Result r = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + Cmd(""));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
}

TEST_F(Program, BadArgumentsShowTheUsage) {
  for (const char* args : {"--bogus", "--headless", "--headless abc", "--headless -3", "--screenshot"}) {
    Result r = RunCommand(Cmd(args));
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_NE(r.out.find("usage: harudan"), std::string::npos) << args;
  }
}

TEST_F(Program, ScreenshotSavesThePortraitWindow) {
  testing_support::VirtualDisplay display;
  if (!display.ok()) GTEST_SKIP() << "no X display and no Xvfb";
  fs::path png = dir_ / "shot.png";
  Result r = RunCommand(Cmd("--screenshot '" + png.string() + "'"));
  ASSERT_EQ(r.code, 0) << r.out;
  SDL_Surface* img = IMG_Load(png.string().c_str());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->w, 540);
  EXPECT_EQ(img->h, 960);
  SDL_FreeSurface(img);
}

}  // namespace

TEST_F(Program, SecondCopyOnOneDataFolderIsRefused) {
  // The first copy plays for a while in the background; the second starts meanwhile.
  std::string first = "env -u DISPLAY " + Cmd("--headless 3000") + " >/dev/null 2>&1 & echo $!";
  Result started = RunCommand(first);
  ASSERT_FALSE(started.out.empty());
  int pid = std::atoi(started.out.c_str());
  bool locked = false;
  for (int i = 0; i < 100 && !locked; ++i) {
    usleep(50000);
    locked = fs::exists(dir_ / "harudan.lock") && fs::exists(dir_ / "save.db");
  }
  Result second = RunCommand("env -u DISPLAY " + Cmd("--headless 1"));
  kill(pid, SIGKILL);
  usleep(300000);  // not our child: give the kill time to end it
  EXPECT_TRUE(locked);
  EXPECT_EQ(second.code, 3) << second.out;
  EXPECT_NE(second.out.find("another copy of the game is running"), std::string::npos) << second.out;
  // Once the first is gone the folder is free again.
  Result third = RunCommand("env -u DISPLAY " + Cmd("--headless 1"));
  EXPECT_EQ(third.code, 0) << third.out;
}

namespace {
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

TEST_F(Program, RefusedSettingsAndAnUnopenableSaveAreLoggedOnce) {
  {
    std::ofstream(dir_ / "settings.json") << R"({"privateKey": "short", "colour": "red"})";
  }
  fs::create_directory(dir_ / "save.db");  // a folder where the save should be
  Result r = RunCommand("env -u DISPLAY " + Cmd("--headless 2"));
  EXPECT_EQ(r.code, 0) << r.out;
  std::string log = ReadAll(dir_ / "harudan.log");
  EXPECT_EQ(Count(log, "privateKey (20 characters expected)"), 1u) << log;
  EXPECT_EQ(Count(log, "colour (unknown)"), 1u) << log;
  EXPECT_EQ(Count(log, "could not be opened"), 1u) << log;
  EXPECT_EQ(log.find("short"), std::string::npos);  // a value is never logged
}
