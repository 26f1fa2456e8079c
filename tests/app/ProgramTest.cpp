// The harudan program's command line: headless runs, the no-display hint, screenshots and
// bad arguments. Skipped when the executable has not been built.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/VirtualDisplay.h"
#include "platform/Settings.h"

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

// Everything of the summary but its last line (the wall-clock rate).
std::string WithoutRate(const std::string& out) {
  size_t rate = out.rfind("rate: ");
  return rate == std::string::npos ? out : out.substr(0, rate);
}

// An idle player with the automatic boss on clears stages; the same seed gives the same run,
// down to the world and the store (their digests are in the summary).
TEST_F(Program, SeededHeadlessRunRepeatsAndClearsStages) {
  const std::string cmd = "env -u DISPLAY " + Cmd("--headless 600 --seed 1");
  Result a = RunCommand(cmd), b = RunCommand(cmd);
  ASSERT_EQ(a.code, 0) << a.out;
  ASSERT_EQ(b.code, 0) << b.out;
  EXPECT_NE(a.out.find("headless: 36000 frames, 600.0 s game time"), std::string::npos) << a.out;
  EXPECT_NE(a.out.find("seed 1, boss auto on, world "), std::string::npos) << a.out;
  EXPECT_NE(a.out.find("game-seconds per wall-second"), std::string::npos) << a.out;
  EXPECT_EQ(a.out.find('\r'), std::string::npos) << "no progress line without a terminal";
  EXPECT_EQ(WithoutRate(a.out), WithoutRate(b.out));
  size_t at = a.out.find("stage ");
  ASSERT_NE(at, std::string::npos) << a.out;
  EXPECT_GT(std::atoi(a.out.c_str() + at + 6), 1) << a.out;

  Result other = RunCommand("env -u DISPLAY " + Cmd("--headless 60 --seed 2"));
  Result same = RunCommand("env -u DISPLAY " + Cmd("--headless 60 --seed 2"));
  EXPECT_EQ(WithoutRate(other.out), WithoutRate(same.out));
  EXPECT_NE(WithoutRate(other.out.substr(other.out.find("world "))), WithoutRate(a.out.substr(a.out.find("world "))));
}

// A headless run signs in as a new guest and makes up a nickname before it plays; the service
// stays in memory like the store. No key reaches the log, and no service call fails.
TEST_F(Program, HeadlessRunSignsInAsAGuestAndReachesPlay) {
  Result r = RunCommand("env -u DISPLAY " + Cmd("--headless 12"));
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("scene 2 \"Game\""), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir_ / "service.db"));
  std::ifstream log(dir_ / "harudan.log");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find(platform::Settings::Get().signatureKey), std::string::npos);
  EXPECT_EQ(text.find("Error Message"), std::string::npos) << text;
}

TEST_F(Program, WithoutADisplayItSaysHowToRunHeadless) {
  Result r = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + Cmd(""));
  EXPECT_EQ(r.code, 1);
  // Commands a player can paste from the checkout: the bare program is not on the PATH.
  EXPECT_NE(r.out.find("scripts/run --headless 60"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("xvfb-run scripts/run"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("xvfb-run harudan"), std::string::npos) << r.out;
}

TEST_F(Program, BadArgumentsShowTheUsage) {
  for (const char* args : {"--bogus", "--headless", "--headless abc", "--headless -3", "--screenshot", "--seed", "--seed x",
                           "--seed -1", "--at 5", "--screenshot a.png --at", "--headless 1 --screenshot a.png"}) {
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

// --at: the frame after that much game time of the idle play.
TEST_F(Program, ScreenshotAtAGameTime) {
  testing_support::VirtualDisplay display;
  if (!display.ok()) GTEST_SKIP() << "no X display and no Xvfb";
  fs::path png = dir_ / "at.png";
  Result r = RunCommand(Cmd("--screenshot '" + png.string() + "' --at 12.5 --seed 3"));
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("(12.5 s game time)"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(png));
}

}  // namespace

TEST_F(Program, SecondCopyOnOneDataFolderIsRefused) {
  testing_support::VirtualDisplay display;
  if (!display.ok()) GTEST_SKIP() << "no X display and no Xvfb";
  // The first copy plays in its window in the background; the second starts meanwhile.
  Result started = RunCommand(Cmd("") + " >/dev/null 2>&1 & echo $!");
  ASSERT_FALSE(started.out.empty());
  int pid = std::atoi(started.out.c_str());
  bool locked = false;
  for (int i = 0; i < 100 && !locked; ++i) {
    usleep(50000);
    locked = fs::exists(dir_ / "harudan.lock") && fs::exists(dir_ / "save.db");
  }
  Result second = RunCommand(Cmd(""));
  kill(pid, SIGKILL);
  usleep(300000);  // not our child: give the kill time to end it
  EXPECT_TRUE(locked);
  EXPECT_EQ(second.code, 3) << second.out;
  EXPECT_NE(second.out.find("another copy of the game is running"), std::string::npos) << second.out;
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

TEST_F(Program, RefusedSettingsAreLoggedOnce) {
  {
    std::ofstream(dir_ / "settings.json") << R"({"privateKey": "short", "colour": "red"})";
  }
  Result r = RunCommand("env -u DISPLAY " + Cmd("--headless 2"));
  EXPECT_EQ(r.code, 0) << r.out;
  std::string log = ReadAll(dir_ / "harudan.log");
  EXPECT_EQ(Count(log, "privateKey (20 characters expected)"), 1u) << log;
  EXPECT_EQ(Count(log, "colour (unknown)"), 1u) << log;
  EXPECT_EQ(log.find("short"), std::string::npos);  // a value is never logged
}

// Both refuse before anything else of the start, so neither needs a display.
TEST_F(Program, ALockThatCannotBeTakenRefusesTheStartWithExitThree) {
  const fs::path lock = dir_ / "harudan.lock";
  {
    std::ofstream(lock.string()) << "";
  }
  int fd = open(lock.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  Result held = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + Cmd(""));
  close(fd);
  EXPECT_EQ(held.code, 3) << held.out;
  EXPECT_NE(held.out.find("another copy of the game is running"), std::string::npos) << held.out;

  // A lock left by a run as another user: root's own writes pass any mode, so as root the
  // program runs as "nobody" on a folder and lock of root's.
  std::string prefix;
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  if (geteuid() == 0) {
    if (RunCommand("command -v setpriv").code != 0) GTEST_SKIP() << "running as root without setpriv";
    prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    fs::permissions(lock, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  } else {
    fs::permissions(lock, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  Result unwritable = RunCommand(prefix + "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + Cmd(""));
  EXPECT_EQ(unwritable.code, 3) << unwritable.out;
  EXPECT_NE(unwritable.out.find("exists but cannot be opened for writing"), std::string::npos) << unwritable.out;
  EXPECT_NE(unwritable.out.find("this copy does not start"), std::string::npos) << unwritable.out;
}
