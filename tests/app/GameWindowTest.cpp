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

#include "app/GameWindowFixture.h"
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

using testing_support::ActiveScene;

class GameWindow : public testing_support::GameWindowFixture {};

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
  Open();
  ToTitle();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(GlobalToast::instance);
  GlobalToast::instance->ShowToast(0);
  Play(0.5f);
  ASSERT_EQ(GlobalToast::instance->Text_Toast->text(), "골드가 부족합니다");
  engine::Rect r = GlobalToast::instance->Obj_ShowToast->rect->WorldRect();
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> shot(app_.Capture(), &SDL_FreeSurface);
  ASSERT_TRUE(shot);
  engine::Vec2 a = app_.CanvasToWindow({r.x, r.y}), b = app_.CanvasToWindow({r.x + r.w, r.y + r.h});
  // White glyphs on the dark pill; the pill's own colour is never this bright.
  EXPECT_GT(BrightPixels(shot.get(), a, b), 40u);
  EXPECT_EQ(IMG_SavePNG(shot.get(), ScreenshotPath("harudan-title-toast.png").c_str()), 0);
}

TEST_F(GameWindow, MainScreenMidFightShowsLabelsWithKoreanUnits) {
  engine::sdl::AppOptions opt;
  opt.width = 540;
  opt.height = 960;
  Open(opt);
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  // A new player fights for a while: gold passes 10,000, shown as "1만 ...".
  for (int i = 0; i < 40 && CharacterInfo::instance->CurrentGold() < platform::BigInteger(10000); ++i) Play(10);
  Play(0.3f);
  ASSERT_GE(CharacterInfo::instance->CurrentGold(), platform::BigInteger(10000));
  auto* gold = engine::FindObject("GameCanvas/TopBar/Gold/Amount");
  ASSERT_TRUE(gold);
  EXPECT_NE(gold->GetComponent<engine::Text>()->text().find("만"), std::string::npos)
      << gold->GetComponent<engine::Text>()->text();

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

  EXPECT_EQ(IMG_SavePNG(shot.get(), ScreenshotPath("harudan-main-screen.png").c_str()), 0);
}
