// The quick-slot bar and the buff popup in the real Game scene, by clicks: both pass the layout
// check; a buff's ad button (watched: the buff runs; closed early: none); a filled slot's tap
// runs the skill and cools down; slot 1 bought with rubies through the confirmation popup.
#include <gtest/gtest.h>

#include <memory>

#include "battle/BuffManager.h"
#include "battle/QuickSlotSkillManager.h"
#include "battle/SkillManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/GuardedStore.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "online/SignInSupport.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/ScriptedRewardedAds.h"
#include "platform/Settings.h"
#include "scenes/Scenes.h"
#include "support/LayoutAssert.h"

namespace {

class SkillBarClicks : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(5);
    auto a = std::make_unique<platform::ScriptedRewardedAds>();
    ads = a.get();
    platform::SetAds(std::move(a));
    engine::SceneManager::ClearRegistry();
    RegisterGameScenes();
    testing_support::InstallScriptedOnline();
  }
  void TearDown() override { platform::SetAds(nullptr); }
  void ToGame() {
    host.LoadScene(1);
    host.Step(30);
    ASSERT_TRUE(testing_support::SignInToGameStart(host));
    ASSERT_TRUE(host.Click("IntroCanvas/GameStartBtn"));
    ASSERT_TRUE(host.StepUntil([&] { return engine::SceneManager::GetActiveScene().buildIndex == 2; }, 5));
    host.StepSeconds(1);
  }
  void Click(const char* path) {
    ASSERT_TRUE(host.Click(path)) << path;
    host.StepSeconds(0.3f);
  }

  engine::HeadlessHost host;
  platform::ScriptedRewardedAds* ads = nullptr;
};

TEST_F(SkillBarClicks, BuffPopupAdsAndTheBar) {
  ToGame();
  EXPECT_LAYOUT_OK();
  Click("GameCanvas/BuffIcon0");
  ASSERT_TRUE(host.Find("PopupCanvas/BuffPopUp")->activeInHierarchy());
  EXPECT_LAYOUT_OK();
  // Closed early: no buff.
  ads->outcomes.push_back(platform::ScriptedAdOutcome::ClosedEarly);
  Click("PopupCanvas/BuffPopUp/Panel/Body/Buff1/AdsBtn");
  EXPECT_EQ(BuffManager::iAdsBuff[1], 0);
  // Watched: the buff runs and its button gives way to the mark.
  Click("PopupCanvas/BuffPopUp/Panel/Body/Buff1/AdsBtn");
  EXPECT_EQ(BuffManager::iAdsBuff[1], 1);
  EXPECT_FALSE(host.Find("PopupCanvas/BuffPopUp/Panel/Body/Buff1/AdsBtn")->activeSelf());
  EXPECT_TRUE(host.Find("PopupCanvas/BuffPopUp/Panel/Body/Buff1/Apply")->activeSelf());
  EXPECT_LAYOUT_OK();
}

TEST_F(SkillBarClicks, ASlotTapRunsTheSkillThenCools) {
  GuardedStore::SetInt("QUICK_SKILL_INDEX_01_01", 9);
  ToGame();
  ASSERT_EQ(QuickSlotSkillManager::iEquipedSkillIndex(0), 9);
  Click("GameCanvas/QuickSlotBar/Slot0/SkillBtn");
  EXPECT_TRUE(SkillManager::bSkill_AttackTrigger[9]);
  host.StepSeconds(8);
  EXPECT_FALSE(SkillManager::bSkill_AttackTrigger[9]);
  EXPECT_GT(SkillManager::fSkillDelayTimer[0], 0);
  EXPECT_LT(SkillManager::fSkillDelayTimer[0], 30);
  EXPECT_LAYOUT_OK();
}

TEST_F(SkillBarClicks, BuysSlotOne) {
  ToGame();
  CharacterInfo::instance->CurrentRuby(platform::BigInteger(250));
  Click("GameCanvas/QuickSlotBar/Slot1/AddBtn");
  EXPECT_LAYOUT_OK();
  engine::GameObject* buy = host.Find("PopupCanvas/CommonPopUp/Panel/Body/Confirm_1");
  ASSERT_NE(buy, nullptr);
  ASSERT_TRUE(buy->activeInHierarchy());
  ASSERT_TRUE(host.Click(buy));
  host.StepSeconds(0.3f);
  EXPECT_EQ(QuickSlotSkillManager::iQuickSlotOpenIndex, 1);
  EXPECT_EQ(CharacterInfo::instance->CurrentRuby(), platform::BigInteger(50));
  EXPECT_TRUE(host.Find("GameCanvas/QuickSlotBar/Slot1/SkillBtn")->activeSelf());
  EXPECT_TRUE(host.Find("GameCanvas/QuickSlotBar/Slot2/AddBtn")->activeSelf());
}

}  // namespace
