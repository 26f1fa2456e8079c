// The inventory screen: a full-height menu screen between the top bar and the menu bar with a
// tab row (장비 / 효과), the three kind grids of 24 cells switched by the kind buttons, the
// combine-all button, the detail popup and the better-item popup.
#include "growth/InventoryScreen.h"

#include <string>
#include <vector>

#include "data/Utility.h"
#include "engine/Tween.h"
#include "growth/InventoryManager.h"
#include "ui/Layout.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;
using Widgets::ButtonKind;

namespace {

// Offsets inside GridCell are worked out against this size: the picture node takes 16 + 88 + 16 =
// 120 across, and the copies bar ends at 96 + 18 = 114, leaving 6 units below it. Change it and
// those numbers must change too.
constexpr float kCell = 120;

// Draws the selected tab of a row in accent with white text, the others inset and secondary.
class TabRow : public engine::Component {
 public:
  // A button's position here is the index it stands for, so buttons must be added in index order.
  std::vector<engine::Button*> buttons;
  // Points at a live int of the manager, so the highlight follows a change however it was made,
  // not just through these buttons. The int must outlive the row, since Update reads it afresh.
  const int* selected = nullptr;
  void Update() override {
    if (!selected) return;
    for (size_t i = 0; i < buttons.size(); ++i) {
      // An index that matches no button, such as -1, leaves the whole row drawn as unselected.
      const bool on = static_cast<int>(i) == *selected;
      if (auto* img = buttons[i]->gameObject->GetComponent<engine::Image>()) img->color = on ? Style::kAccent : Style::kInset;
      if (engine::Text* t = Widgets::ButtonLabel(buttons[i])) t->color = on ? Style::kText : Style::kTextSecondary;
    }
  }
};
// With 24 cells, five columns give five rows, the last holding four.
constexpr int kColumns = 5;

// An icon anchored at its parent's centre, so the view's offset and rotation apply about it.
engine::Image* CentredIcon(GameObject* parent, const std::string& name, const std::string& sprite, float size) {
  GameObject* o = engine::CreateUIObject(name, parent);
  // Both anchors and the pivot sit at the middle, so the size delta set below is the icon's full
  // size and scaling or turning it keeps the centre in place.
  o->rect->SetAnchorMin({0.5f, 0.5f});
  o->rect->SetAnchorMax({0.5f, 0.5f});
  o->rect->SetPivot({0.5f, 0.5f});
  o->rect->SetSizeDelta({size, size});
  auto* img = o->AddComponent<engine::Image>();
  img->sprite = sprite;
  // Icons sit on top of buttons; as a raycast target this one would take the press meant for the
  // cell beneath.
  img->raycastTarget = false;
  return img;
}

// Three small stars at the top left of a picture.
void Stars(InventoryItemInfo* v, GameObject* parent, float x, float y, float size) {
  // Steps by size - 2, so neighbours overlap by 2 units: with x 6 and size 18 the stars start at
  // 6, 22 and 38 and end at 56. All three are made here; how many show is set through obj_Star.
  for (int s = 0; s < 3; ++s)
    v->obj_Star[static_cast<size_t>(s)] =
        Widgets::Icon(parent, "Star" + std::to_string(s), "icon_star", Rect{x + s * (size - 2), y, size, size})->gameObject;
}

// The copies bar with its "n/5" label.
void CopiesBar(InventoryItemInfo* v, GameObject* parent, Rect r, int fontSize) {
  engine::Image* back = Widgets::Panel(parent, "CopiesBar", r, Style::kInset, false);
  // Half the height gives fully round ends, 9 units for the 18-unit bar of a grid cell. The fill
  // uses the same radius so that both outlines agree.
  back->cornerRadius = r.h / 2;
  back->raycastTarget = false;
  GameObject* fill = Widgets::FillNode(back->gameObject, "Fill");
  v->image_Amount = fill->AddComponent<engine::Image>();
  v->image_Amount->type = engine::ImageType::Filled;
  v->image_Amount->color = Style::kConfirm;
  v->image_Amount->cornerRadius = r.h / 2;
  // Starts empty to agree with the "0/5" text below. The label is added to the bar after the fill,
  // so it is drawn over it.
  v->image_Amount->fillAmount = 0;
  v->image_Amount->raycastTarget = false;
  v->text_amount = Widgets::FitAmount(Widgets::Label(back->gameObject, "Copies", "0/5", Rect{0, 0, r.w, r.h}, fontSize,
                                                     Style::kText, engine::TextAnchor::MiddleCenter, true));
}

// Puts the button and its InventoryItemInfo on one object, then adds the pictures back to front,
// since later children are drawn over earlier ones. Moving a block therefore changes what covers
// what. The returned view goes into _inventoryInfo at [kind][index], the same pair stored in the
// view.
InventoryItemInfo* GridCell(InventoryManager* inv, GameObject* grid, int kind, int index, Rect r) {
  engine::Button* b = Widgets::MakeButton(grid, "Cell" + std::to_string(index), "", r, ButtonKind::Plain, {}, 0);
  GameObject* o = b->gameObject;
  auto* v = o->AddComponent<InventoryItemInfo>();
  v->_itemtype = kind;
  v->iIndex = index;
  v->_inventoryManager = inv;
  // The view lives on the button's own object, so the captured pointer lasts as long as the button
  // that uses it.
  b->onClick.Add([v] { v->itemBtn(); });
  // The grade comes from the index alone, so cell i has the same frame in all three kind grids.
  // sprt_Grade must be filled before the screen is built.
  v->image_grade = Widgets::Icon(o, "Frame", inv->sprt_Grade[static_cast<size_t>(InventoryManager::iGrade[static_cast<size_t>(index)])],
                                 Rect{0, 0, kCell, kCell});
  v->image_grade->preserveAspect = false;
  // The node's centre is (60, 40), and the 68-unit icon fits its height of 72, which ends where
  // the level label begins.
  GameObject* pic = Widgets::Node(o, "Picture", Rect{16, 4, 88, 72});
  v->image_icon = CentredIcon(pic, "Icon", inv->sprt_Item(kind, index), 68);
  Stars(v, o, 6, 6, 18);
  // Done once, as the star count depends on the index alone: a count of 2 shows stars 0 and 1 and
  // hides star 2.
  for (int s = 0; s < 3; ++s) SetActiveIf(v->obj_Star[static_cast<size_t>(s)], s < InventoryManager::iGradeStar[static_cast<size_t>(index)]);
  v->text_upgrade = Widgets::Label(o, "Level", "LV.1", Rect{0, 72, kCell, 24}, Style::kFontSmall - 4, Style::kText,
                                   engine::TextAnchor::MiddleCenter, true);
  CopiesBar(v, o, Rect{8, 96, kCell - 16, 18}, Style::kFontSmall - 8);
  // Added after the picture, stars, level and bar, so its 60% black dims them all. Nothing here
  // hides it, so a new cell looks locked until obj_ItemBolckImage is switched off.
  engine::Image* lock = Widgets::Panel(o, "Lock", Rect{0, 0, kCell, kCell}, engine::Color(0, 0, 0, 0.6f), false);
  lock->cornerRadius = 12;
  lock->raycastTarget = false;
  Widgets::Icon(lock->gameObject, "LockIcon", "icon_lock", Rect{(kCell - 40) / 2, 20, 40, 40});
  v->obj_ItemBolckImage = lock->gameObject;
  v->text_upgrade->gameObject->SetAsLastSibling();  // the level reads over the lock's dimming
  // Made after the lock panel, so the tick is not dimmed by it.
  v->obj_equiped = Widgets::Icon(o, "Equipped", "icon_check", Rect{kCell - 34, 4, 30, 30})->gameObject;
  v->obj_equiped->SetActive(false);
  // The fill is clear, so just the 4-unit accent outline shows. It covers the whole cell, which is
  // why its raycast target is switched off below.
  engine::Image* select = Widgets::Panel(o, "Select", Rect{0, 0, kCell, kCell}, engine::Color::Clear(), false);
  select->outlineColor = Style::kAccent;
  select->outlineWidth = 4;
  select->cornerRadius = 12;
  select->raycastTarget = false;
  v->obj_SelectImage = select->gameObject;
  v->obj_SelectImage->SetActive(false);
  return v;
}

// One view serves whichever item is opened, so the texts and pictures set here are starting
// values. The manager gets the popup root, the view, the glow and the price label; the rest is
// reached through the view.
void BuildDetailPopup(InventoryManager* inv, GameObject* popups) {
  const float w = 620, h = 700;
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "InventoryDetailPopUp", "장비 정보", w, h, false);
  inv->obj_detailPopUp = f.root;
  // Placed on the panel, not the body, 12 units in from the top right corner: its x is the width
  // less the button and 12.
  f.close = Widgets::MakeButton(f.panel, "Close", "X", Rect{w - Style::kCloseButton - 12, 12, Style::kCloseButton, Style::kCloseButton},
                                ButtonKind::Plain, [inv] { inv->DetailPopUpClose(); });
  GameObject* body = f.body;
  const float bw = w - 2 * Style::kMargin;
  auto* v = body->AddComponent<InventoryItemInfo>();
  v->_inventoryManager = inv;
  inv->_detailItemInfo = v;

  // Picture 96 in its grade frame at the top left; name and grade beside it.
  GameObject* pic = Widgets::Node(body, "Picture", Rect{0, 0, 120, 120});
  v->image_grade = Widgets::Icon(pic, "Frame", inv->sprt_Grade[0], Rect{0, 0, 120, 120});
  v->image_grade->preserveAspect = false;
  v->image_icon = CentredIcon(pic, "Icon", inv->sprt_Item(0, 0), Style::kIconDetail);
  // Added before the stars and the lock, so the flash stays behind them. Being centred, it grows
  // evenly on all sides.
  engine::Image* glow = CentredIcon(pic, "EnchantEffect", "fx_glow", 120);
  glow->color = engine::Color(1, 1, 1, 0.9f);
  // Scale and alpha run for the same 0.35, so the glow has faded out just as it reaches 1.15 times
  // its size. Change both durations together.
  engine::Tween::Add(glow->gameObject, engine::TweenKind::Scale, {0.7f, 0.7f}, {1.15f, 1.15f}, 0.35f);
  engine::Tween::Add(glow->gameObject, engine::TweenKind::Alpha, {1, 0}, {0, 0}, 0.35f);
  inv->obj_DetailPopUpEnchantEffect = glow->gameObject;
  glow->gameObject->SetActive(false);
  Stars(v, pic, 6, 6, 22);
  // Covers the 120-unit picture and not the whole body, so the name, grade and effects of a locked
  // item stay readable.
  engine::Image* lock = Widgets::Panel(pic, "Lock", Rect{0, 0, 120, 120}, engine::Color(0, 0, 0, 0.6f), false);
  lock->cornerRadius = 12;
  lock->raycastTarget = false;
  Widgets::Icon(lock->gameObject, "LockIcon", "icon_lock", Rect{36, 36, 48, 48});
  v->obj_ItemBolckImage = lock->gameObject;

  // Starts at 136, the 120-unit picture plus a gap of 16, and runs to the right edge of the body.
  v->text_DetailEquipName = Widgets::Label(body, "Name", "", Rect{136, 0, bw - 136, 44}, Style::kFontHeading,
                                           Style::kText, engine::TextAnchor::MiddleLeft, true);
  v->text_grade = Widgets::Label(body, "Grade", "", Rect{136, 44, 120, 34}, Style::kFontBody, Style::kText,
                                 engine::TextAnchor::MiddleLeft);
  v->text_upgrade = Widgets::Label(body, "Level", "LV.1", Rect{256, 44, 120, 34}, Style::kFontBody, Style::kGold,
                                   engine::TextAnchor::MiddleLeft, true);
  engine::Text* equipped = Widgets::Label(body, "Equipped", "장착중", Rect{bw - 110, 44, 110, 34}, Style::kFontSmall,
                                          Style::kConfirmBright, engine::TextAnchor::MiddleRight, true);
  // The same field holds a tick icon in the grid cells and this text here, so code that uses it
  // can count on no more than an object to show or hide.
  v->obj_equiped = equipped->gameObject;
  CopiesBar(v, body, Rect{136, 86, bw - 136, 28}, Style::kFontSmall);

  // Effect rows: the equip effect and the possession effect.
  const char* rowTitle[2] = {"장착 효과", "보유 효과"};
  // Rows start at 140 and 216, each 64 high with 12 between them. The second ends at 280, which
  // leaves 20 units above the price row at 300.
  for (int r = 0; r < 2; ++r) {
    engine::Image* row = Widgets::Panel(body, "Effect" + std::to_string(r), Rect{0, 140 + r * 76.f, bw, 64}, Style::kInset, false);
    row->raycastTarget = false;
    Widgets::Label(row->gameObject, "Title", rowTitle[r], Rect{16, 0, 150, 64}, Style::kFontSmall, Style::kTextSecondary,
                   engine::TextAnchor::MiddleLeft);
    // Entry 0 is the equip effect and entry 1 the possession effect, in the order of rowTitle. The
    // box ends at bw - 16, matching the title's margin on the left.
    v->text_DetailAbility[static_cast<size_t>(r)] = Widgets::Label(
        row->gameObject, "Value", "", Rect{160, 0, bw - 176, 64}, Style::kFontBody, Style::kText, engine::TextAnchor::MiddleRight, true);
  }

  // Enchant price.
  engine::Image* price = Widgets::Panel(body, "EnchantPrice", Rect{0, 300, bw, 64}, Style::kInset, false);
  price->raycastTarget = false;
  Widgets::Label(price->gameObject, "Title", "강화 비용", Rect{16, 0, 200, 64}, Style::kFontSmall, Style::kTextSecondary,
                 engine::TextAnchor::MiddleLeft);
  Widgets::Icon(price->gameObject, "StoneIcon", "icon_enchantstone", Rect{bw - 220, 12, 40, 40});
  // The stone icon ends at bw - 180. The amount starts one icon gap further on and is narrowed by
  // that same gap, so its right edge stays at bw - 16 whatever the gap is.
  inv->text_EnchantNeedAmount = Widgets::FitAmount(Widgets::Label(price->gameObject, "Amount", "0",
                                                                  Rect{bw - 180 + Style::kIconGap, 0, 164 - Style::kIconGap, 64},
                                                                  Style::kFontBody, Style::kEnchantStone,
                                                                  engine::TextAnchor::MiddleRight, true));

  // Actions: equip, enchant (held repeats), combine (hidden for the last item).
  Rect actions = Layout::Area(body);
  const std::vector<Rect> act = Layout::Row(Layout::CutBottom(actions, Style::kButtonHeight), 3);
  engine::Button* equip = Widgets::MakeButton(body, "EquipBtn", "장착", act[0],
                                              ButtonKind::Primary, [v] { v->EquipBtn(); }, 0);
  engine::Button* enchant = Widgets::MakeButton(body, "EnchantBtn", "강화", act[1],
                                                ButtonKind::Confirm, [v] { v->EnchantBtnClick(); }, 0);
  // Press and release go to the same view as the click, so the view can tell a hold from a tap.
  // All three need to stay wired together.
  enchant->onDown.Add([v] { v->EnchantBtnDown(); });
  enchant->onUp.Add([v] { v->EnchantBtnUp(); });
  engine::Button* combine = Widgets::MakeButton(body, "CombineBtn", "합성", act[2],
                                                ButtonKind::Primary, [v] { v->CombineBtn(); }, 0);
  // Position matters: 0 is equip, 1 enchant, 2 combine.
  v->obj_DetailBtn = {equip->gameObject, enchant->gameObject, combine->gameObject};
}

// Fills fewer fields of its view than the detail popup does: the level, copies bar, lock, equipped
// mark and ability labels are not assigned here. Code that refreshes this view must not count on
// them.
void BuildBetterPopup(InventoryManager* inv, GameObject* popups) {
  const float w = 520, h = 560;
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "BetterEquipPopUp", "더 좋은 장비 획득!", w, h, false);
  inv->obj_BetterEquipPopUp = f.root;
  // The X and the cancel button below call the same handler, so both ways out behave alike.
  Widgets::MakeButton(f.panel, "Close", "X", Rect{w - Style::kCloseButton - 12, 12, Style::kCloseButton, Style::kCloseButton},
                      ButtonKind::Plain, [inv] { inv->BetterEquipPopUpDisableBtn(); });
  GameObject* body = f.body;
  const float bw = w - 2 * Style::kMargin;
  auto* v = body->AddComponent<InventoryItemInfo>();
  v->_inventoryManager = inv;
  inv->_betteriteminfo = v;
  GameObject* pic = Widgets::Node(body, "Picture", Rect{(bw - 140) / 2, 0, 140, 140});
  v->image_grade = Widgets::Icon(pic, "Frame", inv->sprt_Grade[0], Rect{0, 0, 140, 140});
  v->image_grade->preserveAspect = false;
  v->image_icon = CentredIcon(pic, "Icon", inv->sprt_Item(0, 0), Style::kIconDetail);
  Stars(v, pic, 8, 8, 24);
  v->text_grade = Widgets::Label(body, "Grade", "", Rect{0, 152, bw, 36}, Style::kFontBody, Style::kText,
                                 engine::TextAnchor::MiddleCenter, true);
  v->text_DetailEquipName = Widgets::Label(body, "Name", "", Rect{0, 190, bw, 44}, Style::kFontHeading, Style::kText,
                                           engine::TextAnchor::MiddleCenter, true);
  Widgets::Label(body, "Ask", "지금 장착하시겠습니까?", Rect{0, 242, bw, 40}, Style::kFontBody, Style::kTextSecondary);
  Widgets::ActionRow row = Widgets::MakeActionRow(body, "닫기", "장착");
  row.cancel->onClick.Add([inv] { inv->BetterEquipPopUpDisableBtn(); });
  row.confirm->onClick.Add([inv] { inv->BetterEquipBtn(); });
}

}  // namespace

// Compares the object's own flag, not whether its parents are shown, so it also works inside a
// hidden screen. A null object is ignored, and SetActive is skipped when nothing would change.
void SetActiveIf(engine::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

// Builds from the outside in: screen, tab row, two pages, then their contents. The Cut calls
// shrink the rectangle they are given, so their order is the layout from top to bottom. The two
// popups come last on the same parent, so they are drawn over the screen.
void BuildInventoryScreen(InventoryManager* inv, GameObject* popups) {
  // Our pictures are drawn upright and centred: no offset or turn in the views.
  inv->v3_DetailItemPos = {engine::Vec2{0, 0}, engine::Vec2{0, 0}, engine::Vec2{0, 0}};
  inv->v3_DetailItemRot = {0, 0, 0};

  // Between the top bar and the menu bar, so both stay in view.
  const Rect band = Layout::Band(Style::kTopBarH, Style::kMenuBarY - Style::kTopBarH);
  engine::Image* screen = Widgets::Panel(popups, "InventoryScreen", band, Style::kBackground, false);
  GameObject* root = screen->gameObject;
  inv->obj_Inventory = root;
  const float m = Style::kMargin;
  Rect area = Layout::Inset(Layout::Area(root), m, 8);
  Rect head = Layout::CutTop(area, Style::kCloseButton, 8);
  Widgets::Label(root, "Title", "장비", Layout::CutLeft(head, 300), Style::kFontHeading, Style::kText,
                 engine::TextAnchor::MiddleLeft, true);
  Widgets::MakeButton(root, "Close", "X", Layout::Place(head, Style::kCloseButton, Style::kCloseButton, 1, 0.5f),
                      ButtonKind::Plain, [inv] { inv->InventoryClose(); });

  // Tabs: the grids and the summed effects.
  const char* tabs[2] = {"장비", "효과"};
  auto* tabRow = root->AddComponent<TabRow>();
  // Shares the manager's own index, so a tab change made in code lights the right button too.
  tabRow->selected = &inv->iTabIndex;
  const std::vector<Rect> tabCells = Layout::Row(Layout::CutTop(area, Style::kSmallButtonHeight), 2);
  // The handler copies t, so each button keeps its own index after the loop has moved on.
  for (int t = 0; t < 2; ++t)
    tabRow->buttons.push_back(Widgets::MakeButton(root, "TabBtn" + std::to_string(t), tabs[t], tabCells[static_cast<size_t>(t)],
                                                  ButtonKind::Small, [inv, t] { inv->TabSlotBtn(t); }));
  // The pages span the screen's width; their contents keep the margin.
  const Rect pageRect{0, area.y, Style::kCanvasW, band.h - area.y};
  // Both pages start where the tab row left off and reach the bottom of the band. They share one
  // rectangle, as one shows at a time.
  GameObject* page0 = Widgets::Node(root, "TabPage0", pageRect);
  GameObject* page1 = Widgets::Node(root, "TabPage1", pageRect);
  // Same order as the tab buttons, so a tab index also finds its page.
  inv->obj_TabSlot = {page0, page1};
  page1->SetActive(false);

  // Kind buttons over the three grids, the combine-all button at the bottom.
  Rect body = Layout::Inset(Layout::Area(page0), m, 0);
  // Keeps a gap free at the foot of the page, below the combine-all button.
  body.h -= Style::kGap;
  const char* kinds[3] = {"무기", "반지", "목걸이"};
  auto* kindRow = page0->AddComponent<TabRow>();
  kindRow->selected = &inv->iInventorySlotIndex;
  const std::vector<Rect> kindCells = Layout::Row(Layout::CutTop(body, Style::kSmallButtonHeight, 16), 3);
  for (int k = 0; k < 3; ++k)
    kindRow->buttons.push_back(Widgets::MakeButton(page0, "SlotBtn" + std::to_string(k), kinds[k], kindCells[static_cast<size_t>(k)],
                                                   ButtonKind::Small, [inv, k] { inv->InventorySlotBtn(k); }));
  // Cut before the grid, so the button keeps its place at the bottom whatever height the grid
  // needs.
  const Rect bottom = Layout::CutBottom(body, Style::kButtonHeight);
  Widgets::MakeButton(page0, "AllCombineBtn", "일괄 합성", Layout::Center(bottom, 300, Style::kButtonHeight),
                      ButtonKind::Primary, [inv] { inv->AllCombineBtn(); }, 0);
  const Rect gridArea = Layout::CutTop(body, Layout::GridHeight(kColumns, InventoryManager::kItems, kCell));
  // Cells in the grid node's own space.
  const std::vector<Rect> cellRects =
      Layout::Grid(Layout::Relative(gridArea, gridArea), kColumns, InventoryManager::kItems, {kCell, kCell});
  for (int k = 0; k < 3; ++k) {
    // All three grids lie on the same rectangle, so no two should be active together.
    GameObject* grid = Widgets::Node(page0, "InventorySlot" + std::to_string(k), gridArea);
    // Appended in kind order, so entry k is the grid of kind k; this counts on the list being
    // empty at the start.
    inv->obj_InventorySlot.push_back(grid);
    auto& cells = inv->_inventoryInfo[static_cast<size_t>(k)];
    cells.clear();
    for (int i = 0; i < InventoryManager::kItems; ++i)
      cells.push_back(GridCell(inv, grid, k, i, cellRects[static_cast<size_t>(i)]));
    // The first kind is shown at the start, which matches a slot index of 0.
    grid->SetActive(k == 0);
  }

  // The summed effects page.
  struct Row { const char* label; int kind, index; };
  // Each row names the kind and index handed to CharacterEquipStat. Kind 0 has one summed effect,
  // kinds 1 and 2 have two each.
  const Row rows[5] = {{"공격력", 0, 0}, {"치명타 공격력", 1, 0}, {"경험치 획득량", 1, 1}, {"스킬 공격력", 2, 0}, {"골드 획득량", 2, 1}};
  Rect list = Layout::Inset(Layout::Area(page1), m, 0);
  for (int r = 0; r < 5; ++r) {
    const Rect rr = Layout::CutTop(list, Style::kRowHeight);
    engine::Image* row = Widgets::Panel(page1, "Effect" + std::to_string(r), rr, Style::kPanel);
    row->raycastTarget = false;
    Rect inner = Layout::Inset(Layout::Area(row->gameObject), m, 0);
    // This takes 300 units off inner, so the value label made next gets what is left. It must stay
    // before that label.
    Widgets::Label(row->gameObject, "Name", rows[r].label, Layout::CutLeft(inner, 300), Style::kFontBody, Style::kText,
                   engine::TextAnchor::MiddleLeft);
    engine::Text* value = Widgets::Label(row->gameObject, "Value", "", inner, Style::kFontBody, Style::kGold,
                                         engine::TextAnchor::MiddleRight, true);
    // The text starts empty and is filled by the component's first Update.
    value->gameObject->AddComponent<EquipEffectLabel>()->Bind(value, rows[r].kind, rows[r].index);
  }
  // The screen starts closed; its active page and grid are already set for the first opening.
  root->SetActive(false);

  BuildDetailPopup(inv, popups);
  BuildBetterPopup(inv, popups);
}

void EquipEffectLabel::Update() {
  if (!text_) return;
  const int stat = InventoryManager::CharacterEquipStat(kind_, index_);
  // made_ matters for a stat of 0: madeStat_ also starts at 0, so without the flag the label would
  // stay empty instead of showing 0%.
  if (made_ && stat == madeStat_) return;
  text_->SetText(Utility::SetComma(stat) + "% 증가");
  made_ = true;
  madeStat_ = stat;
}
