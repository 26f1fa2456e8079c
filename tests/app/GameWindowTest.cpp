// The real game in a window: logo, title, Game Start and a minute and more of play, then a
// screenshot of the main screen mid-fight. Frames between run without drawing, so the test
// stays quick; the last one is drawn and checked.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "app/VirtualDisplay.h"
#include "data/CharacterInfo.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/SpriteNames.h"
#include "platform/Device.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "scenes/Scenes.h"
#include "ui/GlobalToast.h"

namespace {

int ActiveScene() { return engine::SceneManager::GetActiveScene().buildIndex; }

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = std::make_unique<testing_support::VirtualDisplay>();
    if (!display_->ok()) GTEST_SKIP() << "no X display and no Xvfb: window tests skipped";
    engine::Frame::ResetAll();
    engine::SceneManager::ClearRegistry();
    platform::Device::ClearQuit();
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(7);
    engine::TextMetrics::Init();
    RegisterGameScenes();
  }
  void TearDown() override {
    app_.Close();
    engine::Frame::ResetAll();
    engine::SceneManager::ClearRegistry();
    display_.reset();
  }
  // Game frames without drawing (the window stays open).
  void Play(float seconds) {
    engine::Render::SetBackend(nullptr);
    int n = static_cast<int>(seconds * 60);
    for (int i = 0; i < n; ++i) engine::Frame::Run(1.0f / 60.0f);
    engine::Render::SetBackend(app_.renderer());
  }
  void Tap(const char* path) {
    engine::GameObject* o = engine::FindObject(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path;
    engine::Vec2 c = o->rect->WorldRect().Center();
    engine::Input::PushDown(c);
    engine::Input::PushUp(c);
  }

  std::unique_ptr<testing_support::VirtualDisplay> display_;
  engine::sdl::App app_;
};

}  // namespace

namespace {
size_t BrightPixels(SDL_Surface* s, engine::Vec2 a, engine::Vec2 b) {
  size_t n = 0;
  for (int y = int(a.y); y < int(b.y); ++y)
    for (int x = int(a.x); x < int(b.x); ++x) {
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      n += (p[0] > 200 && p[1] > 200 && p[2] > 200) ? 1 : 0;
    }
  return n;
}
}  // namespace

TEST_F(GameWindow, TitleShowsAToastWithKoreanText) {
  std::string error;
  ASSERT_TRUE(app_.Open({}, &error)) << error;
  engine::SceneManager::LoadScene(0);
  for (int i = 0; i < 600 && ActiveScene() != 1; ++i) Play(0.1f);
  ASSERT_EQ(ActiveScene(), 1);
  Play(0.5f);
  ASSERT_TRUE(GlobalToast::instance);
  GlobalToast::instance->ShowToast(0);
  Play(0.5f);
  ASSERT_EQ(GlobalToast::instance->Text_Toast->text, "골드가 부족합니다");
  engine::Rect r = GlobalToast::instance->Obj_ShowToast->rect->WorldRect();
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> shot(app_.Capture(), &SDL_FreeSurface);
  ASSERT_TRUE(shot);
  engine::Vec2 a = app_.CanvasToWindow({r.x, r.y}), b = app_.CanvasToWindow({r.x + r.w, r.y + r.h});
  // White glyphs on the dark pill; the pill's own colour is never this bright.
  EXPECT_GT(BrightPixels(shot.get(), a, b), 40u);
  const char* keep = std::getenv("HARUDAN_SCREENSHOT_DIR");
  std::string path =
      (keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path()) / "harudan-title-toast.png";
  EXPECT_EQ(IMG_SavePNG(shot.get(), path.c_str()), 0);
}

TEST_F(GameWindow, MainScreenMidFightShowsLabelsWithKoreanUnits) {
  std::string error;
  engine::sdl::AppOptions opt;
  opt.width = 540;
  opt.height = 960;
  ASSERT_TRUE(app_.Open(opt, &error)) << error;
  engine::SceneManager::LoadScene(0);
  for (int i = 0; i < 600 && ActiveScene() != 1; ++i) Play(0.1f);
  ASSERT_EQ(ActiveScene(), 1);
  Play(0.5f);
  Tap("IntroCanvas/GameStartBtn");
  for (int i = 0; i < 100 && ActiveScene() != 2; ++i) Play(0.1f);
  ASSERT_EQ(ActiveScene(), 2);
  // A new player fights for a while: gold passes 10,000, shown as "1만 ...".
  for (int i = 0; i < 40 && CharacterInfo::instance->CurrentGold() < platform::BigInteger(10000); ++i) Play(10);
  Play(0.3f);
  ASSERT_GE(CharacterInfo::instance->CurrentGold(), platform::BigInteger(10000));
  auto* gold = engine::FindObject("GameCanvas/TopBar/Gold/Amount");
  ASSERT_TRUE(gold);
  EXPECT_NE(gold->GetComponent<engine::Text>()->text.find("만"), std::string::npos)
      << gold->GetComponent<engine::Text>()->text;

  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> shot(app_.Capture(), &SDL_FreeSurface);
  ASSERT_TRUE(shot);
  // The battle view is drawn (many colours: sky, ground, hero, enemies, numbers), and so is
  // the top bar's gold label (gold-coloured text pixels).
  auto colours = [&](engine::Rect canvas) {
    std::set<uint32_t> seen;
    engine::Vec2 a = app_.CanvasToWindow({canvas.x, canvas.y});
    engine::Vec2 b = app_.CanvasToWindow({canvas.x + canvas.w, canvas.y + canvas.h});
    for (int y = int(a.y); y < int(b.y); y += 2)
      for (int x = int(a.x); x < int(b.x); x += 2) {
        auto* p = static_cast<Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
        seen.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
      }
    return seen.size();
  };
  EXPECT_GT(colours({0, 150, 720, 610}), 40u);
  EXPECT_GT(colours(gold->rect->WorldRect()), 4u);

  const char* keep = std::getenv("HARUDAN_SCREENSHOT_DIR");
  std::string path = (keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path()) /
                     "harudan-main-screen.png";
  EXPECT_EQ(IMG_SavePNG(shot.get(), path.c_str()), 0);
}
