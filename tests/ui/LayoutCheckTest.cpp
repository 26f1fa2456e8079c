// The layout check finds each kind of broken layout on small built trees, and the layout
// helpers place what they promise.
#include <gtest/gtest.h>

#include <functional>

#include "engine/HeadlessHost.h"
#include "engine/TextMetrics.h"
#include "support/LayoutAssert.h"
#include "ui/Layout.h"
#include "ui/Widgets.h"

namespace {

using engine::GameObject;
using engine::Rect;

// Builds small canvases with known faults, runs the layout check on them and compares the reported
// rules, then tests the check's measuring parts and the layout helpers by their numbers. This
// helper reduces a check to its rule names in report order, one entry per problem, so both
// duplicates and order count in a comparison. A null root checks all shown canvases, while a given
// root keeps the problems that involve its tree. Most tests create a host, build under a canvas
// and step a frame before they check, so that the layout and fitted texts are up to date.
std::vector<std::string> Rules(const GameObject* root = nullptr) {
  std::vector<std::string> rules;
  for (auto& p : LayoutCheck::Check(root)) rules.push_back(p.rule);
  return rules;
}

// A case is a builder for an empty canvas and the exact list expected; an empty list means that
// the check must stay silent.
struct Case {
  const char* name;
  std::function<void(GameObject* canvas)> build;
  std::vector<std::string> rules;  // what the check reports
};

TEST(LayoutCheck, FindsEachKindOfBrokenLayout) {
  const Case cases[] = {
      {"a tidy popup", [](GameObject* c) {
         Widgets::PopupFrame f = Widgets::MakePopup(c, "P", "제목", 600, 400);
         Widgets::MakeActionRow(f.body, "취소", "확인");
         f.root->SetActive(true);
       }, {}},
      {"a button hanging out of its popup", [](GameObject* c) {
         // The button spans x 170 to 430 in a 600 wide popup, so it is the bottom edge, from y 300
         // down, that leaves the body.
         Widgets::PopupFrame f = Widgets::MakePopup(c, "P", "제목", 600, 400, false);
         Widgets::MakeButton(f.body, "Move", "이동", Rect{170, 300, 260, Style::kButtonHeight});
         f.root->SetActive(true);
       }, {"inside", "inside"}},  // the button and its label
      {"a panel off the canvas", [](GameObject* c) { Widgets::Panel(c, "P", Rect{600, 10, 200, 100}); }, {"inside"}},
      {"two labels on one spot", [](GameObject* c) {
         Widgets::Label(c, "A", "STAGE CLEAR", Rect{0, 300, 720, 80}, Style::kFontTitle);
         Widgets::Label(c, "B", "LEVEL UP!", Rect{0, 300, 720, 80}, Style::kFontTitle);
       }, {"overlap"}},
      {"a label under an opaque panel is not shown", [](GameObject* c) {
         // The panel is built after the first label and is opaque, so that label cannot be seen
         // and does not count as overlapping the one above.
         Widgets::Label(c, "Under", "성장", Rect{100, 300, 200, 60});
         Widgets::Panel(c, "Pill", Rect{50, 280, 600, 100}, engine::Color(0, 0, 0, 1), false);
         Widgets::Label(c, "Over", "현재 개발중인 컨텐츠입니다.", Rect{50, 280, 600, 100});
       }, {}},
      {"a label shows through a translucent pill", [](GameObject* c) {
         Widgets::Label(c, "Under", "성장", Rect{100, 300, 200, 60});
         // With alpha 0.5 the lower label still shows, so the same arrangement becomes an overlap.
         Widgets::Panel(c, "Pill", Rect{50, 280, 600, 100}, engine::Color(0, 0, 0, 0.5f), false);
         Widgets::Label(c, "Over", "현재 개발중인 컨텐츠입니다.", Rect{50, 280, 600, 100});
       }, {"overlap"}},
      {"floating numbers may overlap each other", [](GameObject* c) {
         // Both labels share one rect, which would be an overlap; the Floating component on them
         // exempts the pair.
         for (const char* n : {"A", "B"})
           Widgets::Label(c, n, "1234", Rect{300, 400, 200, 48})->gameObject->AddComponent<Layout::Floating>();
       }, {}},
      {"a word broken inside", [](GameObject* c) {
         Widgets::MakeButton(c, "B", "레벨보상", Rect{0, 0, 60, 100}, Widgets::ButtonKind::Small);
       }, {"fits", "oneline"}},  // a button's label is one line
      {"two words broken at the space", [](GameObject* c) {
         // The text is too wide for 70 but has a space to break at, and a plain label of words may
         // take two lines.
         Widgets::Label(c, "L", "용의 제단", Rect{0, 0, 70, 100}, Style::kFontSmall);
       }, {}},
      {"a text taller than its rect", [](GameObject* c) {
         // The line break makes two lines, which do not fit a height of 40.
         Widgets::Label(c, "L", "게임을 종료합니다.\n정말로", Rect{0, 0, 400, 40});
       }, {"fits"}},
      {"a one-line text wider than its rect is cut with dots", [](GameObject* c) {
         // Without wrapping the text is cut to its rect, so neither the height nor the line count
         // is at fault.
         Widgets::Label(c, "L", "게임을 종료하시겠습니까?", Rect{0, 0, 100, 40})->wrap = false;
       }, {}},
      {"a one-line label that wraps", [](GameObject* c) {
         // This is a plain label, yet the wrapped amount is reported as oneline, unlike the two
         // words above; its lines also exceed the height of 40.
         Widgets::Label(c, "L", "5280만 / 9500", Rect{0, 0, 100, 40}, Style::kFontSmall);
       }, {"fits", "oneline"}},
      {"a price that wraps in its button though its two lines fit the height", [](GameObject* c) {
         // Two lines fit in a height of 56, so only oneline is reported and not fits.
         engine::Button* b = Widgets::MakeButton(c, "B", "5280만 9500", Rect{0, 0, 110, 56}, Widgets::ButtonKind::Small);
         Widgets::ButtonLabel(b)->bold = false;
       }, {"oneline"}},
      {"the same price fitted to its button", [](GameObject* c) {
         engine::Button* b = Widgets::MakeButton(c, "B", "5280만 9500", Rect{0, 0, 150, 56}, Widgets::ButtonKind::Small);
         Widgets::PriceIcon(b, "icon_gold");
       }, {}},
      {"an amount too long for its button even at the smallest size", [](GameObject* c) {
         engine::Button* b = Widgets::MakeButton(c, "B", "", Rect{0, 0, 110, 56}, Widgets::ButtonKind::Small);
         // FitAmount shrinks the text only down to its smallest size, and this amount is still too
         // wide for 110 there.
         Widgets::FitAmount(Widgets::ButtonLabel(b))->SetText("9999경 9999조");
       }, {"oneline"}},
      {"a multi-line body text wraps in its tall rect", [](GameObject* c) {
         Widgets::Panel(c, "P", Rect{0, 0, 400, 300}, Style::kPanel);
         Widgets::Label(c->Find("P"), "Body", "하루에 한 번 받을 수 있는 보상입니다. 매일 자정에 다시 열립니다.",
                        Rect{20, 20, 360, 200}, Style::kFontBody);
       }, {}},
      {"a coin pressed against its amount", [](GameObject* c) {
         // The coin ends at x 20 + 32 = 52 and the left-aligned amount starts at 52, so the gap is
         // 0.
         Widgets::Icon(c, "Coin", "icon_gold", Rect{20, 20, 32, 32});
         Widgets::Label(c, "Amount", "1,000", Rect{52, 16, 200, 40}, Style::kFontSmall, Style::kGold,
                        engine::TextAnchor::MiddleLeft, true);
       }, {"touch"}},
      {"a coin and its amount a gap apart, and an icon over a caption below", [](GameObject* c) {
         Widgets::Icon(c, "Coin", "icon_gold", Rect{20, 20, 32, 32});
         Widgets::Label(c, "Amount", "1,000", Rect{52 + Style::kIconGap, 16, 200, 40}, Style::kFontSmall, Style::kGold,
                        engine::TextAnchor::MiddleLeft, true);
         // The icon ends at y 20 + 64 = 84 and the caption starts at 86. A gap of 2 from top to
         // bottom is accepted, since a caption belongs close under its icon.
         Widgets::Icon(c, "Item", "icon_ruby", Rect{300, 20, 64, 64});
         Widgets::Label(c, "Name", "루비", Rect{280, 86, 104, 30}, Style::kFontSmall);
       }, {}},
      {"a label drawn past its button", [](GameObject* c) {
         engine::Button* b = Widgets::MakeButton(c, "B", "", Rect{20, 20, 200, 56}, Widgets::ButtonKind::Small);
         // The text starts at x 150 in a button 200 wide, which leaves 50 for it; the drawn line
         // runs past the edge.
         Widgets::Label(b->gameObject, "Price", "1,000,000", Rect{150, 0, 200, 56}, Style::kFontSmall, Style::kText,
                        engine::TextAnchor::MiddleLeft);
       }, {"clip"}},
      {"a label whose rect overhangs its cell but whose lines stay inside", [](GameObject* c) {
         // The label's rect runs from -6 to 106 in a cell 100 wide, but the short text is drawn
         // well inside it. The check goes by the drawn lines, not by the rect.
         GameObject* cell = Widgets::Node(c, "Cell", Rect{20, 20, 100, 120});
         cell->AddComponent<engine::Image>()->color = Style::kInset;
         Widgets::Label(cell, "Amount", "22만", Rect{-6, 80, 112, 32}, Style::kFontSmall);
       }, {}},
      {"an icon over a text", [](GameObject* c) {
         // The icon is built later, so it is drawn on top, and it reaches down to y 12 + 96 = 108,
         // over a label that spans 84 to 114.
         Widgets::Label(c, "Grade", "하급", Rect{0, 84, 180, 30}, Style::kFontSmall);
         Widgets::Icon(c, "Icon", "item_0_0", Rect{42, 12, 96, 96});
       }, {"covered"}},
      {"a short button", [](GameObject* c) {
         // A height of 40 is reported, while the 56 high buttons in the other cases pass.
         Widgets::MakeButton(c, "B", "자동", Rect{0, 0, 110, 40}, Widgets::ButtonKind::Small);
       }, {"button"}},
      {"white labels on every button kind", [](GameObject* c) {
         using K = Widgets::ButtonKind;
         // A step of 90 with a height of 72 leaves 18 between the buttons, so that only their
         // colours are under test.
         const K kinds[] = {K::Primary, K::Small, K::Confirm, K::Danger, K::Plain};
         for (int i = 0; i < 5; ++i)
           Widgets::MakeButton(c, "B" + std::to_string(i), "확인", Rect{20, 20 + 90.0f * i, 200, 72}, kinds[i]);
       }, {}},
      {"a disabled button keeps its text readable", [](GameObject* c) {
         Widgets::ShowEnabled(Widgets::MakeButton(c, "B", "받기", Rect{20, 20, 200, 56}, Widgets::ButtonKind::Small), false);
       }, {}},
      {"a gold amount on an accent button", [](GameObject* c) {
         engine::Button* b = Widgets::MakeButton(c, "B", "", Rect{20, 20, 200, 56}, Widgets::ButtonKind::Small);
         // Gold on the accent colour is 3.49:1, too little for small text.
         Widgets::Label(b->gameObject, "Price", "1,000", Layout::Area(b->gameObject), Style::kFontSmall, Style::kGold);
       }, {"contrast"}},
      {"a dark veil drawn over a button's label", [](GameObject* c) {
         engine::Button* b = Widgets::MakeButton(c, "B", "받기", Rect{20, 20, 200, 56}, Widgets::ButtonKind::Small);
         // The veil is added after the button's own label, so it is drawn over it and darkens the
         // text along with the fill.
         Widgets::Panel(b->gameObject, "Veil", Layout::Area(b->gameObject), engine::Color(0, 0, 0, 0.76f), false);
       }, {"contrast"}},
      {"the same veil under the label", [](GameObject* c) {
         engine::Button* b = Widgets::MakeButton(c, "B", "받기", Rect{20, 20, 200, 56}, Widgets::ButtonKind::Small);
         // As first sibling the veil lies behind the label: the fill gets darker, the text stays
         // bright and the contrast is enough.
         Widgets::Panel(b->gameObject, "Veil", Layout::Area(b->gameObject), engine::Color(0, 0, 0, 0.76f), false)
             ->gameObject->SetAsFirstSibling();
       }, {}},
      {"coloured small text on a like-coloured tab", [](GameObject* c) {
         engine::Button* b = Widgets::MakeButton(c, "B", "NORMAL", Rect{20, 20, 160, 56}, Widgets::ButtonKind::Small);
         Widgets::ButtonLabel(b)->bold = false;
         Widgets::ButtonLabel(b)->color = engine::Color::Hex(0x0099FF);
       }, {"contrast"}},
      {"large text needs only 3:1", [](GameObject* c) {
         // The heading size counts as large, so 3.49:1 passes the limit of 3:1 that the small gold
         // price above fails under the body limit.
         Widgets::Panel(c, "P", Rect{0, 0, 720, 200}, Style::kAccent);  // gold on it is 3.49:1
         Widgets::Label(c, "Big", "제목", Rect{20, 20, 300, 60}, Style::kFontHeading, Style::kGold);
       }, {}},
      {"small dim text on a panel (the old disabled grey)", [](GameObject* c) {
         Widgets::Panel(c, "P", Rect{0, 0, 720, 200}, Style::kPanel);
         Widgets::Label(c, "Small", "구매 완료", Rect{20, 20, 300, 60}, Style::kFontSmall, engine::Color::Hex(0x6B7099));
       }, {"contrast"}},
      {"a label over a bar reads its filled part", [](GameObject* c) {
         // The bar's own colour would pass; the fill covers it fully at fillAmount 1 and lies
         // right under the label, so the contrast has to be taken against the fill.
         engine::Image* back = Widgets::Panel(c, "Bar", Rect{20, 20, 400, 30}, Style::kInset, false);
         auto* fill = Widgets::FillNode(back->gameObject, "Fill")->AddComponent<engine::Image>();
         fill->type = engine::ImageType::Filled;
         fill->color = Style::kConfirmBright;  // a bright gauge under white text
         fill->fillAmount = 1;
         Widgets::Label(back->gameObject, "Percent", "50.00%", Layout::Area(back->gameObject), Style::kFontSmall);
       }, {"contrast"}},
  };
  for (const Case& k : cases) {
    // Rules() without a root looks at all shown canvases, so each case has its own host and canvas
    // and must not see those of the case before.
    engine::HeadlessHost host;
    GameObject* canvas = engine::CreateCanvas("C");
    k.build(canvas);
    host.Step();
    EXPECT_EQ(Rules(), k.rules) << k.name << "\n" << LayoutCheck::Describe(LayoutCheck::Check());
  }
}

TEST(LayoutCheck, ContrastRatiosOfThePalette) {
  // With relative luminance 1 for white and 0 for black the ratio is (1 + 0.05) / (0 + 0.05) = 21,
  // the largest there is. Swapping the two colours must not change it.
  EXPECT_NEAR(LayoutCheck::ContrastRatio(engine::Color::White(), engine::Color::Black()), 21, 0.01);
  EXPECT_NEAR(LayoutCheck::ContrastRatio(engine::Color::Black(), engine::Color::White()), 21, 0.01);
  // Every pair the palette gives for a text on a fill.
  struct Pair {
    const char* name;
    engine::Color ink, fill;
    float need;
  };
  const Pair pairs[] = {
      {"white on accent", Style::kText, Style::kAccent, Style::kContrastBody},
      {"white on pressed accent", Style::kText, Style::kAccentPressed, Style::kContrastBody},
      {"white on confirm", Style::kText, Style::kConfirm, Style::kContrastBody},
      {"white on danger", Style::kText, Style::kDanger, Style::kContrastBody},
      {"disabled pair", Style::kDisabledText, Style::kDisabledFill, Style::kContrastBody},
      {"secondary on inset", Style::kTextSecondary, Style::kInset, Style::kContrastBody},
      {"gold on panel", Style::kGold, Style::kPanel, Style::kContrastBody},
  };
  for (const Pair& p : pairs) EXPECT_GE(LayoutCheck::ContrastRatio(p.ink, p.fill), p.need) << p.name;
  // These two pairs are meant to fall short: should a palette change lift them over the limit, the
  // contrast cases above that expect a report would no longer hold.
  EXPECT_LT(LayoutCheck::ContrastRatio(Style::kText, Style::kConfirmBright), Style::kContrastLarge)
      << "the bright green is for gauges, not behind text";
  EXPECT_LT(LayoutCheck::ContrastRatio(Style::kGold, Style::kAccent), Style::kContrastBody)
      << "gold amounts sit on panels";
}

TEST(LayoutCheck, AContrastFailureNamesTheTextAndTheFigure) {
  engine::HeadlessHost host;
  GameObject* canvas = engine::CreateCanvas("C");
  engine::Button* b = Widgets::MakeButton(canvas, "Buy", "", Rect{20, 20, 200, 56}, Widgets::ButtonKind::Small);
  Widgets::Label(b->gameObject, "Price", "1,000", Layout::Area(b->gameObject), Style::kFontSmall, Style::kGold);
  host.Step();
  auto problems = LayoutCheck::Check();
  // Stops the test here if the count is wrong, as the lines below index the first problem.
  ASSERT_EQ(problems.size(), 1u) << LayoutCheck::Describe(problems);
  EXPECT_EQ(problems[0].object, "C/Buy/Price");
  EXPECT_NE(problems[0].detail.find("3.49:1"), std::string::npos) << problems[0].detail;
  // The text's colour comes first, then the colour behind it.
  EXPECT_NE(problems[0].detail.find("#FFC93C on #4A5AE8"), std::string::npos) << problems[0].detail;
}

TEST(LayoutCheck, ARootLimitsTheReportToProblemsInvolvingItsTree) {
  engine::HeadlessHost host;
  GameObject* canvas = engine::CreateCanvas("C");
  Widgets::MakeButton(canvas, "Short", "자동", Rect{0, 0, 110, 40}, Widgets::ButtonKind::Small);
  GameObject* a = Widgets::Label(canvas, "A", "STAGE CLEAR", Rect{0, 300, 720, 80})->gameObject;
  // The node covers the whole canvas but draws nothing, so it does not hide A; it only gives B a
  // tree of its own.
  GameObject* other = Widgets::Node(canvas, "Other", Rect{0, 0, 720, 1280});
  Widgets::Label(other, "B", "LEVEL UP!", Rect{0, 300, 720, 80});
  host.Step();
  EXPECT_EQ(Rules(other), std::vector<std::string>{"overlap"}) << "B overlaps A, which is outside the tree";
  EXPECT_EQ(Rules(a), std::vector<std::string>{"overlap"});
  // The whole canvas also reports the 40 high button, which lies in neither tree. The overlap is
  // listed first although the button was built first.
  EXPECT_EQ(Rules(), (std::vector<std::string>{"overlap", "button"}));
}

TEST(LayoutCheck, AButtonInItsPressPopIsReadAtRest) {
  engine::HeadlessHost host;
  GameObject* canvas = engine::CreateCanvas("C");
  GameObject* bar = Widgets::Panel(canvas, "Bar", Rect{0, 1180, 720, 100})->gameObject;
  // The button leaves only a few units of the bar free, and the bar ends at 1180 + 100 = 1280, so
  // a button read at its enlarged size could be reported as leaving it.
  engine::Button* b = Widgets::MakeButton(bar, "Menu", "메뉴", Layout::Inset(Layout::Area(bar), 3, 6));
  host.Step();
  b->gameObject->GetComponent<Widgets::ScalePop>()->Play();  // as a press does
  host.Step(3);
  // Without this the test could pass on a pop that has not begun or is already over.
  ASSERT_GT(b->gameObject->transform.localScale().x, 1.0f) << "mid-pop";
  EXPECT_LAYOUT_OK();
  EXPECT_GT(b->gameObject->transform.localScale().x, 1.0f) << "the check leaves the pop running";
}

TEST(LayoutCheck, OneLineTextsAreCutWithDotsInsideTheirRect) {
  engine::HeadlessHost host;
  GameObject* canvas = engine::CreateCanvas("C");
  engine::Text* name = Widgets::Label(canvas, "Name", "아주아주긴닉네임의플레이어입니다", Rect{0, 0, 160, 40});
  name->wrap = false;
  GameObject* field = Widgets::Node(canvas, "Field", Rect{0, 100, 200, 56});
  auto* in = field->AddComponent<engine::InputField>();
  // The field needs its text component before SetText, and wrapping off so that the long text is
  // cut instead of broken into lines.
  in->textComponent = Widgets::Label(field, "Text", "", Layout::Area(field), Style::kFontBody);
  in->textComponent->wrap = false;
  in->SetText("가나다라마바사아자차카타파하끝");
  host.Step();
  for (engine::Text* t : {name, in->textComponent}) {
    std::vector<std::string> lines = LayoutCheck::DrawnLines(*t);
    ASSERT_EQ(lines.size(), 1u);
    // Half a unit is allowed for rounding in the measured width.
    EXPECT_LE(engine::TextMetrics::Measure(lines[0], t->fontSize, t->bold).x, t->gameObject->rect->Size().x + 0.5f);
    EXPECT_NE(lines[0].find("..."), std::string::npos) << lines[0];
  }
  // rfind with position 0 can match only at the start, so a result of 0 means the line begins with
  // these syllables.
  EXPECT_EQ(LayoutCheck::DrawnLines(*name)[0].rfind("아주", 0), 0u) << "a label keeps its start";
  const std::string typed = LayoutCheck::DrawnLines(*in->textComponent)[0];
  const std::string end = "하끝";
  // Guards the subtraction below: sizes are unsigned, so a shorter line would wrap round to a huge
  // offset and make substr throw.
  ASSERT_GE(typed.size(), end.size());
  // The sizes count bytes. In UTF-8 the two syllables take 3 bytes each, so the last 6 bytes are
  // compared.
  EXPECT_EQ(typed.substr(typed.size() - end.size()), end) << "a field keeps the end being typed";
  EXPECT_LAYOUT_OK();
  name->SetText("짧은이름");
  // Read without a step in between: the drawn lines are worked out from the text as it is now.
  EXPECT_EQ(LayoutCheck::DrawnLines(*name)[0], "짧은이름") << "a text that fits is left whole";
}

// A price fitted to its button takes the largest size that keeps it on one line, follows the
// text as it changes (down and back up), and never goes under the smallest size.
TEST(LayoutCheck, AFittedAmountShrinksWithinItsRangeBeforeItWouldWrap) {
  engine::HeadlessHost host;
  GameObject* canvas = engine::CreateCanvas("C");
  engine::Button* b = Widgets::MakeButton(canvas, "Buy", "20", Rect{20, 20, 150, 56}, Widgets::ButtonKind::Small);
  Widgets::PriceIcon(b, "icon_gold");
  engine::Text* price = Widgets::ButtonLabel(b);
  // Taken after PriceIcon, so it is the width the label has beside the icon and not that of the
  // whole button.
  const float room = price->gameObject->rect->Size().x;
  host.Step();
  EXPECT_EQ(price->fontSize, Style::kFontSmall) << "a short price keeps the style's size";
  EXPECT_FALSE(price->wrap);

  price->SetText("5280만 9500");
  host.Step();
  EXPECT_LT(price->fontSize, Style::kFontSmall);
  EXPECT_GE(price->fontSize, Style::kFontFitMin);
  EXPECT_LE(engine::TextMetrics::Measure(price->text(), price->fontSize, true).x, room);
  // One size larger must be too wide; together with the line above this proves that the fit does
  // not shrink further than it has to.
  EXPECT_GT(engine::TextMetrics::Measure(price->text(), price->fontSize + 1, true).x, room) << "the largest size that fits";
  EXPECT_EQ(LayoutCheck::DrawnLines(*price), std::vector<std::string>{"5280만 9500"});
  EXPECT_LAYOUT_OK();

  price->SetText("300");
  host.Step();
  // The size must grow again, so the fit has to start from the style's size each time and not from
  // the last shrunken one.
  EXPECT_EQ(price->fontSize, Style::kFontSmall) << "back to the style's size";

  price->SetText("9999경 9999조 9999억");
  EXPECT_EQ(price->fontSize, Style::kFontSmall) << "not fitted before the frame";
  // SetText alone leaves the size as it was. The check fits the text itself, so the size changes
  // here without a frame step.
  auto problems = LayoutCheck::Check();  // reads it as the next frame draws it
  EXPECT_EQ(price->fontSize, Style::kFontFitMin) << "never under the smallest size";
  ASSERT_EQ(problems.size(), 1u) << LayoutCheck::Describe(problems);
  EXPECT_EQ(problems[0].rule, "oneline");
  EXPECT_EQ(problems[0].object, "C/Buy/Text");
  // A fitted label does not wrap, so a text that is still too long at the smallest size is cut and
  // reported as oneline.
  EXPECT_NE(problems[0].detail.find("is cut to"), std::string::npos) << problems[0].detail;
  EXPECT_NE(problems[0].detail.find("at size 16"), std::string::npos) << problems[0].detail;
}

// The price icon keeps a clear gap before the amount, however long the amount is.
TEST(LayoutCheck, APriceIconKeepsItsGapToTheAmount) {
  engine::HeadlessHost host;
  GameObject* canvas = engine::CreateCanvas("C");
  engine::Button* b = Widgets::MakeButton(canvas, "Buy", "5280만 9500", Rect{20, 20, 150, 56}, Widgets::ButtonKind::Small);
  Widgets::PriceIcon(b, "icon_gold");
  host.Step();
  Rect icon = b->gameObject->Find("PriceIcon")->rect->WorldRect();
  // The ink is the drawn text, not the label's rect, so the gap is measured to the first glyph
  // even when the rect starts further left.
  Rect ink = LayoutCheck::InkRect(*Widgets::ButtonLabel(b));
  EXPECT_GE(ink.x - (icon.x + icon.w), Style::kIconGap - 0.5f);
  // The button is 150 wide, so its right edge is its world x + 150; the amount must end before it.
  EXPECT_LE(ink.x + ink.w, b->gameObject->rect->WorldRect().x + 150);
}

TEST(LayoutCheck, InkRectFollowsAlignment) {
  engine::HeadlessHost host;
  GameObject* canvas = engine::CreateCanvas("C");
  engine::Text* t = Widgets::Label(canvas, "L", "1234", Rect{100, 200, 400, 60}, Style::kFontBody,
                                   Style::kText, engine::TextAnchor::MiddleRight);
  Rect ink = LayoutCheck::InkRect(*t);
  float w = engine::TextMetrics::Measure("1234", Style::kFontBody).x;
  // The rect ends at x 100 + 400 = 500, and right-aligned text must end there whatever its width.
  EXPECT_FLOAT_EQ(ink.x + ink.w, 500);
  EXPECT_FLOAT_EQ(ink.w, w);
  // Middle alignment puts the centre at 200 + 60 / 2 = 230.
  EXPECT_NEAR(ink.y + ink.h * 0.5f, 230, 0.01f);
}

TEST(Layout, CutsRowsAndGridsTileTheArea) {
  Rect area{0, 0, 600, 400};
  // Each cut takes its strip off the area passed in and shrinks that area by the strip and one
  // gap, so the order of the cuts matters to what is left.
  Rect top = Layout::CutTop(area, 48);
  Rect bottom = Layout::CutBottom(area, 72);
  EXPECT_EQ(top.y + top.h + Style::kGap, area.y);
  EXPECT_FLOAT_EQ(bottom.y, 400 - 72);
  // The bottom strip starts at 400 - 72 = 328, and what remains ends one gap above it.
  EXPECT_FLOAT_EQ(area.y + area.h + Style::kGap, bottom.y);

  auto row = Layout::Row(Rect{0, 0, 600, 72}, 2);
  EXPECT_FLOAT_EQ(row[1].x + row[1].w, 600);
  EXPECT_FLOAT_EQ(row[1].x - (row[0].x + row[0].w), Style::kGap);

  // The widths add up to 520; with the four gaps between them, what is left of 600 is split evenly
  // between the two sides.
  auto fixed = Layout::RowOf(Rect{0, 0, 600, 56}, {80, 80, 200, 80, 80});
  EXPECT_FLOAT_EQ(fixed.front().x, 600 - (fixed.back().x + fixed.back().w)) << "centred";

  // Three columns of 180 with two gaps of 12 take 564 of the 592, which leaves 14 on each side.
  auto cells = Layout::Grid(Rect{0, 0, 592, 400}, 3, 6, {180, 150}, 12);
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_FLOAT_EQ(cells[0].x, 592 - (cells[2].x + cells[2].w)) << "centred";
  // Six cells in three columns make two rows: 2 * 150 + 12 = 312, which is also the bottom of the
  // last cell because the area starts at y 0.
  EXPECT_FLOAT_EQ(cells[5].y + cells[5].h, Layout::GridHeight(3, 6, 150, 12));
}

TEST(Layout, PopupGeometryKeepsItsPartsInsideThePanel) {
  Layout::PopupGeometry g = Layout::Popup(640, 700);
  EXPECT_FLOAT_EQ(g.panel.x, (Style::kCanvasW - 640) / 2);
  // The title, close button and body are placed relative to the panel, so they are compared with a
  // panel at the origin and not with g.panel.
  Rect panel{0, 0, 640, 700};
  for (const Rect& r : {g.title, g.close, g.body}) {
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.w, panel.w);
    EXPECT_LE(r.y + r.h, panel.h);
  }
  EXPECT_GT(g.body.y, g.title.y + g.title.h);
}

TEST(Layout, ScrollListRowsStackAndTheViewportClips) {
  engine::HeadlessHost host;
  GameObject* canvas = engine::CreateCanvas("C");
  GameObject* panel = Widgets::Panel(canvas, "Panel", Rect{0, 860, 720, 320})->gameObject;
  Layout::ScrollList list = Layout::MakeScrollList(panel, "List", Layout::Inset(Layout::Area(panel), Style::kMargin));
  for (int i = 0; i < 6; ++i) {
    GameObject* row = Layout::AddRow(list, "Row" + std::to_string(i));
    Widgets::Label(row, "Name", "행 " + std::to_string(i), Layout::Area(row));
  }
  host.Step();
  // Six rows have five gaps between them; a gap after the last row would make the content too
  // tall.
  EXPECT_FLOAT_EQ(list.content->rect->Size().y, 6 * Style::kRowHeight + 5 * Style::kGap);
  // Row1 is the second row, so above it lie the panel's top at 860, the margin, one row and one
  // gap.
  EXPECT_FLOAT_EQ(host.Find("C/Panel/List/Content/Row1")->rect->WorldRect().y,
                  860 + Style::kMargin + Style::kRowHeight + Style::kGap);
  EXPECT_LAYOUT_OK();  // rows below the viewport are clipped, not outside the panel
}

}  // namespace
