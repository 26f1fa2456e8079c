// The quick-slot bar mid-fight, the buff popup and the desktop ad overlay in the window: shots
// to look at, the layout check on each, and a buff bought by watching the overlay to its end.
#include <gtest/gtest.h>

#include "GameWindowFixture.h"
#include "battle/BuffManager.h"
#include "battle/SkillManager.h"
#include "data/DataManager.h"
#include "ui/GlobalToast.h"
#include "data/GuardedStore.h"
#include "platform/RewardedAds.h"
#include "support/LayoutAssert.h"
#include "ui/AdOverlay.h"

namespace {

class SkillWindow : public testing_support::GameWindowFixture {};

TEST_F(SkillWindow, BarBuffPopupAndAdOverlay) {
  platform::SetAds(ui_ads::MakeDesktopRewardedAds());
  GuardedStore::SetInt("QUICK_SKILL_INDEX_01_01", 9);
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  Play(4);
  Click("GameCanvas/QuickSlotBar/Slot0/SkillBtn");
  Play(10);
  Save("harudan-skill-bar.png");
  EXPECT_LAYOUT_OK();
  Click("GameCanvas/BuffIcon0");
  Play(0.5f);
  Save("harudan-buff-popup.png");
  EXPECT_LAYOUT_OK();
  Click("PopupCanvas/BuffPopUp/Panel/Body/Buff0/AdsBtn");
  Play(1);
  Save("harudan-ad-overlay.png");
  EXPECT_LAYOUT_OK();
  Play(ui_ads::kAdSeconds + 0.5f);
  EXPECT_EQ(BuffManager::iAdsBuff[0], 1);
  platform::SetAds(nullptr);
}

// The skills' effects mid-fight in the window (a far stage, so the wave stands and takes the
// hits): the field, the storm, the clones and the strikes at once, then the swings and the
// whirl. Escape over the ad overlay closes the ad and leaves the quit popup shut.
TEST_F(SkillWindow, SkillEffectsMidFightAndEscapeOverAnAd) {
  platform::SetAds(ui_ads::MakeDesktopRewardedAds());
  DataManager::NORMAL_STAGE_INDEX = 150;
  DataManager::NORMAL_STAGE_CLEAR_INDEX = 150;
  DataManager::BOSS_AUTO = 0;
  DataManager::ACTIVE_SKILL_LEVEL = "0,1,1,1,1,1,1,1,1,1,1";
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  Play(18);
  SkillManager* skills = engine::FindObjectOfType<SkillManager>();
  ASSERT_NE(skills, nullptr);
  skills->SkillAttack(0, 10, false);
  skills->SkillAttack(1, 9, false);
  skills->SkillAttack(2, 6, false);
  Play(1.2f);
  skills->SkillAttack(3, 5, false);
  skills->SkillAttack(4, 2, false);
  Play(0.25f);
  Frames(2);
  Save("harudan-skill-effects.png");
  Play(1.1f);  // the balloon is gone (floating numbers may cross it while it shows)
  EXPECT_LAYOUT_OK();
  for (int s : {10, 9, 6, 5, 2}) skills->SkillStopClear(s);
  Play(1);
  skills->SkillAttack(0, 4, false);
  skills->SkillAttack(1, 7, false);
  skills->SkillAttack(2, 3, false);
  Play(0.45f);
  Frames(2);
  Save("harudan-skill-swing.png");
  Play(3);
  skills->SkillAttack(3, 8, false);
  Play(0.6f);
  Frames(2);
  Save("harudan-skill-whirl.png");
  for (int s : {4, 7, 3, 8}) skills->SkillStopClear(s);

  Click("GameCanvas/BuffIcon1");
  Play(0.3f);
  Click("PopupCanvas/BuffPopUp/Panel/Body/Buff1/AdsBtn");
  Play(1);
  ASSERT_TRUE(Visible("AdCanvas/AdOverlay"));
  PressEscape();
  Frames(2);
  EXPECT_FALSE(Visible("AdCanvas/AdOverlay"));
  EXPECT_FALSE(GlobalToast::instance->obj_GameQuitPopUp->activeSelf()) << "Escape answered the ad only";
  EXPECT_EQ(BuffManager::iAdsBuff[1], 0) << "closed early: no buff";
  PressEscape();
  EXPECT_TRUE(GlobalToast::instance->obj_GameQuitPopUp->activeSelf());
  platform::SetAds(nullptr);
}

}  // namespace
