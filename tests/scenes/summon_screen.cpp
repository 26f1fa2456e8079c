// The summon screen in the composed play scene, headless: the menu's 소환 opens it, a paid
// batch and an ad batch run end to end, and the next visit (title loader, then the play
// scene's initialisers) brings back the experience, the ad count and its cooldown.
#include <gtest/gtest.h>

#include "battle/BuffManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "economy/ProbabilityTableManager.h"
#include "economy/SummonManager.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "mainscreen/UIManager.h"
#include "online/SignInSupport.h"
#include "platform/Device.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "scenes/Scenes.h"
#include "support/LayoutAssert.h"

namespace {

constexpr int64_t kNow = 1798372800;  // 2026-12-27 12:00 UTC

class SummonPlayScene : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(5);
    platform::Device::SetNowUnix(kNow);
    engine::SceneManager::ClearRegistry();
    RegisterGameScenes();
    online = testing_support::InstallScriptedOnline();
    online.service->SetServerTime(kNow);
    ToGame();
  }
  void TearDown() override { platform::Device::UseRealClock(); }
  void ToGame() {
    host.LoadScene(1);
    host.Step(30);
    ASSERT_TRUE(testing_support::SignInToGameStart(host));
    ASSERT_TRUE(host.Click("IntroCanvas/GameStartBtn"));
    ASSERT_TRUE(host.StepUntil([&] { return engine::SceneManager::GetActiveScene().buildIndex == 2; }, 5));
    host.StepSeconds(1);
    summon = engine::FindObjectOfType<SummonManager>(true);
    ASSERT_NE(summon, nullptr);
  }
  void Click(const char* path) {
    ASSERT_TRUE(host.Click(path)) << path;
    host.Step();
  }
  std::string Text(const char* path) {
    engine::GameObject* o = host.Find(path);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : std::string("<none>");
  }

  engine::HeadlessHost host;
  testing_support::ScriptedOnline online;
  SummonManager* summon = nullptr;
};

}  // namespace

TEST_F(SummonPlayScene, MenuOpensTheScreenAndTheNextVisitRestoresItsState) {
  ASSERT_NE(summon->_ProbabilityTableManager, nullptr);
  CharacterInfo::instance->CurrentRuby(platform::BigInteger(1000));
  Click("GameCanvas/MenuBar/SummonBtn");
  ASSERT_TRUE(summon->obj_SummonPopUp->activeInHierarchy());
  EXPECT_LAYOUT_OK(summon->obj_SummonPopUp);

  Click("PopupCanvas/SummonPopUp/Panel/Body/Tab0/Kind2/Summon10Btn");
  host.StepSeconds(2);
  EXPECT_EQ(CharacterInfo::instance->CurrentRuby(), platform::BigInteger(0));
  Click("PopupCanvas/EquipSummonResultPopUp/Panel/Body/ConfirmBtn");
  if (auto* b = host.Find("PopupCanvas/BetterEquipPopUp"); b && b->activeInHierarchy())
    Click("PopupCanvas/BetterEquipPopUp/Panel/Body/Cancel");

  // The necklace ad summon with the no-ads purchase: no ad, the slot used, its cooldown on.
  BuffManager::iBuffAdsBuy = 1;
  Click("PopupCanvas/SummonPopUp/Panel/Body/Tab0/Kind2/AdsBtn");
  host.StepSeconds(2.2f);
  EXPECT_EQ(SummonManager::iSummonAdsGachaCount[2], 1);
  EXPECT_EQ(Text("PopupCanvas/SummonPopUp/Panel/Body/Tab0/Kind2/AdsLimit"), "(09:58)") << "ticked by the main screen";
  Click("PopupCanvas/EquipSummonResultPopUp/Panel/Body/ConfirmBtn");
  if (auto* b = host.Find("PopupCanvas/BetterEquipPopUp"); b && b->activeInHierarchy())
    Click("PopupCanvas/BetterEquipPopUp/Panel/Body/Cancel");
  EXPECT_EQ(Text("PopupCanvas/SummonPopUp/Panel/Body/Tab0/Kind2/Exp"), "20/100");
  // A better piece from this draw offers itself over the screen, whichever the seed gives.
  if (auto* b = host.Find("PopupCanvas/BetterEquipPopUp"); b && b->activeInHierarchy())
    Click("PopupCanvas/BetterEquipPopUp/Panel/Body/Cancel");
  Click("PopupCanvas/SummonPopUp/Panel/Close");
  EXPECT_EQ(UIManager::iPopUpActiveCount, 0);

  // The next visit, 100 s after the ad summon.
  platform::Device::SetNowUnix(kNow + 100);
  ToGame();
  EXPECT_EQ(ProbabilityTableManager::iSummonExp[2], 20);
  EXPECT_EQ(SummonManager::iSummonAdsGachaCount[2], 1);
  EXPECT_EQ(summon->iSummonAdsGachaTime[2], 500);
  EXPECT_EQ(Text("PopupCanvas/SummonPopUp/Panel/Body/Tab0/Kind2/Exp"), "20/100");
}
