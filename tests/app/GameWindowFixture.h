// The real game scenes in a window (a private Xvfb when DISPLAY is unset): a fixture that
// opens the window, plays frames without drawing, drives the window through SDL's own event
// queue and saves screenshots (into $HARUDAN_SCREENSHOT_DIR when set). The game service and the
// games sign-in are the scripted stand-ins; ToGame signs in as a guest first.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/VirtualDisplay.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlApp.h"
#include "platform/Device.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "online/SignInSupport.h"
#include "scenes/Scenes.h"
#include "ui/LayoutCheck.h"

namespace testing_support {

inline int ActiveScene() { return engine::SceneManager::GetActiveScene().buildIndex; }

class GameWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = std::make_unique<VirtualDisplay>();
    if (!display_->ok()) GTEST_SKIP() << "no X display and no Xvfb: window tests skipped";
    engine::Frame::ResetAll();
    engine::SceneManager::ClearRegistry();
    platform::Device::ClearQuit();
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(7);
    engine::TextMetrics::Init();
    RegisterGameScenes();
    online_ = InstallScriptedOnline();
  }
  void TearDown() override {
    app_.Close();
    engine::Frame::ResetAll();
    engine::SceneManager::ClearRegistry();
    display_.reset();
  }
  void Open(const engine::sdl::AppOptions& opt = {}) {
    std::string error;
    ASSERT_TRUE(app_.Open(opt, &error)) << error;
  }
  // Game frames without drawing (the window stays open).
  void Play(float seconds) {
    engine::Render::SetBackend(nullptr);
    int n = static_cast<int>(seconds * 60);
    for (int i = 0; i < n; ++i) engine::Frame::Run(1.0f / 60.0f);
    engine::Render::SetBackend(app_.renderer());
  }
  // Window frames: events from SDL's queue, drawn.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_.StepFixed(1.0f / 60.0f);
  }
  void PressEscape() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.windowID = SDL_GetWindowID(app_.window());
    SDL_PushEvent(&e);
    Frames(1);
  }
  // A left click at the centre of `path`, in window pixels.
  void Click(const char* path) {
    engine::GameObject* o = engine::FindObject(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path;
    ClickObject(o);
  }
  // A left click at the centre of `o` where it is drawn (rows that share one name).
  void ClickObject(engine::GameObject* o) {
    engine::Vec2 c = app_.CanvasToWindow(o->rect->WorldRect().Center());
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = static_cast<int>(c.x);
      e.button.y = static_cast<int>(c.y);
      e.button.windowID = SDL_GetWindowID(app_.window());
      SDL_PushEvent(&e);
      Frames(1);
    }
  }
  // One wheel step down (content moves up) at a canvas point, as SDL delivers it.
  void WheelDown(engine::Vec2 canvasPoint) {
    engine::Vec2 w = app_.CanvasToWindow(canvasPoint);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    wheel.wheel.preciseY = -1;
    wheel.wheel.mouseX = static_cast<int>(w.x);
    wheel.wheel.mouseY = static_cast<int>(w.y);
    wheel.wheel.windowID = SDL_GetWindowID(app_.window());
    SDL_PushEvent(&wheel);
    Frames(2);
  }
  // Wheels over `view` until `item` lies wholly inside it (at most `steps` steps); true when it does.
  bool WheelIntoView(const engine::GameObject* view, const engine::GameObject* item, int steps = 30) {
    auto inside = [&] {
      const engine::Rect v = view->rect->WorldRect(), r = item->rect->WorldRect();
      return r.y >= v.y - 0.5f && r.y + r.h <= v.y + v.h + 0.5f;
    };
    for (int i = 0; i < steps && !inside(); ++i) WheelDown(view->rect->WorldRect().Center());
    return inside();
  }
  // Keyboard text as SDL delivers it to the focused input field.
  void TypeText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    e.text.windowID = SDL_GetWindowID(app_.window());
    SDL_PushEvent(&e);
    Frames(1);
  }
  // What was just opened is what a player sees on top: `root` is shown and drawn over
  // everything else at its panel; the failure names what is drawn there instead.
  static ::testing::AssertionResult DrawnOnTop(const engine::GameObject* root) {
    if (!root) return ::testing::AssertionFailure() << "no such object";
    if (!root->activeInHierarchy()) return ::testing::AssertionFailure() << root->Path() << " is not shown";
    if (LayoutCheck::IsOnTop(root)) return ::testing::AssertionSuccess();
    const engine::GameObject* at = root;
    for (const engine::GameObject* c : root->children())
      if (c->activeInHierarchy() && c->name == "Panel") at = c;
    const engine::GameObject* top = LayoutCheck::TopmostAt(at->rect->WorldRect().Center());
    return ::testing::AssertionFailure() << root->Path() << " is drawn under " << (top ? top->Path() : std::string("nothing"));
  }
  static ::testing::AssertionResult DrawnOnTop(const char* path) { return DrawnOnTop(engine::FindObject(path)); }
  static bool Visible(const char* path) {
    engine::GameObject* o = engine::FindObject(path);
    return o && o->activeInHierarchy();
  }
  // On the title: guest sign-in through the window, a nickname when asked, up to Game Start.
  void SignIn(const char* nick = "하루단") {
    for (int i = 0; i < 100 && !Visible(title::kLoginGroup) && !Visible(title::kGameStartBtn); ++i) Play(0.1f);
    if (Visible(title::kLoginGroup)) Click(title::kGuestBtn);
    if (Visible(title::kNickPopup)) {
      Click(title::kNickInput);
      TypeText(nick);
      Click(title::kNickOk);
    }
    for (int i = 0; i < 100 && !Visible(title::kGameStartBtn); ++i) Play(0.1f);
    ASSERT_TRUE(Visible(title::kGameStartBtn));
  }
  static std::string ScreenshotPath(const char* name) {
    const char* keep = std::getenv("HARUDAN_SCREENSHOT_DIR");
    std::filesystem::path dir = keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
    return (dir / name).string();
  }
  void Save(const char* name) { EXPECT_TRUE(app_.SaveScreenshot(ScreenshotPath(name))); }
  void ToTitle() {
    engine::SceneManager::LoadScene(0);
    for (int i = 0; i < 600 && ActiveScene() != 1; ++i) Play(0.1f);
    ASSERT_EQ(ActiveScene(), 1);
    Play(0.5f);
  }
  void ToGame() {
    ToTitle();
    SignIn();
    Click("IntroCanvas/GameStartBtn");
    for (int i = 0; i < 100 && ActiveScene() != 2; ++i) Play(0.1f);
    ASSERT_EQ(ActiveScene(), 2);
    Play(1.0f);
  }

  std::unique_ptr<VirtualDisplay> display_;
  ScriptedOnline online_;
  engine::sdl::App app_;
};

}  // namespace testing_support
