// The scenes in a real window, driven through the window's own event queue: the back key
// opens the quit popup on the title and in play, the confirmation popup and toasts are drawn,
// and the main screen's buttons answer clicks.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/VirtualDisplay.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlApp.h"
#include "platform/Device.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "scenes/Scenes.h"
#include "ui/CommonPopUpManager.h"
#include "ui/GlobalToast.h"
#include "ui/UIManager.h"

namespace {

int ActiveScene() { return engine::SceneManager::GetActiveScene().buildIndex; }

bool Shown(const char* path) {
  engine::GameObject* o = engine::FindObject(path);
  return o && o->activeInHierarchy();
}

class SceneWindow : public ::testing::Test {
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
    std::string error;
    ASSERT_TRUE(app_.Open({}, &error)) << error;
  }
  void TearDown() override {
    app_.Close();
    engine::Frame::ResetAll();
    engine::SceneManager::ClearRegistry();
    display_.reset();
  }
  // Game frames without drawing.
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
  void Save(const char* name) {
    const char* keep = std::getenv("HARUDAN_SCREENSHOT_DIR");
    std::filesystem::path dir = keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
    EXPECT_TRUE(app_.SaveScreenshot((dir / name).string()));
  }
  void ToTitle() {
    engine::SceneManager::LoadScene(0);
    for (int i = 0; i < 600 && ActiveScene() != 1; ++i) Play(0.1f);
    ASSERT_EQ(ActiveScene(), 1);
    Play(0.5f);
  }
  void ToGame() {
    ToTitle();
    Click("IntroCanvas/GameStartBtn");
    for (int i = 0; i < 100 && ActiveScene() != 2; ++i) Play(0.1f);
    ASSERT_EQ(ActiveScene(), 2);
    Play(1.0f);
  }
  std::string ToastText() const { return GlobalToast::instance->Text_Toast->text; }

  std::unique_ptr<testing_support::VirtualDisplay> display_;
  engine::sdl::App app_;
};

}  // namespace

TEST_F(SceneWindow, EscapeTogglesTheQuitPopupOnTheTitle) {
  ToTitle();
  ASSERT_FALSE(Shown("GlobalToast/GameQuitPopUp"));
  PressEscape();
  EXPECT_TRUE(Shown("GlobalToast/GameQuitPopUp"));
  Save("harudan-title-quit.png");
  PressEscape();
  EXPECT_FALSE(Shown("GlobalToast/GameQuitPopUp"));
}

TEST_F(SceneWindow, EscapeOpensTheQuitPopupInPlayAndCancelClosesIt) {
  ToGame();
  PressEscape();
  ASSERT_TRUE(Shown("GlobalToast/GameQuitPopUp"));
  Save("harudan-game-quit.png");
  Click("GlobalToast/GameQuitPopUp/Panel/Body/Cancel");
  EXPECT_FALSE(Shown("GlobalToast/GameQuitPopUp"));
  EXPECT_FALSE(platform::Device::QuitRequested());
  PressEscape();
  Click("GlobalToast/GameQuitPopUp/Panel/Body/Confirm");
  EXPECT_TRUE(platform::Device::QuitRequested());
}

TEST_F(SceneWindow, ConfirmationPopupAndToastAreDrawnInPlay) {
  ToGame();
  auto* popup = engine::FindObjectOfType<CommonPopUpManager>(true);
  ASSERT_TRUE(popup);
  popup->PopUpActive(CommonPopUpManager::POPUP_TYPE::UPGRADE_STAT_INIT);
  Frames(2);
  EXPECT_EQ(popup->text_RubyPrice->text, "3,000");
  Save("harudan-confirm-popup.png");
  Click("PopupCanvas/CommonPopUp/Panel/Body/Cancel");
  EXPECT_FALSE(popup->gameObject->activeSelf());
  GlobalToast::instance->ShowToast(1);
  Frames(20);
  Save("harudan-game-toast.png");
}

TEST_F(SceneWindow, MainScreenButtonsAnswerClicks) {
  ToGame();
  ASSERT_FALSE(Shown("GameCanvas/ExtraMenu"));
  Click("GameCanvas/MenuBar/MenuBtn");
  EXPECT_TRUE(Shown("GameCanvas/ExtraMenu"));
  Frames(10);
  Save("harudan-extra-menu.png");
  Click("GameCanvas/ExtraMenu/DragonAltarBtn");
  EXPECT_EQ(ToastText(), UIManager::kDragonAltarLockText);
  Click("GameCanvas/ExtraMenu/PostBtn");
  EXPECT_EQ(ToastText(), UIManager::kDevelopText);
  Click("GameCanvas/MenuBar/MenuBtn");
  EXPECT_FALSE(Shown("GameCanvas/ExtraMenu"));

  Click("GameCanvas/CharacterPanel/TabBtn1");
  EXPECT_TRUE(Shown("GameCanvas/CharacterPanel/TabPage1"));
  EXPECT_FALSE(Shown("GameCanvas/CharacterPanel/TabPage0"));
  Click("GameCanvas/MenuBar/ShopBtn");
  EXPECT_EQ(ToastText(), UIManager::kDevelopText);
  Click("GameCanvas/MenuBar/CharacterBtn");
  EXPECT_FALSE(Shown("GameCanvas/CharacterPanel"));
  Frames(10);
  Save("harudan-main-buttons.png");
}
