// The play screen in a wide and in a tall window: the main canvas's scaler holds the match its
// size maker chose from the window, and the whole canvas is drawn inside the window, the menu
// bar included, with the spare room as bars on the sides (wide) or above and below (tall).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/GameWindowFixture.h"
#include "engine/CanvasScaler.h"
#include "engine/Engine.h"
#include "support/LayoutAssert.h"
#include "ui/SmallWidgets.h"
#include "ui/Style.h"

namespace {

using Shot = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

class CanvasFitWindow : public testing_support::GameWindowFixture {
 protected:
  void Check(int w, int h, const char* png) {
    engine::sdl::AppOptions opt;
    opt.width = w;
    opt.height = h;
    opt.audio = false;
    Open(opt);
    ToGame();
    ASSERT_FALSE(HasFatalFailure());
    engine::GameObject* canvas = engine::FindObject("GameCanvas");
    ASSERT_TRUE(canvas);
    auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
    ASSERT_TRUE(scaler && canvas->GetComponent<CanvasSizeMaker>());
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(app_.window()), &ow, &oh);
    EXPECT_NEAR(scaler->matchWidthOrHeight, CanvasSizeMaker::fMatchFor(ow, oh), 1e-6f);
    Frames(1);
    Shot shot(app_.Capture(), &SDL_FreeSurface);
    ASSERT_TRUE(shot);
    EXPECT_EQ(IMG_SavePNG(shot.get(), ScreenshotPath(png).c_str()), 0);
    EXPECT_LAYOUT_OK();
    // The menu bar lies wholly inside the window, and so does the canvas.
    engine::GameObject* bar = engine::FindObject("GameCanvas/MenuBar");
    ASSERT_TRUE(bar && bar->activeInHierarchy());
    engine::Rect r = bar->rect->WorldRect();
    engine::Vec2 a = app_.CanvasToWindow({r.x, r.y}), b = app_.CanvasToWindow({r.x + r.w, r.y + r.h});
    engine::Vec2 top = app_.CanvasToWindow({0, 0});
    engine::Vec2 end = app_.CanvasToWindow({engine::kCanvasWidth, engine::kCanvasHeight});
    EXPECT_GE(top.x, -0.5f);
    EXPECT_GE(top.y, -0.5f);
    EXPECT_LE(end.x, w + 0.5f);
    EXPECT_LE(end.y, h + 0.5f);
    EXPECT_GE(a.y, 0);
    EXPECT_LE(b.y, h + 0.5f);
    // The menu bar's inset colour is really drawn in its last rows, and a click there reaches it.
    const int y = std::clamp(static_cast<int>(b.y) - 3, 0, shot->h - 1), x = static_cast<int>((a.x + b.x) / 2);
    auto* p = static_cast<Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
    const engine::Color inset = Style::kInset;
    EXPECT_LT(std::abs(p[0] - int(inset.r * 255)) + std::abs(p[1] - int(inset.g * 255)) + std::abs(p[2] - int(inset.b * 255)), 60)
        << "at " << x << "," << y;
    Click("GameCanvas/MenuBar/MenuBtn");
    EXPECT_TRUE(Visible("GameCanvas/ExtraMenu"));
  }
};

}  // namespace

TEST_F(CanvasFitWindow, WideWindowKeepsTheMenuBar) {
  Check(1000, 700, "harudan-canvas-wide.png");
  // Wider than the canvas: bars left and right only.
  EXPECT_GT(app_.CanvasToWindow({0, 0}).x, 1);
  EXPECT_NEAR(app_.CanvasToWindow({0, 0}).y, 0, 1);
}

TEST_F(CanvasFitWindow, TallWindowKeepsTheMenuBar) {
  Check(450, 1000, "harudan-canvas-tall.png");
  // Taller than the canvas: the width fills, bars above and below.
  EXPECT_NEAR(app_.CanvasToWindow({0, 0}).x, 0, 1);
  EXPECT_GT(app_.CanvasToWindow({0, 0}).y, 1);
}
