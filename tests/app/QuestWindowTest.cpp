// The quest screen and the mission banner in the window: screenshots of both quest tabs and of
// the banner, and a click-through that claims the day's attendance quest (rubies rise) and
// then the banner's complete guide mission.
#include <gtest/gtest.h>

#include "app/GameWindowFixture.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "economy/MissionManager.h"
#include "economy/QuestManager.h"
#include "engine/Engine.h"
#include "mainscreen/UIManager.h"
#include "support/LayoutAssert.h"
#include "ui/Style.h"

namespace {
constexpr int64_t kNow = 1798372800;  // 2026-12-27 12:00 UTC
constexpr const char* kPopup = "PopupCanvas/QuestPopUp";
constexpr const char* kBanner = "HudCanvas/MissionBanner";
}  // namespace

class QuestWindow : public testing_support::GameWindowFixture {
 protected:
  void SetUp() override {
    GameWindowFixture::SetUp();
    if (IsSkipped()) return;
    online_.service->SetServerTime(kNow);
  }
  long Rubies() const { return std::stol(CharacterInfo::instance->CurrentRuby().ToString()); }
  engine::Text* TextAt(const std::string& path) {
    engine::GameObject* o = engine::FindObject(path);
    return o ? o->GetComponent<engine::Text>() : nullptr;
  }
};

TEST_F(QuestWindow, TabsBannerAndClaimsByClicks) {
  // The first guide step is complete (twenty attack levels counted before).
  DataManager::TUTORIAL_COUNT = R"({"d":[{"t":[20,0,0,0,0,0,0,0,0,0,0,0,0,0]}]})";
  DataManager::QUEST_DAILY_COUNT_03 = 230;
  DataManager::QUEST_REPEAT_COUNT_07 = 75;
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  Frames(10);
  if (Visible("PopupCanvas/OffLineRewardPopUp")) Click("PopupCanvas/OffLineRewardPopUp/Panel/Body/ConfirmBtn");

  ASSERT_TRUE(Visible(kBanner));
  EXPECT_EQ(TextAt(std::string(kBanner) + "/Text")->text(), "[하루단-강화]\n공격력 강화(20/20)");
  EXPECT_TRUE(Visible("HudCanvas/MissionBanner/RewardGetEffect"));
  EXPECT_LAYOUT_OK(engine::FindObject(kBanner));
  Save("harudan-mission-banner.png");

  Click("GameCanvas/MenuBar/QuestBtn");
  Frames(3);
  ASSERT_TRUE(Visible(kPopup));
  EXPECT_EQ(UIManager::iPopUpActiveCount, 1);
  EXPECT_LAYOUT_OK(engine::FindObject(kPopup));
  Save("harudan-quest-daily.png");
  // Rewards in the comma form of every other amount.
  EXPECT_EQ(TextAt("PopupCanvas/QuestPopUp/Panel/Body/Page0/Rows/Content/Daily0/RewardBtn/Text")->text(), "1,000");
  // A quest not done shows its reward button in the one disabled look, a done one in green.
  auto fillOf = [](const std::string& path) { return engine::FindObject(path)->GetComponent<engine::Image>()->color; };
  EXPECT_EQ(fillOf("PopupCanvas/QuestPopUp/Panel/Body/Page0/Rows/Content/Daily0/RewardBtn"), Style::kDisabledFill);
  EXPECT_EQ(fillOf("PopupCanvas/QuestPopUp/Panel/Body/Page0/Rows/Content/Daily1/RewardBtn"), Style::kConfirm);
  Click("PopupCanvas/QuestPopUp/Panel/Body/TabBtn1");
  Frames(3);
  ASSERT_TRUE(Visible("PopupCanvas/QuestPopUp/Panel/Body/Page1"));
  EXPECT_TRUE(Visible("PopupCanvas/QuestPopUp/Panel/Body/TabBtn1/Notice4")) << "repeat 6 is ready";
  EXPECT_LAYOUT_OK(engine::FindObject(kPopup));
  Save("harudan-quest-repeat.png");
  EXPECT_EQ(fillOf("PopupCanvas/QuestPopUp/Panel/Body/AllRewardBtn"), Style::kAccent) << "repeat 6 is ready";
  Click("PopupCanvas/QuestPopUp/Panel/Body/TabBtn0");
  Frames(3);

  // The day was taken on opening: attendance is ready. Claim it by its button.
  const std::string row = "PopupCanvas/QuestPopUp/Panel/Body/Page0/Rows/Content/Daily1";
  EXPECT_EQ(TextAt(row + "/Gauge/Value")->text(), "1/1");
  const long before = Rubies();
  Click((row + "/RewardBtn").c_str());
  Frames(3);
  EXPECT_EQ(Rubies() - before, 300);
  EXPECT_EQ(TextAt(row + "/Gauge/Value")->text(), "COMPLETE");
  ASSERT_TRUE(Visible("PopupCanvas/RewardPopUp"));
  Click("PopupCanvas/RewardPopUp/Panel/Body/ConfirmBtn");
  Frames(3);
  // Nothing else of the day is ready: 모두 받기 now looks disabled.
  EXPECT_EQ(fillOf("PopupCanvas/QuestPopUp/Panel/Body/AllRewardBtn"), Style::kDisabledFill);
  Click("PopupCanvas/QuestPopUp/Panel/Close");
  Frames(3);
  EXPECT_FALSE(Visible(kPopup));
  EXPECT_EQ(UIManager::iPopUpActiveCount, 0);

  // The banner's mission: 300 rubies and the next step.
  const long beforeBanner = Rubies();
  Click(kBanner);
  Frames(3);
  EXPECT_EQ(Rubies() - beforeBanner, 300);
  EXPECT_EQ(MissionManager::iTutorialIndex, 1);
  if (Visible("PopupCanvas/RewardPopUp")) Click("PopupCanvas/RewardPopUp/Panel/Body/ConfirmBtn");
  Frames(3);
  EXPECT_EQ(TextAt(std::string(kBanner) + "/Text")->text().rfind("몬스터 퇴치\n(", 0), 0u);
}
