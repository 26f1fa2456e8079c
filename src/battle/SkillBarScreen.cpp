/*
 * Builds the quick-slot bar, the layer for choosing a slot and the buff popup, and stores the made
 * objects in the managers that drive them later. Each builder returns without making anything when
 * its own manager is null. Button handlers keep raw pointers to the slot components and managers,
 * so those have to live as long as the buttons. Objects that depend on game state get only a
 * starting look here.
 */
#include "battle/SkillBarScreen.h"

#include <string>

#include "battle/BuffManager.h"
#include "battle/QuickSlotSkillManager.h"
#include "battle/SkillManager.h"
#include "engine/Engine.h"
#include "engine/Tween.h"
#include "ui/Layout.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

namespace {

using engine::Rect;
using namespace Widgets;
using namespace Layout;
// The picture is drawn at kIcon - 12 = 52, from y 4 to 56; the seconds strip starts at 84 - 28 =
// 56, so the two meet without overlapping.
constexpr float kSlot = 84, kIcon = 64;
constexpr float kAutoW = 84;

// A dark shade whose fill is the share of cooldown left. It starts at 0, which shows nothing;
// SkillManager::CoolTimeUISet later sets it to remaining time divided by total.
engine::Image* Radial(engine::GameObject* parent, const std::string& name, Rect r) {
  engine::Image* img = Panel(parent, name, r, engine::Color(0, 0, 0, 0.6f), false);
  img->type = engine::ImageType::Filled;
  img->fillMethod = engine::FillMethod::Radial360;
  img->fillAmount = 0;
  return img;
}

// The skill's name over the hero's head (the camera keeps him at a quarter of the view, about
// x 200, his head at y 560); it pops open on each show.
void BuildSkillBalloon(engine::GameObject* canvas, SkillManager* skills) {
  const Rect r{80, 492, 240, 56};
  engine::Image* pill = Panel(canvas, "SkillBalloon", r, engine::Color(0.04f, 0.05f, 0.12f, 0.85f), true);
  pill->cornerRadius = 28;
  // The balloon takes no taps, so it does not block what lies behind it during the second it is
  // shown.
  pill->raycastTarget = false;
  skills->text_SkillBalloon = Label(pill->gameObject, "Text", "", Rect{8, 0, r.w - 16, r.h}, Style::kFontBody, Style::kGold,
                                    engine::TextAnchor::MiddleCenter, true);
  auto* pop = engine::Tween::Add(pill->gameObject, engine::TweenKind::Scale, engine::Vec2(0.2f, 0.2f), engine::Vec2(1, 1), 0.18f);
  pop->ease = engine::Ease::BackOut;
  // Hidden once it is complete; SkillManager shows it through obj_SkillBalloon, stored on the next
  // line.
  pill->gameObject->SetActive(false);
  skills->obj_SkillBalloon = pill->gameObject;
}

}  // namespace

void BuildQuickSlotBar(engine::GameObject* canvas, QuickSlotSkillManager* slots, SkillManager* skills) {
  // The slots manager is required, but skills may be null: the bar is then built without the
  // balloon.
  if (!slots) return;
  const Rect band = Band(Style::kQuickSlotY, Style::kQuickSlotH);
  engine::GameObject* bar = Panel(canvas, "QuickSlotBar", band, Style::kInset, false)->gameObject;
  // Both the bar and its normal parent are stored, so that equip mode can move the bar to its own
  // layer and back again.
  slots->trs_kSkillQuickSlotContainer = &bar->transform;
  slots->trs_NormalQuickSkillParent = &canvas->transform;
  // The band is in canvas coordinates while the slots are children of the bar, so the inset area
  // is converted to the bar's own origin first.
  Rect area = Relative(Inset(band, Style::kMargin, 8), band);
  // The auto switch's width comes off the area before Row splits the rest; the other way round,
  // the sixth slot would lie under the switch.
  const Rect autoArea = CutRight(area, kAutoW);
  const std::vector<Rect> cells = Row(area, 6);
  for (int i = 0; i < 6; ++i) {
    const Rect cell = Center(cells[static_cast<size_t>(i)], kSlot, kSlot);
    engine::GameObject* root = Node(bar, "Slot" + std::to_string(i), cell);
    // The component is made before the buttons because their handlers capture it. It sits on the
    // slot's root, which is also the parent of those buttons.
    auto* info = root->AddComponent<QuickSlotSkillInfo>();
    info->iIndex = i;
    info->_QuickSlotSkillManager = slots;
    info->_SkillManager = skills;
    const Rect full{0, 0, kSlot, kSlot};
    // The seconds sit in a strip under the icon, never over the picture.
    const Rect icon = Place(Rect{0, 4, kSlot, kIcon - 12}, kIcon - 12, kIcon - 12, 0.5f, 0.0f);
    const Rect seconds{0, kSlot - 28, kSlot, 28};
    engine::Button* btn = MakeButton(root, "SkillBtn", "", full, ButtonKind::Plain, [info] { info->SkillBtn(); }, 1);
    Panel(btn->gameObject, "Frame", full, Style::kPanel);
    info->obj_SkillBtn = btn->gameObject;
    info->image_Skill = Icon(btn->gameObject, "Icon", "", icon);
    // No skill picture is known yet, so the icon stays hidden until a skill is put in.
    info->image_Skill->gameObject->SetActive(false);
    // Uses the icon's rectangle, so the shade covers the picture and leaves the seconds readable.
    info->image_SkillDelay = Radial(btn->gameObject, "Cooldown", icon);
    info->text_SkillDelay = Label(btn->gameObject, "Seconds", "", seconds, Style::kFontSmall, Style::kText,
                                  engine::TextAnchor::MiddleCenter, true);
    engine::Button* add = MakeButton(root, "AddBtn", "", full, ButtonKind::Plain, [info] { info->SlotAddBtn(); }, 1);
    Icon(add->gameObject, "Plus", "icon_plus", icon);
    info->obj_SkillSlotAddBtn = add->gameObject;
    engine::GameObject* lock = Panel(root, "Lock", full, Style::kPanel)->gameObject;
    Icon(lock, "LockIcon", "icon_lock", Center(full, 48, 48));
    info->obj_SkillSlotLock = lock;
    // Before the loader: slot 0 open, slot 1 buyable, the rest locked.
    btn->gameObject->SetActive(i == 0);
    add->gameObject->SetActive(i == 1);
    lock->SetActive(i >= 2);
    // The place in this array is the slot number that SkillManager uses for its cooldowns, so it
    // must equal iIndex.
    slots->QuickSlotSkillInfo_[static_cast<size_t>(i)] = info;
  }
  engine::Button* autoBtn = MakeButton(bar, "AutoSkillBtn", "", Center(autoArea, kAutoW, 72), ButtonKind::Small,
                                       [slots] { slots->SkillAutoBtn(); }, 1);
  const Rect a{0, 0, kAutoW, 72};
  // The 36 high mark at the top and the 30 high label at the bottom share a height of 72, which
  // leaves 6 between them.
  engine::Image* check = Icon(autoBtn->gameObject, "Check", "icon_check", Place(a, 36, 36, 0.5f, 0.0f));
  Label(autoBtn->gameObject, "AutoLabel", "AUTO", Place(a, kAutoW, 30, 0.5f, 1.0f), Style::kFontSmall,
        Style::kText, engine::TextAnchor::MiddleCenter, true);
  slots->obj_SkillAutoCheck = check->gameObject;
  check->gameObject->SetActive(false);
  if (skills) BuildSkillBalloon(canvas, skills);
}

void BuildQuickSlotEquipLayer(engine::GameObject* popups, QuickSlotSkillManager* slots) {
  if (!slots) return;
  engine::GameObject* parent = FillNode(popups, "EquipQuickSkillParent");
  engine::Image* dim = Dim(parent, "QuickSkillBlackBG", engine::Color(0, 0, 0, 0.6f));
  auto* leave = dim->gameObject->AddComponent<engine::Button>();
  leave->onClick += [slots] { slots->QuickSkillDisable(); };
  // On a dark band of its own over the bar, wide and high enough that the dimmed labels of
  // the skill popup under it are hidden whole, never cut or run into.
  constexpr float kHintH = 72;
  // With the bar at y 760 the hint covers y 680 to 752, 8 above the bar.
  engine::Image* pill = Panel(dim->gameObject, "HintBack",
                              Rect{0, Style::kQuickSlotY - kHintH - 8, Style::kCanvasW, kHintH}, Style::kToastPill, false);
  pill->cornerRadius = 0;
  // The hint ignores taps, so a tap on it counts as one on the dark background and leaves equip
  // mode as well.
  pill->raycastTarget = false;
  Label(pill->gameObject, "Hint", "스킬을 넣을 슬롯을 선택하세요", Area(pill->gameObject), Style::kFontBody, Style::kText,
        engine::TextAnchor::MiddleCenter, true);
  // Only the background is switched off. The parent stays active, as the bar would vanish with it
  // when moved there.
  dim->gameObject->SetActive(false);
  slots->obj_QuickSkillBlackBG = dim->gameObject;
  slots->trs_EquipQuickSkillParent = &parent->transform;
}

void BuildBuffPopup(engine::GameObject* canvas, engine::GameObject* popups, BuffManager* buffs) {
  if (!buffs) return;
  // Names, icons and the manager's arrays share one index, and the same number goes to
  // BuffActiveBtn, so reordering one list means reordering all of them.
  static const char* kNames[3] = {"공격력 x2", "골드 x2", "경험치 x2"};
  static const char* kIcons[3] = {"icon_sword", "icon_gold", "icon_exp"};
  PopupFrame frame = MakePopup(popups, "BuffPopUp", "버프", 600, 560);
  Rect body = Area(frame.body);
  const std::vector<Rect> rows = Column(body, 3);
  for (int i = 0; i < 3; ++i) {
    Rect row = rows[static_cast<size_t>(i)];
    engine::GameObject* r = Panel(frame.body, "Buff" + std::to_string(i), row, Style::kInset)->gameObject;
    Rect in{0, 0, row.w, row.h};
    Rect inner = Inset(in, 16, 12);
    // Both cuts narrow the inner area, and the three text lines are made from what remains. They
    // must come before Column, or the lines would run under the icon and the button.
    const Rect iconR = CutLeft(inner, 96);
    const Rect btnR = CutRight(inner, 150);
    const auto k = static_cast<size_t>(i);
    buffs->image_PopUpBuffIcon[k] = Icon(r, "Icon", kIcons[i], Center(iconR, 80, 80));
    buffs->image_PopUpBuffIcon_X2[k] = Icon(r, "X2", "icon_star", Place(iconR, 32, 32, 1.0f, 1.0f));
    std::vector<Rect> lines = Column(inner, 3, 4);
    Label(r, "Name", kNames[i], lines[0], Style::kFontBody, Style::kText, engine::TextAnchor::MiddleLeft, true);
    engine::Image* back = Panel(r, "TimeBack", lines[1], Style::kPanelEdge, false);
    // As wide as its background; the remaining time is shown through the fill amount, not by
    // resizing.
    engine::Image* fill = Panel(back->gameObject, "TimeFill", Rect{0, 0, lines[1].w, lines[1].h}, Style::kConfirm, false);
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    buffs->image_BuffTime[k] = fill;
    buffs->text_PopUpBuffTime[k] = Label(r, "Time", "", lines[2], Style::kFontSmall, Style::kTextSecondary,
                                        engine::TextAnchor::MiddleLeft);
    // Shades from the row's left edge to the icon's right edge, 16 + 96 = 112 wide, so the name,
    // the time bar and the button stay clear.
    buffs->obj_BuffDisable[k] = Panel(r, "Disable", Rect{0, 0, iconR.x + iconR.w, row.h}, engine::Color(0, 0, 0, 0.4f), false)->gameObject;
    engine::Button* ad = MakeButton(r, "AdsBtn", "광고 보기", Center(btnR, 150, 56), ButtonKind::Small,
                                    [buffs, i] { buffs->BuffActiveBtn(i); }, 1);
    buffs->obj_BuffAdsBtn[k] = ad->gameObject;
    // Occupies the same rectangle as the ad button, so the two are meant as alternatives; which
    // one shows is left to the manager.
    buffs->obj_BuffApply[k] = Label(r, "Apply", "적용중", Center(btnR, 150, 56), Style::kFontBody, Style::kConfirmBright,
                                   engine::TextAnchor::MiddleCenter, true)
                                  ->gameObject;
  }
  // Three buff icons in the battle view's top band, under the auto-boss switch, open the popup.
  const float y = Style::kBattleY + Style::kBattleTopH - 58;
  for (int i = 0; i < 3; ++i) {
    // A step of 46 with a width of 44 leaves gaps of 2: the icons start at x 8, 54 and 100.
    const Rect r{8 + i * 46.0f, y, 44, 52};
    // The popup's root is copied into the handler because frame is a local that is gone when the
    // button is tapped.
    engine::Button* b = MakeButton(canvas, "BuffIcon" + std::to_string(i), "", r, ButtonKind::Plain,
                                   [root = frame.root] { root->SetActive(true); }, 1);
    Icon(b->gameObject, "Icon", kIcons[i], Rect{2, 4, 40, 40});
    // The strip takes y 46 to 52 of the button, just below the icon, which ends at 44.
    buffs->obj_BuffUIEffect[static_cast<size_t>(i)] = Panel(b->gameObject, "Running", Rect{0, 46, 44, 6}, Style::kConfirm, false)->gameObject;
  }
}
