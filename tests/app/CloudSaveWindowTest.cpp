// The cloud save in the window: the save button's call (the options screen that holds the
// button lands separately) uploads to the local service and shows the success toast.
#include <gtest/gtest.h>

#include "app/GameWindowFixture.h"
#include "data/SaveDataManager.h"
#include "engine/Engine.h"
#include "ui/GlobalToast.h"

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
  EXPECT_EQ(GlobalToast::instance->Text_Toast->text, SaveDataManager::kSavedText);
  Frames(5);
  Save("harudan-cloud-save.png");
}
