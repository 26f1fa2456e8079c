// The options screen, the coupon popup, the battery saver and a RichText canvas in the window:
// screenshots of each, and click-throughs by SDL events: a toggle and a slider store their
// values, a coupon made by harudan-admin is redeemed into the reward popup, a drag closes the
// saver, a link click raises its name.
#include <SDL.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

#include "app/GameWindowFixture.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "platform/LocalGameService.h"
#include "support/LayoutAssert.h"
#include "ui/BatterySafeModeManager.h"
#include "ui/OptionManager.h"
#include "ui/RichText.h"

// POSIX leaves the declaration of this variable to the program. RunAdmin passes it on so that the
// child gets the test's own environment.
extern char** environ;

namespace {

// Runs harudan-admin and waits for it to end, so whatever it wrote is there when this returns.
// Gives its exit code, or -1 when it could not be spawned or ended by a signal.
int RunAdmin(std::vector<std::string> args) {
  std::string exe = std::string(HARUDAN_TEST_BIN_DIR) + "/harudan-admin";
  // argv holds bare pointers into exe and args, so neither may change or go away before the spawn.
  // The list has to end in a null pointer.
  std::vector<char*> argv{exe.data()};
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

class OptionsWindow : public testing_support::GameWindowFixture {
 protected:
  // Presses at one canvas point, moves in eight even steps and releases at the other, through
  // SDL's event queue. Both points are in canvas units; send turns them into window pixels, which
  // is what SDL mouse events carry.
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    auto send = [&](Uint32 type, engine::Vec2 p) {
      engine::Vec2 w = app_.CanvasToWindow(p);
      SDL_Event e{};
      e.type = type;
      if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<int>(w.x);
        e.motion.y = static_cast<int>(w.y);
        // Motion events carry the held buttons as a mask, unlike button events, which name one
        // button.
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.windowID = SDL_GetWindowID(app_.window());
      } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(w.x);
        e.button.y = static_cast<int>(w.y);
        e.button.windowID = SDL_GetWindowID(app_.window());
      }
      SDL_PushEvent(&e);
      // A frame after each event lets the UI see press, moves and release one at a time, not all
      // in one frame.
      Frames(1);
    };
    send(SDL_MOUSEBUTTONDOWN, from);
    // Step 8 lands exactly on the end point, so the release adds no jump. From x 90 to x 30 the
    // steps are 82.5, 75 and so on down to 30.
    for (int i = 1; i <= 8; ++i) send(SDL_MOUSEMOTION, from + (to - from) * (static_cast<float>(i) / 8));
    send(SDL_MOUSEBUTTONUP, to);
  }
  // Needs the game scene in play, as the option button is reached through its menu bar.
  void OpenOptions() {
    Click("GameCanvas/MenuBar/MenuBtn");
    Click("GameCanvas/ExtraMenu/OptionBtn");
    Frames(2);
  }
};

TEST_F(OptionsWindow, OptionsCouponAndSaverByClicks) {
  // The local service in a fresh folder, with a coupon made by the admin tool.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("harudan-options-" + std::to_string(getpid()));
  // Process ids come round again, so a folder left by an earlier run could still hold this coupon
  // code.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Set before FromSettings below, so that the service opens the folder the admin tool wrote to.
  platform::Settings::Get().dataDir = dir.string();
  // Items and amounts pair up by position: 1500 of item 101, which the gold check below relies on,
  // and 30 of item 102.
  ASSERT_EQ(RunAdmin({"--data-dir", dir.string(), "coupon", "create", "HARU2026", "--items", "101,102", "--amounts",
                      "1500,30"}),
            0);
  auto local = platform::LocalGameService::Open(platform::LocalServiceOptions::FromSettings());
  ASSERT_TRUE(local);
  platform::SetService(std::move(local));

  Open();
  ToGame();
  // A fatal assertion inside a helper only leaves that helper, so the test has to stop itself
  // here.
  ASSERT_FALSE(HasFatalFailure());
  OpenOptions();
  ASSERT_TRUE(Visible("PopupCanvas/OptionPopUp"));
  EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/OptionPopUp"));
  Save("harudan-options.png");

  // A toggle and a slider store their values.
  Click("PopupCanvas/OptionPopUp/Panel/Body/ShakeRow/OffBtn");
  // Off is stored as 1. The live value and the saved one are checked apart, since either could
  // change without the other.
  EXPECT_EQ(OptionManager::shake_chk, 1);
  EXPECT_EQ(DataManager::SHAKE_CHK.get(), 1);
  EXPECT_TRUE(Visible("PopupCanvas/OptionPopUp/Panel/Body/ShakeRow/OffBtn/Selected"));
  EXPECT_FALSE(Visible("PopupCanvas/OptionPopUp/Panel/Body/ShakeRow/OnBtn/Selected"));
  engine::Rect track = engine::FindObject("PopupCanvas/OptionPopUp/Panel/Body/BgmRow/Slider")->rect->WorldRect();
  // Pressing at 90% and ending at 30% of the track shows that the value follows the drag and does
  // not stay where the press set it.
  Drag({track.x + track.w * 0.9f, track.y + track.h / 2}, {track.x + track.w * 0.3f, track.y + track.h / 2});
  EXPECT_EQ(OptionManager::bgm_volume, 7);
  EXPECT_EQ(DataManager::BGM_VOLUME.get(), 7);

  // The coupon into the reward popup.
  Click("PopupCanvas/OptionPopUp/Panel/Body/CouponBtn");
  ASSERT_TRUE(Visible("PopupCanvas/CouponPopUp"));
  Click("PopupCanvas/CouponPopUp/Panel/Body/InputField_Coupon");
  TypeText("HARU2026");
  EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/CouponPopUp"));
  Save("harudan-coupon.png");
  // Read just before the confirm click. The check after it is exact, so gold from any other source
  // in those ten frames would fail it.
  platform::BigInteger gold = CharacterInfo::instance->CurrentGold();
  Click("PopupCanvas/CouponPopUp/Panel/Body/CouponConfirmBtn");
  Frames(10);
  EXPECT_FALSE(Visible("PopupCanvas/CouponPopUp"));
  EXPECT_EQ(CharacterInfo::instance->CurrentGold(), gold + platform::BigInteger(1500));
  // Being visible would not be enough here, since a popup hidden behind the options could also
  // count as visible.
  EXPECT_TRUE(DrawnOnTop("PopupCanvas/RewardPopUp")) << "the coupon's reward over the options";
  Save("harudan-coupon-reward.png");
}

TEST_F(OptionsWindow, TheSaverClosesByDrag) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  Click("GameCanvas/MenuBar/MenuBtn");
  Click("GameCanvas/ExtraMenu/BatterySafeBtn");
  Frames(2);
  ASSERT_TRUE(Visible("PopupCanvas/BatterySafeModePopUp"));
  EXPECT_TRUE(BatterySafeModeManager::bBatterySafeMode);
  Play(6);
  Frames(2);
  EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/BatterySafeModePopUp"));
  Save("harudan-saver.png");
  engine::Vec2 handle = engine::FindObject("PopupCanvas/BatterySafeModePopUp/SafeOffDragIcon")->rect->WorldRect().Center();
  // The drag is straight down or up: x stays at the handle's centre and only y changes.
  Drag(handle, {handle.x, 1275});
  Frames(2);
  EXPECT_FALSE(Visible("PopupCanvas/BatterySafeModePopUp"));
  EXPECT_FALSE(BatterySafeModeManager::bBatterySafeMode);
}

TEST_F(OptionsWindow, ARichTextCanvasAndALinkClick) {
  Open();
  engine::GameObject* canvas = nullptr;
  RichText* rich = nullptr;
  {
    engine::BuildScope scope;
    canvas = engine::CreateCanvas("RichCanvas", 50);
    engine::GameObject* bg = engine::CreateUIObject("Back", canvas);
    bg->rect->Stretch();
    bg->AddComponent<engine::Image>()->color = engine::Color::Hex(0x1B1F3B);
    engine::GameObject* o = engine::CreateUIObject("Rich", canvas);
    o->rect->SetRect(60, 300, 600, 400);
    rich = o->AddComponent<RichText>();
    rich->fontSize = 32;
  }
  rich->SetText("골드 <quad name=icons#icon_gold size=32 width=1/> 와 루비 <quad name=icons#icon_ruby size=32 width=1/>를 "
                "받았습니다. <a href=shop>상점으로 가서 아이템을 사 보세요</a> 그리고 <a href=mail>우편함</a>도 "
                "확인하세요 <quad name=icons#icon_medal size=150% width=1/>");
  std::vector<std::string> clicked;
  // The listener holds clicked by reference, so the list must outlive every click sent below.
  rich->onHrefClick().Add([&](const std::string& n) { clicked.push_back(n); });
  Frames(3);
  Save("harudan-richtext.png");
  EXPECT_LAYOUT_OK(canvas);
  // Index 1 is the second link in the text, mail, and its first box. The box is copied, so later
  // frames cannot change it under the test, and at() throws if the link or box is missing.
  const engine::Rect b = rich->m_HrefInfos.at(1).boxes.at(0);
  engine::Rect w = rich->gameObject->rect->WorldRect();
  // Boxes are relative to the text's own rect. With that rect at (60, 300), a box at (100, 40)
  // sized 64 by 36 is clicked at (192, 358), before the change to window pixels.
  engine::Vec2 c = app_.CanvasToWindow({w.x + b.x + b.w / 2, w.y + b.y + b.h / 2});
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
  // Comparing the whole list also proves that the link was raised once, by its href and not its
  // shown text, and that shop was not raised.
  EXPECT_EQ(clicked, std::vector<std::string>{"mail"});
}
