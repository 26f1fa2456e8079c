// The desktop front end in a real window (a private Xvfb when DISPLAY is unset): the showcase
// is drawn where its rect transforms say, through the letterbox, Korean text renders, and
// mouse, keyboard and typed text reach the widgets.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/VirtualDisplay.h"
#include "Showcase.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlApp.h"
#include "platform/Device.h"

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

// Opens the showcase scene in a window and compares what SDL drew with what the engine's rects,
// colours and counters say. A test opens the window at a chosen size, steps frames, then either
// samples a captured surface or pushes SDL events and looks at the widgets they reach. Positions
// are given in canvas units and pass through CanvasToWindow, so the same checks hold with and
// without side bars. Events wait in SDL's queue until a frame is stepped, which is why a step
// follows a push before its result is read.
struct Rgb {
  int r, g, b;
};
// Rounds to the nearest byte; truncation could turn a channel that comes out as 90.9999 into 90.
Rgb FromColor(Color c) {
  return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}
// Sums the three channel distances, from 0 for equal colours to 765 for black against white. For
// example (14, 16, 36) against (16, 16, 37) gives 3.
int Diff(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

class Window : public ::testing::Test {
 protected:
  // GTEST_SKIP returns from here and the test body does not run, but TearDown still does, so it
  // has to cope with an app that was not opened. The engine's frame state, scene registry and quit
  // flag outlive a single test and are reset first.
  void SetUp() override {
    display_ = std::make_unique<testing_support::VirtualDisplay>();
    if (!display_->ok()) GTEST_SKIP() << "no X display and no Xvfb: window tests skipped";
    engine::Frame::ResetAll();
    engine::SceneManager::ClearRegistry();
    platform::Device::ClearQuit();
    engine::SceneManager::Register(0, "Showcase", showcase::BuildShowcase);
  }
  // The app closes before the display is released, because its window lives on that display.
  void TearDown() override {
    app_.Close();
    engine::SceneManager::ClearRegistry();
    display_.reset();
  }
  // The assertion leaves only this helper when the window fails to open. Three frames are run so
  // that the scene is loaded and drawn before a test looks at it.
  void Open(int w, int h) {
    std::string error;
    engine::sdl::AppOptions opt;
    opt.width = w;
    opt.height = h;
    ASSERT_TRUE(app_.Open(opt, &error)) << error;
    engine::SceneManager::LoadScene(0);
    Steps(3);
  }
  // Advances by a fixed 1/60 s whatever the wall clock says, so Steps(3) is 0.05 s of game time on
  // a slow machine too.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) app_.StepFixed(1.0f / 60.0f);
  }
  Surface Capture() { return Surface(app_.Capture(), &SDL_FreeSurface); }
  // Expects four bytes a pixel in R, G, B, A order. Coordinates are clamped to the surface, so a
  // point just outside reads the nearest edge pixel and not foreign memory.
  static Rgb Pixel(SDL_Surface* s, int x, int y) {
    x = std::clamp(x, 0, s->w - 1);
    y = std::clamp(y, 0, s->h - 1);
    auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;  // RGBA bytes
    return {p[0], p[1], p[2]};
  }
  Rgb AtCanvas(SDL_Surface* s, Vec2 canvas) {
    Vec2 w = app_.CanvasToWindow(canvas);
    return Pixel(s, int(w.x), int(w.y));
  }
  // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value. A
  // missing object is reported and yields an empty rect.
  static Rect RectOf(const char* path) {
    engine::GameObject* o = engine::FindObject(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->rect->WorldRect() : Rect{};
  }
  // Converts to window pixels as a real mouse would report them, so the app has to undo the
  // letterbox itself.
  void PushMouse(Uint32 type, Vec2 canvas) {
    Vec2 w = app_.CanvasToWindow(canvas);
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = int(std::lround(w.x));
    e.button.y = int(std::lround(w.y));
    e.button.windowID = SDL_GetWindowID(app_.window());
    SDL_PushEvent(&e);
  }
  // Press and release fall in separate frames, which lets the button go through its pressed state.
  void Click(Vec2 canvas) {
    PushMouse(SDL_MOUSEBUTTONDOWN, canvas);
    Steps(1);
    PushMouse(SDL_MOUSEBUTTONUP, canvas);
    Steps(1);
  }
  void PushKey(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.state = SDL_PRESSED;
    e.key.windowID = SDL_GetWindowID(app_.window());
    SDL_PushEvent(&e);
  }

  // Declared before app_, so it is destroyed after it: members go in reverse order, and the window
  // must not outlive its display.
  std::unique_ptr<testing_support::VirtualDisplay> display_;
  engine::sdl::App app_;
};

const Color kGrades[6] = {Color::Hex(0xB0B4C8), Color::Hex(0x5BD16E), Color::Hex(0x4DA3FF),
                          Color::Hex(0xB36BFF), Color::Hex(0xFF9F43), Color::Hex(0xFF4D6D)};

// Window sizes: exact fit, wider (bars left and right), reference size (bars none).
struct SizeCase {
  int w, h;
  // At 800x960 the 720x1280 canvas is scaled by 960 / 1280 = 0.75 to 540 pixels wide, which leaves
  // (800 - 540) / 2 = 130 pixels of bar on either side.
  bool sideBars;
};
// GoogleTest finds this by argument type and prints a failing case as "800x960" instead of raw
// bytes.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }
class WindowSizes : public Window, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(WindowSizes, WidgetsAppearWhereTheirRectsSay) {
  Open(GetParam().w, GetParam().h);
  Surface s = Capture();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->w, GetParam().w);
  for (int g = 0; g < 6; ++g) {
    std::string path = std::string(showcase::kSwatchPrefix) + std::to_string(g);
    Rect r = RectOf(path.c_str());
    // The limit of 6 is shared by the three channels and allows for rounding in drawing, not for a
    // neighbouring colour.
    EXPECT_LE(Diff(AtCanvas(s.get(), r.Center()), FromColor(kGrades[g])), 6) << path;
  }
  // The primary button left of its label, and the top bar beside the experience text.
  Rect ok = RectOf(showcase::kConfirm);
  EXPECT_LE(Diff(AtCanvas(s.get(), {ok.x + 14, ok.y + ok.h / 2}), FromColor(Color::Hex(0x5B6CFF))), 6);
  EXPECT_LE(Diff(AtCanvas(s.get(), {40, 130}), FromColor(Color::Hex(0x262B4F))), 6);
  // The battle view shows the world, not the empty background.
  int varied = 0;
  // Samples 24 points down the middle of the view, from 170 to 722. More than 15 must differ
  // clearly from the background colour, so a few dark spots in the scene are tolerated.
  for (int y = 170; y < 740; y += 24)
    if (Diff(AtCanvas(s.get(), {360, float(y)}), FromColor(Color::Hex(0x1B1F3B))) > 30) ++varied;
  EXPECT_GT(varied, 15);
  if (GetParam().sideBars) {
    EXPECT_LE(Diff(Pixel(s.get(), 4, s->h / 2), {14, 16, 36}), 3);
    EXPECT_LE(Diff(Pixel(s.get(), s->w - 4, s->h / 2), {14, 16, 36}), 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Letterbox, WindowSizes,
                         ::testing::Values(SizeCase{540, 960, false}, SizeCase{800, 960, true}, SizeCase{720, 1280, false}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

// Below half the reference canvas nothing can be read: a smaller request or resize is grown.
TEST_F(Window, WindowKeepsAReadableMinimumSize) {
  Open(200, 300);
  auto size = [&] {
    int w = 0, h = 0;
    SDL_GetWindowSize(app_.window(), &w, &h);
    return std::pair{w, h};
  };
  EXPECT_GE(size().first, engine::sdl::kMinWindowWidth);
  EXPECT_GE(size().second, engine::sdl::kMinWindowHeight);
  // Grown first, so that the following request for 200x300 is a real change of size and exercises
  // the resize path, not the one taken at opening.
  SDL_SetWindowSize(app_.window(), 540, 960);
  Steps(2);
  SDL_SetWindowSize(app_.window(), 200, 300);
  Steps(2);
  EXPECT_GE(size().first, engine::sdl::kMinWindowWidth);
  EXPECT_GE(size().second, engine::sdl::kMinWindowHeight);
}

TEST_F(Window, KoreanTextRendersWithItsMeasuredWidthAndGradient) {
  // At this size one canvas unit is one window pixel, so the rects below index the surface
  // directly without conversion.
  Open(720, 1280);
  Surface s = Capture();
  ASSERT_TRUE(s);
  Rect r = RectOf(showcase::kTitle);
  Rgb panel = FromColor(Color::Hex(0x262B4F));
  int ink = 0, minX = 1 << 20, maxX = -1;
  // Green is summed apart for the upper and lower part of the glyphs, to be compared as averages.
  long topG = 0, topN = 0, botG = 0, botN = 0;
  for (int y = int(r.y); y < int(r.y + r.h); ++y)
    for (int x = int(r.x); x < int(r.x + r.w); ++x) {
      Rgb p = Pixel(s.get(), x, y);
      // Only strong departures from the panel colour count as ink, which drops the faint
      // antialiased edges that would blur the measured extent.
      if (Diff(p, panel) < 200) continue;
      ++ink;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      // The band from 45 to 55 percent of the height belongs to neither half, which keeps the two
      // averages apart.
      if (y < r.y + r.h * 0.45f) { topG += p.g; ++topN; } else if (y > r.y + r.h * 0.55f) { botG += p.g; ++botN; }
    }
  EXPECT_GT(ink, 300) << "the title drew no glyphs";
  // Headless metrics and the window agree on the text's width.
  float width = engine::TextMetrics::Measure("하루단 키우기", 32, true).x;
  EXPECT_NEAR(maxX - r.x, width, width * 0.08f);
  EXPECT_LT(minX - r.x, 6);
  // Gradient: pale yellow at the top, orange at the bottom.
  ASSERT_GT(topN, 0);
  ASSERT_GT(botN, 0);
  // Yellow holds more green than orange, so the mean must fall by more than 20 from top to bottom.
  // The assertions above also keep these divisions from having a zero divisor.
  EXPECT_GT(topG / topN, botG / botN + 20);
  // Markup: "골드" is drawn in gold.
  Rect m = RectOf("ShowcaseCanvas/Panel/Markup");
  int gold = 0;
  for (int y = int(m.y); y < int(m.y + m.h); ++y)
    for (int x = int(m.x); x < int(m.x + 60); ++x)
      if (Diff(Pixel(s.get(), x, y), FromColor(Color::Hex(0xFFC93C))) < 40) ++gold;
  EXPECT_GT(gold, 20);
}

TEST_F(Window, ClickThroughTheLetterboxReachesTheButton) {
  Open(800, 960);
  Rect ok = RectOf(showcase::kConfirm);
  // Near the button's left edge, away from the label, so the sample shows the button's face and
  // not a glyph.
  Vec2 probe{ok.x + 14, ok.y + ok.h / 2 + 1};
  PushMouse(SDL_MOUSEBUTTONDOWN, ok.Center());
  Steps(1);
  auto* button = engine::FindObject(showcase::kConfirm)->GetComponent<engine::Button>();
  EXPECT_TRUE(button->pressed);
  Surface held = Capture();
  EXPECT_GT(Diff(AtCanvas(held.get(), probe), FromColor(Color::Hex(0x5B6CFF))), 30) << "pressed look";
  PushMouse(SDL_MOUSEBUTTONUP, ok.Center());
  Steps(2);
  EXPECT_EQ(showcase::State::confirmClicks, 1);
  EXPECT_EQ(showcase::State::clickLabel->text(), "클릭 1");
  // A click on the bar left of the canvas lands outside it and reaches nothing.
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  // Level with the button, so only the horizontal position puts this click outside the canvas.
  e.button.y = int(app_.CanvasToWindow(ok.Center()).y);
  // SDL copies the event into its queue, so the same variable can be changed and pushed again for
  // the release.
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  Steps(2);
  EXPECT_EQ(showcase::State::confirmClicks, 1);
  // With a scale of 0.75 and a 130 pixel bar, x = 10 maps to (10 - 130) / 0.75 = -160.
  EXPECT_LT(app_.WindowToCanvas({10, 480}).x, 0);
}

TEST_F(Window, TypedTextBackspaceAndEscapeReachTheGame) {
  Open(540, 960);
  Rect field = RectOf("ShowcaseCanvas/Panel/NameInput");
  Click(field.Center());
  auto* input = engine::FindObject("ShowcaseCanvas/Panel/NameInput")->GetComponent<engine::InputField>();
  ASSERT_TRUE(input->isFocused);
  // Focus comes from the click; one more frame passes before SDL's own text input state is
  // checked.
  Steps(1);
  EXPECT_TRUE(SDL_IsTextInputActive());
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::snprintf(t.text.text, sizeof t.text.text, "%s", "하루");
  SDL_PushEvent(&t);
  Steps(1);
  EXPECT_EQ(input->text, "하루");
  PushKey(SDLK_BACKSPACE);
  Steps(1);
  // A Hangul syllable takes three bytes in UTF-8, so Backspace must drop three bytes here, from
  // six to three, and not one.
  EXPECT_EQ(input->text, "하");
  // The menu's last button opens the popup; Escape is the back key that closes it.
  Click(RectOf("ShowcaseCanvas/Menu7").Center());
  ASSERT_TRUE(showcase::State::popup->activeSelf());
  PushKey(SDLK_ESCAPE);
  Steps(2);
  EXPECT_FALSE(showcase::State::popup->activeSelf());
}

// Dragging and the mouse wheel scroll a list (the events pass the letterbox too).
TEST_F(Window, DragAndWheelScrollTheList) {
  Open(800, 960);
  const char* list = "ShowcaseCanvas/Panel/ItemList/Content";
  Rect view = RectOf("ShowcaseCanvas/Panel/ItemList");
  float top0 = RectOf(list).y;
  // Starts near the bottom of the view to leave room for an upward drag of 90 units.
  Vec2 from{view.x + 40, view.y + view.h - 10};
  PushMouse(SDL_MOUSEBUTTONDOWN, from);
  Steps(1);
  for (int i = 1; i <= 6; ++i) {
    // Six moves of 15 units, one a frame, so that the list sees a continuing drag and not a single
    // jump.
    Vec2 w = app_.CanvasToWindow({from.x, from.y - i * 15.f});
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = int(w.x);
    m.motion.y = int(w.y);
    m.motion.state = SDL_BUTTON_LMASK;
    SDL_PushEvent(&m);
    Steps(1);
  }
  PushMouse(SDL_MOUSEBUTTONUP, {from.x, from.y - 90});
  Steps(1);
  float top1 = RectOf(list).y;
  // The content's top moves up as the list scrolls down. Only 40 of the 90 units are demanded, so
  // the test does not depend on an exact drag distance.
  EXPECT_LT(top1, top0 - 40) << "drag up scrolls the list down";
  Vec2 w = app_.CanvasToWindow(view.Center());
  SDL_Event wheel{};
  // A negative value is a turn towards the user. The event carries its own pointer position, set
  // over the middle of the list.
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  wheel.wheel.preciseY = -1;
  wheel.wheel.mouseX = int(w.x);
  wheel.wheel.mouseY = int(w.y);
  SDL_PushEvent(&wheel);
  Steps(2);
  EXPECT_LT(RectOf(list).y, top1 - 10) << "wheel down scrolls further";
}

// Text textures: an unchanged frame renders no text, a changed text renders once, and a
// colour change renders nothing (colour is applied at draw time).
TEST_F(Window, UnchangedTextsAreNotRenderedAgain) {
  Open(540, 960);
  auto* r = app_.renderer();
  // Open has already drawn these texts, so this frame should find their textures ready. The
  // counters cover one frame, as the later return to zero shows.
  Steps(1);
  EXPECT_EQ(r->stats().textRenders, 0);
  EXPECT_GT(r->stats().textDraws, 30);
  auto* title = engine::FindObject(showcase::kTitle)->GetComponent<engine::Text>();
  title->SetText("하루단 키우기!");
  Steps(1);
  EXPECT_GE(r->stats().textRenders, 1);
  Steps(1);
  EXPECT_EQ(r->stats().textRenders, 0);
  showcase::State::clickLabel->color = Color::Hex(0xFF4D6D);
  Steps(1);
  EXPECT_EQ(r->stats().textRenders, 0);
}

// A name outside the catalogue draws the neutral placeholder where its rect is.
TEST_F(Window, UnknownSpriteDrawsAPlaceholder) {
  Open(720, 1280);
  engine::GameObject* canvas = engine::FindObject(showcase::kCanvas);
  engine::GameObject* o = engine::CreateUIObject("Unknown", canvas);
  o->rect->SetRect(300, 600, 120, 120);
  o->AddComponent<engine::Image>()->sprite = "no_such_sprite";
  Steps(1);
  Surface s = Capture();
  Rgb inside = AtCanvas(s.get(), {330, 630});  // off the placeholder's diagonal mark
  EXPECT_LE(Diff(inside, FromColor(Color::Hex(0x1F2342))), 6);
}

// A turned image is drawn turned about its centre: a bar a quarter turn round stands upright.
TEST_F(Window, TurnedImageIsDrawnTurnedAboutItsCentre) {
  Open(720, 1280);
  engine::GameObject* canvas = engine::FindObject(showcase::kCanvas);
  engine::GameObject* o = engine::CreateUIObject("Bar", canvas);
  o->rect->SetRect(260, 620, 200, 40);
  o->AddComponent<engine::Image>()->sprite = "no_such_sprite";
  Steps(1);
  const Vec2 c = RectOf("ShowcaseCanvas/Bar").Center();
  // The centre is (360, 640), so the points are (440, 636) and (356, 560). The flat bar spans 260
  // to 460 by 620 to 660 and covers the first; turned, it spans 340 to 380 by 540 to 740 and
  // covers the second.
  const Vec2 along{c.x + 80, c.y - 4}, across{c.x - 4, c.y - 80};  // off the placeholder's mark
  Surface flat = Capture();
  const Rgb bar = AtCanvas(flat.get(), along);
  // Without this contrast the checks after the turn could pass with nothing turned.
  ASSERT_GT(Diff(AtCanvas(flat.get(), across), bar), 30) << "the backdrop must differ from the bar";
  o->transform.SetLocalRotation(90);
  Steps(1);
  Surface turned = Capture();
  EXPECT_LE(Diff(AtCanvas(turned.get(), across), bar), 6);
  EXPECT_GT(Diff(AtCanvas(turned.get(), along), bar), 30);
}

// Hidden, the game keeps running but nothing is drawn; pacing sleeps, and a drawn frame waits
// at most about a millisecond without sleeping.
TEST_F(Window, HiddenWindowKeepsPlayingButDrawsNothing) {
  Open(540, 960);
  engine::Time::vSyncCount = 0;
  engine::Time::targetFrameRate = 60;
  auto* r = app_.renderer();
  const double slack = 0.002;  // the wait loop checks the clock; a preemption may land in it
  int64_t drawn = r->framesDrawn();
  // Step runs against the real clock and paces itself, unlike StepFixed, so this is the call whose
  // waiting can be measured.
  app_.Step();
  EXPECT_EQ(r->framesDrawn(), drawn + 1);
  EXPECT_LE(app_.lastPace().sleeps, 1);
  EXPECT_LE(app_.lastPace().spinSeconds, engine::sdl::App::kMaxSpinSeconds + slack);

  SDL_HideWindow(app_.window());
  drawn = r->framesDrawn();
  int64_t frames = engine::Time::frameCount;
  float before = engine::Time::unscaledTime;
  for (int i = 0; i < 10; ++i) {
    app_.Step();
    EXPECT_LE(app_.lastPace().sleeps, 1);
    EXPECT_EQ(app_.lastPace().spinSeconds, 0);
  }
  EXPECT_EQ(engine::Time::frameCount, frames + 10) << "the game runs on";
  // Ten paced frames contain at least nine full intervals, 9 / 60 = 0.15 s; the first may begin
  // without a wait.
  EXPECT_GT(engine::Time::unscaledTime, before + 9 / 60.0f);
  EXPECT_EQ(r->framesDrawn(), drawn) << "a hidden window draws nothing";

  SDL_ShowWindow(app_.window());
  app_.Step();
  EXPECT_EQ(r->framesDrawn(), drawn + 1);
}

TEST_F(Window, ClosingTheWindowQuitsAndRunsTheQuitCallback) {
  Open(540, 960);
  int quits = 0;
  app_.onQuit.Add([&] { ++quits; });
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  app_.Run();  // returns once the quit request is seen
  EXPECT_TRUE(platform::Device::QuitRequested());
  // The callback refers to the local counter, so the app is closed while that local still exists.
  app_.Close();
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(engine::RootObjects().empty());
  platform::Device::ClearQuit();
}

TEST_F(Window, ScreenshotIsAPngOfTheWindow) {
  Open(540, 960);
  // The process id keeps test processes that run side by side from writing the same file.
  auto path = std::filesystem::temp_directory_path() / ("harudan_shot_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(app_.SaveScreenshot(path.string()));
  Surface img(IMG_Load(path.string().c_str()), &SDL_FreeSurface);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->w, 540);
  EXPECT_EQ(img->h, 960);
  // The loader picks a format to suit the file, while Pixel needs R, G, B, A bytes; ABGR8888 has
  // that order in memory on a little-endian machine.
  Surface rgba(SDL_ConvertSurfaceFormat(img.get(), SDL_PIXELFORMAT_ABGR8888, 0), &SDL_FreeSurface);
  Rect sw = RectOf((std::string(showcase::kSwatchPrefix) + "3").c_str());
  EXPECT_LE(Diff(AtCanvas(rgba.get(), sw.Center()), FromColor(kGrades[3])), 6);
  std::filesystem::remove(path);
}

TEST_F(Window, SoundPlaysThroughTheMixer) {
  Open(540, 960);
  ASSERT_EQ(engine::Audio::Null(), nullptr) << "the mixer backend should be active with the dummy driver";
  auto& audio = engine::Audio::Backend();
  int v = audio.Play(*engine::AudioClips::Get("ButtonBase01"), 0.8f, 1.2f, false);
  EXPECT_TRUE(audio.IsPlaying(v));
  audio.Stop(v);
  EXPECT_FALSE(audio.IsPlaying(v));
  int music = audio.Play(*engine::AudioClips::Get("BGM_Map_0"), 0.5f, 0.92f, true);
  // An unknown clip must still give back a usable, non-negative handle, so callers need no special
  // case.
  int unknown = audio.Play(*engine::AudioClips::Get("NoSuchClip"), 1, 1, false);
  EXPECT_TRUE(audio.IsPlaying(music));
  EXPECT_GE(unknown, 0);
  audio.SetVolume(music, 0);
  audio.Stop(music);
  EXPECT_FALSE(audio.IsPlaying(music));
}

}  // namespace
