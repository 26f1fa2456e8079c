/*
 * Builds the five summon popups and hands their live parts to two managers: texts, bars, cards,
 * covers and popup roots go into manager fields, and control comes back through button lambdas
 * that pass a small integer. Those lambdas hold raw manager pointers, so both managers must
 * outlive the buttons. The Layout cut helpers shrink the rectangle they are given, so the order of
 * cuts decides where a part lands and what space is left for the next. Cards and tabs are appended
 * to lists in index order, so building twice on the same managers would add a second set behind
 * the first.
 */
#include "economy/SummonScreen.h"

#include <string>

#include "data/Utility.h"
#include "economy/ProbabilityTableManager.h"
#include "economy/SummonManager.h"
#include "engine/Tween.h"
#include "growth/InventoryManager.h"
#include "ui/AnswerPopup.h"
#include "ui/Layout.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;
using Widgets::ButtonKind;

namespace {

constexpr float kScreenW = 680, kScreenH = 1160;
constexpr float kResultW = 680, kResultH = 1180;
constexpr float kCard = 96, kCardGap = 10;  // 33 result cards: six per row
// Six cards and five gaps are 6 * 96 + 5 * 10 = 626 wide, which leaves 54 of the 680 wide popup
// for margins. 33 cards need six rows, the last with three, so the block is 626 high as well. A
// larger card or gap has to be checked against both.
constexpr int kCardColumns = 6;
constexpr float kArtifactCard = 130;
constexpr int kArtifactColumns = 4;
constexpr float kBarH = 18;
constexpr float kSummonBtnH = 96;  // two lines: what is summoned and its price
constexpr int kFontCard = Style::kFontSmall - 6;
// White at a quarter opacity, so the card face still shows through when this effect covers it.
constexpr engine::Color kEffectCommon = engine::Color(1, 1, 1, 0.25f);
// Indexed by kind: 0 weapon, 1 ring, 2 necklace. BuildKindSection picks the manager's handler by
// the same numbers, so the order here must match it.
const char* const kKindName[3] = {"무기", "반지", "목걸이"};

// Names numbered siblings: N("Card", 3) gives "Card3".
std::string N(const char* base, int i) { return base + std::to_string(i); }

engine::Image* PlainImage(GameObject* parent, const std::string& name, Rect r, engine::Color c) {
  GameObject* o = Widgets::Node(parent, name, r);
  auto* img = o->AddComponent<engine::Image>();
  img->color = c;
  // Decoration must not take presses meant for a button under it. ClaimPart turns this back on for
  // its cover, which has to block.
  img->raycastTarget = false;
  return img;
}

// A centred picture of native size (pictures are 96 wide) inside a centred node scaled to
// `size`, so the picture's own scale (a pop tween) stays free.
engine::Image* Picture(GameObject* parent, const std::string& name, Rect box, float size) {
  // Three nested nodes: the holder takes the box, the fit node carries the scale, and the
  // innermost carries the image. A size of 65 gives the fit node a scale of 65 / 96, about 0.68,
  // and the returned picture keeps its own scale of 1. Setting the fitted scale on the picture
  // itself would be overwritten by a tween on it.
  GameObject* holder = Widgets::Node(parent, name + "Holder", box);
  auto centred = [](GameObject* o) {
    o->rect->SetAnchorMin({0.5f, 0.5f});
    o->rect->SetAnchorMax({0.5f, 0.5f});
    o->rect->SetPivot({0.5f, 0.5f});
    o->rect->SetSizeDelta({96, 96});
  };
  GameObject* fit = engine::CreateUIObject(name + "Fit", holder);
  centred(fit);
  fit->transform.SetLocalScale({size / 96.f, size / 96.f});
  GameObject* o = engine::CreateUIObject(name, fit);
  centred(o);
  auto* img = o->AddComponent<engine::Image>();
  img->raycastTarget = false;
  return img;
}

engine::Image* Bar(GameObject* parent, const std::string& name, Rect r) {
  engine::Image* back = Widgets::Panel(parent, name, r, Style::kPanelEdge, false);
  // Half the height as radius gives round ends; a bar 30 high gets 15.
  back->cornerRadius = r.h / 2;
  back->raycastTarget = false;
  auto* fill = Widgets::FillNode(back->gameObject, "Fill")->AddComponent<engine::Image>();
  fill->type = engine::ImageType::Filled;
  fill->color = Style::kConfirm;
  fill->cornerRadius = r.h / 2;
  fill->fillAmount = 0;
  fill->raycastTarget = false;
  // The caller gets the fill, not the back, because progress is shown by writing its fillAmount.
  // It starts at 0, an empty bar.
  return fill;
}

GameObject* RedDot(GameObject* parent) {
  const Rect a = Layout::Area(parent);
  // Shifted by 4 to the right and 4 up, so the dot sticks out over the parent's top right corner.
  // It starts hidden, and the caller keeps the returned object to switch it.
  engine::Image* d = Widgets::Panel(parent, "Notice", Rect{a.w - Style::kRedDotSize + 4, -4, Style::kRedDotSize, Style::kRedDotSize},
                                    Style::kRedDot, false);
  d->cornerRadius = Style::kRedDotSize / 2;
  d->raycastTarget = false;
  d->gameObject->SetActive(false);
  return d->gameObject;
}

// A mark that lights a toggle button while its option is on.
GameObject* ToggleMark(engine::Button* b) {
  // The panel spans the whole button but has a clear fill, so just its gold outline shows and the
  // label stays readable. It ignores raycasts so that presses still reach the button beneath.
  engine::Image* m = Widgets::Panel(b->gameObject, "On", Layout::Area(b->gameObject), engine::Color::Clear(), false);
  m->outlineColor = Style::kGold;
  m->outlineWidth = 4;
  m->cornerRadius = Style::kButtonRadius;
  m->raycastTarget = false;
  m->gameObject->SetActive(false);
  return m->gameObject;
}

// A summon button: what it gives on the first line, its price (or 무료) on the second.
struct SummonButton {
  engine::Button* button = nullptr;
  // Both texts occupy the same lower half of the button, so one has to be hidden while the other
  // shows. As built, the price shows and the free text is hidden.
  engine::Text* paid = nullptr;
  engine::Text* free = nullptr;
};
SummonButton MakeSummonButton(GameObject* parent, const std::string& name, const std::string& what,
                              const std::string& price, Rect r, std::function<void()> fn) {
  SummonButton s;
  s.button = Widgets::MakeButton(parent, name, "", r, ButtonKind::Plain, std::move(fn));  // gold reads on plain
  Rect a = Layout::Inset(Layout::Area(s.button->gameObject), 6);
  // Takes the upper half and leaves the lower in `a` for the price: a button 96 high is inset by 6
  // to 84, which makes two lines of 42.
  Rect top = Layout::CutTop(a, a.h / 2, 0);
  Widgets::Label(s.button->gameObject, "What", what, top, Style::kFontSmall, Style::kText, engine::TextAnchor::MiddleCenter, true);
  s.paid = Widgets::FitAmount(Widgets::Label(s.button->gameObject, "Price", price, a, Style::kFontSmall, Style::kGold,
                                             engine::TextAnchor::MiddleCenter, true));
  s.free = Widgets::Label(s.button->gameObject, "Free", "무료", a, Style::kFontSmall, Style::kConfirmBright,
                          engine::TextAnchor::MiddleCenter, true);
  s.free->gameObject->SetActive(false);
  return s;
}

Summon_ItemInfo* Card(GameObject* parent, const std::string& name, Rect r, SummonManager* summon, bool artifact) {
  // The node has two layers. The face (frame, picture, stars, texts) hangs under obj_Card, while
  // the effects and the glow are its siblings, so they can be shown while the face is hidden. They
  // are created after the face so that they lie over it.
  GameObject* o = Widgets::Node(parent, name, r);
  auto* c = o->AddComponent<Summon_ItemInfo>();
  c->_summonManager = summon;
  const Rect a = Layout::Area(o);
  c->obj_Card = Widgets::FillNode(o, "Card");
  engine::Image* back = PlainImage(c->obj_Card, "Back", a, Style::kInset);
  back->cornerRadius = 10;
  c->image_grade = PlainImage(c->obj_Card, "Frame", a, engine::Color::White());
  c->image_grade->sprite = "frame_grade_0";
  // An equipment picture is 96 * 0.62 = 59.5 in a box 66 high. An artifact picture is smaller for
  // its card, 130 * 0.5 = 65, because its tween ends at 1.3: 65 * 1.3 = 84.5 still fits the box of
  // 130 - 44 = 86.
  const float pic = artifact ? a.w * 0.5f : a.w * 0.62f;
  c->image_item = Picture(c->obj_Card, "Item", Rect{0, artifact ? 4.f : 10.f, a.w, a.h - (artifact ? 44.f : 30.f)}, pic);
  for (int s = 0; s < 3; ++s) {
    // Three stars of 18 at a step of 20 span 58, so starting 29 left of the middle centres them.
    // On a card 96 wide they begin at 19, 39 and 59, and the last ends at 77, 19 from the edge.
    engine::Image* star = Widgets::Icon(c->obj_Card, N("Star", s), "icon_star", Rect{a.w / 2 - 29 + 20 * s, 5, 18, 18});
    star->raycastTarget = false;
    c->obj_star[static_cast<size_t>(s)] = star->gameObject;
  }
  c->text_grade = Widgets::Label(c->obj_Card, "Grade", "", Rect{2, a.h - 26, a.w - 4, 22}, kFontCard, Style::kText,
                                 engine::TextAnchor::MiddleCenter, true);
  c->text_Item = Widgets::Label(c->obj_Card, "Name", "", Rect{2, a.h - 40, a.w - 4, 36}, Style::kFontSmall - 4, Style::kText,
                                engine::TextAnchor::MiddleCenter, true);
  // The name and the grade overlap at the card's bottom edge, so one of them is switched off for
  // good here: artifacts show their name, equipment its grade.
  c->text_Item->gameObject->SetActive(artifact);
  if (artifact) c->text_grade->gameObject->SetActive(false);
  // The slot in obj_GachaEffect follows this order: 0 is the faint white one over the full card, 1
  // to 3 take the colours of grades 3 to 5 and are inset by 10. Reordering the array changes which
  // effect the owner gets for an index.
  const engine::Color effects[4] = {kEffectCommon, Style::kGrade[3], Style::kGrade[4], Style::kGrade[5]};
  for (int e = 0; e < 4; ++e) {
    engine::Image* fx = PlainImage(o, N("Effect", e), Layout::Inset(a, e == 0 ? 0 : 10), effects[e]);
    fx->cornerRadius = 10;
    fx->gameObject->SetActive(false);
    c->obj_GachaEffect[static_cast<size_t>(e)] = fx->gameObject;
  }
  engine::Image* glow = PlainImage(o, "Glow", a, engine::Color::Clear());
  glow->outlineColor = Style::kGold;
  glow->outlineWidth = 4;
  glow->cornerRadius = 10;
  glow->gameObject->SetActive(false);
  c->obj_GlowResult = glow->gameObject;
  // Equipment cards get no tween here, so code that uses _tweenScale must be sure it has an
  // artifact card.
  if (artifact) {
    // Pops from small up to 1.3 of the fitted size as the card is dealt.
    c->_tweenScale = engine::Tween::Add(c->image_item->gameObject, engine::TweenKind::Scale, {0.3f, 0.3f}, {1.3f, 1.3f}, 0.15f);
    // A back-out curve runs past its target before settling, so the picture briefly exceeds 1.3
    // and then comes to rest there.
    c->_tweenScale->ease = engine::Ease::BackOut;
  }
  // Hidden as built: an undealt card leaves its place in the grid empty.
  o->SetActive(false);
  return c;
}

// ---- The screen.

void BuildKindSection(SummonManager* summon, ProbabilityTableManager* table, GameObject* page, int kind, Rect r) {
  // One panel per kind. `kind` (0 to 2) is the slot in each manager array filled below as well as
  // the argument of the board and odds buttons, so a section and its data stay paired through this
  // one number.
  engine::Image* panel = Widgets::Panel(page, N("Kind", kind), r, Style::kInset);
  GameObject* p = panel->gameObject;
  Rect a = Layout::Inset(Layout::Area(p), Style::kMargin, Style::kGap);
  Rect head = Layout::CutTop(a, 44);
  // 130 in all: 96 for the buttons, a gap of 4 and 30 for the ad limit line under them.
  Rect buttons = Layout::CutBottom(a, kSummonBtnH + 34, 0);
  Widgets::Label(p, "Title", std::string(kKindName[kind]) + " 소환", Layout::CutLeft(head, 150), Style::kFontBody, Style::kText,
                 engine::TextAnchor::MiddleLeft, true);
  // The board's strip is cut from the right first, so it ends up outermost with the odds beside
  // it. What then remains of `head`, between the title and the odds, holds the level text.
  Rect board = Layout::CutRight(head, 110);
  Rect odds = Layout::CutRight(head, 110);
  engine::Button* bb = Widgets::MakeButton(p, "BoardBtn", "보상", Layout::Center(board, 110, Style::kSmallButtonHeight - 4),
                                           ButtonKind::Small, [table, kind] { table->LevelUpRewardViewBtn(kind); });
  table->obj_LevelUpRewardNotice[static_cast<size_t>(kind)] = RedDot(bb->gameObject);
  Widgets::MakeButton(p, "OddsBtn", "확률", Layout::Center(odds, 110, Style::kSmallButtonHeight - 4), ButtonKind::Small,
                      [table, kind] { table->TablePopUp(kind); });
  table->text_SummonLevel[static_cast<size_t>(kind)] =
      Widgets::Label(p, "Level", "LV.1", head, Style::kFontBody, Style::kGold, engine::TextAnchor::MiddleLeft, true);
  Rect bar = Layout::Place(a, a.w, 30, 0.5f, 0.3f);
  // The bar and its text share one rectangle. The text is created second so that it lies over the
  // fill.
  table->image_SummonExp[static_cast<size_t>(kind)] = Bar(p, "ExpBar", bar);
  table->text_SummonExp[static_cast<size_t>(kind)] =
      Widgets::FitAmount(Widgets::Label(p, "Exp", "0/100", bar, Style::kFontSmall - 2, Style::kText,
                                        engine::TextAnchor::MiddleCenter, true));
  std::vector<Rect> cells = Layout::Row(Layout::CutTop(buttons, kSummonBtnH, 4), 3);
  // Chooses the manager method by kind; a kind other than 0 or 1 goes to the necklace method.
  auto press = [summon, kind](int index) {
    if (kind == 0) summon->WeaponSummonBtn(index);
    else if (kind == 1) summon->RingSummonBtn(index);
    else summon->NeckSummonBtn(index);
  };
  // The pressed index carries the kind in its tens and the button in its units: weapons send 0, 1,
  // 2, rings 10, 11, 12, necklaces 20, 21, 22. The units mean ad, ten and 33 summons.
  const int base = kind * 10;
  summon->adsButtons_[static_cast<size_t>(kind)] =
      MakeSummonButton(p, "AdsBtn", "광고 10회", "광고 보기", cells[0], [press, base] { press(base); }).button;
  MakeSummonButton(p, "Summon10Btn", "10회 소환", "루비 1,000", cells[1], [press, base] { press(base + 1); });
  // The 33 summon is the one in this row whose price and free texts are both kept, so the manager
  // can swap them. Slots 0 to 2 belong to the kinds; slot 3 is filled by the artifact page.
  SummonButton s33 = MakeSummonButton(p, "Summon33Btn", "33회 소환", "루비 3,000", cells[2], [press, base] { press(base + 2); });
  summon->obj_Summon_Btn_Tutorial_PaidText[static_cast<size_t>(kind)] = s33.paid->gameObject;
  summon->obj_Summon_Btn_Tutorial_FreeText[static_cast<size_t>(kind)] = s33.free->gameObject;
  summon->text_SummonAdsLimit[static_cast<size_t>(kind)] =
      Widgets::Label(p, "AdsLimit", "(0/5)", Rect{cells[0].x, buttons.y, cells[0].w, 30}, Style::kFontSmall - 2,
                     Style::kTextSecondary, engine::TextAnchor::MiddleCenter);
}

void BuildArtifactPage(SummonManager* summon, GameObject* page) {
  Rect a = Layout::Area(page);
  engine::Image* panel = Widgets::Panel(page, "Artifact", Layout::CutTop(a, 360), Style::kInset);
  GameObject* p = panel->gameObject;
  Rect in = Layout::Inset(Layout::Area(p), Style::kMargin);
  Widgets::Label(p, "Title", "유물 소환", Layout::CutTop(in, 44), Style::kFontBody, Style::kText, engine::TextAnchor::MiddleLeft, true);
  Widgets::Label(p, "Info", "아직 최대 레벨이 아닌 유물 중에서 뽑습니다", Layout::CutTop(in, 36), Style::kFontSmall,
                 Style::kTextSecondary, engine::TextAnchor::MiddleLeft);
  std::vector<Rect> cells = Layout::Row(Layout::CutBottom(in, kSummonBtnH), 2);
  // Artifact presses use 0 for one and 1 for eleven, without the tens that the equipment buttons
  // add.
  SummonButton s1 = MakeSummonButton(p, "Summon1Btn", "유물 1회", "루비 500", cells[0], [summon] { summon->ArtifactSummonBtn(0); });
  SummonButton s11 = MakeSummonButton(p, "Summon11Btn", "유물 11회", "루비 5,000", cells[1], [summon] { summon->ArtifactSummonBtn(1); });
  // Both price texts are kept so that the manager can rewrite them. The text of the eleven summon
  // is also stored in tutorial slot 3, so two fields refer to the same label.
  summon->text_ArtifactTabPrice = {s1.paid, s11.paid};
  summon->obj_Summon_Btn_Tutorial_PaidText[3] = s11.paid->gameObject;
  summon->obj_Summon_Btn_Tutorial_FreeText[3] = s11.free->gameObject;
}

void BuildMainPopup(SummonManager* summon, ProbabilityTableManager* table, GameObject* popups) {
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "SummonPopUp", "소환", kScreenW, kScreenH, false);
  summon->obj_SummonPopUp = f.root;
  // Placed on the panel rather than the body, 12 from its right and top edges, so it takes no room
  // from the tabs.
  Widgets::MakeButton(f.panel, "Close", "X", Rect{kScreenW - Style::kCloseButton - 12, 12, Style::kCloseButton, Style::kCloseButton},
                      ButtonKind::Plain, [summon] { summon->SummonClose(); });
  Rect body = Layout::Area(f.body);
  std::vector<Rect> tabCells = Layout::Row(Layout::CutTop(body, Style::kTabHeight), 2, 8);
  auto* look = f.body->AddComponent<Widgets::TabLook>();
  const char* names[2] = {"장비", "유물"};
  for (int t = 0; t < 2; ++t) {
    // Both pages get the same rectangle and lie on top of each other, so one at a time may be
    // active; tab 0 is the one shown at first.
    GameObject* page = Widgets::Node(f.body, N("Tab", t), body);
    engine::Button* tab = Widgets::MakeButton(f.body, N("TabBtn", t), names[t], tabCells[static_cast<size_t>(t)], ButtonKind::Plain,
                                              [summon, t] { summon->tabBtn(t); });
    look->Add(tab, page);
    // The position in obj_tabSlot and obj_tabEnableBtn must equal the number the tab button passes
    // to tabBtn, which holds because each pass of the loop appends to both.
    summon->obj_tabSlot.push_back(page);
    // An empty node of zero size draws nothing. It gives the manager an object to switch for this
    // tab, while the button and page pair is registered with TabLook.
    summon->obj_tabEnableBtn.push_back(Widgets::Node(tab->gameObject, "Selected", Rect{0, 0, 0, 0}));
    if (t == 0) {
      std::vector<Rect> kinds = Layout::Column(Layout::Area(page), 3);
      for (int k = 0; k < 3; ++k) BuildKindSection(summon, table, page, k, kinds[static_cast<size_t>(k)]);
    } else {
      BuildArtifactPage(summon, page);
    }
    page->SetActive(t == 0);
  }
}

// ---- Result popups.

void BuildEquipResult(SummonManager* summon, ProbabilityTableManager* table, GameObject* popups) {
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "EquipSummonResultPopUp", "소환 결과", kResultW, kResultH, false);
  Widgets::RaiseWhenShown(f.root);
  summon->g_EquipSummonResultPopUp = f.root;
  Rect body = Layout::PopupContent(f.body, Style::kGap);
  Rect header = Layout::CutTop(body, 72);
  // Title and level take 34 and a gap of 6, which leaves 32 of the 72 for the bar of 30 centred
  // below.
  Rect headTop = Layout::CutTop(header, 34, 6);
  table->text_ResultSummonTitle = Widgets::Label(f.body, "SummonTitle", "", Layout::CutLeft(headTop, 300), Style::kFontBody,
                                                 Style::kText, engine::TextAnchor::MiddleLeft, true);
  table->text_ResultSummonLevel =
      Widgets::Label(f.body, "SummonLevel", "", headTop, Style::kFontBody, Style::kGold, engine::TextAnchor::MiddleRight, true);
  table->image_ResultSummonExp = Bar(f.body, "ExpBar", Layout::Center(header, header.w, 30));
  table->text_ResultSummonExp = Widgets::FitAmount(Widgets::Label(f.body, "SummonExp", "", Layout::Center(header, header.w, 30),
                                                                  Style::kFontSmall - 2, Style::kText,
                                                                  engine::TextAnchor::MiddleCenter, true));
  // The actions are cut from the bottom before the options, so they form the lowest row with the
  // toggles above them. The cards get what is left.
  Rect actions = Layout::CutBottom(body, Style::kButtonHeight);
  Rect options = Layout::CutBottom(body, Style::kSmallButtonHeight);
  std::vector<Rect> cells = Layout::Grid(body, kCardColumns, SummonManager::kEquipCards, {kCard, kCard}, kCardGap);
  // The cells are computed in the body's coordinates, but the cards are children of this node,
  // which already sits at the body's origin. Layout::Relative takes that origin off again; without
  // it the offset would count twice.
  GameObject* grid = Widgets::Node(f.body, "Cards", body);
  for (int i = 0; i < SummonManager::kEquipCards; ++i)
    summon->summon_EquipItemInfos.push_back(
        Card(grid, N("Card", i), Layout::Relative(cells[static_cast<size_t>(i)], body), summon, false));
  // The two toggles just report the press. Their marks are handed to the manager, which has to
  // switch them to match its own state.
  std::vector<Rect> opt = Layout::Row(options, 2);
  engine::Button* autoBtn = Widgets::MakeButton(f.body, "AutoBtn", "자동 소환", opt[0], ButtonKind::Small,
                                                [summon] { summon->ResultAutoSummonBtn(0); });
  summon->obj_EquipResultAutoSummonBtn = ToggleMark(autoBtn);
  engine::Button* skipBtn = Widgets::MakeButton(f.body, "SkipBtn", "연출 생략", opt[1], ButtonKind::Small,
                                                [summon] { summon->EquipEffectSkipBtn(); });
  summon->obj_EquipResultEffectSkipBtn = ToggleMark(skipBtn);
  std::vector<Rect> act = Layout::Row(actions, 3);
  // The result buttons send 0 and 1 here and 10 and 11 from the artifact popup, so one method can
  // tell all four apart. The prices in these labels are fixed text that repeats the ones in
  // BuildKindSection; a price change has to touch both places.
  Widgets::MakeButton(f.body, "Again10Btn", "10회 (1,000)", act[0], ButtonKind::Primary, [summon] { summon->ResultSummonBtn(0); });
  Widgets::MakeButton(f.body, "Again33Btn", "33회 (3,000)", act[1], ButtonKind::Primary, [summon] { summon->ResultSummonBtn(1); });
  Widgets::MakeButton(f.body, "ConfirmBtn", "확인", act[2], ButtonKind::Confirm, [summon] { summon->SummonConfirm(0); });
}

void BuildArtifactResult(SummonManager* summon, GameObject* popups) {
  const float w = 640, h = 900;
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "ArtifactSummonResultPopUp", "유물 소환 결과", w, h, false);
  Widgets::RaiseWhenShown(f.root);
  summon->g_ArtifactSummonResultPopUp = f.root;
  Rect body = Layout::PopupContent(f.body, Style::kGap);
  Rect actions = Layout::CutBottom(body, Style::kButtonHeight);
  Rect options = Layout::CutBottom(body, Style::kSmallButtonHeight);
  // Four cards of 130 take 520 of the 640 width before gaps. Eleven cards make three rows, the
  // last with three.
  std::vector<Rect> cells = Layout::Grid(body, kArtifactColumns, SummonManager::kArtifactCards, {kArtifactCard, kArtifactCard});
  GameObject* grid = Widgets::Node(f.body, "Cards", body);
  for (int i = 0; i < SummonManager::kArtifactCards; ++i)
    summon->summon_ArtifactItemInfos.push_back(
        Card(grid, N("Card", i), Layout::Relative(cells[static_cast<size_t>(i)], body), summon, true));
  // Argument 1 marks the artifact popup, where the equipment popup sends 0; SummonConfirm uses the
  // same pair. There is a single toggle here, so it is centred instead of sharing a row.
  engine::Button* autoBtn = Widgets::MakeButton(f.body, "AutoBtn", "자동 소환", Layout::Center(options, 240, options.h),
                                                ButtonKind::Small, [summon] { summon->ResultAutoSummonBtn(1); });
  summon->obj_ArtifactResultAutoSummonBtn = ToggleMark(autoBtn);
  std::vector<Rect> act = Layout::Row(actions, 3);
  const char* what[2] = {"1회", "11회"};
  // These labels are split, unlike the equipment ones: the count sits in a strip of 56 on the left
  // and the price fills the rest. The price starts empty, so the manager must write it before the
  // popup is of use.
  for (int i = 0; i < 2; ++i) {
    engine::Button* b = Widgets::MakeButton(f.body, N("Again", i) + "Btn", "", act[static_cast<size_t>(i)], ButtonKind::Plain,
                                            [summon, i] { summon->ResultSummonBtn(10 + i); });
    Rect ba = Layout::Area(b->gameObject);
    Rect left = Layout::CutLeft(ba, 56, 0);
    Widgets::Label(b->gameObject, "What", what[i], left, Style::kFontSmall, Style::kText, engine::TextAnchor::MiddleRight, true);
    summon->text_ArtifactPrice[static_cast<size_t>(i)] =
        Widgets::FitAmount(Widgets::Label(b->gameObject, "Price", "", ba, Style::kFontSmall, Style::kGold,
                                          engine::TextAnchor::MiddleCenter, true));
  }
  Widgets::MakeButton(f.body, "ConfirmBtn", "확인", act[2], ButtonKind::Confirm, [summon] { summon->SummonConfirm(1); });
}

// ---- Odds popup and board.

void BuildOddsPopup(ProbabilityTableManager* table, GameObject* popups) {
  const float w = 520, h = 680;
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "ProbabilityPopUp", "소환 확률", w, h, false);
  table->obj_ProbabilityPopUp = f.root;
  Rect body = Layout::PopupContent(f.body, Style::kMargin);
  Rect head = Layout::CutTop(body, Style::kSmallButtonHeight);
  Rect confirm = Layout::CutBottom(body, Style::kButtonHeight);
  // Equal strips of 72 come off both ends, so the level text in the remaining middle stays centred
  // between the arrows.
  Rect down = Layout::CutLeft(head, 72), up = Layout::CutRight(head, 72);
  // Slot 0 steps the shown level down and slot 1 steps it up. The buttons' objects are kept, not
  // just their handlers, so the table can hide an arrow.
  table->obj_levelBtn[0] = Widgets::MakeButton(f.body, "LevelDownBtn", "<", down, ButtonKind::Small,
                                               [table] { table->TableLevelBtn(-1); })->gameObject;
  table->obj_levelBtn[1] = Widgets::MakeButton(f.body, "LevelUpBtn", ">", up, ButtonKind::Small,
                                               [table] { table->TableLevelBtn(1); })->gameObject;
  table->text_title = Widgets::Label(f.body, "Level", "LV.1", head, Style::kFontHeading, Style::kGold,
                                     engine::TextAnchor::MiddleCenter, true);
  std::vector<Rect> rows = Layout::Column(body, 6, 8);
  // One index g ties together a grade's name, its colour and its value text. Names and colours are
  // read once, while building, so InventoryManager's tables must be filled before this runs.
  for (int g = 0; g < 6; ++g) {
    Rect r = rows[static_cast<size_t>(g)];
    engine::Image* bg = Widgets::Panel(f.body, N("Grade", g), r, Style::kInset, false);
    Rect in = Layout::Inset(Layout::Area(bg->gameObject), Style::kMargin, 0);
    Widgets::Label(bg->gameObject, "Name", InventoryManager::sGradeText[static_cast<size_t>(g)], Layout::CutLeft(in, 120),
                   Style::kFontBody, InventoryManager::color_Grade[static_cast<size_t>(g)], engine::TextAnchor::MiddleLeft, true);
    table->text_probability[static_cast<size_t>(g)] =
        Widgets::Label(bg->gameObject, "Value", "", in, Style::kFontBody, Style::kText, engine::TextAnchor::MiddleRight, true);
  }
  Widgets::MakeButton(f.body, "ConfirmBtn", "확인", Layout::Center(confirm, 240, Style::kButtonHeight), ButtonKind::Confirm,
                      [table] { table->TablePopUpClose(); });
}

// A claim button with its glow, its taken check and the cover over both that blocks it.
engine::Button* ClaimPart(GameObject* row, const std::string& name, const std::string& label, Rect r, std::function<void()> fn,
                          GameObject*& cover, GameObject*& check, GameObject*& glow) {
  // The parts are stacked in creation order: button, glow, cover, with the taken mark as a child
  // of the cover. That gives three states: cover off is claimable, cover on with the mark off is
  // locked, both on is taken. The mark cannot show without its cover. Nothing is hidden here, so a
  // part stays blocked until the table sets its state. The last three parameters are references
  // through which the table's own slots are filled.
  engine::Button* b = Widgets::MakeButton(row, name, label, r, ButtonKind::Confirm, std::move(fn));
  engine::Image* g = PlainImage(row, name + "Glow", r, engine::Color::Clear());
  g->outlineColor = Style::kGold;
  g->outlineWidth = 4;
  g->cornerRadius = Style::kButtonRadius;
  glow = g->gameObject;
  // The cover hides the button and draws it as not yet usable: the same words in the
  // disabled look, readable. A taken part covers those words with "완료" alone.
  engine::Image* c = PlainImage(row, name + "Cover", r, Style::kDisabledFill);
  c->cornerRadius = Style::kButtonRadius;
  c->raycastTarget = true;  // catches the press: a locked or taken part cannot be claimed
  cover = c->gameObject;
  // The size and weight come from the button's own label, so the words on the cover match those
  // they hide.
  const engine::Text* own = Widgets::ButtonLabel(b);
  Widgets::FitAmount(Widgets::Label(cover, "Label", label, Layout::Area(cover), own->fontSize, Style::kDisabledText,
                                    engine::TextAnchor::MiddleCenter, own->bold));
  engine::Image* taken = PlainImage(cover, "Taken", Layout::Area(cover), Style::kDisabledFill);
  taken->cornerRadius = Style::kButtonRadius;
  Widgets::Label(taken->gameObject, "Text", "완료", Layout::Area(taken->gameObject), Style::kFontSmall, Style::kConfirmBright,
                 engine::TextAnchor::MiddleCenter, true);
  check = taken->gameObject;
  return b;
}

void BuildBoard(ProbabilityTableManager* table, GameObject* popups) {
  const float w = 680, h = 1160;
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "LevelUpRewardPopUp", "무기 소환 레벨 보상", w, h, false);
  table->obj_LevelUpRewardPopUp = f.root;
  // One board serves all three kinds, so the title is kept for the table to change; the weapon
  // title is just the starting text.
  table->text_RewardTitle = f.title;
  Widgets::MakeButton(f.panel, "Close", "X", Rect{w - Style::kCloseButton - 12, 12, Style::kCloseButton, Style::kCloseButton},
                      ButtonKind::Plain, [table] { table->LevelUpRewardPopUpClose(); });
  Rect body = Layout::Area(f.body);
  table->text_RewardTitleLevel = Widgets::Label(f.body, "Level", "LV.1", Layout::CutTop(body, 40), Style::kFontBody, Style::kGold,
                                                engine::TextAnchor::MiddleCenter, true);
  Layout::ScrollList list = Layout::MakeScrollList(f.body, "Rows", body);
  // Row r stands for level r + 2, because level 1 is where a kind starts: row 0 is LV.2 and row 3
  // is LV.5.
  for (int r = 0; r < ProbabilityTableManager::kRows; ++r) {
    GameObject* row = Layout::AddRow(list, N("Row", r));
    PlainImage(row, "Bg", Layout::Area(row), Style::kInset)->cornerRadius = 12;
    Rect a = Layout::Inset(Layout::Area(row), Style::kGap);
    table->text_RowLevel[static_cast<size_t>(r)] =
        Widgets::Label(row, "Level", "LV." + std::to_string(r + 2), Layout::CutLeft(a, 80), Style::kFontBody, Style::kGold,
                       engine::TextAnchor::MiddleLeft, true);
    // Cut as wide as it is high, which makes the item cell square.
    GameObject* cell = Widgets::Node(row, "Item", Layout::CutLeft(a, a.h));
    auto* info = cell->AddComponent<InventoryItemInfo>();
    info->image_grade = PlainImage(cell, "Frame", Layout::Area(cell), engine::Color::White());
    info->image_icon = Picture(cell, "Icon", Layout::Area(cell), a.h * 0.7f);
    for (int s = 0; s < 3; ++s) {
      // Three stars of 16 side by side span 48, so starting 24 left of the middle centres them.
      engine::Image* star = Widgets::Icon(cell, N("Star", s), "icon_star", Rect{a.h / 2 - 24 + 16 * s, 3, 16, 16});
      star->raycastTarget = false;
      info->obj_Star[static_cast<size_t>(s)] = star->gameObject;
    }
    table->iteminfo_ItemReward[static_cast<size_t>(r)] = info;
    // Belongs to the item's info but is a child of the row, since it stands beside the cell and
    // not in it.
    info->text_grade = Widgets::Label(row, "Grade", "", Layout::CutLeft(a, 64), Style::kFontSmall, Style::kText,
                                      engine::TextAnchor::MiddleLeft, true);
    // The ruby strip is cut first and so lies at the far right, with the item button to its left.
    Rect ruby = Layout::CutRight(a, 200);
    Rect item = Layout::CutRight(a, 130);
    const size_t i = static_cast<size_t>(r);
    ClaimPart(row, "ItemBtn", "장비 받기", Layout::Center(item, 130, Style::kSmallButtonHeight),
              [table, r] { table->LevelUpRewardBtn(r + 1); }, table->obj_ItemRewardDisable[i], table->obj_ItemRewardGetChk[i],
              table->obj_ItemRewardEffect[i]);
    // The amount is formatted once while building, so a later change to the reward table would not
    // reach this label.
    const std::string rubies = "루비 " + Utility::SetComma(ProbabilityTableManager::iSummonLevelUpRewardRuby[i]);
    engine::Button* rubyBtn =
        ClaimPart(row, "RubyBtn", rubies, Layout::Center(ruby, 200, Style::kSmallButtonHeight),
                  [table, r] { table->LevelUpRewardBtn(r + 101); }, table->obj_RubyRewardDisable[i],
                  table->obj_RubyRewardGetChk[i], table->obj_RubyRewardEffect[i]);
    // Fits the button's own label; the copy on the cover was already fitted inside ClaimPart.
    Widgets::FitAmount(Widgets::ButtonLabel(rubyBtn));
  }
}

}  // namespace

void BuildSummonScreen(SummonManager* summon, ProbabilityTableManager* table, GameObject* popups) {
  // Without both managers nothing is built at all, so their fields stay as they were. `popups` is
  // not checked and must be valid.
  if (!summon || !table) return;
  // The main popup comes first because the others open over it and later siblings are drawn on
  // top.
  BuildMainPopup(summon, table, popups);
  BuildOddsPopup(table, popups);
  BuildBoard(table, popups);
  BuildEquipResult(summon, table, popups);
  BuildArtifactResult(summon, popups);
}
