// The quick-slot bar mid-fight, the buff popup and the desktop ad overlay in the window: shots
// to look at, the layout check on each, and a buff bought by watching the overlay to its end.
#include <gtest/gtest.h>

#include "GameWindowFixture.h"
#include "battle/BuffManager.h"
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

}  // namespace
