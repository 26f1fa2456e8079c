// The cloud save in the window: the options screen's save button uploads to the local service
// and shows the success toast.
#include <gtest/gtest.h>

#include "app/GameWindowFixture.h"
#include "data/SaveDataManager.h"
#include "engine/Engine.h"
#include "ui/GlobalToast.h"
#include "support/LayoutAssert.h"
#include "platform/ScriptedGameService.h"

class CloudSaveWindow : public testing_support::GameWindowFixture {};

TEST_F(CloudSaveWindow, SaveShowsTheSuccessToast) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  auto* save = engine::FindObjectOfType<SaveDataManager>(true);
  ASSERT_TRUE(save);
  save->DataSaveBtn();
  Frames(150);
  ASSERT_TRUE(GlobalToast::instance);
  EXPECT_EQ(GlobalToast::instance->Text_Toast->text(), SaveDataManager::kSavedText);
  Frames(5);
  Save("harudan-cloud-save.png");
}

// By clicks, as a player: the options screen's save button uploads and toasts; a second press
// inside ten minutes toasts the wait; the load button opens the reload popup, and its confirm
// goes back to the title.
TEST_F(CloudSaveWindow, OptionsSaveAndLoadButtonsByClicks) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  auto shown = [](const char* path) {
    engine::GameObject* o = engine::FindObject(path);
    return o && o->activeInHierarchy();
  };
  Click("GameCanvas/MenuBar/MenuBtn");
  Click("GameCanvas/ExtraMenu/OptionBtn");
  Frames(2);
  ASSERT_TRUE(shown("PopupCanvas/OptionPopUp"));

  const int rowsBefore = static_cast<int>(online_.service->RowsOf("UserData").size());
  Click("PopupCanvas/OptionPopUp/Panel/Body/CloudSaveBtn");
  Frames(150);  // the two columns, a second apart, then the outcome
  EXPECT_EQ(GlobalToast::instance->Text_Toast->text(), SaveDataManager::kSavedText);
  EXPECT_EQ(static_cast<int>(online_.service->RowsOf("UserData").size()), rowsBefore + (rowsBefore == 0 ? 1 : 0));
  Frames(5);
  Save("harudan-cloud-save-clicked.png");
  Click("PopupCanvas/OptionPopUp/Panel/Body/CloudSaveBtn");
  Frames(2);
  EXPECT_EQ(GlobalToast::instance->Text_Toast->text(), "10분 후에 가능합니다.");

  Click("PopupCanvas/OptionPopUp/Panel/Body/CloudLoadBtn");
  Frames(3);
  ASSERT_TRUE(shown("PopupCanvas/ReloadPopUp"));
  EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/ReloadPopUp"));
  Save("harudan-cloud-reload.png");
  Click("PopupCanvas/ReloadPopUp/Panel/Body/ReloadConfirmBtn");
  for (int i = 0; i < 600 && testing_support::ActiveScene() != 1; ++i) Frames(1);
  EXPECT_EQ(testing_support::ActiveScene(), 1) << "the title never loaded";
}
