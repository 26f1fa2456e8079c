// harudan: the desktop program. A window held upright like a phone; or --headless, an idle
// player's run without a window that ends with a summary; or --screenshot, the same play in
// the window, saved as PNG at a given game time.
//
//   harudan [--data-dir DIR] [--headless SECONDS] [--screenshot FILE [--at SECONDS]] [--seed N]
//
// The automatic plays (--headless, --screenshot) start a new player in memory: the save and
// the game service are neither read nor written, so a run is repeatable. Given --data-dir, they
// start as the window does on that folder (its lock, settings, save and local service) and end
// as a clean exit does. Their clock is the game's: frames of 1/60 s, and the device clock
// advances with them (in memory, frozen at a fixed start with --seed).
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <string>

#include "engine/AudioRecipes.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlApp.h"
#include "platform/DataFolder.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"

#include "data/CharacterInfo.h"
#include "battle/StageManager.h"
#include "engine/HeadlessHost.h"
#include "platform/ScriptedRewardedAds.h"
#include "ui/AdOverlay.h"
#include "engine/Screen.h"
#include "online/OnlineSetup.h"
#include "scenes/IdlePlayer.h"
#include "scenes/SaveStore.h"
#include "scenes/Scenes.h"
#include "scenes/WorldSnapshot.h"
#include "ui/SmallWidgets.h"

namespace {

struct Options {
  std::string dataDir;
  double headless = -1;
  std::string screenshot;
  double at = -1;  // game seconds; negative: the main screen once it is up
  bool dataDirGiven = false;
  bool seeded = false;
  uint64_t seed = 0;
  bool help = false;
  bool automatic() const { return headless >= 0 || !screenshot.empty(); }
  // The window always plays the folder's save; the automatic plays only when given a folder.
  bool realSave() const { return !automatic() || dataDirGiven; }
};

void Usage(FILE* to) {
  std::fprintf(to,
               "usage: harudan [--data-dir DIR] [--headless SECONDS] [--screenshot FILE [--at SECONDS]] [--seed N]\n"
               "  --data-dir DIR       save, log and settings folder (default: %s)\n"
               "  --headless SECONDS   a player idles that much game time without a window,\n"
               "                       then a summary is printed\n"
               "  --screenshot FILE    the same play in the window, saved as PNG, then quit\n"
               "  --at SECONDS         the screenshot's game time (default: the main screen once up)\n"
               "  --seed N             a repeatable run (same seed, same play)\n"
               "  -h, --help           this text\n"
               "--headless and --screenshot play a new player in memory; with --data-dir they play\n"
               "the save of that folder as the game does.\n",
               platform::DefaultDataDir().c_str());
}

// Terminal-safe text of an argument: control characters become '?'.
std::string Printable(std::string s) {
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return s;
}

bool ParseSeconds(const std::string& v, double& out) {
  char* end = nullptr;
  out = std::strtod(v.c_str(), &end);
  return end && end != v.c_str() && !*end && std::isfinite(out) && out >= 0 && out <= 1e7;
}

// Empty when the command line is good; otherwise what is wrong with it.
std::string Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "-h" || a == "--help") {
      o.help = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return "--data-dir needs a folder";
      if (o.dataDir.empty()) return "--data-dir needs a folder, not an empty name";
      o.dataDirGiven = true;
    } else if (a == "--headless") {
      if (!value(v) || !ParseSeconds(v, o.headless)) return "--headless needs a number of game seconds";
    } else if (a == "--screenshot") {
      if (!value(o.screenshot) || o.screenshot.empty()) return "--screenshot needs a file name";
    } else if (a == "--at") {
      if (!value(v) || !ParseSeconds(v, o.at)) return "--at needs a number of game seconds";
    } else if (a == "--seed") {
      if (!value(v) || v.empty() || v.find_first_not_of("0123456789") != std::string::npos || v.size() > 19)
        return "--seed needs a whole number";
      o.seed = std::strtoull(v.c_str(), nullptr, 10);
      o.seeded = true;
    } else {
      return "unknown option " + Printable(a);
    }
  }
  if (o.at >= 0 && o.screenshot.empty()) return "--at belongs to --screenshot";
  if (o.headless >= 0 && !o.screenshot.empty()) return "--headless and --screenshot do not go together";
  return {};
}

bool Prepare(const Options& o) {
  std::string dir = o.dataDir.empty() ? platform::DefaultDataDir() : o.dataDir;
  platform::PrepareDataFolder(dir);
  // One copy plays on a save; the automatic runs in memory leave the save alone and need no lock.
  std::string lockMessage;
  if (o.realSave() && !platform::AcquireFolderLock(dir, &lockMessage)) {
    std::fprintf(stderr, "harudan: %s; this copy does not start.\n", lockMessage.c_str());
    return false;
  }
  platform::InitLog(dir);
  std::string message;
  platform::Settings::Load(dir, &message);
  if (!message.empty()) platform::LogWarn("settings: " + message);
  if (o.realSave() && !platform::Settings::Refused().empty()) {
    std::string names;
    for (const auto& r : platform::Settings::Refused()) names += (names.empty() ? "" : ", ") + r;
    SaveStore::AddNotice("설정 파일(settings.json)에서 적용하지 않은 항목이 있어 기본값을 사용합니다:\n" + names);
  }
  platform::Settings::Get().dataDir = dir;
  engine::TextMetrics::Init();
  engine::AudioRecipes::RegisterAll();
  if (o.realSave()) {
    SaveStore::Open(dir);  // the store logs its own report, once
    InstallLocalOnline();
  } else {
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    InstallMemoryOnline();
  }
  if (o.automatic()) platform::SetAds(std::make_unique<platform::ScriptedRewardedAds>());  // every ad watched to the end
  else platform::SetAds(ui_ads::MakeDesktopRewardedAds());
  RegisterGameScenes();
  return true;
}

// The automatic plays: an idle player on the game's clock, one 1/60 s frame at a time.
class AutoPlay {
 public:
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr int64_t kSeededClockStart = 1767225600;  // a fixed start for seeded runs

  explicit AutoPlay(const Options& o) {
    seed_ = o.seeded ? o.seed : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    platform::Random::Seed(seed_);
    // A save keeps times of the real clock; only a run in memory may start at a fixed one.
    if (o.seeded && !o.realSave()) platform::Device::SetNowUnix(kSeededClockStart);
    else platform::Device::SetNowUnix(platform::Device::NowUnix());
    wallStart_ = std::chrono::steady_clock::now();
    cpuStart_ = std::clock();
  }
  // One frame: the player looks and taps, then the engine runs it (step is the frame runner).
  template <class Step>
  void Frame(Step&& step) {
    player_.Act();
    step(kDt);
    ++frames_;
    int64_t second = frames_ / 60;
    if (second != clockSeconds_) {
      platform::Device::AdvanceSeconds(second - clockSeconds_);
      clockSeconds_ = second;
    }
  }
  static int64_t FramesFor(double seconds) { return static_cast<int64_t>(std::llround(seconds / kDt)); }
  double GameSeconds() const { return static_cast<double>(frames_) * kDt; }
  double WallSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  }
  // Processor time of this process since the start: the figure a loaded machine leaves alone.
  double ProcessorSeconds() const { return static_cast<double>(std::clock() - cpuStart_) / CLOCKS_PER_SEC; }
  int64_t frames() const { return frames_; }
  uint64_t seed() const { return seed_; }
  const IdlePlayer& player() const { return player_; }

 private:
  IdlePlayer player_;
  uint64_t seed_ = 0;
  int64_t frames_ = 0, clockSeconds_ = 0;
  std::chrono::steady_clock::time_point wallStart_;
  std::clock_t cpuStart_ = 0;
};

// On a terminal, one line rewritten in place, once a run has taken a few wall-seconds.
class Progress {
 public:
  explicit Progress(double total) : total_(total), on_(isatty(STDERR_FILENO) == 1) {}
  void Update(const AutoPlay& play) {
    if (!on_ || (play.frames() & 255) != 0) return;
    double wall = play.WallSeconds();
    if (wall < kAfterSeconds || wall - lastShown_ < 0.5) return;
    lastShown_ = wall;
    shown_ = true;
    std::fprintf(stderr, "\r\033[K%.0f / %.0f s game time, stage %d, Lv.%d, %.0f game-s per s", play.GameSeconds(),
                 total_, StageManager::iStageIndex + 1, CharacterInfo::instance ? CharacterInfo::instance->CurrentLevel() : 0,
                 play.GameSeconds() / wall);
    std::fflush(stderr);
  }
  void Clear() {
    if (shown_) std::fprintf(stderr, "\r\033[K");
  }

 private:
  static constexpr double kAfterSeconds = 3;
  double total_;
  bool on_;
  bool shown_ = false;
  double lastShown_ = 0;
};

// Everything but the last line is the same for the same seed.
void PrintSummary(const AutoPlay& play) {
  size_t objects = 0;
  for (auto* r : engine::RootObjects()) objects += r->destroyed() ? 0 : 1;
  auto* null = engine::Audio::Null();
  auto scene = engine::SceneManager::GetActiveScene();
  std::printf("headless: %lld frames, %.1f s game time, scene %d \"%s\", %zu root objects, %zu sounds played\n",
              static_cast<long long>(play.frames()), play.GameSeconds(), scene.buildIndex, scene.name.c_str(), objects,
              null ? null->playedTotal : size_t{0});
  if (const CharacterInfo* p = CharacterInfo::instance)
    std::printf("player: Lv.%d, stage %d (cleared %d), gold %s, exp %s\n", p->CurrentLevel(),
                StageManager::iStageIndex + 1, StageManager::iStageClearIndex, p->CurrentGold().ToString().c_str(),
                p->CurrentExp().ToString().c_str());
  std::printf("seed %llu, boss auto %s, world %s, store %s\n", static_cast<unsigned long long>(play.seed()),
              play.player().bossAutoOn() ? "on" : "off", Snapshot::WorldDigest().c_str(),
              Snapshot::Digest(Snapshot::Store()).c_str());
  double wall = play.WallSeconds();
  double cpu = play.ProcessorSeconds();
  std::printf("rate: %.0f game-seconds per wall-second (%.2f s wall), %.0f per processor-second (%.2f s processor)\n",
              wall > 0 ? play.GameSeconds() / wall : 0.0, wall, cpu > 0 ? play.GameSeconds() / cpu : 0.0, cpu);
}

int RunHeadless(const Options& o) {
  engine::HeadlessHost host;
  AutoPlay play(o);
  host.LoadScene(0);
  Progress progress(o.headless);
  const int64_t frames = AutoPlay::FramesFor(o.headless);
  while (play.frames() < frames && !platform::Device::QuitRequested()) {
    play.Frame([](float dt) { engine::Frame::Run(dt); });
    progress.Update(play);
  }
  progress.Clear();
  PrintSummary(play);
  platform::Device::Quit();  // the scene ends as at a window's close (the chat is left)
  return 0;
}

// The main screen is up once the play scene's managers have started and its fade is done.
bool MainScreenUp(int64_t& upSince, int64_t frame) {
  bool up = engine::SceneManager::GetActiveScene().buildIndex == 2 && CharacterInfo::instance && StageManager::instance;
  if (!up) upSince = -1;
  else if (upSince < 0) upSince = frame;
  return up && frame - upSince >= AutoPlay::FramesFor(1.0);
}

// The same play as --headless, in the window; frames are drawn only for the one saved.
int TakeScreenshot(engine::sdl::App& app, const Options& o) {
  AutoPlay play(o);
  engine::SceneManager::LoadScene(0);
  app.renderer()->SetFramesOn(false);
  const int64_t atFrames = o.at >= 0 ? AutoPlay::FramesFor(o.at) : -1;
  const int64_t giveUp = AutoPlay::FramesFor(120);
  int64_t upSince = -1;
  auto done = [&] { return atFrames >= 0 ? play.frames() >= atFrames : MainScreenUp(upSince, play.frames()); };
  while (!done() && !platform::Device::QuitRequested()) {
    if (atFrames < 0 && play.frames() > giveUp) {
      std::fprintf(stderr, "harudan: the main screen did not come up within %d s of game time\n", 120);
      return 1;
    }
    play.Frame([&](float dt) { app.StepFixed(dt); });
  }
  app.renderer()->SetFramesOn(true);
  bool ok = app.SaveScreenshot(o.screenshot);
  std::printf("%s %s (%.1f s game time)\n", ok ? "screenshot saved:" : "screenshot failed:", o.screenshot.c_str(),
              play.GameSeconds());
  return ok ? 0 : 1;
}

int RunWindow(const Options& o) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  std::string error;
  engine::sdl::App app;
  if (((!display || !*display) && (!wayland || !*wayland) && (!driver || !*driver)) ||
      !app.Open({}, &error)) {
    std::fprintf(stderr,
                 "harudan: no display available%s%s.\n"
                 "Start it without a window instead:  scripts/run --headless 60\n"
                 "or under a virtual display:          xvfb-run scripts/run\n",
                 error.empty() ? "" : ": ", error.c_str());
    return 1;
  }
  if (!o.screenshot.empty()) {
    int rc = TakeScreenshot(app, o);
    app.Close();
    return rc;
  }
  engine::SceneManager::LoadScene(0);
  app.Run();
  app.Close();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string wrong = Parse(argc, argv, o);
  if (!wrong.empty()) {
    std::fprintf(stderr, "harudan: %s\n", wrong.c_str());
    Usage(stderr);
    return 2;
  }
  if (o.help) {
    Usage(stdout);
    return 0;
  }
  try {
    if (!Prepare(o)) return 3;
    int rc = o.headless >= 0 ? RunHeadless(o) : RunWindow(o);
    platform::SetPrefs(nullptr);  // commits what still waits and closes the save
    engine::TextMetrics::Shutdown();
    return rc;
  } catch (const std::exception& e) {
    platform::LogError(std::string("fatal: ") + e.what());
    std::fprintf(stderr, "harudan: %s\n", e.what());
    return 1;
  }
}
