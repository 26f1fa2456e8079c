// The scenes in a real window, driven through the window's own event queue: the back key
// opens the quit popup on the title and in play, the confirmation popup and toasts are drawn,
// and the main screen's buttons answer clicks.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/GameWindowFixture.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlApp.h"
#include "platform/Device.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "scenes/Scenes.h"
#include "ui/CommonPopUpManager.h"
#include "ui/GlobalToast.h"
#include "mainscreen/UIManager.h"

namespace {

using testing_support::ActiveScene;

bool Shown(const char* path) {
  engine::GameObject* o = engine::FindObject(path);
  return o && o->activeInHierarchy();
}

class SceneWindow : public testing_support::GameWindowFixture {
 protected:
  void SetUp() override {
    GameWindowFixture::SetUp();
    if (IsSkipped()) return;
    Open();
  }
  std::string ToastText() const { return GlobalToast::instance->Text_Toast->text(); }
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
  EXPECT_EQ(popup->text_RubyPrice->text(), "3,000");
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
  // The pass screen opens in place of the menu; closed, the menu opens again.
  Click("GameCanvas/ExtraMenu/PassBtn");
  EXPECT_TRUE(Shown("PopupCanvas/PassScreen"));
  EXPECT_FALSE(Shown("GameCanvas/ExtraMenu"));
  Click("PopupCanvas/PassScreen/Panel/Close");
  EXPECT_FALSE(Shown("PopupCanvas/PassScreen"));
  Click("GameCanvas/MenuBar/MenuBtn");
  EXPECT_TRUE(Shown("GameCanvas/ExtraMenu"));
  // The mailbox opens over the menu; closed again, the menu is as it was.
  Click("GameCanvas/ExtraMenu/PostBtn");
  EXPECT_TRUE(Shown("PopupCanvas/PostPopUp"));
  Click("PopupCanvas/PostPopUp/Panel/Close");
  EXPECT_FALSE(Shown("PopupCanvas/PostPopUp"));
  Click("GameCanvas/MenuBar/MenuBtn");
  EXPECT_FALSE(Shown("GameCanvas/ExtraMenu"));

  Click("GameCanvas/CharacterPanel/TabBtn1");
  EXPECT_TRUE(Shown("GameCanvas/CharacterPanel/TabPage1"));
  EXPECT_FALSE(Shown("GameCanvas/CharacterPanel/TabPage0"));
  Click("GameCanvas/MenuBar/CharacterBtn");
  EXPECT_TRUE(Shown("GameCanvas/CharacterPanel"));  // 캐릭터 never leaves the panel area blank
  Frames(10);
  Save("harudan-main-buttons.png");
}
