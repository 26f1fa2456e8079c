// The cloud save in the real play scene: the writer reads the live state, and on a player whose
// state the title and the play scene loaded that text is byte for byte the one built from the
// stored keys; the options screen's load button opens the reload popup, whose confirm goes back
// to the title.
#include <gtest/gtest.h>

#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/SaveDataManager.h"
#include "economy/QuestManager.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "mainscreen/UIManager.h"
#include "online/CloudSaveFormat.h"
#include "online/SignInSupport.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "scenes/Scenes.h"
#include "support/LayoutAssert.h"

namespace {

// Keys the loaders hold to a narrow range, or that must stay as a playing player has them.
int SeedOf(const cloudsave::Slot& s, int ordinal) {
  if (s.key == "NEW_PLAYER") return 1;
  if (s.key == "PROMOTION_FREESET_INDEX" || s.key == "SKILL_FREE_SET_INDEX") return ordinal % 3;
  if (s.key.starts_with("EQUIP_") || s.key == "COSTUME_EQUIP_INDEX" || s.key.ends_with("_AUTO")) return 0;
  if (s.key.starts_with("ADS_BUFF_")) return ordinal % 2;  // on/off
  if (s.key == "SHOP_PACKAGE_BUY_COUNT_01") return 1;     // the no-ads package: buffs on in memory only
  return ordinal % 5;
}

class CloudSaveLiveScene : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(11);
    engine::SceneManager::ClearRegistry();
    RegisterGameScenes();
    testing_support::InstallScriptedOnline();
  }
  // A returning player with a value in every int slot that has a key.
  void SeedStore() {
    int ordinal = 0;
    for (const cloudsave::Slot& s : cloudsave::IntSlots()) {
      ++ordinal;
      if (s.use == cloudsave::Use::PendingLevel || s.use == cloudsave::Use::RankOnly ||
          s.use == cloudsave::Use::DeviceKind || !s.prop)
        continue;
      DataManager::SetInt(*s.prop, SeedOf(s, ordinal));
    }
    DataManager::PLAYER_LEVEL = 23;
    DataManager::PLAYER_EXP = "4567";
    DataManager::PLAYER_GOLD = "890123";
  }
  void StartGame() {
    host.LoadScene(1);
    host.Step();
    ASSERT_TRUE(testing_support::SignInToGameStart(host));
    ASSERT_TRUE(host.Click("IntroCanvas/GameStartBtn"));
    ASSERT_TRUE(host.StepUntil([] { return engine::SceneManager::GetActiveScene().buildIndex == 2 && CharacterInfo::instance; }, 10));
    host.Step(2);
  }
  static int Active() { return engine::SceneManager::GetActiveScene().buildIndex; }

  engine::HeadlessHost host;
};

}  // namespace

TEST_F(CloudSaveLiveScene, BuiltFromLiveStateEqualsBuiltFromTheStore) {
  SeedStore();
  StartGame();
  ASSERT_FALSE(HasFatalFailure());
  host.StepSeconds(5);  // a few seconds of play: kills, gold, counts move together with their keys

  // The quest counts are the one source that runs ahead of its keys (the quest manager stores
  // them at its own marks); without them both texts must agree byte for byte.
  const std::string live = cloudsave::BuildPlayerData(nullptr, nullptr);
  const std::string stored = cloudsave::BuildPlayerData(nullptr, nullptr, cloudsave::Source::Store);
  EXPECT_EQ(live, stored);

  auto* save = engine::FindObjectOfType<SaveDataManager>(true);
  ASSERT_TRUE(save && save->_QuestManager);
  Msg<std::string> uploaded;
  ASSERT_TRUE(Msg<std::string>::Parse(save->sSaveUserData(0, 1), uploaded));
  Msg<int> uploadedInts;
  ASSERT_TRUE(Msg<int>::Parse(uploaded.d[0].t[0], uploadedInts));
  EXPECT_EQ(uploadedInts.d[5].t, save->_QuestManager->iDailyQuestCount);
  EXPECT_EQ(uploadedInts.d[6].t, save->_QuestManager->iRepeatQuestCount);

  // The seeded values really are in it (not two empty texts that agree).
  Msg<std::string> m;
  ASSERT_TRUE(Msg<std::string>::Parse(live, m));
  Msg<int> ints;
  ASSERT_TRUE(Msg<int>::Parse(m.d[0].t[0], ints));
  EXPECT_EQ(ints.d[0].t[7], CharacterInfo::instance->CurrentLevel());
  EXPECT_EQ(ints.d[1].t[2], DataManager::UPGRADE_ENCHANT_LEVEL_03.get());
  EXPECT_EQ(ints.d[17].t[2], DataManager::COLLECTION_WEAPON_AMOUNT_03.get());
  EXPECT_NE(ints.d[17].t[2], 0);
  // The writer's own JSON is the library's compact form, byte for byte.
  EXPECT_EQ(m.ToJson(), live);
  EXPECT_EQ(ints.ToJson(), m.d[0].t[0]);
}

TEST_F(CloudSaveLiveScene, TheLoadButtonOpensTheReloadPopupAndItsConfirmGoesToTheTitle) {
  StartGame();
  ASSERT_FALSE(HasFatalFailure());
  auto* ui = engine::FindObjectOfType<UIManager>(true);
  ASSERT_TRUE(ui && ui->obj_OptionPopUp);
  ui->obj_OptionPopUp->SetActive(true);
  host.Step();
  ASSERT_TRUE(host.Click("PopupCanvas/OptionPopUp/Panel/Body/CloudLoadBtn"));
  host.Step();
  engine::GameObject* popup = host.Find("PopupCanvas/ReloadPopUp");
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->activeInHierarchy());
  EXPECT_LAYOUT_OK();

  // Cancel keeps the play scene; the confirm hides the popup and loads the title.
  ASSERT_TRUE(host.Click("PopupCanvas/ReloadPopUp/Panel/Body/Cancel"));
  host.Step();
  EXPECT_FALSE(popup->activeInHierarchy());
  ASSERT_TRUE(host.Click("PopupCanvas/OptionPopUp/Panel/Body/CloudLoadBtn"));
  host.Step();
  ASSERT_TRUE(host.Click("PopupCanvas/ReloadPopUp/Panel/Body/ReloadConfirmBtn"));
  EXPECT_TRUE(host.StepUntil([] { return Active() == 1; }, 10)) << "the title never loaded";
}
