// harudan: the desktop program. A window held upright like a phone, or --headless for a run
// without a window, or --screenshot to save the first frames as PNG.
//
//   harudan [--data-dir DIR] [--headless SECONDS] [--screenshot FILE]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "engine/AudioRecipes.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlApp.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Settings.h"

#include "data/CharacterInfo.h"
#include "battle/StageManager.h"
#include "engine/HeadlessHost.h"
#include "engine/Screen.h"
#include "scenes/SaveStore.h"
#include "scenes/Scenes.h"
#include "ui/SmallWidgets.h"

namespace {

struct Options {
  std::string dataDir;
  double headless = -1;
  std::string screenshot;
};

void Usage() {
  std::fprintf(stderr,
               "usage: harudan [--data-dir DIR] [--headless SECONDS] [--screenshot FILE]\n"
               "  --data-dir DIR       save, log and settings folder (default: %s)\n"
               "  --headless SECONDS   run the game without a window for that much game time\n"
               "  --screenshot FILE    render the first frames, save them as PNG and quit\n",
               platform::DefaultDataDir().c_str());
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--headless") {
      if (!value(v)) return false;
      char* end = nullptr;
      o.headless = std::strtod(v.c_str(), &end);
      if (!end || *end || o.headless < 0 || o.headless > 1e7) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else {
      return false;
    }
  }
  return true;
}


void Prepare(const Options& o) {
  std::string dir = o.dataDir.empty() ? platform::DefaultDataDir() : o.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  platform::InitLog(dir);
  std::string message;
  if (!platform::Settings::Load(dir, &message) && !message.empty()) platform::LogWarn("settings: " + message);
  platform::Settings::Get().dataDir = dir;
  engine::TextMetrics::Init();
  engine::AudioRecipes::RegisterAll();
  if (!SaveStore::Open(dir)) platform::LogWarn("the save could not be opened; this run keeps nothing");
  RegisterGameScenes();
}

// Plays like a player who presses Game Start on the title screen and then lets the hero run.
int RunHeadless(double seconds) {
  const float dt = 1.0f / 60.0f;
  engine::HeadlessHost host;
  host.LoadScene(0);
  int64_t frames = 0;
  while (engine::Time::unscaledTime < seconds && !platform::Device::QuitRequested()) {
    if (engine::SceneManager::GetActiveScene().buildIndex == 1 && frames % 30 == 0)
      host.Click("IntroCanvas/GameStartBtn");
    engine::Frame::Run(dt);
    ++frames;
  }
  size_t objects = 0;
  for (auto* r : engine::RootObjects()) objects += r->destroyed() ? 0 : 1;
  auto* null = engine::Audio::Null();
  std::printf("headless: %lld frames, %.1f s game time, scene %d \"%s\", %zu root objects, %zu sounds played\n",
              static_cast<long long>(frames), static_cast<double>(engine::Time::time),
              engine::SceneManager::GetActiveScene().buildIndex, engine::SceneManager::GetActiveScene().name.c_str(),
              objects, null ? null->played.size() : size_t{0});
  if (const CharacterInfo* p = CharacterInfo::instance)
    std::printf("player: Lv.%d, stage %d (cleared %d), gold %s, exp %s\n", p->CurrentLevel(),
                StageManager::iStageIndex + 1, StageManager::iStageClearIndex, p->CurrentGold().ToString().c_str(),
                p->CurrentExp().ToString().c_str());
  return 0;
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
                 "Start it without a window instead:  harudan --headless 60\n"
                 "or under a virtual display:          xvfb-run harudan\n",
                 error.empty() ? "" : ": ", error.c_str());
    return 1;
  }
  engine::SceneManager::LoadScene(0);
  if (!o.screenshot.empty()) {
    for (int i = 0; i < 30; ++i) app.StepFixed(1.0f / 60.0f);
    bool ok = app.SaveScreenshot(o.screenshot);
    std::printf("%s %s\n", ok ? "screenshot saved:" : "screenshot failed:", o.screenshot.c_str());
    app.Close();
    return ok ? 0 : 1;
  }
  app.Run();
  app.Close();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    Usage();
    return 2;
  }
  try {
    Prepare(o);
    int rc = o.headless >= 0 ? RunHeadless(o.headless) : RunWindow(o);
    engine::TextMetrics::Shutdown();
    return rc;
  } catch (const std::exception& e) {
    platform::LogError(std::string("fatal: ") + e.what());
    std::fprintf(stderr, "harudan: %s\n", e.what());
    return 1;
  }
}
