/*
 * Builds the widgets of five growth screens: promotion, dragon altar, collection, costumes and
 * level rewards. Each Build function lays out a page or popup, stores pointers to the changing
 * parts in its manager's fields, and binds the buttons to the manager's methods; from then on the
 * manager drives what is shown. Layout works by cutting strips off a rectangle that shrinks with
 * each cut, so the order of the cuts is the layout. Siblings built later lie over earlier ones,
 * which is why covers come last and veils meant to sit under a label are moved to the front of the
 * list. Handlers keep the manager's raw pointer, so the manager must outlive the widgets.
 */
#include "growth/GrowthScreens.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/StageManager.h"
#include "data/Currency.h"
#include "data/Utility.h"
#include "growth/AltarDragonPose.h"
#include "growth/CharacterLevelRewardManager.h"
#include "growth/CollectionManager.h"
#include "growth/CostumeManager.h"
#include "growth/DragonAltarManager.h"
#include "growth/PromotionManager.h"
#include "ui/Layout.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;
using Widgets::ButtonKind;

namespace {

// Shared by the popups below; the promotion options use this width with a height of their own.
constexpr float kPopupW = 680;
constexpr float kPopupH = Style::kFullPopupH;

engine::Text* Small(GameObject* parent, const std::string& name, const std::string& text, Rect r,
                    engine::TextAnchor align = engine::TextAnchor::MiddleLeft, engine::Color c = Style::kText) {
  return Widgets::Label(parent, name, text, r, Style::kFontSmall, c, align);
}

engine::Button* SmallButton(GameObject* parent, const std::string& name, const std::string& label, Rect r,
                            std::function<void()> fn) {
  engine::Button* b = Widgets::MakeButton(parent, name, label, r, ButtonKind::Small, std::move(fn));
  // The size is set on the finished label because MakeButton is given no font size here.
  Widgets::ButtonLabel(b)->fontSize = Style::kFontSmall;
  return b;
}

// A bar (inset back, filled front) at r; returns the fill.
engine::Image* Bar(GameObject* parent, const std::string& name, Rect r, engine::Color fill) {
  // The fill is a child of this back panel. Callers rely on that: they reach the track through the
  // fill's parent to centre text over the whole bar or to recolour it.
  engine::Image* back = Widgets::Panel(parent, name, r, Style::kInset, false);
  back->raycastTarget = false;
  GameObject* f = Widgets::FillNode(back->gameObject, "Fill");
  auto* img = f->AddComponent<engine::Image>();
  // The Filled type is what makes fillAmount cut the picture; the bar starts empty until a manager
  // sets it.
  img->type = engine::ImageType::Filled;
  img->color = fill;
  img->fillAmount = 0;
  img->raycastTarget = false;
  return img;
}

// A lock toggle button with its "잠금" mark; returns the mark object.
GameObject* LockButton(GameObject* parent, Rect r, std::function<void()> fn) {
  // The mark covers the whole button but takes no raycasts, so a locked slot can still be tapped
  // to unlock it. Only the mark is returned, as the managers switch nothing else here.
  engine::Button* b = SmallButton(parent, "LockBtn", "잠금", r, std::move(fn));
  engine::Image* mark = Widgets::Panel(b->gameObject, "Locked", Layout::Area(b->gameObject), Style::kDanger, false);
  mark->raycastTarget = false;
  mark->cornerRadius = Style::kButtonRadius;
  Small(mark->gameObject, "Text", "잠김", Layout::Area(mark->gameObject), engine::TextAnchor::MiddleCenter);
  mark->gameObject->SetActive(false);
  return mark->gameObject;
}

// A plain coloured image at r, not a bounded panel: row backgrounds and veils of scroll rows,
// which scroll past the canvas by design.
engine::Image* Plain(GameObject* parent, const std::string& name, Rect r, engine::Color c) {
  auto* img = Widgets::Node(parent, name, r)->AddComponent<engine::Image>();
  img->color = c;
  img->cornerRadius = Style::kButtonRadius;
  // Several of these images lie over buttons, where taking the pointer would block the press.
  img->raycastTarget = false;
  return img;
}

// A price beside the button that spends it: the currency's icon, then the amount in its colour,
// the pair centred in r. Returns the amount's label.
engine::Text* PriceLabel(GameObject* parent, const std::string& name, const std::string& text, Rect r, Currency c) {
  constexpr float kIcon = 36, kAmountW = 130;
  // The pair has a fixed width, so the icon does not move when the amount changes length. The icon
  // must be cut off first: the label then takes what is left of the pair.
  Rect pair = Layout::Center(r, kIcon + Style::kIconGap + kAmountW, r.h);
  Widgets::Icon(parent, name + "Icon", CurrencyOf(c).sprite,
                Layout::Center(Layout::CutLeft(pair, kIcon, Style::kIconGap), kIcon, kIcon));
  return Widgets::FitAmount(Widgets::Label(parent, name, text, pair, Style::kFontBody, Style::kCurrency[static_cast<size_t>(c)],
                                           engine::TextAnchor::MiddleLeft, true));
}

// While a trial runs its page is put away; the column then says so instead of going blank,
// and the page comes back once the trial is over (won or lost).
class TrialCover : public engine::Component {
 public:
  // All three links are set right after the component is added. LateUpdate uses them without a
  // null check, so none may be left out.
  PromotionManager* promotion = nullptr;
  GameObject* page = nullptr;
  GameObject* caption = nullptr;
  void LateUpdate() override {
    // The column's pages are the siblings in the page's own place (the tab buttons are not).
    // They are looked at again only when the column's children changed (shown, hidden, moved).
    const GameObject* column = page->parent();
    if (!known_ || column->layoutEpoch_ != seenEpoch_) {
      anyPage_ = false;
      for (GameObject* c : column->children())
        if (c != caption && c->activeSelf() && c->rect && c->rect->sizeDelta() == page->rect->sizeDelta() &&
            c->transform.localPosition() == page->transform.localPosition())
          anyPage_ = true;
      seenEpoch_ = column->layoutEpoch_;
      known_ = true;
    }
    // Works on a copy, so opening the page below does not alter the cached answer; that is renewed
    // by the next change of the column's epoch.
    bool anyPage = anyPage_;
    const bool trial = StageManager::bPromotionBossChallengeFlag;
    // Nothing is shown and no trial runs, so the trial has ended and the page is brought back.
    // Setting the copy to true keeps the caption hidden in this same frame.
    if (!anyPage && !trial && gameObject->activeInHierarchy()) {
      promotion->PromotionScreenOpen();
      anyPage = true;
    }
    // The caption is touched only when its state differs, so an unchanged column is not given a
    // SetActive call each frame.
    if (caption->activeSelf() != !anyPage) caption->SetActive(!anyPage);
  }

 private:
  // Forces the first scan even if the column's epoch happens to equal the starting value of
  // seenEpoch_.
  bool anyPage_ = false, known_ = false;
  uint32_t seenEpoch_ = 0;
};

}  // namespace

// ---- Promotion: the 승급 page and the option popup.

void BuildPromotionScreen(PromotionManager* m, GameObject* page, GameObject* screen, GameObject* popups) {
  // What the page already held is hidden, not destroyed, before the new widgets are added.
  for (size_t i = 0; i < page->childCount(); ++i) page->child(i)->SetActive(false);
  if (GameObject* column = page->parent(); column && column->rect && page->rect) {
    // The caption hangs on the column, so the page's rectangle is converted to column coordinates
    // to land in the same place.
    const Rect r = Layout::Relative(page->rect->WorldRect(), column->rect->WorldRect());
    engine::Text* caption = Widgets::Label(column, "TrialCaption", "승급전 진행 중", r, Style::kFontBody,
                                           Style::kTextSecondary, engine::TextAnchor::MiddleCenter, true);
    caption->gameObject->SetActive(false);
    // The watcher sits on the column because the page is inactive during a trial, and a component
    // on it would not be updated then.
    auto* cover = column->AddComponent<TrialCover>();
    cover->promotion = m;
    cover->page = page;
    cover->caption = caption->gameObject;
  }
  Rect a = Layout::Inset(Layout::Area(page), 8);
  // The emblem takes its picture's native size (48).
  Rect head = Layout::CutTop(a, 48, 8);
  Rect emblem = Layout::CutLeft(head, 48, 8);
  m->image_PromotionGrade = Widgets::Icon(page, "Emblem", "promotion_grade_0", emblem);
  m->image_PromotionGrade->gameObject->SetActive(false);
  // Emblem and button are cut from the two ends of the head row first, and the grade name takes
  // the rest.
  Rect optBtn = Layout::CutRight(head, 120, 8);
  m->text_PromotionGradeName = Small(page, "GradeName", "", head);
  // The button is 56 high in a row of 48, so it is raised by 4 to overhang equally above and
  // below.
  engine::Button* opt = SmallButton(page, "OptionBtn", "옵션", {optBtn.x, optBtn.y - 4, optBtn.w, 56},
                                    [m] { m->PromotionOptionPopUpBtn(); });
  // Entry 0 is the dot on the option button; the three presets use entries 1 to 3.
  m->obj_Notice[0] = Widgets::Panel(opt->gameObject, "Notice", {optBtn.w - 18, -4, Style::kRedDotSize, Style::kRedDotSize},
                                    Style::kRedDot, false)->gameObject;
  m->obj_Notice[0]->SetActive(false);
  // Extra room below the head row, which the taller option button overhangs by 4.
  Layout::CutTop(a, 8, 0);
  const int cols = 4;
  // Three gaps of 8 lie between four columns: a width of 424 gives (424 - 24) / 4 = 100 for each
  // cell.
  const float cw = (a.w - (cols - 1) * 8) / cols;
  std::vector<Rect> cells = Layout::Grid(a, cols, PromotionManager::kGrades, {cw, 56}, 8);
  for (int i = 0; i < PromotionManager::kGrades; ++i) {
    const Rect c = cells[static_cast<size_t>(i)];
    // Each trial stacks a finished panel and a challenge button in one cell. The finished panel
    // starts hidden and the button starts shown, until the manager switches them.
    GameObject* slot = Widgets::Node(page, "Trial" + std::to_string(i), c);
    engine::Image* done = Widgets::Panel(slot, "Complete", Layout::Area(slot), Style::kInset, false);
    Small(done->gameObject, "Text", "완료", Layout::Area(done->gameObject), engine::TextAnchor::MiddleCenter,
          Style::kTextSecondary);
    done->gameObject->SetActive(false);
    m->obj_ChallengeComplete[static_cast<size_t>(i)] = done->gameObject;
    // The index is captured by value, as the loop variable is gone by the time the button is
    // pressed.
    engine::Button* b = SmallButton(slot, "ChallengeBtn", PromotionManager::sPromotionGradeName(i),
                                    Layout::Area(slot), [m, i] { m->PromotionChallengeBtn(i); });
    m->obj_ChallengeBtn[static_cast<size_t>(i)] = b->gameObject;
    engine::Image* lock = Widgets::Panel(b->gameObject, "LevelLock", Layout::Area(b->gameObject), engine::Color(0, 0, 0, 0.55f), false);
    lock->raycastTarget = false;
    lock->cornerRadius = Style::kButtonRadius;
    // The veil is added after the button's label, so it is moved to the front of the list to
    // darken the button without covering the text.
    lock->gameObject->SetAsFirstSibling();
    Widgets::FollowVeil(b, lock);
    m->obj_LevelLock[static_cast<size_t>(i)] = lock->gameObject;
  }
  // Without a separate screen object, the page itself is what the manager opens and closes.
  m->obj_PromotionScreen = screen ? screen : page;

  // The option popup.
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "PromotionOptionPopUp", "승급 옵션", kPopupW, 900);
  m->obj_OptionPopUp = f.root;
  Rect b = Layout::PopupContent(f.body, Style::kMargin);
  // The three presets take the top strip. The action row is then cut from the bottom, and the slot
  // rows share what lies between.
  std::vector<Rect> presets = Layout::Row(Layout::CutTop(b, Style::kSmallButtonHeight), 3);
  for (int p = 0; p < 3; ++p) {
    engine::Button* pb = SmallButton(f.body, "Preset" + std::to_string(p), "프리셋 " + std::to_string(p + 1),
                                     presets[static_cast<size_t>(p)], [m, p] { m->PromotionFreesetBtn(p); });
    // The highlight is a faint white layer over the whole button, hidden at first and deaf to the
    // pointer so the preset stays pressable.
    engine::Image* hl = Widgets::Panel(pb->gameObject, "Select", Layout::Area(pb->gameObject), engine::Color(1, 1, 1, 0.18f), false);
    hl->raycastTarget = false;
    hl->cornerRadius = Style::kButtonRadius;
    hl->gameObject->SetActive(false);
    m->obj_FreesetSelect[static_cast<size_t>(p)] = hl->gameObject;
    GameObject* dot = Widgets::Panel(pb->gameObject, "Notice", {presets[0].w - 18, -4, Style::kRedDotSize, Style::kRedDotSize},
                                     Style::kRedDot, false)->gameObject;
    dot->SetActive(false);
    // Shifted by one because entry 0 belongs to the option button on the page: preset 2 uses entry
    // 3.
    m->obj_Notice[static_cast<size_t>(p) + 1] = dot;
  }
  Rect bottom = Layout::CutBottom(b, Style::kButtonHeight);
  std::vector<Rect> rows = Layout::Column(b, PromotionManager::kSlots, 8);
  for (int i = 0; i < PromotionManager::kSlots; ++i) {
    Rect r = rows[static_cast<size_t>(i)];
    engine::Image* row = Widgets::Panel(f.body, "Slot" + std::to_string(i), r, Style::kInset, false);
    Rect inner = Layout::Inset(Layout::Area(row->gameObject), Style::kGap, 6);
    // The lock's strip is cut before the text is placed, so a long option text gets only the width
    // left of the button.
    Rect lock = Layout::CutRight(inner, 100);
    m->text_Slot[static_cast<size_t>(i)] = Small(row->gameObject, "Text", "", inner);
    m->obj_SlotLock[static_cast<size_t>(i)] = LockButton(row->gameObject, lock, [m, i] { m->PromotionLockBtn(i); });
    // Built after the text and the lock button, so it lies over both. It starts shown: a slot
    // looks closed until the manager hides its cover.
    engine::Image* cover = Widgets::Panel(row->gameObject, "Disable", Layout::Area(row->gameObject), Style::kDisabledFill, false);
    Small(cover->gameObject, "Text", "승급 시 열립니다", Layout::Area(cover->gameObject), engine::TextAnchor::MiddleCenter,
          Style::kTextDisabled);
    m->obj_SlotDisable[static_cast<size_t>(i)] = cover->gameObject;
    m->obj_SlotRow[static_cast<size_t>(i)] = row->gameObject;
  }
  std::vector<Rect> act = Layout::Row(bottom, 2);
  m->text_OptionChangePrice = PriceLabel(f.body, "Price", "20", act[0], Currency::Sapphire);
  engine::Button* reroll = Widgets::MakeButton(f.body, "OptionChangeBtn", "옵션 변경", act[1], ButtonKind::Primary);
  // Click, down and up are all bound because the same button serves a tap and a hold: down starts
  // the hold, up ends it, and click handles the tap.
  reroll->onClick.Add([m] { m->OptionChangeBtnClick(); });
  reroll->onDown.Add([m] { m->OptionChangeBtnDown(); });
  reroll->onUp.Add([m] { m->OptionChangeBtnUp(); });
}

// ---- The dragon altar.

void BuildDragonAltarScreen(DragonAltarManager* m, GameObject* popups) {
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "DragonAltar", "용의 제단", kPopupW, kPopupH);
  m->obj_DragonAltarScreen = f.root;
  // Adds the altar's own closing to the popup's close button. It ends a running merge or figure
  // change and lowers the popup count that DragonAltarScreenOpen raised.
  f.close->onClick.Add([m] { m->DragonAltarScreenClose(); });
  Rect b = Layout::PopupContent(f.body, Style::kMargin);
  Rect stone = Layout::CutTop(b, 150);
  // The figure takes a 150 by 150 square at the left; title, gauge and merge row are stacked in
  // what remains.
  Rect figure = Layout::CutLeft(stone, 150);
  // Inset so the breathing pulse stays inside the figure's box.
  const Rect drawn = Layout::Inset(figure, 6);
  for (int i = 0; i < 3; ++i) {
    // All three figures share one rectangle, so a change of figure is only a change of which one
    // is active, as FigureShow does it.
    engine::Image* img = Widgets::Icon(f.body, "Dragon" + std::to_string(i), AltarDragonPose::Sprite(i, false), drawn);
    GameObject* o = img->gameObject;
    engine::Animator* anim = nullptr;
    if (i > 0) {  // the grown figures breathe fire once they take over
      anim = o->AddComponent<engine::Animator>();
      anim->controller = &AltarDragonPose::Controller();
      m->anim_Dragon[static_cast<size_t>(i)] = anim;
    }
    // Figure 0 has no animator, so its pose gets null and its anim_Dragon entry stays null.
    // FigureShow sets the animator flag only for figures above 0.
    o->AddComponent<AltarDragonPose>()->Set(i, anim);
    m->obj_Dragon[static_cast<size_t>(i)] = o;
    // Starts on the first figure, which stands for fewer than three open stages; loading then puts
    // up the right one.
    o->SetActive(i == 0);
  }
  // The flash while a figure changes: a glow that swells and fades over the change's wait.
  engine::Image* change = Widgets::Icon(f.body, "ChangeEffect", "fx_glow", drawn);
  change->raycastTarget = false;
  // Both tweens last as long as the wait in cou_ViewDragonSet, so the glow has faded just when the
  // new figure appears. Change the three times together.
  engine::Tween::Add(change->gameObject, engine::TweenKind::Alpha, {0.9f, 0}, {0, 0}, 1.7f);
  engine::Tween::Add(change->gameObject, engine::TweenKind::Scale, {0.6f, 0.6f}, {1, 1}, 1.7f)->ease = engine::Ease::EaseOut;
  // Starts hidden; the altar switches it off and on again, which plays the glow anew for each
  // change.
  change->gameObject->SetActive(false);
  m->obj_DragonChangeEffect = change->gameObject;
  // Bold: the crystal's purple reads as large text on the panel.
  m->text_StageTitle = Widgets::Label(f.body, "StageTitle", "여의주 0단계", Layout::CutTop(stone, 40), Style::kFontBody,
                                      Style::kDragonCrystal, engine::TextAnchor::MiddleCenter, true);
  Rect gauge = Layout::CutTop(stone, 32);
  m->image_StoneGauge = Bar(f.body, "StoneGauge", gauge, Style::kDragonCrystalDeep);
  // The text hangs on the track, not on the fill, so it stays centred on the whole bar. The
  // starting texts match an altar with no experience: 0 of 1000, at a price of 100.
  m->text_StoneGauge = Widgets::FitAmount(Small(m->image_StoneGauge->gameObject->parent(), "Text", "0/1000",
                                                Layout::Area(m->image_StoneGauge->gameObject->parent()),
                                                engine::TextAnchor::MiddleCenter));
  m->text_StoneGauge->outlineColor = Style::kTextOutline;  // readable on the crystal fill (white alone 3:1)
  // A tiny node at the middle of the gauge's upper edge. The merge reads only its position, to
  // place the floating gain text.
  m->obj_MergeTextAnchor = Widgets::Node(f.body, "MergeTextAnchor", {gauge.x + gauge.w / 2, gauge.y, 1, 1});
  std::vector<Rect> merge = Layout::Row(stone, 2);
  m->text_MergePrice = PriceLabel(f.body, "MergePrice", "100", merge[0], Currency::DragonCrystal);
  engine::Button* mb = Widgets::MakeButton(f.body, "MergeBtn", "합성", merge[1], ButtonKind::Primary);
  // A tap merges once through click, while down starts the repeating hold and up ends it. Without
  // the up handler a hold would run on until the screen closes.
  mb->onClick.Add([m] { m->MergeBtnClick(); });
  mb->onDown.Add([m] { m->MergeBtnDown(); });
  mb->onUp.Add([m] { m->MergeBtnUp(); });
  Rect bottom = Layout::CutBottom(b, Style::kButtonHeight);
  std::vector<Rect> rows = Layout::Column(b, DragonAltarManager::kSlots, 8);
  // One row for each stage, with the same index in every array: opening stage i lights mark i,
  // plays effect i and uncovers slot i.
  for (int i = 0; i < DragonAltarManager::kSlots; ++i) {
    engine::Image* row = Widgets::Panel(f.body, "Slot" + std::to_string(i), rows[static_cast<size_t>(i)], Style::kInset, false);
    Rect inner = Layout::Inset(Layout::Area(row->gameObject), Style::kGap, 6);
    // Mark and spark share this 24-wide strip: the mark is 18 square and centred, and the spark
    // fills 24, so it swells a little past the mark.
    Rect mark = Layout::CutLeft(inner, 24, 8);
    engine::Image* lit = Widgets::Panel(row->gameObject, "Mark", Layout::Center(mark, 18, 18), Style::kDragonCrystal, false);
    lit->gameObject->SetActive(false);
    m->obj_StageMark[static_cast<size_t>(i)] = lit->gameObject;
    // The stage's opening: a spark over its mark that swells and fades.
    engine::Image* open = Widgets::Icon(row->gameObject, "OpenEffect", "fx_spark", Layout::Center(mark, 24, 24));
    open->raycastTarget = false;
    // The fade ends at zero alpha but does not switch the object off. The spark stays active and
    // unseen until DragonAltarScreenClose hides it.
    engine::Tween::Add(open->gameObject, engine::TweenKind::Alpha, {1, 0}, {0, 0}, 0.8f);
    engine::Tween::Add(open->gameObject, engine::TweenKind::Scale, {0.5f, 0.5f}, {1, 1}, 0.8f)->ease = engine::Ease::BackOut;
    open->gameObject->SetActive(false);
    m->obj_StageOpenEffect[static_cast<size_t>(i)] = open->gameObject;
    Rect lock = Layout::CutRight(inner, 100);
    m->text_Slot[static_cast<size_t>(i)] = Small(row->gameObject, "Text", "", inner);
    // The dragon's-anger options glow from gold to the crystal's violet (switched on per row).
    m->text_Slot[static_cast<size_t>(i)]->gradientTop = Style::kGold;
    m->text_Slot[static_cast<size_t>(i)]->gradientBottom = Style::kDragonCrystal;
    m->obj_SlotLock[static_cast<size_t>(i)] = LockButton(row->gameObject, lock, [m, i] { m->LockBtn(i); });
    // Lies over the row's text and lock button, and starts shown. StoneGaugeFillSet hides the
    // covers below the open count.
    engine::Image* cover = Widgets::Panel(row->gameObject, "Cover", Layout::Area(row->gameObject), Style::kDisabledFill, false);
    // Slot indexes count from 0 and stages from 1, so the cover of slot 0 names stage 1.
    Small(cover->gameObject, "Text", "여의주 " + std::to_string(i + 1) + "단계에 열립니다", Layout::Area(cover->gameObject),
          engine::TextAnchor::MiddleCenter, Style::kTextDisabled);
    m->obj_SlotCover[static_cast<size_t>(i)] = cover->gameObject;
  }
  std::vector<Rect> act = Layout::Row(bottom, 2);
  // 40 is the reroll price with no slot locked; the altar rewrites the label when a lock changes.
  m->text_OptionChangePrice = PriceLabel(f.body, "Price", "40", act[0], Currency::Sapphire);
  engine::Button* reroll = Widgets::MakeButton(f.body, "OptionChangeBtn", "옵션 변경", act[1], ButtonKind::Primary);
  reroll->onClick.Add([m] { m->OptionChangeBtnClick(); });
  reroll->onDown.Add([m] { m->OptionChangeBtnDown(); });
  reroll->onUp.Add([m] { m->OptionChangeBtnUp(); });
  // The first stage's guide: a pulsing ring round the reroll button that rolls the new slot,
  // gone once the player presses it.
  engine::Image* guide = Plain(reroll->gameObject, "FirstStageGuide", Layout::Area(reroll->gameObject),
                              Style::kGold.WithAlpha(0.12f));
  guide->outlineColor = Style::kGold;
  guide->outlineWidth = 4;
  engine::Tween::Add(guide->gameObject, engine::TweenKind::Scale, {1, 1}, {1.06f, 1.12f}, 0.6f, engine::TweenStyle::PingPong);
  guide->gameObject->SetActive(false);
  m->obj_FirstStageGuide = guide->gameObject;
  // A second click handler beside the reroll's own. It hides the ring on each click, whether or
  // not the reroll could be paid.
  reroll->onClick.Add([g = guide->gameObject] { g->SetActive(false); });
}

// ---- The collection book and the medal shop.

void BuildCollectionScreen(CollectionManager* m, GameObject* popups) {
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "Collection", "컬렉션", kPopupW, kPopupH);
  m->obj_CollectionScreen = f.root;
  Rect b = Layout::PopupContent(f.body, Style::kMargin);
  std::vector<Rect> tabs = Layout::Row(Layout::CutTop(b, Style::kTabHeight), 2);
  auto* look = f.body->AddComponent<Widgets::TabLook>();
  const char* names[2] = {"도감", "메달 상점"};
  for (int t = 0; t < 2; ++t) {
    engine::Button* tb = SmallButton(f.body, "Tab" + std::to_string(t), names[t], tabs[static_cast<size_t>(t)],
                                     [m, t] { m->TabBtn(t); });
    // Both pages fill the same area under the tabs, so just one may be active; the book is shown
    // first.
    GameObject* page = Widgets::Node(f.body, "Page" + std::to_string(t), b);
    page->SetActive(t == 0);
    m->obj_Slot[static_cast<size_t>(t)] = page;
    look->Add(tb, page);
  }
  // The book: the level panel over the rows.
  GameObject* book = m->obj_Slot[0];
  Rect a = Layout::Area(book);
  engine::Image* level = Widgets::Panel(book, "Level", Layout::CutTop(a, 130), Style::kInset, false);
  Rect l = Layout::Inset(Layout::Area(level->gameObject), Style::kGap, 8);
  Rect btn = Layout::CutRight(l, 150);
  engine::Button* up = Widgets::MakeButton(level->gameObject, "LevelUpBtn", "레벨업", Layout::Center(btn, 150, 56),
                                           ButtonKind::Small, [m] { m->CollectionLevelUpBtn(); });
  m->text_LevelUpBtn = Widgets::ButtonLabel(up);
  // Fully transparent at first. The manager tints the button through this image, which lies under
  // the label so the word stays readable.
  m->image_LevelUpBtn = Widgets::Panel(up->gameObject, "Veil", Layout::Area(up->gameObject), engine::Color(0, 0, 0, 0), false);
  m->image_LevelUpBtn->raycastTarget = false;
  m->image_LevelUpBtn->cornerRadius = Style::kButtonRadius;
  m->image_LevelUpBtn->gameObject->SetAsFirstSibling();
  Widgets::FollowVeil(up, m->image_LevelUpBtn);
  std::vector<Rect> lines = Layout::Column(l, 3, 4);
  std::vector<Rect> top = Layout::Row(lines[0], 2);
  m->text_Level = Widgets::Label(level->gameObject, "LevelText", "LV.1", top[0], Style::kFontBody, Style::kText,
                                 engine::TextAnchor::MiddleLeft, true);
  // The rubies a level-up pays, with the ruby's icon before them.
  auto rubies = [](GameObject* parent, const std::string& name, Rect r) {
    constexpr float kIcon = 28, kAmountW = 90;
    Rect block = Layout::CutRight(r, kIcon + Style::kIconGap + kAmountW);
    Widgets::Icon(parent, name + "Icon", CurrencyOf(Currency::Ruby).sprite,
                  Layout::Center(Layout::CutLeft(block, kIcon, Style::kIconGap), kIcon, kIcon));
    return Widgets::FitAmount(Small(parent, name, "", block, engine::TextAnchor::MiddleLeft, Style::kRuby));
  };
  m->text_LevelReward = rubies(level->gameObject, "Reward", top[1]);
  m->text_LevelReward->SetText("+100");
  m->image_ExpFill = Bar(level->gameObject, "ExpBar", Layout::Inset(lines[1], 0, 4), Style::kMedalDeep);
  // The track in the edge colour: an inset track would vanish on the inset level panel.
  m->image_ExpFill->gameObject->parent()->GetComponent<engine::Image>()->color = Style::kPanelEdge;
  m->text_Exp = Widgets::FitAmount(Small(m->image_ExpFill->gameObject->parent(), "Exp", "0/80",
                                         Layout::Area(m->image_ExpFill->gameObject->parent()), engine::TextAnchor::MiddleCenter));
  m->text_Exp->outlineColor = Style::kTextOutline;  // readable on the medal-gold fill as on the track
  m->text_LevelAbility = Small(level->gameObject, "Ability", "공격력 0% 증가", lines[2]);
  // The level-up notice: a banner over the level panel with the new level, the rubies paid
  // and the new bonus; it holds a moment, fades and hides itself.
  engine::Image* notice = Widgets::Panel(level->gameObject, "LevelUpNotice", Layout::Area(level->gameObject), Style::kInset);
  notice->raycastTarget = false;
  GameObject* n = notice->gameObject;
  // Stops the banner and its labels from catching the pointer, so the level-up button underneath
  // can be pressed again while the notice is up.
  n->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  Rect na = Layout::Inset(Layout::Area(n), Style::kGap, 8);
  std::vector<Rect> nl = Layout::Column(na, 2, 4);
  std::vector<Rect> head = Layout::Row(nl[0], 2);
  m->text_LevelUpNoticeLevel = Widgets::Label(n, "Level", "", head[0], Style::kFontHeading, Style::kGold,
                                              engine::TextAnchor::MiddleLeft, true);
  m->text_LevelUpNoticeReward = rubies(n, "Reward", head[1]);
  m->text_LevelUpNoticeAbility = Small(n, "Ability", "", nl[1], engine::TextAnchor::MiddleLeft);
  engine::Tween* fade = engine::Tween::Add(n, engine::TweenKind::Alpha, {1, 0}, {0, 0}, 0.4f);
  // With the fade of 0.4 the notice lasts 1.6 seconds in all. The finish handler then switches the
  // object off, leaving it ready to be shown again.
  fade->delay = 1.2f;
  fade->onFinished.Add([n] { n->SetActive(false); });
  n->SetActive(false);
  m->obj_LevelUpNotice = n;
  // The list takes what the level panel left of the page, so the panel stays in place while the
  // rows scroll.
  Layout::ScrollList list = Layout::MakeScrollList(book, "Rows", a);
  for (int r = 0; r < CollectionManager::kRows; ++r) {
    GameObject* row = Layout::AddRow(list, "Row" + std::to_string(r), Style::kRowHeight);
    auto* info = row->AddComponent<CollectionInfo>();
    // Added first, so it lies behind everything else in the row.
    Plain(row, "Back", Layout::Area(row), Style::kInset);
    Rect ra = Layout::Inset(Layout::Area(row), Style::kGap, 8);
    Rect button = Layout::CutRight(ra, 150);
    // Three cells of 64 with two gaps of 8, so 208 in width, are cut for the item pictures. The
    // rewards get the space between them and the button.
    std::vector<Rect> items = Layout::Row(Layout::CutLeft(ra, 3 * 64 + 2 * 8), 3, 8);
    for (size_t k = 0; k < 3; ++k) {
      Rect it = items[k];
      Rect icon = Layout::CutTop(it, 56, 2);
      info->image_RewardItemBg[k] = Widgets::Icon(row, "Frame" + std::to_string(k), "frame_grade_0", Layout::Center(icon, 56, 56));
      // The item is 44 in a frame of 56, which leaves 6 of the frame visible on each side.
      info->image_RewardItem[k] = Widgets::Icon(row, "Item" + std::to_string(k), "", Layout::Center(icon, 44, 44));
      info->text_CollectionAmount[k] =
          Widgets::FitAmount(Small(row, "Amount" + std::to_string(k), "0/1", it, engine::TextAnchor::MiddleCenter));
    }
    std::vector<Rect> rewards = Layout::Column(ra, 3, 0);
    // Each step pays medals and rubies (their icons say which); "x n" is the steps to claim.
    const char* rewardIcons[2] = {"icon_medal", "icon_ruby"};
    for (size_t k = 0; k < 2; ++k) {
      // The icon is cut from a copy and the rest is written back, so the amount placed below
      // starts after its icon.
      Rect line = rewards[k];
      // The icon is at most 28 high and shrinks with a lower line, so it doesn't run into the next
      // one.
      const float ic = std::min(line.h, 28.0f);
      Widgets::Icon(row, k == 0 ? "MedalIcon" : "RubyIcon", rewardIcons[k], Layout::CutLeft(line, ic, Style::kIconGap));
      rewards[k] = line;
    }
    info->text_CollectionRewardAmount[0] =
        Widgets::FitAmount(Small(row, "Medal", "+10", rewards[0], engine::TextAnchor::MiddleLeft, Style::kMedal));
    info->text_CollectionRewardAmount[1] =
        Widgets::FitAmount(Small(row, "Ruby", "+100", rewards[1], engine::TextAnchor::MiddleLeft, Style::kRuby));
    Rect steps = rewards[2];
    Small(row, "StepsCaption", "보상", Layout::CutLeft(steps, 48, 4), engine::TextAnchor::MiddleLeft, Style::kTextSecondary);
    info->text_RewardAmount = Widgets::FitAmount(Small(row, "Steps", "x1", steps, engine::TextAnchor::MiddleLeft));
    engine::Button* claim = SmallButton(row, "RewardBtn", "받기", Layout::Center(button, 150, 56),
                                        [info] { info->CollectionRewardBtn(); });
    info->text_RewardBtn = Widgets::ButtonLabel(claim);
    info->image_RewardBtn = Plain(claim->gameObject, "Veil", Layout::Area(claim->gameObject), CollectionManager::color_RewardBtn[0]);
    // The veil goes under the label, so the button can be tinted while its word stays clear.
    info->image_RewardBtn->gameObject->SetAsFirstSibling();
    Widgets::FollowVeil(claim, info->image_RewardBtn);
    // Rows are added in order, so a position in this list is the row number. Building twice for
    // one manager would append a second set.
    m->_CollectionInfo.push_back(info);
  }
  // The shop: four tickets with their daily counts, six costumes.
  GameObject* shop = m->obj_Slot[1];
  // Entries 0 to 3 are tickets and 4 to 9 costumes. This order is shared with iShopBuyPrice and
  // ShopBuyBtn, so an entry can't be moved here alone.
  const char* labels[10] = {"모험 입장권", "용궁 입장권", "오행산 입장권", "둥지 입장권", "돌원숭이",
                            "태권숭이",   "장수루단",    "하여단",        "장군루단",    "제천대성"};
  std::vector<Rect> cells = Layout::Grid(Layout::Area(shop), 2, 10, {300, 150});
  for (int i = 0; i < 10; ++i) {
    engine::Image* cell = Widgets::Panel(shop, "Item" + std::to_string(i), cells[static_cast<size_t>(i)], Style::kInset, false);
    Rect c = Layout::Inset(Layout::Area(cell->gameObject), Style::kGap, 8);
    Small(cell->gameObject, "Name", labels[i], Layout::CutTop(c, 30, 4), engine::TextAnchor::MiddleCenter);
    Rect info = Layout::CutTop(c, 30, 4);
    // Only tickets have a count label. Costume cells cut the same strip and leave it empty, so the
    // buy buttons line up in every cell.
    if (i < 4)
      m->text_ShopLimit[static_cast<size_t>(i)] =
          Widgets::FitAmount(Small(cell->gameObject, "Limit", "0/0", info, engine::TextAnchor::MiddleCenter));
    engine::Button* buy = SmallButton(cell->gameObject, "BuyBtn",
                                      "메달 " + Utility::SetComma(CollectionManager::iShopBuyPrice[static_cast<size_t>(i)]),
                                      Layout::Center(c, 220, 56), [m, i] { m->ShopBuyBtn(i); });
    Widgets::PriceIcon(buy, "icon_medal");
    // Costumes alone can be sold out. Their array starts at 0, so item 4 uses entry 0 and item 9
    // entry 5. The cover comes after the buy button and so lies over it.
    if (i >= 4) {
      engine::Image* sold = Widgets::Panel(cell->gameObject, "SoldOut", Layout::Area(cell->gameObject), engine::Color(0, 0, 0, 0.75f), false);
      Widgets::Label(sold->gameObject, "Text", "보유 중", Layout::Area(sold->gameObject), Style::kFontBody, Style::kTextSecondary);
      sold->gameObject->SetActive(false);
      m->obj_SoldOut[static_cast<size_t>(i - 4)] = sold->gameObject;
    }
  }
}

// ---- Costumes.

void BuildCostumeScreen(CostumeManager* m, GameObject* popups) {
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "Costume", "코스튬", kPopupW, kPopupH);
  m->obj_CostumeScreen = f.root;
  // Gives the costume manager its own closing step when the popup's close button is pressed.
  f.close->onClick.Add([m] { m->CostumeScreenClose(); });
  Rect b = Layout::PopupContent(f.body, Style::kMargin);
  // Seven cells in four columns take two rows. The height is cut exactly, so the detail area gets
  // all that remains.
  Rect grid = Layout::CutTop(b, Layout::GridHeight(4, 7, 150));
  std::vector<Rect> cells = Layout::Grid(grid, 4, 7, {140, 150});
  // The grid holds seven rectangles, so kCostumes must not exceed seven without changing the grid
  // calls above.
  for (int i = 0; i < CostumeManager::kCostumes; ++i) {
    engine::Image* cell = Widgets::Panel(f.body, "Cell" + std::to_string(i), cells[static_cast<size_t>(i)], Style::kInset, true);
    GameObject* c = cell->gameObject;
    Rect ca = Layout::Inset(Layout::Area(c), 8);
    // The level strip is taken from the bottom first, so the icon is centred in the space above
    // it.
    Rect lv = Layout::CutBottom(ca, 28, 2);
    Widgets::Icon(c, "Icon", m->sprt_Costume[static_cast<size_t>(i)], Layout::Center(ca, 96, 96));
    m->text_CostumeEnchantLevel[static_cast<size_t>(i)] = Small(c, "Level", "", lv, engine::TextAnchor::MiddleCenter);
    // The button sits on the cell itself, which makes the whole cell the target and not just the
    // icon.
    engine::Button* sel = c->AddComponent<engine::Button>();
    sel->onClick.Add([m, i] { m->CostumeDetailSelectBtn(i); });
    // The frames cover the cell but take no raycasts, so a cell can be picked in any state. They
    // are built in the order select, equipped, disabled, so the dark one lies on top.
    auto frame = [&](const char* name, engine::Color col) {
      engine::Image* o = Widgets::Panel(c, name, Layout::Area(c), col, false);
      o->raycastTarget = false;
      o->gameObject->SetActive(false);
      return o->gameObject;
    };
    m->obj_CostumeSelectFrame[static_cast<size_t>(i)] = frame("Select", engine::Color(1, 1, 1, 0.15f));
    m->obj_CostumeEquipedFrame[static_cast<size_t>(i)] = frame("Equiped", engine::Color(0.24f, 0.81f, 0.48f, 0.35f));
    m->obj_CostumeDisableFrame[static_cast<size_t>(i)] = frame("Disable", engine::Color(0, 0, 0, 0.6f));
    // The helper hides every frame, so this one is shown again: a costume looks unavailable until
    // the manager says otherwise.
    m->obj_CostumeDisableFrame[static_cast<size_t>(i)]->SetActive(true);
  }
  // The detail area under the grid.
  engine::Image* detail = Widgets::Panel(f.body, "Detail", b, Style::kInset, false);
  GameObject* d = detail->gameObject;
  m->obj_DetailPopUp = d;
  Rect da = Layout::Inset(Layout::Area(d), Style::kMargin, Style::kGap);
  Rect head = Layout::CutTop(da, 96);
  m->image_Detail_Icon = Widgets::Icon(d, "Icon", "hero_1", Layout::CutLeft(head, 96));
  std::vector<Rect> hl = Layout::Column(head, 2, 4);
  m->text_Detail_Name = Widgets::Label(d, "Name", "", hl[0], Style::kFontHeading, Style::kText, engine::TextAnchor::MiddleLeft, true);
  m->text_Detail_EnchantLevel = Small(d, "Level", "", hl[1]);
  m->text_Detail_GetAbility = Small(d, "Ability", "", Layout::CutTop(da, 36));
  m->text_Detail_GetSpecialAbility = Widgets::Label(d, "Special", "", Layout::CutTop(da, 36), Style::kFontSmall, Style::kText,
                                                    engine::TextAnchor::MiddleLeft, false, true);
  m->text_Detail_GetConditionNotice = Small(d, "Condition", "", Layout::CutTop(da, 36), engine::TextAnchor::MiddleCenter,
                                            Style::kTextSecondary);
  Rect btns = Layout::CutBottom(da, Style::kButtonHeight);
  // Groups the buttons so the manager can show or hide them together, apart from the texts above.
  m->obj_DetailBtnGroup = Widgets::Node(d, "Buttons", btns);
  std::vector<Rect> two = Layout::Row(Layout::Area(m->obj_DetailBtnGroup), 2);
  m->obj_Detail_EquipBtn = Widgets::MakeButton(m->obj_DetailBtnGroup, "EquipBtn", "착용", two[0], ButtonKind::Primary,
                                               [m] { m->CostumeEquipBtn(); }, 0)->gameObject;
  // Takes the same place as the equip button and starts hidden, so one of the two can stand there
  // at a time.
  m->obj_Detail_ReleaseBtn = Widgets::MakeButton(m->obj_DetailBtnGroup, "ReleaseBtn", "해제", two[0], ButtonKind::Plain,
                                                 [m] { m->CostumeReleaseBtn(); }, 0)->gameObject;
  m->obj_Detail_ReleaseBtn->SetActive(false);
  // A node of its own around the enchant button; the manager's field points to this wrapper.
  GameObject* enchant = Widgets::Node(m->obj_DetailBtnGroup, "Enchant", two[1]);
  m->obj_Detail_EnchantBtn = enchant;
  // The enchant's price sits on its button, under the word, with the ruby it costs.
  engine::Button* eb = Widgets::MakeButton(enchant, "EnchantBtn", "", Layout::Area(enchant), ButtonKind::Confirm,
                                           [m] { m->CostumeEnchantBtn(); }, 0);
  {
    Rect ba = Layout::Area(eb->gameObject);
    Rect word = Layout::CutTop(ba, ba.h / 2, 0);
    // The button's own label would be centred over both lines, so it is hidden and replaced by the
    // word in the upper half and the price in the lower.
    Widgets::ButtonLabel(eb)->gameObject->SetActive(false);
    Widgets::Label(eb->gameObject, "Word", "강화", word, Style::kFontSmall, Style::kText, engine::TextAnchor::LowerCenter, true);
    const float ic = 24;
    const float priceW = 110;
    Rect price = Layout::Center(ba, ic + 4 + priceW, ba.h);
    // Cuts the icon off the centred block, and the amount then starts right after it.
    Widgets::Icon(eb->gameObject, "PriceIcon", "icon_ruby", Layout::CutLeft(price, ic, Style::kIconGap));
    m->text_Detail_EnchantPrice =
        Widgets::FitAmount(Small(eb->gameObject, "Price", "", price, engine::TextAnchor::MiddleLeft, Style::kText));
  }
  // A pale tint over the whole detail area. It takes no raycasts, so the buttons stay usable while
  // it shows.
  engine::Image* effect = Widgets::Panel(d, "EnchantEffect", Layout::Area(d), engine::Color(1, 1, 0.6f, 0.12f), false);
  effect->raycastTarget = false;
  effect->gameObject->SetActive(false);
  m->obj_Detail_EnchantEffect = effect->gameObject;
  // Hidden until needed, so the grid first appears without an empty detail area.
  d->SetActive(false);
}

// ---- Level milestones.

void BuildLevelRewardScreen(CharacterLevelRewardManager* m, GameObject* popups) {
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "LevelReward", "레벨 보상", kPopupW, kPopupH);
  m->obj_LevelRewardScreen = f.root;
  Rect b = Layout::PopupContent(f.body, Style::kMargin);
  m->text_AllBonusStat = Widgets::Label(f.body, "AllBonus", "최종 공격력 0%증가", Layout::CutTop(b, 40), Style::kFontBody,
                                        Style::kGold);
  Layout::ScrollList list = Layout::MakeScrollList(f.body, "Rows", b);
  for (int r = 0; r < CharacterLevelRewardManager::kRows; ++r) {
    GameObject* row = Layout::AddRow(list, "Row" + std::to_string(r), Style::kRowHeight);
    auto* info = row->AddComponent<CharacterLevelRewardInfo>();
    Plain(row, "Back", Layout::Area(row), Style::kInset);
    Rect ra = Layout::Inset(Layout::Area(row), Style::kGap, 8);
    // The button's strip is cut first, and level and bonus share the remaining width as two lines.
    Rect button = Layout::CutRight(ra, 150);
    std::vector<Rect> lines = Layout::Column(ra, 2, 4);
    info->text_RewardLevel = Widgets::Label(row, "Level", "", lines[0], Style::kFontBody, Style::kTextDisabled,
                                            engine::TextAnchor::MiddleLeft, true);
    info->text_BonusStat = Small(row, "Bonus", "", lines[1], engine::TextAnchor::MiddleLeft, Style::kTextDisabled);
    engine::Button* claim = SmallButton(row, "RewardBtn", "", Layout::Center(button, 150, 56), [info] { info->RewardBtn(); });
    // The amount is the claim button's own label, so the manager writes the number on the button
    // itself.
    info->text_RewardAmount = Widgets::ButtonLabel(claim);
    info->text_RewardAmount->color = Style::kRuby;
    // Ruby reads on inset, not on accent; the ruby edge shows the button on its inset row.
    auto* fill = claim->gameObject->GetComponent<engine::Image>();
    fill->color = Style::kInset;
    fill->outlineColor = Style::kRuby;
    fill->outlineWidth = Style::kEdgeWidth;
    Widgets::PriceIcon(claim, "icon_ruby");  // the claim pays this many rubies
    info->image_RewardBtn = Plain(claim->gameObject, "Veil", Layout::Area(claim->gameObject),
                                  CharacterLevelRewardInfo::color_BtnDisable);
    // Moved under the label and the ruby icon, which stay readable when the veil darkens the
    // button.
    info->image_RewardBtn->gameObject->SetAsFirstSibling();
    Widgets::FollowVeil(claim, info->image_RewardBtn);
    // The list keeps the order of the rows, so its index is the milestone's row number.
    m->_LevelRewarInfo.push_back(info);
  }
}
