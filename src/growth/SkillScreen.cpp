// The skill screen (menu bar 스킬): the preset buttons and the auto switch, the ten active and
// ten passive cells, and the detail popup with its two material views (weapon copies and
// books), the description and the learn / raise / equip / release buttons.
#include <string>

#include "growth/GrowthScreens.h"
#include "engine/SpriteNames.h"
#include "growth/GrowthWidgets.h"
#include "growth/InventoryManager.h"
#include "growth/UISkillManager.h"
#include "mainscreen/UIManager.h"

using engine::GameObject;
using engine::Rect;
using Widgets::ButtonKind;

namespace {

// Cell picture side. Cell places its contents from fixed offsets inside 120 (the 68-wide icon
// starts at x 26 so that 26 remain on the other side), so a new size means new offsets there too.
constexpr float kCell = 120;
constexpr float kBarH = 22;
// Ten skills at five to a row make two rows. The grid height in BuildSkillScreen is written for
// exactly two, so a lower column count would run the active grid into the passive title.
constexpr int kColumns = 5;

// Returns the filled image, not the bar's background, because callers later drive fillAmount on
// it; whoever wants to move the whole bar has to go up to its parent. The label comes back through
// the pointer, which is written without a null check. Nothing here takes raycasts, so a bar lying
// on a button does not swallow the tap.
engine::Image* Bar(GameObject* parent, Rect r, engine::Text** label, const std::string& text) {
  engine::Image* back = Widgets::Panel(parent, "AmountBar", r, Style::kInset, false);
  back->cornerRadius = r.h / 2;
  back->raycastTarget = false;
  GameObject* fill = Widgets::FillNode(back->gameObject, "Fill");
  auto* img = fill->AddComponent<engine::Image>();
  // fillAmount drives the visible share only for the Filled type; the bar starts at 0 until the
  // manager sets real counts.
  img->type = engine::ImageType::Filled;
  img->color = Style::kConfirm;
  img->cornerRadius = r.h / 2;
  img->fillAmount = 0;
  img->raycastTarget = false;
  *label = Widgets::FitAmount(Widgets::Label(back->gameObject, "Amount", text, Rect{0, 0, r.w, r.h}, Style::kFontSmall - 4,
                                             Style::kText, engine::TextAnchor::MiddleCenter, true));
  return img;
}

// A dark sheet with a 40-unit lock centred in it. The returned object is what the manager switches
// off once the skill is learned. It ignores raycasts, so a locked skill can still be tapped to
// open its details.
engine::GameObject* Cover(GameObject* parent, Rect r) {
  engine::Image* c = Widgets::Panel(parent, "Block", r, engine::Color(0, 0, 0, 0.55f), false);
  c->cornerRadius = Style::kButtonRadius;
  c->raycastTarget = false;
  Widgets::Icon(c->gameObject, "Lock", "icon_lock", Rect{(r.w - 40) / 2, (r.h - 40) / 2, 40, 40})->raycastTarget = false;
  return c->gameObject;
}

// Builds one grid cell and registers it with the manager under its skill number. type is 0 for
// active and 1 for passive; n runs from 1 to 10, so entry 0 of the manager's arrays is not filled
// here. The placement uses n - 1: skill 7 gives i = 6, which is column 1 of row 1.
UISkillInfo* Cell(UISkillManager* skill, GameObject* grid, int type, int n) {
  const int i = n - 1;
  const float x = (i % kColumns) * (kCell + Style::kGap), y = (i / kColumns) * (kCell + kBarH + 2 * Style::kGap);
  engine::Button* b = Widgets::MakeButton(grid, (type == 0 ? "Active" : "Passive") + std::to_string(n), "",
                                          Rect{x, y, kCell, kCell}, ButtonKind::Plain, {}, 0);
  GameObject* o = b->gameObject;
  auto* c = o->AddComponent<UISkillInfo>();
  c->iSkillType = type;
  c->iSkillIndex = n;
  c->_UiSkillManager = skill;
  // The handler is added afterwards because it needs the UISkillInfo, which can only be attached
  // once the button object exists.
  b->onClick.Add([c] { c->SkillBtn(); });
  c->image_Grade = Widgets::Icon(o, "Frame", engine::sprites::GradeFrameName(UISkillManager::iSkillGrade[static_cast<size_t>(n)]),
                                 Rect{0, 0, kCell, kCell});
  c->image_Grade->preserveAspect = false;
  c->image_Grade->raycastTarget = false;
  c->image_Skill = Widgets::Icon(o, "Icon", UISkillManager::sprt_SkillIcon(type, n), Rect{26, 21, 68, 68});
  c->image_Skill->raycastTarget = false;
  c->text_SkillLevel = Widgets::Label(o, "Level", "", Rect{0, kCell - 30, kCell, 26}, Style::kFontSmall - 2, Style::kText,
                                      engine::TextAnchor::MiddleCenter, true);
  c->text_SkillLevel->outlineColor = Style::kTextOutline;
  c->image_SkillAmountFill = Bar(o, Rect{4, kCell + 4, kCell - 8, kBarH}, &c->text_SkillAmount, "0/1");
  // Built visible and left so: SkillInfoSet only hides the cover, when the level is above 0, and
  // has no branch that shows it again.
  c->obj_BlockImage = Cover(o, Rect{0, 0, kCell, kCell});
  if (type == 1)  // top left, clear of the dot; over the lock so a locked passive still says what it is
    Widgets::Label(o, "PassiveTag", "강화", Rect{4, 2, 40, 20}, Style::kFontSmall - 6, Style::kMileage,
                   engine::TextAnchor::MiddleCenter, true);
  c->obj_Equiped = Widgets::Icon(o, "Equiped", "icon_check", Rect{4, 4, 30, 30})->gameObject;
  c->obj_Equiped->SetActive(false);
  // The highlight spans the whole cell and ignores raycasts, so the selected cell can still be
  // tapped. SkillDetailPopUpSet moves it from the former selection to the new one.
  engine::Image* sel = Widgets::Panel(o, "Selected", Rect{0, 0, kCell, kCell}, engine::Color(0.36f, 0.42f, 1, 0.3f), true);
  sel->cornerRadius = Style::kButtonRadius;
  sel->raycastTarget = false;
  c->obj_Selected = sel->gameObject;
  c->obj_Selected->SetActive(false);
  c->obj_Notice = growth::Dot(o, "Notice", kCell);
  (type == 0 ? skill->SkillInfo_Active : skill->SkillInfo_Passive)[static_cast<size_t>(n)] = c;
  return c;
}

// One material view of the popup, centred on its local position.
InventoryItemInfo* MaterialView(GameObject* parent, const std::string& name, float size) {
  // The view's own object carries the frame image, and everything else hangs below it. Hiding that
  // object, as the manager does with the weapon at level 0, therefore hides icon, stars and bar
  // together.
  GameObject* o = growth::Centred(parent, name, size);
  auto* v = o->AddComponent<InventoryItemInfo>();
  v->image_grade = o->AddComponent<engine::Image>();
  v->image_grade->sprite = "frame_grade_0";
  v->image_grade->raycastTarget = false;
  GameObject* icon = growth::Centred(o, "Icon", size * 0.55f);
  icon->transform.SetLocalPosition({0, -7});
  v->image_icon = icon->AddComponent<engine::Image>();
  v->image_icon->raycastTarget = false;
  v->image_icon->preserveAspect = true;
  // Stars sit at x 4, 18 and 32, each 16 wide, so neighbours overlap by 2. All three are created
  // here; the manager shows as many as the weapon's star count.
  for (int s = 0; s < 3; ++s)
    v->obj_Star[static_cast<size_t>(s)] =
        Widgets::Icon(o, "Star" + std::to_string(s), "icon_star", Rect{4 + s * 14.f, 4, 16, 16})->gameObject;
  v->image_Amount = Bar(o, Rect{2, size - 16, size - 4, 16}, &v->text_amount, "0/1");
  // Bar has already fitted the label at its own font size, so the fit is applied again after the
  // size changes to 12.
  v->text_amount->fontSize = 12;
  Widgets::FitAmount(v->text_amount);
  return v;
}

// Builds the detail popup and hands its widgets to the manager. The popup reuses UISkillInfo as a
// plain holder of widgets: its type and index are not set here, since the buttons act on the
// manager's current selection instead.
void BuildPopup(UISkillManager* skill, GameObject* popups) {
  const float w = 620, h = 860;
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "SkillDetailPopUp", "스킬 정보", w, h, false);
  skill->obj_DetailPopUp = f.root;
  Widgets::MakeButton(f.panel, "Close", "X", Rect{w - Style::kCloseButton - 12, 12, Style::kCloseButton, Style::kCloseButton},
                      ButtonKind::Plain, [skill] { skill->CloseDetailPopUp(); });
  const float bw = w - 2 * Style::kMargin;
  GameObject* body = f.body;
  auto* p = body->AddComponent<UISkillInfo>();
  p->_UiSkillManager = skill;
  skill->SkillInfo_DetailPopUp = p;

  // The picture area is the icon plus 12 on each side. The frame is inset by 6, so the passive
  // background, created first and therefore behind, shows as a 6-wide rim around it.
  const float pic = Style::kIconDetail + 24;
  engine::Image* bg = Widgets::Panel(body, "PassiveBG", Rect{0, 0, pic, pic}, Style::kMileage, false);
  bg->cornerRadius = Style::kPanelRadius;
  bg->raycastTarget = false;
  p->obj_PassiveBG = bg->gameObject;
  p->obj_PassiveBG->SetActive(false);
  p->image_Grade = Widgets::Icon(body, "Frame", "frame_grade_1", Rect{6, 6, pic - 12, pic - 12});
  p->image_Grade->preserveAspect = false;
  p->image_Skill = Widgets::Icon(body, "Icon", "skill_1", Rect{(pic - Style::kIconDetail) / 2, (pic - Style::kIconDetail) / 2,
                                                               Style::kIconDetail, Style::kIconDetail});
  p->obj_BlockImage = Cover(body, Rect{6, 6, pic - 12, pic - 12});
  // Attached to the icon, so it plays over the skill's picture. SkillUpgrade replays it after a
  // raise, and CloseDetailPopUp switches it off so that it does not linger into the next opening.
  skill->obj_SkillEnchantEffect = growth::LevelUpEffect(p->image_Skill->gameObject, "EnchantEffect", 160);

  const float tx = pic + Style::kGap + 8, tw = bw - tx;
  p->text_SkillName = Widgets::Label(body, "Name", "", Rect{tx, 0, tw, 44}, Style::kFontHeading, Style::kText,
                                     engine::TextAnchor::MiddleLeft, true);
  p->text_SkillLevel = Widgets::Label(body, "Level", "", Rect{tx, 46, 120, 34}, Style::kFontBody, Style::kGold,
                                      engine::TextAnchor::MiddleLeft, true);
  engine::Image* eq = Widgets::Panel(body, "Equiped", Rect{tx + 130, 48, 110, 30}, Style::kConfirm, false);
  eq->cornerRadius = 15;
  eq->raycastTarget = false;
  Widgets::Label(eq->gameObject, "Text", "장착 중", Rect{0, 0, 110, 30}, Style::kFontSmall - 4, Style::kText,
                 engine::TextAnchor::MiddleCenter, true);
  p->obj_Equiped = eq->gameObject;
  p->image_SkillAmountFill = Bar(body, Rect{tx, 88, tw - 8, 28}, &p->text_SkillAmount, "0/1");

  engine::Image* descBack = Widgets::Panel(body, "DescriptionBack", Rect{0, pic + 20, bw, 230}, Style::kInset, false);
  descBack->cornerRadius = Style::kPanelRadius;
  skill->text_DetailSkillDescription =
      Widgets::Label(descBack->gameObject, "Description", "", Rect{16, 12, bw - 32, 206}, Style::kFontSmall, Style::kText,
                     engine::TextAnchor::UpperLeft, false, true);

  const float my = pic + 270;
  Widgets::Label(body, "MaterialTitle", "강화 재료", Rect{0, my, bw, 34}, Style::kFontBody, Style::kTextSecondary,
                 engine::TextAnchor::MiddleLeft, true);
  // The pair is placed in a node scaled x1.6 whose origin sits one half-step left of the
  // centre: material at 0, books at 77.32 (both centred), or the books alone at 38.66.
  GameObject* band = Widgets::Node(body, "MaterialBand", Rect{0, my + 40, bw, 160});
  GameObject* pair = growth::Centred(band, "Materials", 1);
  pair->transform.SetLocalScale({1.6f, 1.6f});
  pair->transform.SetLocalPosition({-38.66f * 1.6f, 0});
  skill->iteminfo_EnchantMaterial[0] = MaterialView(pair, "Weapon", 64);
  skill->iteminfo_EnchantMaterial[1] = MaterialView(pair, "Book", 64);
  // The loop takes each pointer by reference so that the null lands in the array itself; a copy
  // would leave the array pointing at hidden stars. The object must be switched off before its
  // pointer is cleared.
  for (engine::GameObject*& star : skill->iteminfo_EnchantMaterial[1]->obj_Star) {
    star->SetActive(false);  // books have no stars
    star = nullptr;
  }
  // Starting place for the books alone, which is the layout of an unlearned skill.
  // SkillDetailPopUpSet sets x again on each call and keeps the y given here.
  skill->iteminfo_EnchantMaterial[1]->gameObject->transform.SetLocalPosition({38.66f, 0});
  // The book is a whole picture, not a framed cell: its count bar sits under it, not over it.
  if (InventoryItemInfo* book = skill->iteminfo_EnchantMaterial[1]; book->image_Amount) {
    // image_Amount is the fill, so the parent is taken to move background, fill and label as one.
    // With a view of 64 the bar goes from y 48, inside the picture, to y 66, just below it, still
    // 60 wide.
    engine::RectTransform* bar = book->image_Amount->gameObject->parent()->rect;
    bar->SetRect(2, 64 + 2, 64 - 4, 16);
  }

  const float by = h - (Style::kMargin + 48 + Style::kGap) - Style::kMargin - Style::kButtonHeight;
  const float half = (bw - Style::kGap) / 2;
  // Two buttons share each place. SkillDetailPopUpSet shows equip or release on the left and learn
  // or raise on the right, not both of a pair; a passive or an unlearned skill has neither left
  // button.
  Rect left{0, by, half, Style::kButtonHeight}, right{half + Style::kGap, by, half, Style::kButtonHeight};
  p->obj_EquipBtn = Widgets::MakeButton(body, "EquipBtn", "장착", left, ButtonKind::Small, [skill] { skill->SkillEquipBtn(); })->gameObject;
  p->obj_ReleaseBtn = Widgets::MakeButton(body, "ReleaseBtn", "해제", left, ButtonKind::Small, [skill] { skill->SkillReleaseBtn(); })->gameObject;
  p->obj_LearnBtn = Widgets::MakeButton(body, "LearnBtn", "배우기", right, ButtonKind::Primary, [skill] { skill->SkillLearnBtn(); })->gameObject;
  p->obj_UpgradeBtn = Widgets::MakeButton(body, "UpgradeBtn", "강화", right, ButtonKind::Primary, [skill] { skill->SkillUpgradeBtn(); })->gameObject;
}

}  // namespace

// Builds the screen under the popups layer, then the detail popup in the same layer, so the popup
// comes after the screen and lies over it. Both skill and ui are used without a null check.
// Nothing here reads stored data: levels, counts, the chosen preset and the auto mark are filled
// in by AwakeInit_UISkillManagerData, which needs these widgets in place to draw them.
void BuildSkillScreen(UISkillManager* skill, UIManager* ui, GameObject* canvas, GameObject* popups) {
  const float y0 = Style::kTopBarH, h = Style::kMenuBarY - Style::kTopBarH, w = Style::kCanvasW, m = Style::kMargin;
  engine::Image* screen = Widgets::Panel(popups, "SkillScreen", Rect{0, y0, w, h}, Style::kBackground, false);
  GameObject* root = screen->gameObject;
  skill->obj_SkillScreen = root;
  Widgets::Label(root, "Title", "스킬", Rect{m, 8, 300, 56}, Style::kFontHeading, Style::kText, engine::TextAnchor::MiddleLeft, true);
  Widgets::MakeButton(root, "Close", "X", Rect{w - Style::kCloseButton - 12, 8, Style::kCloseButton, Style::kCloseButton},
                      ButtonKind::Plain, [skill] { skill->CloseSkill(); });

  // Preset sets and the auto switch.
  const float pw = 140;
  std::vector<engine::Button*> presets;
  for (int k = 0; k < 3; ++k) {
    // k is captured by value, so each button keeps its own preset 0..2 while the label shows 1..3.
    engine::Button* b = Widgets::MakeButton(root, "FreeSetBtn" + std::to_string(k), "프리셋 " + std::to_string(k + 1),
                                            Rect{m + k * (pw + Style::kGap), 72, pw, Style::kSmallButtonHeight}, ButtonKind::Small,
                                            [skill, k] { skill->SkillFreeSetBtn(k); });
    Widgets::ButtonLabel(b)->fontSize = Style::kFontSmall;
    Widgets::ButtonLabel(b)->color = Style::kTextSecondary;
    b->gameObject->GetComponent<engine::Image>()->color = Style::kInset;
    // The mark covers the whole button, its label included, which is why it repeats the text in
    // the brighter colour. It ignores raycasts so the button below still gets the tap.
    engine::Image* mark = Widgets::Panel(b->gameObject, "Chosen", Rect{0, 0, pw, Style::kSmallButtonHeight}, Style::kAccent, false);
    mark->cornerRadius = Style::kButtonRadius;
    mark->raycastTarget = false;
    Widgets::Label(mark->gameObject, "Text", "프리셋 " + std::to_string(k + 1), Rect{0, 0, pw, Style::kSmallButtonHeight},
                   Style::kFontSmall, Style::kText, engine::TextAnchor::MiddleCenter, true);
    // All three marks start off; SkillFreeSet lights the stored preset during start-up.
    mark->gameObject->SetActive(false);
    skill->obj_SkillFreeSetBtnEnableImage[static_cast<size_t>(k)] = mark->gameObject;
    presets.push_back(b);
  }
  const float aw = 180;
  engine::Button* autoBtn = Widgets::MakeButton(root, "AutoBtn", "자동 스킬", Rect{w - m - aw, 72, aw, Style::kSmallButtonHeight},
                                                ButtonKind::Small, [skill] { skill->SkillAutoEnableBtn(); });
  Widgets::ButtonLabel(autoBtn)->fontSize = Style::kFontSmall;
  // Moves the label clear of the tick box: the box ends at x 12 + 28 = 40, the text starts at 44
  // and is 180 - 48 = 132 wide, which leaves 4 at the right edge.
  Widgets::ButtonLabel(autoBtn)->gameObject->rect->SetRect(44, 0, aw - 48, Style::kSmallButtonHeight);
  engine::Image* box = Widgets::Panel(autoBtn->gameObject, "Box", Rect{12, 14, 28, 28}, Style::kInset, true);
  box->raycastTarget = false;
  skill->obj_SkillAutoEnable = Widgets::Icon(box->gameObject, "Mark", "icon_check", Rect{0, 0, 28, 28})->gameObject;
  // Has to start hidden, because start-up only switches the mark on when auto is stored as 1 and
  // does not switch it off.
  skill->obj_SkillAutoEnable->SetActive(false);

  // The two grids.
  const float gw = kColumns * kCell + (kColumns - 1) * Style::kGap, gx = (w - gw) / 2;
  // Two rows at the same pitch Cell uses for y. The passive title and grid are placed from this
  // height, so the two formulas must change together.
  const float gridH = 2 * (kCell + kBarH + 2 * Style::kGap);
  Widgets::Label(root, "ActiveTitle", "액티브 스킬", Rect{gx, 144, 300, 40}, Style::kFontBody, Style::kText,
                 engine::TextAnchor::MiddleLeft, true);
  GameObject* active = Widgets::Node(root, "ActiveGrid", Rect{gx, 190, gw, gridH});
  Widgets::Label(root, "PassiveTitle", "패시브 스킬", Rect{gx, 190 + gridH + 8, 300, 40}, Style::kFontBody, Style::kText,
                 engine::TextAnchor::MiddleLeft, true);
  GameObject* passive = Widgets::Node(root, "PassiveGrid", Rect{gx, 190 + gridH + 54, gw, gridH});
  // Counts from 1 because skill numbers do; Cell stores the widget under the same number the
  // manager's tables use.
  for (int n = 1; n <= 10; ++n) Cell(skill, active, 0, n);
  for (int n = 1; n <= 10; ++n) Cell(skill, passive, 1, n);
  Widgets::Label(root, "Hint", "스킬북과 재료 무기로 스킬을 배우고 강화합니다", Rect{m, h - 60, w - 2 * m, 40}, Style::kFontSmall,
                 Style::kTextSecondary);

  // The screen's dot rides on the menu bar's skill button.
  GameObject* menuBtn = canvas->Find("MenuBar/SkillBtn");
  skill->obj_Notice = growth::Dot(menuBtn ? menuBtn : root, "SkillNotice", menuBtn ? menuBtn->rect->sizeDelta().x : w);
  ui->_UISkillManager = skill;
  // Starts closed. OpenSkill is what shows it and counts it among the open popups.
  root->SetActive(false);
  BuildPopup(skill, popups);
}
