// The stage screens: the top of the battle view (y 150-760), its notices and the stage-select popup.
#include <string>

#include "battle/StageManager.h"
#include "ui/Layout.h"
#include "ui/SmallWidgets.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;

namespace {

// Builds the stage widgets and stores pointers to them in the StageManager, which later fills,
// shows and hides them. BuildStageScreen calls one builder for the battle top, which also adds the
// notices, and one for the popup. Positions come from cutting strips off a shared rectangle, so
// the order of the cuts is the order on screen, and moving one shifts all that follow. Button and
// slider callbacks capture the manager's raw pointer, so it must outlive the widgets.
constexpr float kGaugeW = 420;
constexpr float kStageLabelW = 384;   // between the auto and boss buttons
constexpr float kAutoW = 110, kBossW = 132;
constexpr float kGaugeH = 28, kTimerH = 14;
// Display times of the battle notices (scaled seconds).
constexpr float kClearNoticeTime = 1.5f;
constexpr float kLevelUpNoticeTime = 1.5f;
constexpr float kPromotionNoticeTime = 2.5f;
constexpr float kNoticeH = 50;        // one title line at Style::kFontTitle
constexpr float kNoticeGap = 4;
constexpr float kPromotionIcon = 64;

// Returns the fill, not the track: callers change fillAmount, colour and sprite on it and reach
// the track through its parent.
engine::Image* Bar(GameObject* parent, const std::string& name, Rect r, engine::Color fill) {
  engine::Image* back = Widgets::Panel(parent, name, r, Style::kInset);
  // Half the height rounds the ends fully: 14 for the 28-high gauge, 7 for the 14-high timer.
  back->cornerRadius = r.h / 2;
  GameObject* f = Widgets::FillNode(back->gameObject, "Fill");
  auto* img = f->AddComponent<engine::Image>();
  // As a filled image it shows the share given by fillAmount, from 0 to 1, without its rectangle
  // being resized.
  img->type = engine::ImageType::Filled;
  img->fillMethod = engine::FillMethod::Horizontal;
  img->color = fill;
  img->cornerRadius = r.h / 2;
  // The fill is only drawn and must not take touches.
  img->raycastTarget = false;
  return img;
}

// A notice over the battle view: its own lane, shown for `seconds`, then hidden.
engine::Text* Notice(GameObject* parent, const std::string& name, const std::string& text, Rect lane,
                     engine::Color color, float seconds) {
  engine::Text* t = Widgets::Label(parent, name, text, lane, Style::kFontTitle, color,
                                   engine::TextAnchor::MiddleCenter, true);
  t->outlineColor = Style::kTextOutline;
  t->gameObject->AddComponent<Layout::Floating>();
  // The time is per notice, so each one leaves the screen on its own, however many are showing.
  t->gameObject->AddComponent<TweenTime>()->delayTime = seconds;
  // Built hidden; activating the object is what shows the notice.
  t->gameObject->SetActive(false);
  return t;
}

// Notices stack in lanes under the battle top, so two shown at once never cover each other:
// the stage clear, the level up, then the promotion (emblem, title, grade name, ability).
void BuildNotices(StageManager* m, GameObject* canvas) {
  const float top = Style::kBattleY + Style::kBattleTopH + kNoticeGap;
  // The height is what remains down to the bottom of the battle view, since top already lies below
  // the battle top.
  Rect lanes{Style::kLaneRightX, top, Style::kLaneRightW, Style::kBattleY + Style::kBattleH - top};
  // Each notice cuts its own lane, so a new one has to be cut at the place where it should stack.
  m->obj_ClearNotice = Notice(canvas, "ClearNotice", "STAGE CLEAR", Layout::CutTop(lanes, kNoticeH, kNoticeGap),
                              Style::kConfirmBright, kClearNoticeTime)->gameObject;
  m->obj_LevelUpNotice = Notice(canvas, "LevelUpNotice", "LEVEL UP!", Layout::CutTop(lanes, kNoticeH, kNoticeGap),
                                Style::kGold, kLevelUpNoticeTime)->gameObject;
  // Cut before the title so the emblem stands above it, though it is later made a child of the
  // title.
  Rect icon = Layout::CutTop(lanes, kPromotionIcon, kNoticeGap);
  // No gap here, so the grade name follows directly under the title.
  Rect title = Layout::CutTop(lanes, kNoticeH, 0);
  m->obj_PromotionNotice =
      Notice(canvas, "PromotionNotice", "승급 성공", title, Style::kDragonCrystal, kPromotionNoticeTime)->gameObject;
  // The promotion's parts are placed from its title line.
  auto below = [&](float h) { return Layout::Relative(Layout::CutTop(lanes, h, 0), title); };
  // Each call to below cuts the next strip, so the name must be built before the ability: the name
  // takes the first 40 under the title, the ability the 32 after that.
  m->text_PromotionNoticeName = Widgets::Label(m->obj_PromotionNotice, "Name", "", below(40), Style::kFontHeading,
                                               Style::kText, engine::TextAnchor::MiddleCenter, true);
  m->text_PromotionNoticeAbility = Widgets::Label(m->obj_PromotionNotice, "Ability", "", below(32), Style::kFontBody,
                                                  Style::kGold);
  // Over the battle world, like their title: the outline keeps them readable on any sprite.
  m->text_PromotionNoticeName->outlineColor = Style::kTextOutline;
  m->text_PromotionNoticeAbility->outlineColor = Style::kTextOutline;
  m->text_PromotionNoticeAbility->bold = true;
  // The emblem lies above its parent, so its relative position is negative: 64 of icon and 4 of
  // gap put it 68 above the title's top edge.
  Rect grade = Layout::Relative(Layout::Center(icon, kPromotionIcon, kPromotionIcon), title);
  // As a child of the notice it appears and disappears with it, as the name and ability do.
  m->image_PromotionNoticeGrade = Widgets::Icon(m->obj_PromotionNotice, "Grade", "", grade);
}

void BuildBattleTop(StageManager* m, GameObject* canvas) {
  GameObject* top = Widgets::Node(canvas, "StageTop", Layout::Band(Style::kBattleY, Style::kBattleTopH));
  Rect area = Layout::Inset(Layout::Area(top), Style::kMargin, 10);
  // The cuts give three rows from the top: buttons, gauge, timer. The gauge and the timer are then
  // centred at the same width of 420.
  Rect buttons = Layout::CutTop(area, Style::kSmallButtonHeight, 8);
  Rect gauge = Layout::Center(Layout::CutTop(area, kGaugeH, 8), kGaugeW, kGaugeH);
  Rect timer = Layout::Center(Layout::CutTop(area, kTimerH, 0), kGaugeW, kTimerH);

  // The stage label opens the stage popup.
  engine::Button* stage = Widgets::MakeButton(top, "StageLabel", "STAGE 1",
                                              Layout::Place(buttons, kStageLabelW, 48, 0.5f, 0),
                                              Widgets::ButtonKind::Plain, [m] { m->StagePopUpBtn(); });
  // The button's own label serves as the stage text, so dungeon titles written to
  // text_CurrentStage also appear on this button.
  m->text_CurrentStage = Widgets::ButtonLabel(stage);
  m->text_CurrentStage->fontSize = Style::kFontHeading;
  m->text_CurrentStage->bold = true;

  // Cut only after the stage label was placed. Taking 132 off the right first would move the
  // middle of the row, and the label with it, at least 66 to the left.
  const Rect bossRect = Layout::CutRight(buttons, kBossW);
  m->obj_BossBtn[0] = Widgets::MakeButton(top, "BossChallengeBtn", "보스 도전", bossRect, Widgets::ButtonKind::Danger,
                                          [m] { m->BossChallengeBtn(); })->gameObject;
  // Shares its rectangle with the challenge button, so only one of the two should be active at a
  // time.
  m->obj_BossBtn[1] = Widgets::MakeButton(top, "BossGiveUpBtn", "포기", bossRect, Widgets::ButtonKind::Plain,
                                          [m] { m->BossGiveUpBtn(); })->gameObject;
  // Matches the start state, in which no boss fight is running.
  m->obj_BossBtn[1]->SetActive(false);

  engine::Button* autoBtn = Widgets::MakeButton(top, "BossAutoBtn", "자동", Layout::CutLeft(buttons, kAutoW),
                                                Widgets::ButtonKind::Plain, [m] { m->BossAutoBtn(); });
  // A switch: the slot always drawn at the left, the mark lit inside it, the label beside it
  // (centred over the whole button it touched the mark).
  const float mark = 20, slotSize = 26;
  Rect checkArea = Layout::Inset(Layout::Area(autoBtn->gameObject), 10, 0);
  const Rect slotRect = Layout::Place(checkArea, slotSize, slotSize, 0, 0.5f);
  engine::Image* slot = Widgets::Panel(autoBtn->gameObject, "CheckSlot", slotRect, Style::kInset, true);
  slot->cornerRadius = slotSize / 2;
  slot->raycastTarget = false;
  // A child of the slot, centred with (26 - 20) / 2 = 3 free on each side.
  engine::Image* check = Widgets::Panel(slot->gameObject, "Check", Layout::Center(Layout::Area(slot->gameObject), mark, mark),
                                        Style::kConfirmBright, false);
  check->cornerRadius = mark / 2;
  check->raycastTarget = false;
  // Removes the slot and a gap of 6 from the area, so the label set below gets only what is left
  // beside the mark.
  Layout::CutLeft(checkArea, slotSize, 6);
  Widgets::ButtonLabel(autoBtn)->gameObject->rect->SetRect(checkArea.x, checkArea.y, checkArea.w, checkArea.h);
  m->obj_BossAutoCheck = check->gameObject;
  m->obj_BossAutoCheck->SetActive(false);

  // Kill gauge; during a boss fight the same image shows the boss's hit points.
  m->sprt_BossHPBar = {"gauge_fill", "gauge_hp"};
  m->image_StageClearFill = Bar(top, "StageGauge", gauge, Style::kGold);
  m->image_StageClearFill->sprite = m->sprt_BossHPBar[0];
  m->image_StageClearFill->fillAmount = 0;
  // The percent text hangs on the track, not on the fill, so it is laid out over the whole bar
  // whatever the fill shows.
  GameObject* gaugeBack = m->image_StageClearFill->gameObject->parent();
  m->text_StageClearPer = Widgets::Label(gaugeBack, "Percent", "0%", Layout::Area(gaugeBack), Style::kFontSmall,
                                         Style::kText, engine::TextAnchor::MiddleCenter, true);
  // White alone does not read on the gold fill (1.4:1): the outline carries it on the fill and
  // on the empty track alike.
  m->text_StageClearPer->outlineColor = Style::kTextOutline;

  m->obj_BossTimerGroup = Widgets::Node(top, "BossTimer", timer);
  m->image_BossTimerFill = Bar(m->obj_BossTimerGroup, "TimerBar", Layout::Area(m->obj_BossTimerGroup),
                               StageManager::color_BossTimer[0]);
  m->image_BossTimerFill->color = StageManager::color_BossTimer[0];
  // Stays hidden until a timed fight shows it.
  m->obj_BossTimerGroup->SetActive(false);

  BuildNotices(m, canvas);
}

// One reward slot: grade background, icon, amount or grade word, four stars.
StageGetItemInfo RewardSlot(GameObject* parent, int i, const std::string& icon, Rect r) {
  // Collects the pointers for one slot and is returned by value; the scene objects themselves
  // belong to the parent node.
  StageGetItemInfo slot;
  slot.image_bg = Widgets::Panel(parent, "Slot" + std::to_string(i), r, Style::kInset);
  GameObject* s = slot.image_bg->gameObject;
  Rect a = Layout::Inset(Layout::Area(s), Style::kGap, Style::kGap);
  slot.image_icon = Widgets::Icon(s, "Icon", icon, Layout::Center(Layout::CutTop(a, Style::kIconList, 8),
                                                                  Style::kIconList, Style::kIconList));
  slot.image_icon_02 = nullptr;
  Rect text = Layout::CutTop(a, 32, 2);
  // Slots 0 to 2 get an amount text, slots 3 to 5 a grade word and stars. The other text pointer
  // stays null and the star list of an amount slot stays empty, so code filling the slots must
  // tell them apart.
  if (i < 3) {
    slot.text_amount = Widgets::FitAmount(
        Widgets::Label(s, "Amount", "", text, Style::kFontBody, Style::kText, engine::TextAnchor::MiddleCenter, true));
  } else {
    slot.text_grade = Widgets::Label(s, "Grade", "", text, Style::kFontSmall);
    const float star = 22;
    // Four stars of 22 with three gaps of 4 make a row 100 wide.
    std::vector<Rect> stars = Layout::RowOf(Layout::CutTop(a, star, 0), {star, star, star, star}, 4);
    for (int j = 0; j < 4; ++j) {
      engine::Image* img = Widgets::Icon(s, "Star" + std::to_string(j), "icon_star", stars[static_cast<size_t>(j)]);
      img->color = Style::kGold;
      slot.obj_star.push_back(img->gameObject);
    }
  }
  return slot;
}

// A step button: a click steps once, a hold repeats after 0.5 s.
void StepButton(StageManager* m, GameObject* parent, const std::string& name, const std::string& label, Rect r, int val) {
  engine::Button* b = Widgets::MakeButton(parent, name, label, r, Widgets::ButtonKind::Small,
                                          [m, val] { m->StagePopUpStageSelectBtnClick(val); });
  // Down and up work as a pair around the manager's repeat routine. The step is captured by value,
  // so it stays valid after this function returns.
  b->onDown.Add([m, val] { m->StagePopUpStageSelectBtnDown(val); });
  b->onUp.Add([m] { m->StagePopUpStageSelectBtnUp(); });
}

void BuildPopup(StageManager* m, GameObject* canvas) {
  Widgets::PopupFrame f = Widgets::MakePopup(canvas, "StagePopUp", "스테이지 선택", 640, 700);
  // The manager shows and hides the root, while all the content below goes into the body.
  m->obj_StagePopUp = f.root;
  GameObject* body = f.body;
  Rect area = Layout::Area(body);

  // Stepper: -10 -1 [stage] +1 +10.
  const float step = 80;
  // The buttons and the number take 4 * 80 + 200 = 520 before gaps, the same figure as the
  // slider's width.
  std::vector<Rect> row = Layout::RowOf(Layout::CutTop(area, Style::kSmallButtonHeight), {step, step, 200, step, step});
  StepButton(m, body, "Minus10", "-10", row[0], -10);
  StepButton(m, body, "Minus", "-1", row[1], -1);
  m->text_StagePopUpStage = Widgets::Label(body, "Stage", "1", row[2], Style::kFontTitle, Style::kText,
                                           engine::TextAnchor::MiddleCenter, true);
  StepButton(m, body, "Plus", "+1", row[3], 1);
  StepButton(m, body, "Plus10", "+10", row[4], 10);

  // Slider: the track with its fill; the handle is a little taller than the track.
  const float track = 36, knob = 48, sliderW = 520;
  // The row is as high as the knob, which leaves 6 above and 6 below the 36-high track for the
  // knob to stand out.
  Rect sliderRow = Layout::CutTop(area, knob);
  GameObject* sliderObj = Widgets::Node(body, "Slider", Layout::Center(sliderRow, sliderW, track));
  auto* back = sliderObj->AddComponent<engine::Image>();
  back->color = Style::kInset;
  back->cornerRadius = track / 2;
  GameObject* fill = Widgets::FillNode(sliderObj, "Fill");
  auto* fillImg = fill->AddComponent<engine::Image>();
  fillImg->type = engine::ImageType::Filled;
  fillImg->color = Style::kAccent;
  fillImg->cornerRadius = track / 2;
  // Neither the fill nor the handle takes touches, so they land on the slider object itself.
  fillImg->raycastTarget = false;
  GameObject* handle = Widgets::Node(sliderObj, "Handle", Layout::Place(Layout::Area(sliderObj), knob, knob, 0, 0.5f));
  handle->rect->SetPivot(engine::Vec2(0.5f, handle->rect->pivot().y));  // centred on the value
  auto* handleImg = handle->AddComponent<engine::Image>();
  handleImg->color = Style::kText;
  handleImg->cornerRadius = knob / 2;
  handleImg->raycastTarget = false;
  m->slider_StagePopUp = sliderObj->AddComponent<engine::Slider>();
  // Both parts have to exist before this point, since the slider moves them to show its value.
  m->slider_StagePopUp->fillRect = fill;
  m->slider_StagePopUp->handleRect = handle;
  // The slider reports a position, while the step buttons send a relative step; the manager has a
  // separate method for each.
  m->slider_StagePopUp->onValueChanged.Add([m](float v) { m->StagePopupStageSelectChanged(v); });

  Widgets::Label(body, "RewardTitle", "스테이지 보상", Layout::CutTop(area, 40), Style::kFontBody,
                 Style::kTextSecondary);
  // Taken from the bottom before the grid is laid out, so the reward cells get only the space
  // between the title and the button.
  Rect move = Layout::CutBottom(area, Style::kButtonHeight);
  const char* icons[3] = {"icon_gold", "icon_exp", "icon_enchantstone"};
  // Six cells in three columns make two rows: amounts above, graded rewards below.
  std::vector<Rect> cells = Layout::Grid(area, 3, 6, {180, 150});
  // Only the first three slots have a fixed icon; the test on i also keeps the index inside the
  // three-entry icon array.
  for (int i = 0; i < 6; ++i)
    m->_StageGetItemInfo[i] = RewardSlot(body, i, i < 3 ? icons[i] : "", cells[static_cast<size_t>(i)]);

  Widgets::MakeButton(body, "MoveBtn", "이동", Layout::Center(move, 260, Style::kButtonHeight),
                      Widgets::ButtonKind::Primary, [m] { m->StagePopUpStageMoveBtn(); });
}

}  // namespace

// Either canvas may be null: that part is skipped and its fields in the manager stay null.
void BuildStageScreen(StageManager* manager, GameObject* battleCanvas, GameObject* popupCanvas) {
  if (!manager) return;
  if (battleCanvas) BuildBattleTop(manager, battleCanvas);
  if (popupCanvas) BuildPopup(manager, popupCanvas);
}
