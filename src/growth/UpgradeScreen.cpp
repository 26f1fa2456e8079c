// The character panel's 골드 and 스탯 pages: the bulk buttons (x1, x10, x100) over the seven
// gold rows, the unspent points and the reset button over the eight stat rows. Each row
// shows icon, title, value and its purchase button, held to repeat.
#include <string>

#include "growth/GrowthScreens.h"
#include "growth/GrowthWidgets.h"
#include "growth/UpgradeManager.h"
#include "mainscreen/UICharacterManager.h"

using engine::GameObject;
using engine::Rect;
using Widgets::ButtonKind;

namespace {

// Wide enough for the longest price ("9999억 9999만") beside its coin at the smallest fitted size.
constexpr float kButtonW = 170;
// Height kept free above each list; the headings and buttons in it are 48 high, which leaves 12
// before the first row.
constexpr float kStripH = 60;
// In the order of kGoldKinds, since the loop below uses one index for icon and kind; kStatIcons
// follows kStatKinds in the same way.
const char* const kGoldIcons[7] = {"icon_sword", "icon_clock", "icon_arrow_up", "icon_star", "icon_star", "icon_heart", "icon_heart"};
const char* const kStatIcons[8] = {"icon_sword", "icon_star", "icon_gold", "icon_exp", "icon_clock", "icon_arrow_up", "icon_clock", "icon_shield"};

// The page under a tab, emptied of its placeholder text.
GameObject* Page(GameObject* page) {
  // Hides the first child, so it has to run before the page gets its real content.
  if (page->childCount() > 0) page->child(0)->SetActive(false);
  return page;
}

// Builds one row and wires it to the manager. Title and detail start empty and are filled when the
// manager calls SetList; the row is returned for the caller to put in the matching list.
UpgradeList* Row(UpgradeManager* up, const Layout::ScrollList& list, int type, int i, float w, const char* icon) {
  GameObject* o = growth::ListRow(list, (type == 0 ? "Gold" : "Stat") + std::to_string(i));
  auto* row = o->AddComponent<UpgradeList>();
  row->_type = type;
  row->_index = i;
  row->_UpgradeManager = up;
  const float m = Style::kGap, ic = Style::kIconList;
  engine::Image* img = Widgets::Icon(o, "Icon", icon, Rect{m, (Style::kRowHeight - ic) / 2, ic, ic});
  // PlayEffect hangs the level-up effect on this anchor, so it plays over the icon and scrolls
  // with the row.
  row->trs_Icon = growth::Centred(img->gameObject, "EffectAnchor", ic);
  // The text takes what is left between icon and purchase button, with one gap m before the
  // button.
  const float tx = m + ic + m, tw = w - tx - kButtonW - 2 * m;
  row->text_Title = Widgets::Label(o, "Title", "", Rect{tx, 14, tw, 40}, Style::kFontBody, Style::kText,
                                   engine::TextAnchor::MiddleLeft, true);
  row->text_Detail = Widgets::Label(o, "Detail", "", Rect{tx, 58, tw, 36}, Style::kFontSmall, Style::kTextSecondary,
                                    engine::TextAnchor::MiddleLeft);
  engine::Button* b = Widgets::MakeButton(o, "BuyBtn", "", Rect{w - kButtonW - m, (Style::kRowHeight - Style::kSmallButtonHeight) / 2,
                                                                kButtonW, Style::kSmallButtonHeight},
                                          ButtonKind::Small, {}, 0);
  // The button is made without a click action because three events share the work: down starts the
  // hold, up ends it, and click goes through ButtonClick so that the hold rule can refuse it. The
  // handlers keep raw pointers, so the manager and the row have to outlive the button.
  b->onDown.Add([up, row] { up->ButtonDown(row); });
  b->onUp.Add([up] { up->ButtonUp(); });
  b->onClick.Add([up, row] { up->ButtonClick(row); });
  engine::Text* price = Widgets::ButtonLabel(b);
  price->fontSize = Style::kFontSmall;
  price->bold = true;
  if (type == 0) {
    price->color = Style::kGold;
    b->gameObject->GetComponent<engine::Image>()->color = Style::kPanelEdge;  // gold reads on plain, not on accent
    Widgets::PriceIcon(b, "icon_gold");
  } else {
    Widgets::FitAmount(price);
  }
  row->text_Price = price;
  if (type == 1) {
    // Sits left of the purchase button: 84 is its own width of 76 plus a gap of 8.
    engine::Button* all = Widgets::MakeButton(o, "AllUpBtn", "ALL", Rect{w - kButtonW - m - 84, (Style::kRowHeight - 48) / 2, 76, 48},
                                              ButtonKind::Confirm, [up, row] { up->AllStatLevelUp(row); });
    Widgets::ButtonLabel(all)->fontSize = Style::kFontSmall;
    row->obj_allUpBtn = all->gameObject;
    // Starts hidden; SetLevelUp shows it when a point is spent on this row and at least one more
    // is left.
    all->gameObject->SetActive(false);
  }
  // The two kinds that stay covered until gold kind 3 reaches its cap. The manager finds them by
  // the same indexes 5 and 6, so both places have to agree.
  if (type == 0 && (i == 5 || i == 6)) {
    // A plain cover (not a bounded panel): it scrolls with its row.
    GameObject* cover = Widgets::Node(o, "Lock", Rect{0, 0, w, Style::kRowHeight});
    auto* lock = cover->AddComponent<engine::Image>();
    lock->color = engine::Color(0, 0, 0, 0.7f);
    lock->cornerRadius = Style::kPanelRadius;
    // The icon leaves pointer input to the cover behind it.
    Widgets::Icon(lock->gameObject, "LockIcon", "icon_lock", Rect{m + 8, (Style::kRowHeight - 48) / 2, 48, 48})->raycastTarget = false;
    Widgets::Label(lock->gameObject, "Text", "치명타 확률 MAX 달성 시 개방", Rect{tx, 0, w - tx - m, Style::kRowHeight},
                   Style::kFontSmall, Style::kTextSecondary, engine::TextAnchor::MiddleLeft);
    // Handed to the manager, which hides the cover at start-up or at the moment the cap is
    // reached.
    row->obj_LockImage = lock->gameObject;
  }
  return row;
}

}  // namespace

// Fills both pages and gives the manager its screen parts. It has to run before
// AwakeInit_UpgradeData, which draws and unlocks the rows found in the lists. Rows are appended,
// so a second run on the same manager would double them and break the match between position and
// kind.
void BuildUpgradeScreen(UpgradeManager* up, UICharacterManager* character) {
  GameObject* gold = Page(character->obj_LeftSlot[0]);
  GameObject* stat = Page(character->obj_LeftSlot[1]);
  // The gold page's size is used to lay out the stat page as well.
  const float w = gold->rect->sizeDelta().x, h = gold->rect->sizeDelta().y;

  const char* bulk[3] = {"x1", "x10", "x100"};
  const float bw = 96;
  // The choice outlives a return to the title: show the one the prices use.
  const int chosen = UpgradeManager::iEnchantAmountIndex == 1 || UpgradeManager::iEnchantAmountIndex == 2
                         ? UpgradeManager::iEnchantAmountIndex
                         : 0;
  for (int k = 0; k < 3; ++k) {
    // Placed from the right edge in steps of 104: x100 starts at w - 104, x10 at w - 208 and x1 at
    // w - 312.
    engine::Button* b = Widgets::MakeButton(gold, std::string("Amount") + bulk[k], bulk[k], Rect{w - (3 - k) * (bw + 8), 0, bw, 48},
                                            ButtonKind::Small, [up, k] { up->EnchantAmountIndexBtn(k); });
    Widgets::ButtonLabel(b)->fontSize = Style::kFontSmall;
    auto* img = b->gameObject->GetComponent<engine::Image>();
    img->sprite = up->sprt_EnchantAmountBtn[k == chosen ? 1 : 0];
    // Kept so that EnchantAmountIndexBtn can swap the sprites when the choice changes.
    up->image_EnchantAmountBtn[static_cast<size_t>(k)] = img;
  }
  Widgets::Label(gold, "Heading", "골드 강화", Rect{0, 0, w - 3 * (bw + 8), 48}, Style::kFontBody, Style::kGold,
                 engine::TextAnchor::MiddleLeft, true);
  Layout::ScrollList goldList = Layout::MakeScrollList(gold, "List", Rect{0, kStripH, w, h - kStripH});
  for (int i = 0; i < 7; ++i) up->list_Enchant.push_back(Row(up, goldList, 0, i, w, kGoldIcons[i]));

  Widgets::Label(stat, "Heading", "스탯 포인트", Rect{0, 0, 150, 48}, Style::kFontBody, Style::kText,
                 engine::TextAnchor::MiddleLeft, true);
  // The "0" stands until DrawStatPoint writes the real number.
  up->text_StatPoint = Widgets::Label(stat, "StatPoint", "0", Rect{150, 0, 220, 48}, Style::kFontBody, Style::kGold,
                                      engine::TextAnchor::MiddleLeft, true);
  engine::Button* reset = Widgets::MakeButton(stat, "StatInitBtn", "초기화", Rect{w - 140, 0, 140, 48}, ButtonKind::Danger,
                                              [up] { up->StatInitBtn(); });
  Widgets::ButtonLabel(reset)->fontSize = Style::kFontSmall;
  Layout::ScrollList statList = Layout::MakeScrollList(stat, "List", Rect{0, kStripH, w, h - kStripH});
  for (int i = 0; i < 8; ++i) up->list_Stat.push_back(Row(up, statList, 1, i, w, kStatIcons[i]));

  // Created under the gold page but not bound to it: PlayEffect moves it to the bought row on
  // either page.
  up->obj_UpgradeEffect = growth::LevelUpEffect(gold, "UpgradeEffect", 120);
}
