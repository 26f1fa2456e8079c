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
#include "growth/UISkillManager.h"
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

// Equip mode from the skill screen: the bar moves above the skill screen onto its dark
// background; a slot tap equips the selected skill there and ends the mode; a tap on the
// background, or closing the screen, also puts the bar back in its own place among the main
// screen's parts.
TEST_F(SkillBarClicks, EquipModeLiftsTheBarAboveTheSkillScreen) {
  DataManager::ACTIVE_SKILL_LEVEL = "0,1,0,0,0,0,0,0,0,0,0";
  ToGame();
  engine::GameObject* bar = host.Find("GameCanvas/QuickSlotBar");
  ASSERT_NE(bar, nullptr);
  engine::GameObject* normal = bar->parent();
  const int place = bar->GetSiblingIndex();
  Click("GameCanvas/MenuBar/SkillBtn");
  ASSERT_TRUE(host.Find("PopupCanvas/SkillScreen")->activeInHierarchy());
  Click("PopupCanvas/SkillScreen/ActiveGrid/Active1");
  engine::GameObject* equip = host.Find("PopupCanvas/SkillDetailPopUp/Panel/Body/EquipBtn");
  ASSERT_TRUE(equip && equip->activeInHierarchy());
  Click("PopupCanvas/SkillDetailPopUp/Panel/Body/EquipBtn");
  EXPECT_TRUE(UISkillManager::bQuickSkillEquipFlag);
  engine::GameObject* lifted = host.Find("PopupCanvas/EquipQuickSkillParent/QuickSlotBar");
  ASSERT_EQ(lifted, bar) << "the bar sits above the skill screen";
  EXPECT_TRUE(host.Find("PopupCanvas/EquipQuickSkillParent/QuickSkillBlackBG")->activeInHierarchy());
  EXPECT_LAYOUT_OK();
  // A slot tap equips the selected skill (slot 0 shows it) and ends the mode: no dim, no hint,
  // the bar back in its place.
  Click("PopupCanvas/EquipQuickSkillParent/QuickSlotBar/Slot0/SkillBtn");
  EXPECT_EQ(QuickSlotSkillManager::iEquipedSkillIndex(0), 1);
  EXPECT_EQ(DataManager::QUICK_SKILL_INDEX_01_01.get(), 1);
  EXPECT_FALSE(UISkillManager::bQuickSkillEquipFlag);
  EXPECT_FALSE(host.Find("PopupCanvas/EquipQuickSkillParent/QuickSkillBlackBG")->activeSelf());
  EXPECT_EQ(bar->parent(), normal);
  // Release empties the slot and enters equip mode; the background leaves it: the bar is
  // back where it was.
  Click("PopupCanvas/SkillDetailPopUp/Panel/Body/ReleaseBtn");
  EXPECT_EQ(QuickSlotSkillManager::iEquipedSkillIndex(0), 0);
  ASSERT_TRUE(UISkillManager::bQuickSkillEquipFlag);
  Click("PopupCanvas/EquipQuickSkillParent/QuickSkillBlackBG");
  EXPECT_FALSE(UISkillManager::bQuickSkillEquipFlag);
  EXPECT_EQ(bar->parent(), normal);
  EXPECT_EQ(bar->GetSiblingIndex(), place);
  EXPECT_FALSE(host.Find("PopupCanvas/EquipQuickSkillParent/QuickSkillBlackBG")->activeSelf());
  // Into equip mode again (the detail popup still shows skill 1), then the screen closes.
  Click("PopupCanvas/SkillDetailPopUp/Panel/Body/EquipBtn");
  ASSERT_EQ(bar->parent(), host.Find("PopupCanvas/EquipQuickSkillParent"));
  UISkillManager::instance->CloseSkill();
  host.Step();
  EXPECT_EQ(bar->parent(), normal);
  EXPECT_EQ(bar->GetSiblingIndex(), place);
  EXPECT_FALSE(host.Find("PopupCanvas/SkillScreen")->activeInHierarchy());
  EXPECT_LAYOUT_OK();
}

}  // namespace
