// The pass screen. A cell's reward buttons sit under its overlay until the cell is reached (the
// overlay catches touches); the claims check the reach themselves as well.
#include "economy/PassScreen.h"

#include <string>
#include <vector>

#include "data/Kinds.h"
#include "economy/PassSystemManager.h"
#include "mainscreen/UIManager.h"
#include "ui/Layout.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;
using Widgets::ButtonKind;

namespace {

constexpr float kPopupW = 680;
constexpr float kCellGap = 8;
constexpr float kIcon = 24;
constexpr engine::Color kClaimed = Style::kDisabledFill;  // the disabled look: its "완료" reads at 4.5:1
// Partly clear, so a locked reward can still be made out.
constexpr engine::Color kLockVeil{0, 0, 0, 0.55f};

// A rounded, filled child of `parent`. With `catches` set it takes the touches that fall on it,
// which is how the lock and the bought mark keep the buttons beneath from being pressed.
GameObject* Plain(GameObject* parent, const std::string& name, Rect r, engine::Color c, bool catches = false) {
  GameObject* o = Widgets::Node(parent, name, r);
  auto* img = o->AddComponent<engine::Image>();
  img->color = c;
  img->cornerRadius = Style::kButtonRadius;
  img->raycastTarget = catches;
  return o;
}

// A gold ring around its parent button (the highlight of a claimable side).
GameObject* Ring(GameObject* parent, const std::string& name) {
  GameObject* o = Widgets::FillNode(parent, name);
  auto* img = o->AddComponent<engine::Image>();
  img->color = Style::kGold.WithAlpha(0.18f);  // a faint glow; a clear fill would not draw
  img->outlineColor = Style::kGold;
  img->outlineWidth = 3;
  img->cornerRadius = Style::kButtonRadius;
  img->raycastTarget = false;
  return o;
}

// A reward button: ruby icon and amount; the claimed mark covers it, the effect rings it.
struct RewardButton {
  engine::Text* amount = nullptr;
  GameObject* got = nullptr;
  GameObject* effect = nullptr;
};
RewardButton MakeRewardButton(GameObject* parent, const std::string& name, Rect r, ButtonKind kind,
                              std::function<void()> fn) {
  // The button is made without a label, and its icon and amount are placed by hand. Both marks
  // start hidden; the caller hands them to a slot through Wire.
  RewardButton out;
  engine::Button* b = Widgets::MakeButton(parent, name, "", r, kind, std::move(fn));
  GameObject* o = b->gameObject;
  Rect a = Layout::Inset(Layout::Area(o), 8, 0);
  // CutLeft takes the icon's strip out of `a`, so the amount is centred in what remains, not in
  // the whole button.
  Rect icon = Layout::CutLeft(a, kIcon, Style::kIconGap);
  Widgets::Icon(o, "Icon", "icon_ruby", Layout::Center(icon, kIcon, kIcon));
  out.amount = Widgets::FitAmount(
      Widgets::Label(o, "Amount", "", a, Style::kFontSmall, Style::kText, engine::TextAnchor::MiddleCenter, true));
  out.effect = Ring(o, "Effect");
  out.effect->SetActive(false);
  // Made after the amount and the ring so that it draws over both. It is not set to catch touches,
  // so it changes only the look.
  out.got = Plain(o, "Got", Layout::Area(o), kClaimed);
  Widgets::Label(out.got, "Text", "완료", Layout::Area(out.got), Style::kFontSmall, Style::kTextDisabled);
  out.got->SetActive(false);
  return out;
}

// Gives the slot the parts it fills and switches. Both sets have the same type, so swapping the
// free and the paid one would compile unnoticed.
void Wire(PassSystemSlot* s, const RewardButton& free, const RewardButton& paid) {
  s->text_FreePassReward = free.amount;
  s->obj_FreePassRewardGet = free.got;
  s->obj_FreePassRewardEffect = free.effect;
  s->text_PaidPassReward = paid.amount;
  s->obj_PaidPassRewardGet = paid.got;
  s->obj_PaidPassRewardEffect = paid.effect;
}

// A red dot taken over from the main screen's holder, moved to the top right of `parent`.
void TakeDot(UIManager* ui, int index, GameObject* parent) {
  if (!ui) return;
  // The dot is moved, not copied: obj_MenuNotice still points to it, so code that switches it
  // through that list now acts on the tab's dot.
  GameObject* dot = ui->obj_MenuNotice[static_cast<size_t>(index)];
  if (!dot) return;
  dot->SetParent(parent);
  Rect r = Layout::Place(Layout::Inset(Layout::Area(parent), 2), Style::kRedDotSize, Style::kRedDotSize, 1, 0);
  dot->rect->SetRect(r.x, r.y, r.w, r.h);
}

GameObject* MakeBadge(GameObject* parent) {
  const float d = Style::kRedDotSize;
  engine::Image* dot = Widgets::Panel(parent, "Badge", Layout::Place(Layout::Inset(Layout::Area(parent), 2), d, d, 1, 0),
                                      Style::kRedDot, false);
  dot->sprite = "reddot";
  dot->cornerRadius = d / 2;
  dot->raycastTarget = false;
  dot->gameObject->SetActive(false);
  return dot->gameObject;
}

void BuildAttendancePage(PassSystemManager* m, GameObject* page) {
  Rect a = Layout::Area(page);
  Widgets::Label(page, "Legend", "위: 무료 보상   아래: 광고 보고 받기", Layout::CutTop(a, 32), Style::kFontSmall,
                 Style::kTextSecondary);
  // Five by six gives 30 places, so more kAttendanceCells than that would need more rows. The cell
  // size is what the gaps leave: a width of 632 gives (632 - 4 * 8) / 5 = 120.
  const int cols = 5, rows = 6;
  const float w = (a.w - (cols - 1) * kCellGap) / cols, h = (a.h - (rows - 1) * kCellGap) / rows;
  std::vector<Rect> cells = Layout::Grid(a, cols, PassSystemManager::kAttendanceCells, {w, h}, kCellGap);
  for (int i = 0; i < PassSystemManager::kAttendanceCells; ++i) {
    GameObject* cell = Widgets::Panel(page, "Day" + std::to_string(i + 1), cells[static_cast<size_t>(i)], Style::kInset)->gameObject;
    auto* s = cell->AddComponent<PassSystemSlot>();
    Rect c = Layout::Inset(Layout::Area(cell), 6, 6);
    // Days 10, 20 and 30 stand out in gold.
    s->text_step = Widgets::Label(cell, "Step", std::to_string(i + 1), Layout::CutTop(c, 32, 4), Style::kFontBody,
                                  (i + 1) % 10 == 0 ? Style::kGold : Style::kText, engine::TextAnchor::MiddleCenter, true);
    std::vector<Rect> two = Layout::Column(c, 2, 6);
    // The handlers keep a bare pointer to the slot, which sits on the same cell as the buttons and
    // so shares their lifetime.
    RewardButton free = MakeRewardButton(cell, "FreeBtn", two[0], ButtonKind::Plain, [s] { s->FreePassRewardBtn(); });
    RewardButton paid = MakeRewardButton(cell, "PaidBtn", two[1], ButtonKind::Small, [s] { s->PaidPassRewardBtn(); });
    Wire(s, free, paid);
    // Made after the buttons so that it lies over them. It is left active, so a cell counts as
    // locked until something hides it.
    s->obj_PassStepDisable = Plain(cell, "Lock", Layout::Area(cell), kLockVeil, true);
    s->text_step->gameObject->SetAsLastSibling();  // the day reads over the lock's dimming
    m->slot_Attendance.push_back(s);
  }
}

// One pass tab: page buttons with badges, the header with its buy button, 30 step rows and
// the claim-all button.
void BuildPassPage(PassSystemManager* m, GameObject* page, int pass) {
  // Pass 0 is the level pass, any other value the stage pass. The references below pick that
  // pass's lists in the manager, and the rest of the function fills them alike.
  const bool level = pass == 0;
  auto& pageEnable = level ? m->obj_LevelPassPageBtnEnable : m->obj_StagePassPageBtnEnable;
  auto& badges = level ? m->obj_LevelPassNumberNotice : m->obj_StagePassNumberNotice;
  auto& header = level ? m->text_LevelPassBuyText : m->text_StagePassBuyText;
  auto& slots = level ? m->slot_LevelPass : m->slot_StagePass;

  Rect a = Layout::Area(page);
  // The page buttons are a tab row: the page shown wears the one selected-tab look.
  std::vector<Rect> pages = Layout::Row(Layout::CutTop(a, Style::kTabHeight), PassSystemManager::kPages, 8);
  auto* look = page->AddComponent<Widgets::TabLook>();
  for (int p = 0; p < PassSystemManager::kPages; ++p) {
    engine::Button* b = Widgets::MakeButton(page, "PageBtn" + std::to_string(p), (level ? "레벨 " : "스테이지 ") + std::to_string(p + 1),
                                            pages[static_cast<size_t>(p)], ButtonKind::Small, [m, p] { m->PassPageBtn(p); });
    Widgets::ButtonLabel(b)->fontSize = Style::kFontSmall;
    GameObject* shown = Widgets::FillNode(b->gameObject, "Enable");  // the mark of the page shown; draws nothing
    shown->SetActive(p == 0);
    pageEnable.push_back(shown);
    look->Add(b, shown);
    badges.push_back(MakeBadge(b->gameObject));
  }
  look->Refresh();

  // Header: name, the rich line, bonus mileage; the buy button (price) or the bought mark.
  GameObject* head = Widgets::Panel(page, "Header", Layout::CutTop(a, 170), Style::kInset)->gameObject;
  Rect h = Layout::Inset(Layout::Area(head), 16, 10);
  // The price column is cut off first, so the name, info and mileage lines share only the width
  // beside it.
  Rect right = Layout::CutRight(h, 170, 16);
  // The order of the pushes fixes the positions in the header list: 0 name, 1 info line, 2
  // mileage, 3 the price on the buy button. Keep it when the layout changes.
  header.push_back(Widgets::Label(head, "Name", "", Layout::CutTop(h, 38, 4), Style::kFontHeading, Style::kGold,
                                  engine::TextAnchor::MiddleLeft, true));
  Rect bonus = Layout::CutBottom(h, 30, 4);
  header.push_back(Widgets::Label(head, "Info", "", h, Style::kFontSmall, Style::kText, engine::TextAnchor::MiddleLeft,
                                  false, true));
  Widgets::Icon(head, "MileageIcon", "icon_mileage", Layout::CutLeft(bonus, 24, 6));
  Widgets::Label(head, "BonusCaption", "보너스 마일리지", Layout::CutLeft(bonus, 170, 6), Style::kFontSmall,
                 Style::kTextSecondary, engine::TextAnchor::MiddleLeft);
  header.push_back(Widgets::FitAmount(Widgets::Label(head, "Mileage", "", bonus, Style::kFontSmall, Style::kMileage,
                                                     engine::TextAnchor::MiddleLeft, true)));
  Widgets::Label(head, "PriceCaption", "가격 (원)", Layout::CutTop(right, 30, 6), Style::kFontSmall, Style::kTextSecondary);
  Rect buy = Layout::Place(right, right.w, Style::kButtonHeight, 0.5f, 0);
  engine::Button* buyBtn = Widgets::MakeButton(head, "BuyBtn", "", buy, ButtonKind::Confirm, [m] { m->PassTicketBuyBtn(); });
  header.push_back(Widgets::FitAmount(Widgets::ButtonLabel(buyBtn)));
  // Has the buy button's rect, is made later and catches touches, so the button cannot be pressed
  // while this mark is shown.
  GameObject* bought = Plain(head, "BoughtBtn", buy, kClaimed, true);
  Widgets::Label(bought, "Text", "구매 완료", Layout::Area(bought), Style::kFontBody, Style::kTextDisabled,
                 engine::TextAnchor::MiddleCenter, true);
  bought->SetActive(false);
  (level ? m->obj_LevelPassBuyDisableBtn : m->obj_StagePassBuyDisableBtn) = bought;

  // Cut from the bottom before the captions and the list, so the button stays in place and the
  // list gets the height left over.
  Rect all = Layout::CutBottom(a, Style::kButtonHeight);
  engine::Button* allBtn = Widgets::MakeButton(page, "AllReceiveBtn", "모두 받기", Layout::Center(all, 300, Style::kButtonHeight),
                                               ButtonKind::Primary, [m, pass] { m->AllReceiveBtn(pass); });
  // Disabled-looking while the page shows nothing it would claim: no reached step with its
  // free reward, or its paid one on an owned page, still glowing.
  Widgets::ShowEnabledWhile(allBtn, [m, pass, &slots] {
    // Ownership goes by page, so it is looked up at each check for the page then shown.
    const bool owned = PassSystemManager::PageOwned(pass, pass == 0 ? m->iLevelPassPageIndex : m->iStagePassPageIndex);
    // `slots` refers to the manager's own list, which the rows further down have yet to fill. A
    // copy captured here would lack them and leave the button looking disabled.
    for (const PassSystemSlot* s : slots) {
      if (!s || (s->obj_PassStepDisable && s->obj_PassStepDisable->activeSelf())) continue;
      if ((s->obj_FreePassRewardEffect && s->obj_FreePassRewardEffect->activeSelf()) ||
          (owned && s->obj_PaidPassRewardEffect && s->obj_PaidPassRewardEffect->activeSelf()))
        return true;
    }
    return false;
  });

  // Column captions over the rows.
  Rect caps = Layout::CutTop(a, 28, 6);
  Rect capStep = Layout::CutLeft(caps, 150, Style::kGap);
  std::vector<Rect> capCols = Layout::Row(caps, 2);
  Widgets::Label(page, "CapStep", level ? "레벨" : "스테이지", capStep, Style::kFontSmall, Style::kTextSecondary);
  Widgets::Label(page, "CapFree", "무료", capCols[0], Style::kFontSmall, Style::kTextSecondary);
  Widgets::Label(page, "CapPaid", "패스", capCols[1], Style::kFontSmall, Style::kTextSecondary);

  Layout::ScrollList list = Layout::MakeScrollList(page, "Rows", a);
  // One set of rows serves all pages of the pass, so a page change needs new contents, not new
  // objects. The step text is therefore left empty here.
  for (int j = 0; j < PassSystemManager::kPageSteps; ++j) {
    GameObject* row = Layout::AddRow(list, "Row" + std::to_string(j), 84);
    auto* s = row->AddComponent<PassSystemSlot>();
    Plain(row, "Back", Layout::Area(row), Style::kInset);
    // The inset of kGap plus the cut of 150 - kGap ends the step column 150 from the row's edge,
    // the width cut for its caption above. Change both together.
    Rect r = Layout::Inset(Layout::Area(row), Style::kGap, 14);
    s->text_step = Widgets::Label(row, "Step", "", Layout::CutLeft(r, 150 - Style::kGap, Style::kGap), Style::kFontBody,
                                  Style::kText, engine::TextAnchor::MiddleCenter, true);
    std::vector<Rect> two = Layout::Row(r, 2);
    RewardButton free = MakeRewardButton(row, "FreeBtn", two[0], ButtonKind::Plain, [s] { s->FreePassRewardBtn(); });
    RewardButton paid = MakeRewardButton(row, "PaidBtn", two[1], ButtonKind::Small, [s] { s->PaidPassRewardBtn(); });
    Wire(s, free, paid);
    // Last in the row, so it also dims the step number, unlike the lock of an attendance cell.
    s->obj_PassStepDisable = Plain(row, "Lock", Layout::Area(row), kLockVeil, true);
    slots.push_back(s);
  }
}

}  // namespace

// Meant to run once per manager: the lists in `m` are appended to and not cleared, so a second
// call would double their entries and build into the first call's pages. `ui` may be null; the
// tabs then get no red dot.
void BuildPassScreen(PassSystemManager* m, UIManager* ui, GameObject* popups) {
  if (!m) return;
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "PassScreen", "패스", kPopupW, Style::kFullPopupH);
  m->obj_PassScreen = f.root;
  Rect b = Layout::PopupContent(f.body, Style::kMargin);
  // The tab row is taken out of `b`, and the three pages then share the rest, one over another
  // with only page 0 active.
  Rect tabs = Layout::CutTop(b, Style::kTabHeight);
  std::vector<Rect> cells = Layout::Row(tabs, 3, 6);
  // Labels, dots, tab buttons and pages go by the same index: 0 attendance, 1 level pass, 2 stage
  // pass. Reordering one means reordering the others and the page numbers used at the end.
  const char* labels[3] = {"출석", "레벨 패스", "스테이지 패스"};
  const int dots[3] = {RedDot::kAttendance, RedDot::kLevelPass, RedDot::kStagePass};
  auto* look = f.body->AddComponent<Widgets::TabLook>();
  for (int i = 0; i < 3; ++i) {
    engine::Button* t = Widgets::MakeButton(f.body, "TabBtn" + std::to_string(i), labels[i], cells[static_cast<size_t>(i)],
                                            ButtonKind::Small, [m, i] { m->tabBtn(i); });
    GameObject* page = Widgets::Node(f.body, "TabPage" + std::to_string(i), b);
    page->SetActive(i == 0);
    m->obj_PassSystemSlot.push_back(page);
    look->Add(t, page);
    TakeDot(ui, dots[i], t->gameObject);
  }
  look->Refresh();
  BuildAttendancePage(m, m->obj_PassSystemSlot[0]);
  // The tab index is the pass number plus one: tab 1 holds pass 0 and tab 2 holds pass 1.
  BuildPassPage(m, m->obj_PassSystemSlot[1], 0);
  BuildPassPage(m, m->obj_PassSystemSlot[2], 1);
}
