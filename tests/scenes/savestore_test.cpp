// The program's save: reopened across runs, and a damaged file kept aside with a notice on
// the title screen instead of being replaced silently.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/DataManager.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Settings.h"
#include "platform/TempDir.h"
#include "scenes/SaveStore.h"
#include "scenes/Scenes.h"
#include "engine/UI.h"
#include "ui/GlobalToast.h"

namespace {
int ActiveScene() { return engine::SceneManager::GetActiveScene().buildIndex; }
}  // namespace

TEST(SaveStore, ValuesSurviveReopening) {
  testutil::TempDir dir;
  ASSERT_TRUE(SaveStore::Open(dir.path()));
  DataManager::PLAYER_GOLD = std::string("12345");
  platform::SetPrefs(platform::MakeMemoryPrefStore());  // closes the file
  ASSERT_TRUE(SaveStore::Open(dir.path()));
  EXPECT_EQ(DataManager::PLAYER_GOLD.get(), "12345");
  EXPECT_TRUE(SaveStore::TakePendingNotice().empty());
}

TEST(SaveStore, DamagedFileIsKeptAsideAndTheTitleSaysSo) {
  testutil::TempDir dir;
  const std::string garbage(8192, 'x');
  testutil::WriteFile(SaveStore::SavePath(dir.path()), garbage);
  ASSERT_TRUE(SaveStore::Open(dir.path()));
  // The damaged bytes still exist somewhere in the folder, untouched.
  bool kept = false;
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().find(".corrupt") != std::string::npos) kept = e.file_size() == garbage.size();
  EXPECT_TRUE(kept);

  platform::Settings::Reset();
  engine::HeadlessHost host;
  engine::SceneManager::ClearRegistry();
  RegisterGameScenes();
  host.LoadScene(0);
  ASSERT_TRUE(host.StepUntil([] { return ActiveScene() == 1; }, 10));
  host.Step(2);
  // A message about lost data stays on screen until the player closes it.
  engine::GameObject* popup = host.Find("IntroCanvas/SaveNoticePopUp");
  ASSERT_TRUE(popup);
  auto* text = host.Find("IntroCanvas/SaveNoticePopUp/Panel/Body/Message")->GetComponent<engine::Text>();
  ASSERT_TRUE(text);
  EXPECT_NE(text->text().find("손상"), std::string::npos);
  EXPECT_FALSE(text->richText);
  host.StepSeconds(10);
  EXPECT_TRUE(popup->activeSelf());
  ASSERT_TRUE(host.Click("IntroCanvas/SaveNoticePopUp/Panel/Body/Confirm"));
  host.Step(2);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_TRUE(SaveStore::TakePendingNotice().empty());
}

TEST(SaveStore, AStoreThatCannotBeOpenedIsLoggedOnceAndToldOnTheTitle) {
  testutil::TempDir dir;
  std::filesystem::create_directory(SaveStore::SavePath(dir.path()));  // a folder where the save should be
  platform::SetLogCapture(true);
  EXPECT_FALSE(SaveStore::Open(dir.path()));
  std::string log = platform::CapturedLog();
  platform::SetLogCapture(false);
  size_t n = 0;
  for (size_t at = log.find("could not be opened"); at != std::string::npos; at = log.find("could not be opened", at + 1)) ++n;
  EXPECT_EQ(n, 1u) << log;
  EXPECT_NE(SaveStore::TakePendingNotice().find("저장"), std::string::npos);
  platform::SetPrefs(platform::MakeMemoryPrefStore());
}
