// The pass screen in the play scene, read headless: reached from the extra menu's 패스, each
// tab and a level page pass the layout check, the tabs carry red dots 5-7, and a click on day
// 1's free reward pays it through the reward popup; an unowned page's buy button asks the shop;
// day 1's paid side pays after a watched ad only.
#include <gtest/gtest.h>

#include <memory>

#include "data/CharacterInfo.h"
#include "data/Currency.h"
#include "data/DataManager.h"
#include "scenes/IntroManager.h"
#include "data/Kinds.h"
#include "economy/PassSystemManager.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "mainscreen/UIManager.h"
#include "online/SignInSupport.h"
#include "platform/BigInteger.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/ScriptedRewardedAds.h"
#include "platform/Settings.h"
#include "scenes/Scenes.h"
#include "support/LayoutAssert.h"

namespace {

// A returning player of level 125 who owns level-pass page 1.
inline void ReturningPlayerOfLevel125() {
  // The value a new player's save also holds once the play scene has started, so the title takes
  // this record as an existing player's.
  DataManager::NEW_PLAYER = 1;
  DataManager::PLAYER_LEVEL = 125;
  // Writes through the table's stored pointers, so each currency it lists starts from a readable
  // zero.
  for (const CurrencyInfo& c : Currencies()) *c.stored = "0";
  DataManager::PLAYER_EXP = "0";
  for (const TextProperty* p : {&DataManager::WEAPON_DATA, &DataManager::RING_DATA, &DataManager::NECKLASE_DATA})
    *p = IntroManager::kStartItemText;
  // This purchase is what makes the first level page show BoughtBtn in the test below, while the
  // second page still offers BuyBtn.
  DataManager::SHOP_PASS_BUY_COUNT_01 = 1;
}


constexpr const char* kBody = "PopupCanvas/PassScreen/Panel/Body";

class PassScreenScene : public ::testing::Test {
 protected:
  // The order matters: the memory store goes in before the player's keys are written, and the
  // keys, the server time and the ads are in place before the title scene loads and signs in.
  void SetUp() override {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(5);
    engine::SceneManager::ClearRegistry();
    RegisterGameScenes();
    online = testing_support::InstallScriptedOnline();
    online.service->SetServerTime(1798372800);
    ReturningPlayerOfLevel125();
    // Ownership moves to the platform with SetAds; the raw pointer kept here lets a test queue
    // outcomes and read the log, and is good only until TearDown replaces the ads.
    auto a = std::make_unique<platform::ScriptedRewardedAds>();
    ads = a.get();
    platform::SetAds(std::move(a));
    host.LoadScene(1);
    host.Step(30);
    ASSERT_TRUE(testing_support::SignInToGameStart(host));
    ASSERT_TRUE(host.Click("IntroCanvas/GameStartBtn"));
    ASSERT_TRUE(host.StepUntil([&] { return engine::SceneManager::GetActiveScene().buildIndex == 2; }, 5));
    host.StepSeconds(1);
  }
  // Runs before the fixture's members are destroyed, so the host is still alive when the scripted
  // ads go.
  void TearDown() override { platform::SetAds(nullptr); }
  void Click(const std::string& path) {
    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test runs
    // on to its next line.
    ASSERT_TRUE(host.Click(path.c_str())) << path;
    host.StepSeconds(0.3f);
  }
  // False for a missing object as well as a hidden one, so a check that something is not shown
  // needs a matching check elsewhere that it can be, as Day1/Lock has in Day2/Lock.
  bool Shown(const std::string& path) {
    engine::GameObject* o = host.Find(path.c_str());
    return o && o->activeInHierarchy();
  }

  testing_support::ScriptedOnline online;
  platform::ScriptedRewardedAds* ads = nullptr;
  engine::HeadlessHost host;
};

}  // namespace

TEST_F(PassScreenScene, OpensFromTheMenuAndPaysDayOneByClick) {
  UIManager* ui = engine::FindObjectOfType<UIManager>(true);
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->obj_MenuNotice[RedDot::kPass]->activeSelf()) << "a reached cell waits";
  Click("GameCanvas/MenuBar/MenuBtn");
  Click("GameCanvas/ExtraMenu/PassBtn");
  ASSERT_TRUE(Shown("PopupCanvas/PassScreen"));
  EXPECT_EQ(ui->obj_MenuNotice[RedDot::kAttendance]->parent()->name, "TabBtn0");
  EXPECT_TRUE(Shown(std::string(kBody) + "/TabBtn0/Notice5"));
  EXPECT_TRUE(Shown(std::string(kBody) + "/TabBtn1/Notice6")) << "level 125 reaches twelve steps";
  {
    SCOPED_TRACE("attendance");
    EXPECT_LAYOUT_OK(host.Find("PopupCanvas/PassScreen"));
  }
  EXPECT_FALSE(Shown(std::string(kBody) + "/TabPage0/Day1/Lock"));
  EXPECT_TRUE(Shown(std::string(kBody) + "/TabPage0/Day2/Lock"));

  // Rewards are measured as a difference from here, so the tests don't depend on the starting
  // amount.
  const platform::BigInteger before = CharacterInfo::instance->CurrentRuby();
  Click(std::string(kBody) + "/TabPage0/Day1/FreeBtn");
  // Paid by the click itself: the total has already risen by 800 before the popup is confirmed.
  EXPECT_EQ(CharacterInfo::instance->CurrentRuby(), before + platform::BigInteger(800));
  EXPECT_TRUE(Shown("PopupCanvas/RewardPopUp"));
  Click("PopupCanvas/RewardPopUp/Panel/Body/ConfirmBtn");
  EXPECT_TRUE(Shown(std::string(kBody) + "/TabPage0/Day1/FreeBtn/Got"));
  // Click still requires the host to accept the press, so it is the unchanged total, still 800
  // above the start, that shows the lock holding.
  Click(std::string(kBody) + "/TabPage0/Day2/FreeBtn");  // under its cover: nothing
  EXPECT_EQ(CharacterInfo::instance->CurrentRuby(), before + platform::BigInteger(800));

  for (int tab : {1, 2}) {
    Click(std::string(kBody) + "/TabBtn" + std::to_string(tab));
    SCOPED_TRACE(tab);
    EXPECT_LAYOUT_OK(host.Find("PopupCanvas/PassScreen"));
  }
  // The loop ended on tab 2, so the level pass has to be chosen again.
  Click(std::string(kBody) + "/TabBtn1");
  EXPECT_TRUE(Shown(std::string(kBody) + "/TabPage1/Header/BoughtBtn"));
  // Page buttons count from zero: PageBtn1 opens the second page, which this player has not
  // bought.
  Click(std::string(kBody) + "/TabPage1/PageBtn1");
  EXPECT_FALSE(Shown(std::string(kBody) + "/TabPage1/Header/BoughtBtn"));
  {
    SCOPED_TRACE("level page 2");
    EXPECT_LAYOUT_OK(host.Find("PopupCanvas/PassScreen"));
  }
  // An unowned page's buy button asks the shop, whose confirmation shows over the screen.
  Click(std::string(kBody) + "/TabPage1/Header/BuyBtn");
  EXPECT_TRUE(Shown("PopupCanvas/CommonPopUp"));
  EXPECT_TRUE(Shown("PopupCanvas/PassScreen"));
}

TEST_F(PassScreenScene, DayOnesPaidSideIsAnAdAway) {
  Click("GameCanvas/MenuBar/MenuBtn");
  Click("GameCanvas/ExtraMenu/PassBtn");
  const platform::BigInteger before = CharacterInfo::instance->CurrentRuby();
  // An outcome is queued before the click that asks for the ad.
  ads->outcomes.push_back(platform::ScriptedAdOutcome::ClosedEarly);
  Click(std::string(kBody) + "/TabPage0/Day1/PaidBtn");
  host.StepSeconds(0.5f);
  EXPECT_EQ(CharacterInfo::instance->CurrentRuby(), before) << "closed early: nothing";
  EXPECT_FALSE(Shown(std::string(kBody) + "/TabPage0/Day1/PaidBtn/Got"));
  ads->outcomes.push_back(platform::ScriptedAdOutcome::Watched);
  Click(std::string(kBody) + "/TabPage0/Day1/PaidBtn");
  host.StepSeconds(0.5f);
  // Still compared with the amount before the first try, so exactly one payment of 2000 was made
  // over both tries.
  EXPECT_EQ(CharacterInfo::instance->CurrentRuby(), before + platform::BigInteger(2000));
  EXPECT_TRUE(Shown(std::string(kBody) + "/TabPage0/Day1/PaidBtn/Got"));
  // The ad closed early counts as shown too: one for each click.
  EXPECT_EQ(ads->CountLog("show primary"), 2);
}
