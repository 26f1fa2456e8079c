// One look for every popup: each popup of the title and the game starts its content one
// margin under its title, and the level pass's page buttons wear the one selected-tab look.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/GameWindowFixture.h"
#include "economy/PassSystemManager.h"
#include "engine/Engine.h"
#include "ui/LayoutCheck.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

namespace {

// Popup roots (an object with Panel/Title and Panel/Body) anywhere under the scene's roots.
void Popups(engine::GameObject* o, std::vector<engine::GameObject*>& out) {
  if (o->Find("Panel/Title") && o->Find("Panel/Body")) out.push_back(o);
  for (engine::GameObject* c : o->children()) Popups(c, out);
}

std::vector<engine::GameObject*> ScenePopups() {
  std::vector<engine::GameObject*> out;
  for (const char* root : {"IntroCanvas", "PopupCanvas", "GlobalToast", "GameCanvas"})
    if (engine::GameObject* r = engine::FindObject(root)) Popups(r, out);
  return out;
}

class PopupLookWindow : public testing_support::GameWindowFixture {
 protected:
  // Every popup now built passes the margin check; returns how many were checked.
  size_t CheckMargins() {
    const std::vector<engine::GameObject*> popups = ScenePopups();
    for (engine::GameObject* p : popups) {
      const auto problems = LayoutCheck::CheckPopupMargin(p);
      EXPECT_TRUE(problems.empty()) << LayoutCheck::Describe(problems);
    }
    return popups.size();
  }
};

}  // namespace

TEST_F(PopupLookWindow, EveryPopupStartsOneMarginUnderItsTitle) {
  Open();
  ToTitle();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_GE(CheckMargins(), 3u) << "the title's popups";
  SignIn();
  Click("IntroCanvas/GameStartBtn");
  for (int i = 0; i < 100 && testing_support::ActiveScene() != 2; ++i) Play(0.1f);
  ASSERT_EQ(testing_support::ActiveScene(), 2);
  Play(1.0f);
  EXPECT_GE(CheckMargins(), 40u) << "the game's popups";
}

// The margin check catches a popup whose content sits lower than the margin.
TEST_F(PopupLookWindow, TheMarginCheckNamesContentBelowTheMargin) {
  Open();
  ToTitle();
  ASSERT_FALSE(HasFatalFailure());
  engine::GameObject* canvas = engine::FindObject("IntroCanvas");
  ASSERT_NE(canvas, nullptr);
  Widgets::PopupFrame f = Widgets::MakePopup(canvas, "LowPopUp", "낮은 팝업", 500, 400);
  Widgets::Label(f.body, "Text", "본문", engine::Rect{0, 20, 400, 40});
  const auto problems = LayoutCheck::CheckPopupMargin(f.root);
  ASSERT_EQ(problems.size(), 1u) << LayoutCheck::Describe(problems);
  EXPECT_EQ(problems[0].rule, "margin");
  EXPECT_NE(problems[0].object.find("LowPopUp/Panel/Body/Text"), std::string::npos);
  EXPECT_NE(problems[0].detail.find("20.0"), std::string::npos) << problems[0].detail;
}

// The level pass's page buttons are a tab row in the one look: the page shown in accent with
// white text, the others inset with secondary text, as the pass screen's own tabs above them.
TEST_F(PopupLookWindow, ThePassPagesWearTheOneSelectedTabLook) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  Click("GameCanvas/MenuBar/MenuBtn");
  Click("GameCanvas/ExtraMenu/PassBtn");
  Frames(3);
  if (Visible("PopupCanvas/OffLineRewardPopUp")) Click("PopupCanvas/OffLineRewardPopUp/Panel/Body/ConfirmBtn");
  const std::string body = "PopupCanvas/PassScreen/Panel/Body";
  Click((body + "/TabBtn1").c_str());
  Click((body + "/TabPage1/PageBtn2").c_str());
  Frames(2);
  auto look = [&](const std::string& path) {
    engine::GameObject* o = engine::FindObject(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return std::pair<engine::Color, engine::Color>{};
    return std::pair{o->GetComponent<engine::Image>()->color, Widgets::ButtonLabel(o->GetComponent<engine::Button>())->color};
  };
  const auto selectedTab = look(body + "/TabBtn1"), otherTab = look(body + "/TabBtn0");
  EXPECT_EQ(selectedTab.first, Style::kAccent);
  EXPECT_EQ(selectedTab.second, Style::kText);
  EXPECT_EQ(otherTab.first, Style::kInset);
  EXPECT_EQ(otherTab.second, Style::kTextSecondary);
  for (int p = 0; p < PassSystemManager::kPages; ++p) {
    const std::string page = body + "/TabPage1/PageBtn" + std::to_string(p);
    const auto got = look(page);
    EXPECT_EQ(got, p == 2 ? selectedTab : otherTab) << page;
  }
  EXPECT_EQ(engine::FindObject(body + "/TabPage1/PageBtn0")->rect->WorldRect().h,
            engine::FindObject(body + "/TabBtn0")->rect->WorldRect().h) << "one tab height";
  Save("harudan-pass-level-page3.png");
}
