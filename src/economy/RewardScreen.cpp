/*
 * Builds two popups out of shared widgets and hands their nodes to the reward manager, which fills
 * and shows them later. Slot makes one hidden reward cell; BuildRewardScreen makes the first ten
 * and leaves the manager a hook that makes more under the same content node. The buttons call back
 * into the manager through a captured pointer, so the manager must outlive the popups. The icon
 * placement set here replaces the manager's defaults and has to be in place before a reward is
 * shown.
 */
#include "economy/RewardScreen.h"

#include <algorithm>
#include <string>

#include "economy/RewardManager.h"
#include "growth/InventoryManager.h"
#include "ui/AnswerPopup.h"
#include "ui/Layout.h"
#include "ui/RewardGrid.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;
using Widgets::ButtonKind;

namespace {

using Style::kRewardCellH;
using Style::kRewardCellW;
constexpr float kFrame = Style::kRewardFrame;

// Anchors and pivot all sit at the middle, so an offset of zero centres the picture in its parent
// and a scale grows it evenly around that point. It takes no raycasts, so it does not catch
// touches meant for what lies under it.
engine::Image* CentredIcon(GameObject* parent, const std::string& name, float size) {
  GameObject* o = engine::CreateUIObject(name, parent);
  o->rect->SetAnchorMin({0.5f, 0.5f});
  o->rect->SetAnchorMax({0.5f, 0.5f});
  o->rect->SetPivot({0.5f, 0.5f});
  o->rect->SetSizeDelta({size, size});
  auto* img = o->AddComponent<engine::Image>();
  img->raycastTarget = false;
  return img;
}

// A cell carries two layers of the same size, Item and Skill, each with its own icon. It starts
// with Item on, Skill and the EXP tag off, and the whole cell inactive, so an unfilled slot takes
// no place on the screen.
InventoryItemInfo* Slot(GameObject* content, int i) {
  GameObject* o = Widgets::Node(content, "Reward" + std::to_string(i), Rect{0, 0, kRewardCellW, kRewardCellH});
  auto* s = o->AddComponent<InventoryItemInfo>();
  s->image_grade = Widgets::Icon(o, "Frame", "frame_grade_0", Rect{0, 0, kFrame, kFrame});
  s->image_grade->preserveAspect = false;
  s->obj_Item = Widgets::Node(o, "Item", Rect{0, 0, kFrame, kFrame});
  s->image_icon = CentredIcon(s->obj_Item, "Icon", Style::kIconList);
  s->obj_Skill = Widgets::Node(o, "Skill", Rect{0, 0, kFrame, kFrame});
  s->image_skill = CentredIcon(s->obj_Skill, "SkillIcon", Style::kIconList);
  s->image_skill->gameObject->transform.SetLocalScale({0.66f, 0.66f});
  // The book picture sits in its own 44 px node at the lower right and is scaled about its centre:
  // 44 * 0.45 gives about 20 px.
  GameObject* book = Widgets::Node(s->obj_Skill, "BookCorner", Rect{52, 52, 44, 44});
  s->image_skillbook = CentredIcon(book, "Book", 44);
  s->image_skillbook->gameObject->transform.SetLocalScale({0.45f, 0.45f});
  s->obj_Skill->SetActive(false);
  engine::Image* exp = Widgets::Panel(o, "ExpText", Rect{4, 4, 48, 24}, engine::Color(0, 0, 0, 0.55f), false);
  exp->cornerRadius = 8;
  exp->raycastTarget = false;
  Widgets::Label(exp->gameObject, "Text", "EXP", Rect{0, 0, 48, 24}, Style::kFontSmall - 6, Style::kConfirmBright,
                 engine::TextAnchor::MiddleCenter, true);
  s->obj_ExpText = exp->gameObject;
  s->obj_ExpText->SetActive(false);
  s->text_amount = Widgets::RewardAmount(o);
  o->SetActive(false);
  return s;
}

}  // namespace

void BuildRewardScreen(RewardManager* reward, GameObject* popups) {
  // Placement for our catalogue: pictures centred, scaled to the 64 px slot icon.
  const RewardManager::Vec3 centre{0, 0, 0}, item{64.f / 96, 64.f / 96, 1};
  // These scales go with icons made at their final size in Slot. Money pictures keep scale 1,
  // while weapon, ring, neck and artifact pictures use 64 / 96, about 0.67.
  reward->v3_RewardMoneyPos = {centre};
  reward->v3_RewardMoneyScale.fill(RewardManager::Vec3{1, 1, 1});
  reward->v3_RewardWeaponPos = {centre};
  reward->v3_RewardRingPos = reward->v3_RewardNeckPos = reward->v3_RewardAritifactPos = {centre};
  reward->v3_RewardWeaponScale = reward->v3_RewardRingScale = reward->v3_RewardNeckScale = {item};
  reward->v3_RewardArtifactScale = {item};
  reward->v3_RewardCostumeScale = {RewardManager::Vec3{0.5f, 0.5f, 1}};

  const float w = Style::kRewardPopupW, h = Style::kRewardPopupH;
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "RewardPopUp", "보상 획득", w, h, false);
  Widgets::RaiseWhenShown(f.root);
  reward->obj_RewarPopUp = f.root;
  // The button's left edge is the panel width less its own size less 12, which leaves the same 12
  // px margin at the right as at the top.
  Widgets::MakeButton(f.panel, "Close", "X", Rect{w - Style::kCloseButton - 12, 12, Style::kCloseButton, Style::kCloseButton},
                      ButtonKind::Plain, [reward] { reward->RewardPopUpClose(); });
  Rect body = Layout::Area(f.body);
  // The confirm row is cut from `body` before the grid is made from it, so the grid does not run
  // under the button.
  const Rect confirm = Layout::CutBottom(body, Style::kButtonHeight);
  Widgets::RewardGrid* grid = Widgets::MakeRewardGrid(f.body, body);
  GameObject* content = grid->content;
  // The hook only returns the new slot and does not add it to iteminfo_Reward, as the loop below
  // does. Indices go on from the first ten, so the eleventh reward asks for index 10 and its node
  // is named "Reward10".
  reward->_RewardSlotPrefab = [content](int i) {
    engine::BuildScope scope;
    return Slot(content, i);
  };
  // Slots are appended, so a second call for the same manager would leave the first set in front
  // of the new one.
  for (int i = 0; i < kRewardSlots; ++i) reward->iteminfo_Reward.push_back(Slot(content, i));
  reward->_RewardSlotsArrange = [grid](int) { grid->Arrange(); };
  Widgets::MakeButton(f.body, "ConfirmBtn", "확인", Layout::Center(confirm, Style::kRewardConfirmW, Style::kButtonHeight),
                      ButtonKind::Confirm, [reward] { reward->RewardPopUpClose(); });

  // The skill-learned popup: one cell, the outline marking a passive skill.
  const float sw = 460, sh = 460;
  Widgets::PopupFrame s = Widgets::MakePopup(popups, "RewardSkillPopUp", "스킬 습득!", sw, sh, false);
  Widgets::RaiseWhenShown(s.root);
  reward->obj_RewardSkillPopUP = s.root;
  Widgets::MakeButton(s.panel, "Close", "X", Rect{sw - Style::kCloseButton - 12, 12, Style::kCloseButton, Style::kCloseButton},
                      ButtonKind::Plain, [reward] { reward->RewardSkillPopUpClose(); });
  Rect sbody = Layout::Area(s.body);
  const Rect sconfirm = Layout::CutBottom(sbody, Style::kButtonHeight);
  const float sbw = sbody.w;
  // Half of the width left over goes on each side: a body 400 wide puts the 140 px cell at x =
  // 130.
  GameObject* cell = Widgets::Node(s.body, "Skill", Rect{(sbw - 140) / 2, 0, 140, 140});
  auto* info = cell->AddComponent<InventoryItemInfo>();
  Widgets::Icon(cell, "Frame", "frame_slot", Rect{0, 0, 140, 140})->preserveAspect = false;
  // The panel's fill is clear, so only its 5 px gold outline is seen and the frame shows through.
  // It is a node of its own so that it can be switched without touching the icon.
  engine::Image* outline = Widgets::Panel(cell, "OutLine", Rect{0, 0, 140, 140}, engine::Color::Clear(), false);
  outline->outlineColor = Style::kGold;
  outline->outlineWidth = 5;
  outline->cornerRadius = 14;
  outline->raycastTarget = false;
  info->obj_OutLine = outline->gameObject;
  // The 96 px icon is inset by (140 - 96) / 2 = 22 on each side, which keeps it clear of the
  // outline.
  info->image_icon = Widgets::Icon(cell, "Icon", "skill_1", Rect{22, 22, 96, 96});
  reward->iteminfo_RewardSkill = info;
  Widgets::Label(s.body, "Text", "새로운 스킬을 배웠습니다", Rect{0, 156, sbw, 44}, Style::kFontBody, Style::kText);
  Widgets::MakeButton(s.body, "ConfirmBtn", "확인", Layout::Center(sconfirm, 240, Style::kButtonHeight),
                      ButtonKind::Confirm, [reward] { reward->RewardSkillPopUpClose(); });
}
