// Screenshots of the play screen in the window, each checked by the layout check on the frame
// that was drawn, and by pixels only for what the model cannot say: that a notice is really
// drawn in its lane and gone after its time, that the stage popup's button is drawn inside its
// panel, that a label is drawn where its ink rect says.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/GameWindowFixture.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "engine/Engine.h"
#include "support/LayoutAssert.h"
#include "ui/GlobalToast.h"
#include "ui/LayoutCheck.h"
#include "ui/Style.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Rect;
using Shot = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

class PlayScreenshot : public testing_support::GameWindowFixture {
 protected:
  // Draws one frame and keeps it.
  Shot Take(const char* png) {
    Frames(1);
    Shot shot(app_.Capture(), &SDL_FreeSurface);
    if (shot) {
      EXPECT_EQ(IMG_SavePNG(shot.get(), ScreenshotPath(png).c_str()), 0);
    }
    return shot;
  }
  // Pixels within `tol` (0..255 per channel) of `c` inside a canvas rect of the shot.
  size_t Pixels(SDL_Surface* s, Rect canvas, Color c, int tol = 40) {
    engine::Vec2 a = app_.CanvasToWindow({canvas.x, canvas.y});
    engine::Vec2 b = app_.CanvasToWindow({canvas.x + canvas.w, canvas.y + canvas.h});
    int r = int(c.r * 255), g = int(c.g * 255), bl = int(c.b * 255);
    size_t n = 0;
    for (int y = std::max(0, int(a.y)); y < std::min(s->h, int(b.y)); ++y)
      for (int x = std::max(0, int(a.x)); x < std::min(s->w, int(b.x)); ++x) {
        auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
        n += std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - bl) <= tol;
      }
    return n;
  }
  static Rect Ink(GameObject* o) { return LayoutCheck::InkRect(*o->GetComponent<engine::Text>()); }
  StageManager* Stage() { return engine::FindObjectOfType<StageManager>(true); }
};

}  // namespace

TEST_F(PlayScreenshot, MainScreenMidFight) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  Play(20);
  Shot shot = Take("harudan-mid-fight.png");
  ASSERT_TRUE(shot);
  EXPECT_LAYOUT_OK();
  // The gold amount is drawn where its ink rect says, in gold.
  GameObject* gold = engine::FindObject("GameCanvas/TopBar/Gold/Amount");
  ASSERT_TRUE(gold);
  Rect ink = Ink(gold);
  EXPECT_GT(Pixels(shot.get(), ink, Style::kGold), 20u);
  // Nothing but the battle top's own drawing over the kill gauge: no damage-number white
  // outside the percent text.
  GameObject* gauge = engine::FindObject("GameCanvas/StageTop/StageGauge");
  Rect g = gauge->rect->WorldRect();
  Rect percent = Ink(engine::FindObject("GameCanvas/StageTop/StageGauge/Percent"));
  Rect leftOfPercent{g.x, g.y, percent.x - g.x - 2, g.h};
  EXPECT_EQ(Pixels(shot.get(), leftOfPercent, Color::White(), 30), 0u);
  // The percent reads on the gold fill as on the empty track: its dark outline is drawn
  // round the white.
  auto* per = engine::FindObject("GameCanvas/StageTop/StageGauge/Percent")->GetComponent<engine::Text>();
  EXPECT_GE(LayoutCheck::ContrastRatio(per->color, per->outlineColor), Style::kContrastBody);
  EXPECT_GE(LayoutCheck::ContrastRatio(per->outlineColor, Style::kGold), Style::kContrastBody);
  EXPECT_GT(Pixels(shot.get(), percent, Style::kTextOutline, 30), 10u) << "the outline is drawn";
}

// Right after a stage clear: "STAGE CLEAR" in its lane, drawn; the level-up lane apart; and
// after its time the lane is empty again (the old notice stayed 31 s and more).
TEST_F(PlayScreenshot, RightAfterAStageClear) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  StageManager* stage = Stage();
  ASSERT_TRUE(stage);
  if (!stage->bBossAutoFlag) Click("GameCanvas/StageTop/BossAutoBtn");
  const int start = StageManager::iStageIndex;
  for (int i = 0; i < 1800 && StageManager::iStageIndex == start; ++i) Play(0.1f);
  ASSERT_GT(StageManager::iStageIndex, start) << "no stage cleared in three minutes";
  GameObject* clear = stage->obj_ClearNotice;
  ASSERT_TRUE(clear->activeInHierarchy());
  Shot shot = Take("harudan-stage-clear.png");
  ASSERT_TRUE(shot);
  EXPECT_LAYOUT_OK();
  Rect lane = clear->rect->WorldRect();
  EXPECT_GT(Pixels(shot.get(), Ink(clear), Style::kConfirmBright), 150u) << "STAGE CLEAR is drawn";
  Rect levelLane = stage->obj_LevelUpNotice->rect->WorldRect();
  EXPECT_EQ(Pixels(shot.get(), levelLane, Style::kConfirmBright, 30), 0u) << "the clear notice keeps to its lane";

  Play(2);
  EXPECT_FALSE(clear->activeInHierarchy());
  Shot later = Take("harudan-stage-clear-later.png");
  ASSERT_TRUE(later);
  EXPECT_EQ(Pixels(later.get(), lane, Style::kConfirmBright, 30), 0u) << "the notice is gone";
}

// The stage popup opened by a click: its layout checks out, its move button is drawn inside
// the panel and nothing of it below the panel's bottom edge.
TEST_F(PlayScreenshot, StagePopupOpen) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  Click("GameCanvas/StageTop/StageLabel");
  Play(0.3f);
  StageManager* stage = Stage();
  ASSERT_TRUE(stage->obj_StagePopUp->activeInHierarchy());
  Shot shot = Take("harudan-stage-popup.png");
  ASSERT_TRUE(shot);
  EXPECT_LAYOUT_OK(stage->obj_StagePopUp);
  Rect panel = engine::FindObject("PopupCanvas/StagePopUp/Panel")->rect->WorldRect();
  Rect move = engine::FindObject("PopupCanvas/StagePopUp/Panel/Body/MoveBtn")->rect->WorldRect();
  EXPECT_GT(Pixels(shot.get(), move, Style::kAccent, 24), size_t(move.w * move.h * 0.4f)) << "the 이동 button is drawn";
  Rect below{panel.x, panel.y + panel.h + 2, panel.w, 80};
  EXPECT_EQ(Pixels(shot.get(), below, Style::kAccent, 24), 0u) << "nothing of the popup hangs below its panel";
  // The slots' grade words are drawn, not covered by their icons.
  for (int i = 3; i < 6; ++i) {
    engine::Text* grade = stage->_StageGetItemInfo[i].text_grade;
    EXPECT_GT(Pixels(shot.get(), Ink(grade->gameObject), grade->color, 40), 15u) << grade->text();
  }
}

// The extra menu open under a toast: the menu's labels fit their buttons ("레벨보상" on one
// line), and where the pill covers them nothing shows through it but the toast's own text.
TEST_F(PlayScreenshot, ToastOverTheExtraMenu) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  Click("GameCanvas/MenuBar/MenuBtn");
  Play(0.3f);
  GlobalToast::instance->ShowToast(std::string("현재 개발중인 컨텐츠입니다."));
  Play(0.5f);
  Shot shot = Take("harudan-extra-menu-toast.png");
  ASSERT_TRUE(shot);
  EXPECT_LAYOUT_OK();
  Rect pill = GlobalToast::instance->Obj_ShowToast->rect->WorldRect();
  Rect text = Ink(GlobalToast::instance->Text_Toast->gameObject);
  // Bright label pixels (white or secondary text) in the pill, left and right of its text.
  Rect left{pill.x + pill.h / 2, pill.y + 4, text.x - pill.x - pill.h / 2 - 4, pill.h - 8};
  Rect right{text.x + text.w + 4, pill.y + 4, pill.x + pill.w - pill.h / 2 - text.x - text.w - 8, pill.h - 8};
  for (const Rect& r : {left, right}) {
    EXPECT_EQ(Pixels(shot.get(), r, Style::kText, 90), 0u) << "a label shows through the pill";
    EXPECT_EQ(Pixels(shot.get(), r, Style::kTextSecondary, 60), 0u) << "a label shows through the pill";
  }
}

// A late purse: the top bar's chips hold amounts of two unit groups on one line, each clear of
// its coin.
TEST_F(PlayScreenshot, LatePurseOnTheTopBar) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  auto* player = CharacterInfo::instance;
  const platform::BigInteger big = platform::BigInteger::Parse("99999999999999999");  // 9경 9999조
  player->CurrentGold(big);
  player->CurrentRuby(big);
  player->CurrentSappahire(big);
  player->CurrentEnchantStone(big);
  Play(0.2f);
  engine::Text* gold = engine::FindObject("GameCanvas/TopBar/Gold/Amount")->GetComponent<engine::Text>();
  EXPECT_NE(gold->text().find(' '), std::string::npos) << gold->text();
  Shot shot = Take("harudan-late-purse.png");
  ASSERT_TRUE(shot);
  EXPECT_LAYOUT_OK();
}
