// The harudan program's command line: headless runs (in memory, and on a data folder's save),
// the no-display hint, screenshots and bad arguments. Skipped when the executable has not been
// built.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/VirtualDisplay.h"
#include "battle/StageFormulas.h"
#include "data/DataManager.h"
#include "platform/BigInteger.h"
#include "platform/Device.h"
#include "platform/Format.h"
#include "platform/PrefStore.h"
#include "platform/Settings.h"

namespace fs = std::filesystem;

namespace {

struct Result {
  int code = -1;
  std::string out;
};

// stdout and stderr apart.
struct Split {
  int code = -1;
  std::string out, err;
};

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

Result ReadToEnd(FILE* p) {
  Result r;
  if (!p) return r;
  std::array<char, 512> buf;
  while (fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  int st = pclose(p);
  r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

Result RunCommand(const std::string& cmd, bool withStderr = true) {
  return ReadToEnd(popen((withStderr ? cmd + " 2>&1" : cmd).c_str(), "r"));
}

// Commands run side by side (each summary is far below a pipe's buffer, so none waits on
// being read), their results in the same order.
std::vector<Result> RunTogether(const std::vector<std::string>& cmds) {
  std::vector<FILE*> pipes;
  for (const std::string& c : cmds) pipes.push_back(popen((c + " 2>&1").c_str(), "r"));
  std::vector<Result> out;
  for (FILE* p : pipes) out.push_back(ReadToEnd(p));
  return out;
}

// Waits (up to 10 s) until a killed copy that is not our child has ended: its id stops
// answering, or it is left as a zombie for whoever reaps it.
bool Ended(pid_t pid) {
  for (int i = 0; i < 1000; ++i) {
    if (kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    size_t close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') return true;
    usleep(10000);
  }
  return false;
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
  // On the save of the test's folder.
  std::string Cmd(const std::string& args) const {
    return "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy '" + exe_.string() + "' --data-dir '" + dir_.string() + "' " + args;
  }
  // Without --data-dir: the default folder (where the log and settings are) lies in the test's.
  std::string MemCmd(const std::string& args) const {
    return "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" + dir_.string() + "' '" + exe_.string() +
           "' " + args;
  }
  fs::path DefaultDir() const { return dir_ / "harudan"; }
  Split RunSplit(const std::string& cmd) const {
    fs::path errFile = dir_ / "stderr.txt";
    Result r = RunCommand(cmd + " 2>'" + errFile.string() + "'", false);
    std::ifstream in(errFile);
    Split s{r.code, r.out, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
    fs::remove(errFile);
    return s;
  }
  fs::path exe_, dir_;
};

TEST_F(Program, HeadlessRunPrintsASummary) {
  Result r = RunCommand("env -u DISPLAY " + MemCmd("--headless 2"));
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("headless: 120 frames"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(DefaultDir() / "harudan.log"));
  EXPECT_FALSE(fs::exists(DefaultDir() / "save.db"));
  EXPECT_FALSE(fs::exists(DefaultDir() / "harudan.lock"));
}

// Everything of the summary but its last line (the wall-clock rate).
std::string WithoutRate(const std::string& out) {
  size_t rate = out.rfind("rate: ");
  return rate == std::string::npos ? out : out.substr(0, rate);
}

// An idle player with the automatic boss on clears stages; the same seed gives the same run,
// down to the world and the store (their digests are in the summary).
TEST_F(Program, SeededHeadlessRunRepeatsAndClearsStages) {
  const std::string cmd = "env -u DISPLAY " + MemCmd("--headless 240 --seed 1");
  const std::string otherCmd = "env -u DISPLAY " + MemCmd("--headless 60 --seed 2");
  std::vector<Result> runs = RunTogether({cmd, cmd, otherCmd, otherCmd});
  const Result &a = runs[0], &b = runs[1], &other = runs[2], &same = runs[3];
  ASSERT_EQ(a.code, 0) << a.out;
  ASSERT_EQ(b.code, 0) << b.out;
  EXPECT_NE(a.out.find("headless: 14400 frames, 240.0 s game time"), std::string::npos) << a.out;
  EXPECT_NE(a.out.find("seed 1, boss auto on, world "), std::string::npos) << a.out;
  EXPECT_NE(a.out.find("game-seconds per wall-second"), std::string::npos) << a.out;
  EXPECT_EQ(a.out.find('\r'), std::string::npos) << "no progress line without a terminal";
  EXPECT_EQ(WithoutRate(a.out), WithoutRate(b.out));
  size_t at = a.out.find("stage ");
  ASSERT_NE(at, std::string::npos) << a.out;
  EXPECT_GT(std::atoi(a.out.c_str() + at + 6), 1) << a.out;

  EXPECT_EQ(WithoutRate(other.out), WithoutRate(same.out));
  EXPECT_NE(WithoutRate(other.out.substr(other.out.find("world "))), WithoutRate(a.out.substr(a.out.find("world "))));
}

// A headless run signs in as a new guest and makes up a nickname before it plays; the service
// stays in memory like the store. No key reaches the log, and no service call fails.
TEST_F(Program, HeadlessRunSignsInAsAGuestAndReachesPlay) {
  Result r = RunCommand("env -u DISPLAY " + MemCmd("--headless 12"));
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("scene 2 \"Game\""), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(DefaultDir() / "service.db"));
  EXPECT_FALSE(fs::exists(DefaultDir() / "client.json"));
  std::ifstream log(DefaultDir() / "harudan.log");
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

// Each command line with its exit code, where its text goes and the text's first line.
TEST_F(Program, CommandLinesAnswerWithTheirExitCodeAndFirstLine) {
  const std::string usage = "usage: harudan [--data-dir DIR]";
  struct Case {
    const char* args;
    int code;
    bool onStdout;
    std::string first;  // the start of the first line
  };
  const Case cases[] = {
      {"--help", 0, true, usage},
      {"-h", 0, true, usage},
      {"--headless 1 --help", 0, true, usage},
      {"--bogus", 2, false, "harudan: unknown option --bogus"},
      {"-x", 2, false, "harudan: unknown option -x"},
      {"--data-dir ''", 2, false, "harudan: --data-dir needs a folder, not an empty name"},
      {"--data-dir", 2, false, "harudan: --data-dir needs a folder"},
      {"--headless", 2, false, "harudan: --headless needs a number of game seconds"},
      {"--headless abc", 2, false, "harudan: --headless needs a number of game seconds"},
      {"--headless -3", 2, false, "harudan: --headless needs a number of game seconds"},
      {"--screenshot", 2, false, "harudan: --screenshot needs a file name"},
      {"--seed", 2, false, "harudan: --seed needs a whole number"},
      {"--seed x", 2, false, "harudan: --seed needs a whole number"},
      {"--seed -1", 2, false, "harudan: --seed needs a whole number"},
      {"--at 5", 2, false, "harudan: --at belongs to --screenshot"},
      {"--screenshot a.png --at", 2, false, "harudan: --at needs a number of game seconds"},
      {"--headless 1 --screenshot a.png", 2, false, "harudan: --headless and --screenshot do not go together"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Split r = RunSplit(MemCmd(c.args));
    EXPECT_EQ(r.code, c.code);
    const std::string& text = c.onStdout ? r.out : r.err;
    EXPECT_EQ(FirstLine(text).rfind(c.first, 0), 0u) << text;
    EXPECT_NE(text.find(usage), std::string::npos) << text;
    EXPECT_TRUE((c.onStdout ? r.err : r.out).empty()) << "the other stream stays empty";
  }
  // Refused before anything was made: no default folder, no log.
  EXPECT_FALSE(fs::exists(DefaultDir()));
}

TEST_F(Program, ScreenshotSavesThePortraitWindow) {
  testing_support::VirtualDisplay display;
  if (!display.ok()) GTEST_SKIP() << "no X display and no Xvfb";
  fs::path png = dir_ / "shot.png";
  Result r = RunCommand(MemCmd("--screenshot '" + png.string() + "'"));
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
  Result r = RunCommand(MemCmd("--screenshot '" + png.string() + "' --at 12.5 --seed 3"));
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
  EXPECT_TRUE(Ended(pid));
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

namespace {
// "player: Lv.L, stage S (cleared C), ..." of a summary; -1 when missing.
int SummaryNumber(const std::string& out, const std::string& after) {
  size_t at = out.find(after);
  return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + after.size());
}
}  // namespace

// Given a folder, a headless run plays its save as the window does: the first run makes the
// player, the service and the lock there; the next run goes on from where it stopped, keeps
// the save it started from as a backup and ends with a clean close (its last state kept).
TEST_F(Program, HeadlessRunOnADataFolderPlaysItsSave) {
  Result first = RunCommand("env -u DISPLAY " + Cmd("--headless 240 --seed 5"));
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_NE(first.out.find("scene 2 \"Game\""), std::string::npos) << first.out;
  for (const char* f : {"save.db", "service.db", "client.json", "harudan.lock", "harudan.log"})
    EXPECT_TRUE(fs::exists(dir_ / f)) << f;
  int level = SummaryNumber(first.out, "player: Lv."), stage = SummaryNumber(first.out, ", stage ");
  ASSERT_GT(level, 1) << first.out;

  Result second = RunCommand("env -u DISPLAY " + Cmd("--headless 30 --seed 5"));
  ASSERT_EQ(second.code, 0) << second.out;
  EXPECT_GE(SummaryNumber(second.out, "player: Lv."), level) << second.out;
  EXPECT_GE(SummaryNumber(second.out, ", stage "), stage) << second.out;
  EXPECT_TRUE(fs::exists(dir_ / "save.db.bak"));
  EXPECT_TRUE(fs::exists(dir_ / "save.db.last"));
  std::string log = ReadAll(dir_ / "harudan.log");
  EXPECT_EQ(log.find("Error Message"), std::string::npos) << log;
}

// The folder's lock holds for a headless run too: a second copy on it does not start.
TEST_F(Program, HeadlessRunOnAFolderTakesItsLock) {
  Result started = RunCommand("env -u DISPLAY " + Cmd("--headless 100000") + " >/dev/null 2>&1 & echo $!");
  ASSERT_FALSE(started.out.empty());
  int pid = std::atoi(started.out.c_str());
  bool saved = false;
  for (int i = 0; i < 200 && !saved; ++i) {
    usleep(50000);
    saved = fs::exists(dir_ / "save.db");
  }
  Result second = RunCommand("env -u DISPLAY " + Cmd("--headless 1"));
  kill(pid, SIGKILL);
  EXPECT_TRUE(Ended(pid));
  EXPECT_TRUE(saved);
  EXPECT_EQ(second.code, 3) << second.out;
  EXPECT_NE(second.out.find("another copy of the game is running"), std::string::npos) << second.out;
}

// The offline reward of a start is paid on top of what the save holds: the record is loaded
// before anything at the play scene's start may grant.
TEST_F(Program, OfflineRewardAtStartAddsToTheStoredAmounts) {
  Result made = RunCommand("env -u DISPLAY " + Cmd("--headless 30"));
  ASSERT_EQ(made.code, 0) << made.out;
  platform::Settings::Reset();  // the program's keys: it found no settings.json either
  const std::string save = (dir_ / "save.db").string();
  const platform::BigInteger gold = platform::BigInteger::Parse("1000000000000"), stones(36543);
  int cleared = 0;
  {
    platform::StoreOpenReport report;
    platform::SetPrefs(platform::OpenSqlitePrefStore(save, &report));
    ASSERT_TRUE(report.ok) << report.message;
    ASSERT_FALSE(DataManager::OFFLINE_REWARD_GET_TIME.get().empty()) << "the first run starts the heartbeat";
    DataManager::PLAYER_GOLD = gold.ToString();
    DataManager::PLAYER_ENCHANTSTONE = stones.ToString();
    const int64_t away = platform::Device::NowUnix() - 2 * 3600;
    DataManager::OFFLINE_REWARD_GET_TIME = platform::FormatDateTime(platform::DateTime::FromUnixSeconds(away));
    cleared = DataManager::NORMAL_STAGE_CLEAR_INDEX.get();
    platform::SetPrefs(platform::MakeMemoryPrefStore());  // commits and closes
  }
  Result again = RunCommand("env -u DISPLAY " + Cmd("--headless 20"));
  ASSERT_EQ(again.code, 0) << again.out;
  ASSERT_NE(again.out.find("scene 2 \"Game\""), std::string::npos) << again.out;
  platform::SetPrefs(platform::OpenSqlitePrefStore(save));
  // Two hours away (the minutes are rounded, the heartbeat may have moved a few seconds).
  const int s = cleared == 0 ? 1 : cleared;
  platform::BigInteger paidGold = StageFormulas::EnemyGetBaseGold(s) * platform::BigInteger(70) *
                                  platform::BigInteger(119 * 60) / platform::BigInteger(100);
  platform::BigInteger goldNow = platform::BigInteger::Parse(DataManager::PLAYER_GOLD.get());
  platform::BigInteger stonesNow = platform::BigInteger::Parse(DataManager::PLAYER_ENCHANTSTONE.get());
  EXPECT_GE(goldNow, gold + paidGold) << goldNow.ToString();
  EXPECT_GT(stonesNow, stones) << stonesNow.ToString();
  platform::SetPrefs(platform::MakeMemoryPrefStore());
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
