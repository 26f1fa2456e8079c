// The summon screen in the window: screenshots of the screen, a full equipment result, the
// artifact result, the odds popup and the level reward board, and a click-through by SDL
// events (소환 -> a weapon batch of ten -> ten cards, rubies spent -> close).
#include <gtest/gtest.h>

#include "app/GameWindowFixture.h"
#include "data/CharacterInfo.h"
#include "economy/ProbabilityTableManager.h"
#include "economy/SummonManager.h"
#include "engine/Engine.h"
#include "mainscreen/UIManager.h"
#include "support/LayoutAssert.h"
#include "ui/LayoutCheck.h"
#include "ui/Style.h"

namespace {
constexpr int64_t kNow = 1798372800;  // 2026-12-27 12:00 UTC
constexpr const char* kScreen = "PopupCanvas/SummonPopUp";
constexpr const char* kResult = "PopupCanvas/EquipSummonResultPopUp";
}  // namespace

class SummonWindow : public testing_support::GameWindowFixture {
 protected:
  void SetUp() override {
    GameWindowFixture::SetUp();
    if (IsSkipped()) return;
    online_.service->SetServerTime(kNow);
  }
  engine::Text* TextAt(const std::string& path) {
    engine::GameObject* o = engine::FindObject(path);
    return o ? o->GetComponent<engine::Text>() : nullptr;
  }
  int ShownCards(SummonManager* s) {
    int n = 0;
    for (Summon_ItemInfo* c : s->summon_EquipItemInfos) n += c->gameObject->activeInHierarchy();
    return n;
  }
  void DealUntilDone(SummonManager* s) {
    for (int i = 0; i < 100 && s->bEquipSummonComplete; ++i) Play(0.1f);
    Frames(2);
  }
  void DismissBetterItem() {
    if (Visible("PopupCanvas/BetterEquipPopUp")) Click("PopupCanvas/BetterEquipPopUp/Panel/Body/Cancel");
  }
};

TEST_F(SummonWindow, ABatchOfTenByClicksAndTheScreensPopups) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  auto* summon = engine::FindObjectOfType<SummonManager>(true);
  ASSERT_TRUE(summon);
  CharacterInfo::instance->CurrentRuby(platform::BigInteger(1000));
  Frames(2);

  Click("GameCanvas/MenuBar/SummonBtn");
  Frames(3);
  ASSERT_TRUE(Visible(kScreen));
  EXPECT_EQ(UIManager::iPopUpActiveCount, 1);
  EXPECT_EQ(TextAt(std::string(kScreen) + "/Panel/Body/Tab0/Kind0/AdsLimit")->text(), "(0/5)");
  EXPECT_LAYOUT_OK(engine::FindObject(kScreen));
  Save("harudan-summon.png");

  Click("PopupCanvas/SummonPopUp/Panel/Body/Tab0/Kind0/Summon10Btn");
  ASSERT_TRUE(Visible(kResult));
  DealUntilDone(summon);
  Play(1.6f);  // any reveal ends
  Frames(2);
  EXPECT_EQ(ShownCards(summon), 10);
  EXPECT_EQ(CharacterInfo::instance->CurrentRuby(), platform::BigInteger(0));
  EXPECT_EQ(TextAt(std::string(kResult) + "/Panel/Body/SummonExp")->text(), "10/100");
  Save("harudan-summon-ten.png");
  Click("PopupCanvas/EquipSummonResultPopUp/Panel/Body/ConfirmBtn");
  EXPECT_FALSE(Visible(kResult));
  DismissBetterItem();
  EXPECT_EQ(TextAt(std::string(kScreen) + "/Panel/Body/Tab0/Kind0/Exp")->text(), "10/100");

  // A full result: 33 cards with the reveal skipped.
  CharacterInfo::instance->CurrentRuby(platform::BigInteger(3000));
  SummonManager::bEquipEffectSkipFlag = true;
  Click("PopupCanvas/SummonPopUp/Panel/Body/Tab0/Kind1/Summon33Btn");
  DealUntilDone(summon);
  Frames(3);
  EXPECT_EQ(ShownCards(summon), 33);
  EXPECT_LAYOUT_OK(engine::FindObject(kResult));
  Save("harudan-summon-result.png");
  Click("PopupCanvas/EquipSummonResultPopUp/Panel/Body/ConfirmBtn");
  DismissBetterItem();

  // The odds popup and the board.
  Click("PopupCanvas/SummonPopUp/Panel/Body/Tab0/Kind0/OddsBtn");
  Frames(2);
  ASSERT_TRUE(Visible("PopupCanvas/ProbabilityPopUp"));
  EXPECT_EQ(TextAt("PopupCanvas/ProbabilityPopUp/Panel/Body/Grade0/Value")->text(), "85.5000%");
  Click("PopupCanvas/ProbabilityPopUp/Panel/Body/LevelUpBtn");
  Frames(2);
  EXPECT_EQ(TextAt("PopupCanvas/ProbabilityPopUp/Panel/Body/Level")->text(), "LV.2");
  EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/ProbabilityPopUp"));
  Save("harudan-summon-odds.png");
  Click("PopupCanvas/ProbabilityPopUp/Panel/Body/ConfirmBtn");
  EXPECT_FALSE(Visible("PopupCanvas/ProbabilityPopUp"));

  ProbabilityTableManager::iSummonExp[1] = 1000;  // LV.4 rings: three rows open
  engine::FindObjectOfType<ProbabilityTableManager>(true)->ProbabilityLevelUISet();
  Click("PopupCanvas/SummonPopUp/Panel/Body/Tab0/Kind1/BoardBtn");
  Frames(2);
  ASSERT_TRUE(Visible("PopupCanvas/LevelUpRewardPopUp"));
  // A covered row's button cannot be pressed; an open one pays.
  Click("PopupCanvas/LevelUpRewardPopUp/Panel/Body/Rows/Content/Row3/ItemBtn");
  EXPECT_FALSE(Visible("PopupCanvas/RewardPopUp"));
  Click("PopupCanvas/LevelUpRewardPopUp/Panel/Body/Rows/Content/Row0/ItemBtn");
  Frames(2);
  EXPECT_TRUE(Visible("PopupCanvas/RewardPopUp"));
  Click("PopupCanvas/RewardPopUp/Panel/Body/ConfirmBtn");
  Frames(2);
  EXPECT_TRUE(Visible("PopupCanvas/LevelUpRewardPopUp/Panel/Body/Rows/Content/Row0/ItemBtnCover/Taken"));
  EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/LevelUpRewardPopUp"));
  {
    const std::string rows = "PopupCanvas/LevelUpRewardPopUp/Panel/Body/Rows/Content/";
    // Ruby amounts in the comma form of every other price.
    EXPECT_EQ(TextAt(rows + "Row1/RubyBtn/Text")->text(), "루비 1,000");
    // A taken part shows "완료" alone: drawn over the words it replaces, not through them.
    engine::GameObject* cover = engine::FindObject(rows + "Row0/ItemBtnCover");
    const engine::GameObject* top = LayoutCheck::TopmostAt(cover->rect->WorldRect().Center() + engine::Vec2{-40, 0});
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->Path().find("/ItemBtnCover/Taken") != std::string::npos) << top->Path();
    // A part not yet reached keeps its words readable, in the disabled look.
    engine::Text* locked = TextAt(rows + "Row3/RubyBtnCover/Label");
    ASSERT_TRUE(locked && locked->gameObject->activeInHierarchy());
    EXPECT_EQ(locked->text(), "루비 2,100");
    EXPECT_GE(LayoutCheck::ContrastRatio(locked->color, Style::kDisabledFill), Style::kContrastLarge);
    EXPECT_EQ(engine::FindObject(rows + "Row3/RubyBtnCover")->GetComponent<engine::Image>()->color, Style::kDisabledFill);
  }
  Save("harudan-summon-board.png");
  Click("PopupCanvas/LevelUpRewardPopUp/Panel/Close");

  // The artifact tab and its result.
  Click("PopupCanvas/SummonPopUp/Panel/Body/TabBtn1");
  Frames(2);
  EXPECT_LAYOUT_OK(engine::FindObject(kScreen));
  Save("harudan-summon-artifacts.png");
  CharacterInfo::instance->CurrentRuby(platform::BigInteger(5000));
  Click("PopupCanvas/SummonPopUp/Panel/Body/Tab1/Artifact/Summon11Btn");
  for (int i = 0; i < 20 && summon->bArtifactSummonComplete; ++i) Play(0.1f);
  Play(0.3f);  // the cards' pop ends
  Frames(2);
  ASSERT_TRUE(Visible("PopupCanvas/ArtifactSummonResultPopUp"));
  EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/ArtifactSummonResultPopUp"));
  Save("harudan-summon-artifact-result.png");
  Click("PopupCanvas/ArtifactSummonResultPopUp/Panel/Body/ConfirmBtn");
  Frames(10);
  EXPECT_FALSE(Visible("PopupCanvas/ArtifactSummonResultPopUp"));

  Click("PopupCanvas/SummonPopUp/Panel/Close");
  EXPECT_FALSE(Visible(kScreen));
  EXPECT_EQ(UIManager::iPopUpActiveCount, 0);
}
