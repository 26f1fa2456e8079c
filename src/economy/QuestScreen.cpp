// The quest popup and the mission banner.
#include "economy/QuestScreen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "data/Currency.h"
#include "data/Kinds.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "economy/QuestManager.h"
#include "engine/TextMetrics.h"
#include "mainscreen/UIManager.h"
#include "ui/Layout.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;
using Widgets::ButtonKind;

namespace {

constexpr float kPopupW = 680;
constexpr float kRewardBtnW = 150;
constexpr float kGaugeH = 32;
constexpr float kClaimAllW = 320;
constexpr float kEffectWidth = 4;
constexpr engine::Color kGlowFill(Style::kGold.r, Style::kGold.g, Style::kGold.b, 0.18f);
constexpr engine::Color kBlock(0, 0, 0, 0.55f);
// The banner: left of the battle view, under the stage gauge and the buff icons.
constexpr Rect kBanner{Style::kLaneLeftX, Style::kBattleY + Style::kBattleTopH + 6, Style::kLaneLeftW, 112};
constexpr float kBannerIcon = 28;

// A horizontal gauge: the inset back and its fill image (returned).
engine::Image* Gauge(GameObject* parent, Rect r) {
  engine::Image* back = Widgets::Panel(parent, "Gauge", r, Style::kBackground, false);
  // Half the height gives round ends: a gauge 32 high gets a radius of 16. The fill below uses the
  // same radius, so both outlines match.
  back->cornerRadius = r.h / 2;
  back->raycastTarget = false;
  GameObject* f = Widgets::FillNode(back->gameObject, "Fill");
  auto* img = f->AddComponent<engine::Image>();
  // With a horizontal fill, fillAmount sets the visible share of the width. It starts at 0 and
  // stays empty until the owner writes a value; the node itself is not resized.
  img->type = engine::ImageType::Filled;
  img->fillMethod = engine::FillMethod::Horizontal;
  img->color = Style::kConfirm;
  img->cornerRadius = r.h / 2;
  img->raycastTarget = false;
  img->fillAmount = 0;
  return img;
}

// A highlight under `parent`'s labels: a gold edge over a faint gold wash; starts hidden.
GameObject* Glow(GameObject* parent, const std::string& name) {
  engine::Image* e = Widgets::Panel(parent, name, Layout::Area(parent), kGlowFill, false);
  e->outlineColor = Style::kGold;
  e->outlineWidth = kEffectWidth;
  e->raycastTarget = false;
  e->gameObject->SetAsFirstSibling();
  e->gameObject->SetActive(false);
  return e->gameObject;
}

// Builds one row and records its quest as (type, index), the pair the manager uses everywhere.
// Gauge value, block and glow are left for SetList to fill in, so a fresh row is not meaningful
// until its first redraw.
QuestInfo* QuestRow(QuestManager* q, const Layout::ScrollList& list, int type, int i) {
  GameObject* o = Layout::AddRow(list, (type == 0 ? "Daily" : "Repeat") + std::to_string(i));
  auto* row = o->AddComponent<QuestInfo>();
  row->typeindex = type;
  row->index = i;
  row->_QuestManager = q;
  const Rect area = Layout::Area(o);
  Widgets::Panel(o, "Back", area, Style::kInset)->raycastTarget = false;
  row->obj_RewardGetEffect = Glow(o, "RewardGetEffect");

  // Each cut takes its strip out of `a`, so the order matters: icon from the left, button from the
  // right, and the title and gauge share what remains.
  Rect a = Layout::Inset(area, Style::kGap, 0);
  const Rect icon = Layout::CutLeft(a, Style::kIconList);
  const Rect button = Layout::CutRight(a, kRewardBtnW);
  Widgets::Icon(o, "Icon", CurrencyOf(Currency::Ruby).sprite, Layout::Center(icon, Style::kIconList, Style::kIconList));
  Rect text = Layout::Inset(a, 0, 12);
  row->text_Title = Widgets::Label(o, "Title", QuestManager::GetQuestTitle(type, i), Layout::CutTop(text, 38, 8),
                                   Style::kFontBody, Style::kText, engine::TextAnchor::MiddleLeft, true);
  row->image_Gauge = Gauge(o, Layout::CutTop(text, kGaugeH, 0));
  // Gauge returns the fill, so its parent is the inset back. The value label goes on that back,
  // after the fill, and is therefore drawn over it.
  GameObject* gaugeBack = row->image_Gauge->gameObject->parent();
  row->text_GaugeValue = Widgets::FitAmount(Widgets::Label(gaugeBack, "Value", "", Layout::Area(gaugeBack), Style::kFontSmall,
                                                           Style::kText, engine::TextAnchor::MiddleCenter, true));

  // Made without text or handler: the built-in label becomes the ruby amount below, and the three
  // press events are wired separately.
  engine::Button* b = Widgets::MakeButton(o, "RewardBtn", "", Layout::Center(button, kRewardBtnW, Style::kSmallButtonHeight),
                                          ButtonKind::Confirm, {}, 0);
  // Down and up frame the hold that QuestManager::Update times; a click is reported on its own.
  // ButtonUp needs no row because the manager keeps a single held row. The handlers store raw
  // pointers, so the manager must outlive these buttons.
  b->onDown.Add([q, row] { q->ButtonDown(row); });
  b->onUp.Add([q] { q->ButtonUp(); });
  b->onClick.Add([q, row] { q->ButtonClick(row); });
  Rect inner = Layout::Inset(Layout::Area(b->gameObject), 10, 0);
  Widgets::Icon(b->gameObject, "Ruby", CurrencyOf(Currency::Ruby).sprite, Layout::CutLeft(inner, 30, Style::kIconGap));
  engine::Text* amount = Widgets::ButtonLabel(b);
  // Read from the manager's own tables, so row and table cannot drift apart: daily quest 0 shows
  // 1000, repeat quest 2 shows 50.
  amount->SetText(Utility::SetComma(type == 0 ? QuestManager::DAILY_QUEST_REWARD[i] : QuestManager::REPEAT_QUEST_REWARD[i]));
  amount->gameObject->rect->SetRect(inner.x, inner.y, inner.w, inner.h);
  amount->fontSize = Style::kFontSmall;
  amount->bold = true;
  Widgets::FitAmount(amount);
  row->obj_RewardBtn = b->gameObject;
  engine::Image* block = Widgets::Panel(b->gameObject, "Block", Layout::Area(b->gameObject), kBlock, false);
  block->cornerRadius = Style::kButtonRadius;
  block->raycastTarget = false;  // the press still reaches the button; a claim below the target does nothing
  // As the first child it is drawn over the button's face but under the ruby and the amount, which
  // stay readable while the button is dimmed.
  block->gameObject->SetAsFirstSibling();
  Widgets::FollowVeil(b, block);
  row->obj_blockImage = block->gameObject;
  return row;
}

// Keeps the banner's title lines (broken only at '\n') inside its rect: when the text changes
// it takes the largest size from Style::kFontSmall down at which every line fits.
class FitLines : public engine::Component {
 public:
  // The label's text is added before this component and lives as long as its object.
  void Awake() override { text_ = gameObject->GetComponent<engine::Text>(); }
  void LateUpdate() override {
    // An unchanged count is an unchanged text, so the text is compared only after a write.
    if (text_ && (!done_ || text_->textChanges() != seenChanges_)) Fit(text_);
  }

 private:
  // Two checks keep this cheap: the change counter skips frames without a write, and the text
  // comparison skips writes that repeat the same text. `done_` forces the first pass, since an
  // empty label would otherwise equal the empty `fitted_`.
  void Fit(engine::Text* t) {
    seenChanges_ = t->textChanges();
    if (done_ && t->text() == fitted_) return;
    done_ = true;
    fitted_ = t->text();  // keeps its capacity: no allocation once grown
    // The width is read just when the text changes, so a later resize of the rect has no effect
    // until the next new text.
    const float width = gameObject->rect->Size().x;
    // Restarts from the largest size each time, so a short title after a long one grows back. At
    // most six steps down are taken, and the smallest size is accepted without being measured, so
    // a very long line can still overflow there.
    int size = Style::kFontSmall;
    while (size > kMinSize && Widest(t->text(), size, t->bold) > width) --size;
    if (t->fontSize != size) t->fontSize = size;
  }
  static constexpr int kMinSize = Style::kFontSmall - 6;
  // Measures line by line and returns the widest. For "ab\ncde" it measures "ab", drops three
  // characters, measures "cde" and stops at npos. Empty text is measured once as an empty line.
  static float Widest(std::string_view text, int size, bool bold) {
    float w = 0;
    while (true) {
      const size_t end = text.find('\n');
      w = std::max(w, engine::TextMetrics::Measure(text.substr(0, end), size, bold).x);
      if (end == std::string_view::npos) return w;
      text.remove_prefix(end + 1);
    }
  }
  engine::Text* text_ = nullptr;
  std::string fitted_;
  uint32_t seenChanges_ = 0;
  bool done_ = false;
};

}  // namespace

// Call once per manager: rows and pages are appended to its lists, so a second call would double
// them. Without a manager nothing is built; without `ui` the tabs simply get no dots.
void BuildQuestScreen(QuestManager* q, UIManager* ui, GameObject* popups) {
  if (!q) return;
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "QuestPopUp", "퀘스트", kPopupW, Style::kFullPopupH);
  q->obj_QuestScreen = f.root;
  if (f.close) f.close->onClick.Add([q] { q->QuestScreenClose(); });

  Rect body = Layout::Area(f.body);
  // Tabs are cut from the top and claim-all from the bottom before the pages take the rest. Both
  // pages share that rect, as one is shown at a time.
  const std::vector<Rect> tabs = Layout::Row(Layout::CutTop(body, Style::kTabHeight), 2, 6);
  const Rect claimAll = Layout::CutBottom(body, Style::kButtonHeight);
  auto* look = f.body->AddComponent<Widgets::TabLook>();
  const char* labels[2] = {"일일 퀘스트", "반복 퀘스트"};
  const int dots[2] = {RedDot::kDailyQuest, RedDot::kRepeatQuest};
  for (int type = 0; type < 2; ++type) {
    engine::Button* tab = Widgets::MakeButton(f.body, "TabBtn" + std::to_string(type), labels[type],
                                              tabs[static_cast<size_t>(type)], ButtonKind::Small, [q, type] { q->tabBtn(type); });
    GameObject* page = Widgets::Node(f.body, "Page" + std::to_string(type), body);
    Layout::ScrollList list = Layout::MakeScrollList(page, "Rows", Layout::Area(page));
    const int n = type == 0 ? QuestManager::kDailyCount : QuestManager::kRepeatCount;
    auto& rows = type == 0 ? q->QuestInfo_Daily : q->QuestInfo_Repeat;
    for (int i = 0; i < n; ++i) rows.push_back(QuestRow(q, list, type, i));
    // Daily is pushed first, so the slot index equals the tab index given to tabBtn. The daily
    // page starts active to match iTabIndex 0.
    q->obj_QuestSlot.push_back(page);
    page->SetActive(type == 0);
    look->Add(tab, page);
    // The main screen keeps the list dots until their tabs exist.
    if (GameObject* dot = ui ? ui->obj_MenuNotice[static_cast<size_t>(dots[type])] : nullptr) {
      // The existing dot is moved, not copied, so the pointer in obj_MenuNotice still controls it.
      // Its rect is set after the move because it is computed in the tab's area.
      dot->SetParent(tab->gameObject);
      const Rect r = Layout::Place(Layout::Inset(Layout::Area(tab->gameObject), 2), Style::kRedDotSize, Style::kRedDotSize, 1, 0);
      dot->rect->SetRect(r.x, r.y, r.w, r.h);
    }
  }
  look->Refresh();
  engine::Button* all = Widgets::MakeButton(f.body, "AllRewardBtn", "모두 받기",
                                            Layout::Center(claimAll, kClaimAllW, Style::kButtonHeight), ButtonKind::Primary,
                                            [q] { q->AllReward(); });
  // Disabled-looking while no row of the tab shown is ready: each is claimed (its button put
  // away) or blocked.
  Widgets::ShowEnabledWhile(all, [q] {
    // Reads the tab index and the row objects afresh on each call, so tab changes and redraws need
    // no notification. Null rows are skipped, and a list without a ready row gives false.
    for (const QuestInfo* row : q->iTabIndex == 0 ? q->QuestInfo_Daily : q->QuestInfo_Repeat)
      if (row && row->obj_RewardBtn && row->obj_RewardBtn->activeSelf() && row->obj_blockImage &&
          !row->obj_blockImage->activeSelf())
        return true;
    return false;
  });
}

// Wires the glow, title and reward amount into the manager. Both texts start empty, so the banner
// says nothing until the manager writes them. The result is the canvas, not the button; it is null
// without a manager.
GameObject* BuildMissionBanner(MissionManager* m) {
  if (!m) return nullptr;
  // Its own canvas above the battle feedback: damage numbers pass under the opaque banner.
  GameObject* canvas = engine::CreateCanvas("HudCanvas", Style::kOrderHud);
  engine::Button* banner = Widgets::MakeButton(canvas, "MissionBanner", "", kBanner, ButtonKind::Plain,
                                               [m] { m->MissionRewardGetBtn(); });
  engine::Image* back = banner->gameObject->GetComponent<engine::Image>();
  if (back) {
    back->color = Style::kInset;
    back->outlineColor = Style::kPanelEdge;
    back->outlineWidth = Style::kEdgeWidth;
  }
  GameObject* b = banner->gameObject;
  m->obj_RewardGetEffect = Glow(b, "RewardGetEffect");
  Rect a = Layout::Inset(Layout::Area(b), 10, 8);
  // The reward strip is cut off first, so the title label gets the area left above it.
  const Rect reward = Layout::CutBottom(a, kBannerIcon + 4, 4);
  engine::Text* label = Widgets::ButtonLabel(banner);
  label->SetText("");
  label->gameObject->rect->SetRect(a.x, a.y, a.w, a.h);
  label->fontSize = Style::kFontSmall;
  label->alignment = engine::TextAnchor::MiddleLeft;
  label->bold = true;
  // Wrapping must stay off: FitLines measures lines split at '\n', and automatic breaks would make
  // its widths wrong.
  label->wrap = false;
  label->gameObject->AddComponent<FitLines>();
  m->text_MissionTitle = label;
  // A copy, because CutLeft shrinks the rect it is given: the icon takes the left part and the
  // amount label the remainder.
  Rect r = reward;
  Widgets::Icon(b, "Ruby", CurrencyOf(Currency::Ruby).sprite, Layout::CutLeft(r, kBannerIcon, Style::kIconGap));
  m->text_MissionRewardAmount = Widgets::FitAmount(
      Widgets::Label(b, "RewardAmount", "", r, Style::kFontSmall, Style::kText, engine::TextAnchor::MiddleLeft, true));
  return canvas;
}
