// The popups of the dragon king's room, the dragon's nest and the five-elements mountain, and
// (when the dungeon screen has not made it) the reward popup every dungeon shares. Builders
// only create objects and bind the buttons to the manager's operations.
#include <functional>
#include <string>

#include "battle/DungeonManager.h"
#include "ui/Layout.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;
using Widgets::ButtonKind;

namespace {

// All three popups in this file share this width; each builder passes its own height (560, 460 and
// 600).
constexpr float kPopupW = 600;
constexpr float kSlot = 150;  // a reward slot: icon over its amount
// Taken from both ends of the title row, so the stage caption gets what is left between the two
// arrows.
constexpr float kStageBtnW = 72;

// One reward slot: a framed cell with the icon and the amount under it; the frame is the slot.
StageGetItemInfo MakeSlot(GameObject* parent, const std::string& name, const std::string& icon, Rect r) {
  StageGetItemInfo info;
  // The panel's own object becomes the parent of the icon and the label, so their rects are
  // measured from Layout::Area(slot) and not from the popup body.
  info.image_bg = Widgets::Panel(parent, name, r, Style::kInset);
  GameObject* slot = info.image_bg->gameObject;
  Rect area = Layout::Inset(Layout::Area(slot), Style::kGap);
  Rect iconR = Layout::CutTop(area, Style::kIconList, 4);
  // The icon has to sit directly under the frame's object: dungeon_view::SlotObject finds the slot
  // as the parent of the icon's object.
  info.image_icon = Widgets::Icon(slot, "Icon", icon, Layout::Center(iconR, Style::kIconList, Style::kIconList));
  info.text_amount = Widgets::FitAmount(
      Widgets::Label(slot, "Amount", "0", area, Style::kFontSmall, Style::kText, engine::TextAnchor::MiddleCenter, true));
  return info;
}

// The nest's and the mountain's popup body: the best line, one reward line, and the buttons.
struct ScorePopup {
  Widgets::PopupFrame frame;
  // Handed to the manager next to the text itself, so the whole line can be addressed as an
  // object.
  GameObject* bestObj = nullptr;
  engine::Text* best = nullptr;
  engine::Text* rewardAmount = nullptr;
  Rect rest;
};

// Cuts the content from the top down, 40 for the best line and then one reward row, and returns
// the remainder in rest. The caller places its own rows and buttons there, so nothing here needs
// to know which dungeon the popup is for.
ScorePopup MakeScorePopup(GameObject* canvas, const std::string& name, const std::string& title,
                          const std::string& icon, float h) {
  ScorePopup p;
  p.frame = Widgets::MakePopup(canvas, name, title, kPopupW, h);
  Rect area = Layout::PopupContent(p.frame.body, Style::kMargin);
  Rect bestR = Layout::CutTop(area, 40);
  p.best = Widgets::FitAmount(Widgets::Label(p.frame.body, "BestScore", "", bestR, Style::kFontHeading, Style::kGold,
                                             engine::TextAnchor::MiddleCenter, true));
  p.bestObj = p.best->gameObject;
  Rect rowR = Layout::CutTop(area, Style::kRowHeight);
  // Icon and texts are siblings of this panel under the body, not its children, because rowR and
  // everything cut from it are in the body's coordinates.
  Widgets::Panel(p.frame.body, "RewardRow", rowR, Style::kInset);
  Rect inRow = Layout::Inset(rowR, Style::kGap);
  // CutLeft also shrinks inRow, so the two text lines made from it start to the right of the icon.
  Rect iconR = Layout::CutLeft(inRow, Style::kIconList);
  Widgets::Icon(p.frame.body, "RewardIcon", icon, Layout::Center(iconR, Style::kIconList, Style::kIconList));
  // What the amount is: a sweep pays the best record's reward.
  auto lines = Layout::Column(inRow, 2, 0);
  Widgets::Label(p.frame.body, "RewardCaption", "소탕 보상", lines[0], Style::kFontSmall, Style::kTextSecondary,
                 engine::TextAnchor::MiddleLeft);
  p.rewardAmount = Widgets::FitAmount(Widgets::Label(p.frame.body, "RewardAmount", "", lines[1], Style::kFontBody,
                                                     Style::kText, engine::TextAnchor::MiddleLeft, true));
  p.rest = area;
  return p;
}

// The area is taken by reference: the button strip comes off its bottom and the caller's rect
// shrinks with it. Mind the order, since the battle callback is the first parameter but its button
// is the right one, while sweep stands on the left.
void BattleSweepButtons(GameObject* body, Rect& area, std::function<void()> battle, std::function<void()> sweep) {
  Rect btns = Layout::CutBottom(area, Style::kButtonHeight);
  auto cells = Layout::Row(btns, 2);
  Widgets::MakeButton(body, "SweepBtn", "소탕", cells[0], ButtonKind::Plain, std::move(sweep));
  Widgets::MakeButton(body, "BattleBtn", "도전", cells[1], ButtonKind::Primary, std::move(battle));
}

// Does not use MakeScorePopup, because this popup has a stage selector and three reward slots in
// place of a best line. The button callbacks keep the plain pointer m, so the manager must live as
// long as the buttons; the same holds for the other two builders.
void BuildRoomPopup(DungeonManager* m, GameObject* canvas) {
  Widgets::PopupFrame f = Widgets::MakePopup(canvas, "DragonKingsRoomStagePopUp", "용왕의 방", kPopupW, 560);
  m->obj_DragonKingsRoomStagePopUp = f.root;
  Rect area = Layout::PopupContent(f.body, Style::kMargin);
  Rect titleRow = Layout::CutTop(area, Style::kSmallButtonHeight);
  Rect back = Layout::CutLeft(titleRow, kStageBtnW);
  Rect fwd = Layout::CutRight(titleRow, kStageBtnW);
  // Index 0 is the back arrow and steps the stage by -1, index 1 is the forward arrow and steps it
  // by +1.
  m->obj_DragonKingsRoomStageBtn[0] =
      Widgets::MakeButton(f.body, "StageBack", "◀", back, ButtonKind::Small, [m] { m->DragonKingsRoomStageBtn(-1); })->gameObject;
  m->obj_DragonKingsRoomStageBtn[1] =
      Widgets::MakeButton(f.body, "StageForward", "▶", fwd, ButtonKind::Small, [m] { m->DragonKingsRoomStageBtn(1); })->gameObject;
  // titleRow has already lost both arrow cells here, so the caption is centred between them.
  m->text_DragonKingsRoomStage = Widgets::Label(f.body, "Stage", "STAGE 1", titleRow, Style::kFontHeading, Style::kText,
                                                engine::TextAnchor::MiddleCenter, true);
  Rect slotsR = Layout::CutTop(area, kSlot);
  auto cells = Layout::RowOf(slotsR, {kSlot, kSlot, kSlot});
  // This order fixes what each index of info_DragonKingsRoomReward shows: 0 ruby, 1 gold, 2 exp.
  // Code that fills the amounts has to follow it.
  const char* icons[3] = {"icon_ruby", "icon_gold", "icon_exp"};
  for (int i = 0; i < 3; ++i)
    m->info_DragonKingsRoomReward[static_cast<size_t>(i)] = MakeSlot(f.body, "Reward_" + std::to_string(i), icons[i], cells[static_cast<size_t>(i)]);
  BattleSweepButtons(f.body, area, [m] { m->DragonKingsRoomBattleBtn(); }, [m] { m->DragonKingsRoomSweepBtn(); });
}

// Adds no row of its own: the rest of the shared body goes straight to the buttons.
void BuildNestPopup(DungeonManager* m, GameObject* canvas) {
  ScorePopup p = MakeScorePopup(canvas, "DragonStagePopUp", "용의 둥지", "icon_dragoncrystal", 460);
  m->obj_DragonStagePopUp = p.frame.root;
  m->text_DragonPopUp_BestScore = p.best;
  m->obj_DragonStagePopUpBestText = p.bestObj;
  m->text_DragonPopUp_Reward_Amount = p.rewardAmount;
  BattleSweepButtons(p.frame.body, p.rest, [m] { m->DragonBattleBtn(); }, [m] { m->DragonSweepSweepBtn(); });
}

// Same body as the nest but 140 taller (600 against 460), which makes room for the milestone row
// between the reward line and the buttons.
void BuildMountainPopup(DungeonManager* m, GameObject* canvas) {
  ScorePopup p = MakeScorePopup(canvas, "MountainStagePopUp", "오행산 파괴", "icon_sapphire", 600);
  m->obj_MountainStagePopUp = p.frame.root;
  m->text_MountainPopUp_BestScore = p.best;
  m->obj_MountainStagePopUpBestText = p.bestObj;
  // The shared reward line becomes reward 01; the milestone row below fills the reward 02 fields.
  m->text_MountainPopUp_Reward_01_Amount = p.rewardAmount;
  GameObject* body = p.frame.body;
  // The milestone row: level caption, rubies, and the claim button dimmed until reached.
  Rect rowR = Layout::CutTop(p.rest, Style::kRowHeight);
  Widgets::Panel(body, "MilestoneRow", rowR, Style::kInset);
  Rect inRow = Layout::Inset(rowR, Style::kGap);
  // The claim column comes off the right and the icon off the left before the row is split, so
  // both text lines share the middle.
  Rect btnR = Layout::CutRight(inRow, 150);
  Rect iconR = Layout::CutLeft(inRow, Style::kIconList);
  Widgets::Icon(body, "MilestoneIcon", "icon_ruby", Layout::Center(iconR, Style::kIconList, Style::kIconList));
  auto lines = Layout::Column(inRow, 2, 0);
  m->text_MountainPopUp_Reward_02_Text = Widgets::Label(body, "MilestoneText", "", lines[0], Style::kFontSmall,
                                                        Style::kTextSecondary, engine::TextAnchor::MiddleLeft);
  m->text_MountainPopUp_Reward_02_Amount = Widgets::FitAmount(Widgets::Label(body, "MilestoneAmount", "", lines[1],
                                                                             Style::kFontBody, Style::kText,
                                                                             engine::TextAnchor::MiddleLeft, true));
  // btnR is as high as the whole row; centring brings the button down to the small button height.
  Rect claimR = Layout::Center(btnR, 150, Style::kSmallButtonHeight);
  engine::Button* claim =
      Widgets::MakeButton(body, "MilestoneGetBtn", "받기", claimR, ButtonKind::Confirm, [m] { m->MountainSuccessRewardBtn(); });
  // The cover over the claim button carries the dimming colour.
  m->image_MountainPopUp_Reward_02_GetBtn = Widgets::Panel(claim->gameObject, "Cover", Layout::Area(claim->gameObject),
                                                           DungeonManager::color_RewardBtn[0], false);
  // The cover spans the whole button and would otherwise take the clicks meant for it.
  m->image_MountainPopUp_Reward_02_GetBtn->raycastTarget = false;
  // As first sibling the cover lies behind the button's other children, so they are not dimmed
  // with the background.
  m->image_MountainPopUp_Reward_02_GetBtn->gameObject->SetAsFirstSibling();
  Widgets::FollowVeil(claim, m->image_MountainPopUp_Reward_02_GetBtn);
  // Comes after the milestone row was cut from p.rest, so the buttons take the bottom of what
  // remains.
  BattleSweepButtons(body, p.rest, [m] { m->MountainDestroydBattleBtn(); }, [m] { m->MountainSweepBtn(); });
}

}  // namespace

// Call it once per manager: the three popups are built without a check, and a second call would
// replace the pointers stored in m. Only the shared reward popup is tested first, so one made
// earlier is kept.
void BuildDungeonsTwoPopups(DungeonManager* m, GameObject* popupCanvas) {
  BuildRoomPopup(m, popupCanvas);
  BuildNestPopup(m, popupCanvas);
  BuildMountainPopup(m, popupCanvas);
  if (!m->obj_AdventureRewardPopUp) BuildDungeonRewardPopup(m, popupCanvas);
}
