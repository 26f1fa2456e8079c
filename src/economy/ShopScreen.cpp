/*
 * Builds three pieces of UI in code and connects them to whatever drives them. The shop and
 * offline-reward builders create their popups and store the objects in the fields of the manager
 * passed in, and their buttons call straight back into that manager. The purchase sheet has no
 * manager: a small component polls the purchase service every frame to show or hide it, and its
 * two buttons send the player's answer to that service. Rectangles come from cutting strips off a
 * remaining area, so the order of the cuts decides the layout.
 */
#include "economy/ShopScreen.h"

#include <string>

#include "data/Utility.h"
#include "economy/RewardManager.h"
#include "economy/ShopManager.h"
#include "platform/PurchaseService.h"
#include "ui/AnswerPopup.h"
#include "ui/Layout.h"
#include "ui/RewardGrid.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;
using Widgets::ButtonKind;

namespace {

constexpr float kBuyW = 150, kBuyH = 56;

// The product's name: its confirmation sentence without the question.
std::string NameOf(const ShopManager::Product& p) {
  std::string s = p.ask;
  // The two tails with a leading space are tried first, because the shorter ones would also match
  // such a sentence and leave a blank at the end of the name. A tail is removed just when it
  // closes the sentence; without a match the whole sentence serves as the name.
  for (const char* tail : {" 를 구매하시겠습니까?", " 을 구매하시겠습니까?", "를 구매하시겠습니까?", "을 구매하시겠습니까?"}) {
    size_t at = s.rfind(tail);
    if (at != std::string::npos && at + std::string(tail).size() == s.size()) return s.substr(0, at);
  }
  return s;
}

// Tab 2 returns before codes is read, so products of the other tabs need at least one code. The
// range 107 to 110 means a ticket in tab 3 alone; whatever matches no case gets the ruby icon.
const char* IconOf(int tab, const ShopManager::Product& p) {
  if (tab == 2) return "icon_mileage";
  if (tab == 3 && p.codes[0] >= 107 && p.codes[0] <= 110) return "ticket_0";
  if (p.codes[0] == 104) return "icon_sapphire";
  return "icon_ruby";
}

// A purchase sheet over everything while the test store waits for the player's answer.
class PurchaseSheetView : public engine::Component {
 public:
  // BuildPurchaseSheet fills these three pointers. Update uses them without null tests, so they
  // must be set before the first frame.
  GameObject* sheet = nullptr;
  engine::Text* title = nullptr;
  engine::Text* price = nullptr;
  void Update() override {
    // The service is asked anew every frame, so the sheet follows the waiting product without any
    // event. A service without a sheet and a sheet with nothing waiting both hide it.
    platform::PurchaseSheet* store = platform::Purchases().Sheet();
    const platform::PurchaseProduct* p = store ? store->Awaiting() : nullptr;
    if (!p) {
      if (sheet->activeSelf()) sheet->SetActive(false);
      return;
    }
    if (!sheet->activeSelf()) sheet->SetActive(true);
    title->SetText(p->title);
    price->SetText(p->price);
  }
};

}  // namespace

// Meant to run once for a ShopManager: the widget vectors are appended to, so a second call would
// put new rows behind the old ones, and a vector position would no longer equal the product index.
void BuildShopScreen(ShopManager* shop, GameObject* popups) {
  const float w = 680, h = 1040;
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "ShopPopUp", "상점", w, h, false);
  shop->obj_ShopPopUp = f.root;
  Widgets::MakeButton(f.panel, "Close", "X", Rect{w - Style::kCloseButton - 12, 12, Style::kCloseButton, Style::kCloseButton},
                      ButtonKind::Plain, [shop] { shop->ShopClose(); });
  Rect body = Layout::Area(f.body);
  Rect tabs = Layout::CutTop(body, Style::kTabHeight);
  std::vector<Rect> tabCells = Layout::Row(tabs, 4, 8);
  auto* look = f.body->AddComponent<Widgets::TabLook>();
  const char* tabNames[4] = {"패키지", "루비", "패스", "마일리지"};
  for (int t = 0; t < 4; ++t) {
    // The four pages share the same rectangle and lie on top of each other, so just one may be
    // active at a time.
    Layout::ScrollList list = Layout::MakeScrollList(f.body, std::string("Tab") + std::to_string(t), body);
    GameObject* page = list.viewport;
    engine::Button* tab = Widgets::MakeButton(f.body, std::string("TabBtn") + std::to_string(t), tabNames[t],
                                              tabCells[static_cast<size_t>(t)], ButtonKind::Plain, [shop, t] { shop->tabBtn(t); });
    look->Add(tab, page);
    // A zero-size node: it gives obj_tabEnableButton one object per tab to switch, while the tab
    // and page pair is registered with TabLook above.
    shop->obj_tabEnableButton.push_back(Widgets::Node(tab->gameObject, "Selected", Rect{0, 0, 0, 0}));
    shop->obj_tabSlot.push_back(page);
    const auto& products = ShopManager::Products()[static_cast<size_t>(t)];
    for (size_t i = 0; i < products.size(); ++i) {
      const ShopManager::Product& p = products[i];
      GameObject* row = Layout::AddRow(list, "Product" + std::to_string(i));
      Widgets::Panel(row, "Bg", Layout::Area(row), Style::kInset, false);
      Rect r = Layout::Inset(Layout::Area(row), Style::kGap);
      Rect icon = Layout::CutLeft(r, Style::kIconList);
      Widgets::Icon(row, "Icon", IconOf(t, p), Layout::Center(icon, Style::kIconList, Style::kIconList));
      Rect buy = Layout::CutRight(r, kBuyW);
      // The click handler copies the index, the tab and the manager pointer, because it runs long
      // after the loop variables are gone.
      const int index = static_cast<int>(i);
      engine::Button* b = Widgets::MakeButton(row, "BuyBtn", p.label, Layout::Center(buy, kBuyW, kBuyH), ButtonKind::Primary,
                                              [shop, index, t] {
                                                if (t == 2) shop->PassProductBuyBtn(index);
                                                else shop->ProductBuyBtn(index);
                                              });
      Rect name = Layout::CutTop(r, r.h / 2, 0);
      Widgets::Label(row, "Name", NameOf(p), name, Style::kFontSmall, Style::kText, engine::TextAnchor::LowerLeft);
      engine::Text* count = Widgets::Label(row, "Count", "", r, Style::kFontSmall - 2, Style::kTextSecondary,
                                           engine::TextAnchor::UpperLeft);
      auto* image = b->gameObject->GetComponent<engine::Image>();
      engine::Text* label = Widgets::FitAmount(Widgets::ButtonLabel(b));
      if (t == 0) {
        shop->text_PackageBuyCount.push_back(count), shop->text_PackageBuyBtn.push_back(label), shop->image_PackageBuyBtn.push_back(image);
      } else if (t == 1) {
        // The first two ruby rows alone are registered, matching the two entries of iRubyBuyCount;
        // later rows get a fixed text and no counter.
        if (i < 2) shop->text_RubyBuyCount.push_back(count), shop->text_RubyBuyBtn.push_back(label), shop->image_RubyBuyBtn.push_back(image);
        else count->SetText("루비 충전");
      } else if (t == 2) {
        count->SetText("마일리지 " + Utility::SetComma(p.amounts[0]));
      } else {
        shop->text_MileageBuyCount.push_back(count), shop->text_MileageBuyBtn.push_back(label), shop->image_MileageBuyBtn.push_back(image);
        Widgets::PriceIcon(b, "icon_mileage");
      }
    }
    // Leaves tab 0 as the visible page; the others stay built but inactive.
    page->SetActive(t == 0);
  }
  shop->sprt_BuyBtn = {"", "frame_slot"};  // sold out: the dull slot frame over the button colour
}

// In the one reward look: the time away over the reward grid's three cells, one 확인 centred.
void BuildOfflineRewardScreen(RewardManager* reward, GameObject* popups) {
  const float w = Style::kRewardPopupW, h = Style::kRewardPopupH;
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "OffLineRewardPopUp", "오프라인 보상", w, h, false);
  Widgets::RaiseWhenShown(f.root);
  reward->obj_OffLineRewardPopUp = f.root;
  Rect body = Layout::PopupContent(f.body);
  // The confirm strip is cut off before the time line and the grid, so the grid gets just what
  // remains between them.
  Rect confirm = Layout::CutBottom(body, Style::kButtonHeight);
  reward->text_OfflineTime = Widgets::Label(f.body, "OfflineTime", "", Layout::CutTop(body, 44), Style::kFontBody,
                                            Style::kText, engine::TextAnchor::MiddleCenter);
  Widgets::RewardGrid* grid = Widgets::MakeRewardGrid(f.body, body);
  // The order is a contract with the manager: text_OffLineRewardAmount 0 is gold, 1 is exp and 2
  // is the enchant stone.
  const char* icons[3] = {"icon_gold", "icon_exp", "icon_enchantstone"};
  for (int i = 0; i < 3; ++i) {
    Widgets::RewardCell c = Widgets::MakeRewardCell(grid->content, std::string("Reward") + std::to_string(i), icons[i]);
    c.cell->SetActive(true);
    reward->text_OffLineRewardAmount[static_cast<size_t>(i)] = c.amount;
  }
  Widgets::MakeButton(f.body, "ConfirmBtn", "확인", Layout::Center(confirm, Style::kRewardConfirmW, Style::kButtonHeight),
                      ButtonKind::Confirm, [reward] { reward->OffLineRewardPopUpClose(); });
}

void BuildPurchaseSheet() {
  // The sheet has a canvas of its own that survives scene loads, because a purchase may still be
  // waiting for its answer when the scene changes.
  GameObject* canvas = engine::CreateCanvas("PurchaseSheetCanvas", Style::kOrderPopup + 50);
  engine::DontDestroyOnLoad(canvas);
  GameObject* sheet = Widgets::FillNode(canvas, "PurchaseSheet");
  Widgets::Dim(sheet, "Dim");
  const float w = 600, h = 420;
  engine::Image* panel = Widgets::Panel(sheet, "Panel", Layout::Center(Layout::kCanvas, w, h), Style::kPanel);
  Rect body = Layout::Inset(Layout::Area(panel->gameObject), Style::kMargin);
  Rect buttons = Layout::CutBottom(body, Style::kButtonHeight);
  Widgets::Label(panel->gameObject, "Store", "테스트 스토어", Layout::CutTop(body, 36), Style::kFontSmall, Style::kTextSecondary,
                 engine::TextAnchor::MiddleCenter);
  // The component sits on the canvas and not on the sheet it hides; on the sheet, its Update would
  // stop with the first hide and the sheet could never reopen.
  auto* c = canvas->AddComponent<PurchaseSheetView>();
  c->sheet = sheet;
  c->title = Widgets::Label(panel->gameObject, "Product", "", Layout::CutTop(body, 96), Style::kFontBody, Style::kText,
                            engine::TextAnchor::MiddleCenter);
  c->price = Widgets::FitAmount(Widgets::Label(panel->gameObject, "Price", "", Layout::CutTop(body, 48), Style::kFontHeading,
                                               Style::kGold, engine::TextAnchor::MiddleCenter, true));
  std::vector<Rect> cells = Layout::Row(buttons, 2);
  // The service is looked up at each press and not kept, and a press without a sheet does nothing.
  auto store = [] { return platform::Purchases().Sheet(); };
  Widgets::MakeButton(panel->gameObject, "CancelBtn", "취소", cells[0], ButtonKind::Plain, [store] {
    if (auto* s = store()) s->Decline(platform::PurchaseFailureReason::UserCancelled);
  });
  Widgets::MakeButton(panel->gameObject, "BuyBtn", "구매", cells[1], ButtonKind::Confirm, [store] {
    if (auto* s = store()) s->Approve();
  });
  sheet->SetActive(false);
}
