// The pass screen in the window: screenshots of the attendance board and a level-pass page,
// and a click-through from the extra menu that claims attendance day 1 (rubies rise).
#include <gtest/gtest.h>

#include "app/GameWindowFixture.h"
#include "data/CharacterInfo.h"
#include "data/Currency.h"
#include "data/DataManager.h"
#include "scenes/IntroManager.h"
#include "engine/Engine.h"
#include "support/LayoutAssert.h"
#include "ui/Style.h"

namespace {

// A returning player of level 125 who owns level-pass page 1.
inline void ReturningPlayerOfLevel125() {
  DataManager::NEW_PLAYER = 1;
  DataManager::PLAYER_LEVEL = 125;
  for (const CurrencyInfo& c : Currencies()) *c.stored = "0";
  DataManager::PLAYER_EXP = "0";
  for (const TextProperty* p : {&DataManager::WEAPON_DATA, &DataManager::RING_DATA, &DataManager::NECKLASE_DATA})
    *p = IntroManager::kStartItemText;
  DataManager::SHOP_PASS_BUY_COUNT_01 = 1;
}

constexpr int64_t kNow = 1798372800;  // 2026-12-27 12:00 UTC
constexpr const char* kBody = "PopupCanvas/PassScreen/Panel/Body";
std::string At(const char* rest) { return std::string(kBody) + rest; }
}  // namespace

class PassWindow : public testing_support::GameWindowFixture {
 protected:
  void SetUp() override {
    GameWindowFixture::SetUp();
    if (IsSkipped()) return;
    online_.service->SetServerTime(kNow);
    ReturningPlayerOfLevel125();
  }
};

TEST_F(PassWindow, AttendanceAndLevelPageByClicks) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  Play(0.5f);
  if (Visible("PopupCanvas/OffLineRewardPopUp")) Click("PopupCanvas/OffLineRewardPopUp/Panel/Body/ConfirmBtn");
  Click("GameCanvas/MenuBar/MenuBtn");
  Click("GameCanvas/ExtraMenu/PassBtn");
  Frames(3);
  ASSERT_TRUE(Visible("PopupCanvas/PassScreen"));
  EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/PassScreen"));
  Save("harudan-pass-attendance.png");

  const platform::BigInteger before = CharacterInfo::instance->CurrentRuby();
  Click(At("/TabPage0/Day1/FreeBtn").c_str());
  Frames(3);
  EXPECT_EQ(CharacterInfo::instance->CurrentRuby(), before + platform::BigInteger(800));
  ASSERT_TRUE(Visible("PopupCanvas/RewardPopUp"));
  EXPECT_TRUE(DrawnOnTop("PopupCanvas/RewardPopUp")) << "the attendance reward over the pass screen";
  Click("PopupCanvas/RewardPopUp/Panel/Body/ConfirmBtn");
  Frames(3);
  EXPECT_TRUE(Visible(At("/TabPage0/Day1/FreeBtn/Got").c_str()));
  EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/PassScreen"));  // "완료" reads on its mark
  Save("harudan-pass-attendance-claimed.png");

  Click(At("/TabBtn1").c_str());
  Frames(3);
  EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/PassScreen"));
  Save("harudan-pass-level.png");

  // A level-pass step claimed, free and paid: each reward over the pass screen.
  for (const char* button : {"/TabPage1/Rows/Content/Row0/FreeBtn", "/TabPage1/Rows/Content/Row0/PaidBtn"}) {
    Click(At(button).c_str());
    Frames(3);
    EXPECT_TRUE(DrawnOnTop("PopupCanvas/RewardPopUp")) << "the level pass's reward (" << button << ")";
    if (Visible("PopupCanvas/RewardPopUp")) Click("PopupCanvas/RewardPopUp/Panel/Body/ConfirmBtn");
    Frames(2);
  }

  // 모두 받기 looks usable while reached steps wait, and disabled once they are all taken (the
  // paid side needs the page bought).
  auto fill = [&] { return engine::FindObject(At("/TabPage1/AllReceiveBtn"))->GetComponent<engine::Image>()->color; };
  EXPECT_EQ(fill(), Style::kAccent);
  Click(At("/TabPage1/AllReceiveBtn").c_str());
  Frames(3);
  ASSERT_TRUE(Visible("PopupCanvas/RewardPopUp"));
  Click("PopupCanvas/RewardPopUp/Panel/Body/ConfirmBtn");
  Frames(3);
  EXPECT_EQ(fill(), Style::kDisabledFill);
  EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/PassScreen"));
  Save("harudan-pass-level-claimed.png");
}
