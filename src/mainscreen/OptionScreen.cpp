// The options screen (rows of label and control, account and support buttons at the bottom,
// the version in small secondary text), its five popups, and the battery-saver screen (full
// black, the clock, battery and stage in secondary text, the handle at the bottom).
#include "mainscreen/OptionScreen.h"

#include <string>

#include "battle/StageManager.h"
#include "data/SaveDataManager.h"
#include "engine/UI.h"
#include "mainscreen/UIManager.h"
#include "ui/BatterySafeModeManager.h"
#include "ui/Layout.h"
#include "ui/OptionManager.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;
using Widgets::ButtonKind;

namespace {

// Nine rows of this height are cut from the top of the body, at least 648 units in all. The
// version line and the button grid are cut from the bottom of the same area, so a taller or extra
// row eats into the space between them.
constexpr float kRowH = 72;
// Width of a row's label, and also the x where the sliders, the stepper and the value texts begin.
// The ON/OFF pairs are placed from the right edge instead.
constexpr float kLabelW = 220;
constexpr float kSwitchW = 110;

// Calls OnShow each time the options screen is shown.
class OptionScreenShow : public engine::Component {
 public:
  // Set by BuildOptionScreen just after the component is added; the null check in OnEnable covers
  // an enable that comes before that.
  OptionManager* om = nullptr;
  void OnEnable() override {
    if (om) om->OnShow();
  }
};

// `area` is taken by reference and shrinks with each call, so the order of the calls is the order
// of the rows on screen. The caller places its control on the returned node, in coordinates that
// start at the row's own corner.
GameObject* Row(GameObject* body, const std::string& name, const std::string& label, Rect& area) {
  Rect r = Layout::CutTop(area, kRowH);
  GameObject* row = Widgets::Node(body, name, r);
  Widgets::Label(row, "Label", label, Rect{0, 0, kLabelW, kRowH}, Style::kFontBody, Style::kText,
                 engine::TextAnchor::MiddleLeft);
  return row;
}

// An on/off pair: two buttons side by side; the selected one shows through its "Selected" frame.
std::array<GameObject*, 2> Switch(GameObject* row, OptionManager* om, int onVal, float w) {
  // Index 0 is the ON frame and index 1 the OFF frame; the caller keeps the pair so that the
  // frames can be switched later.
  std::array<GameObject*, 2> marks{};
  const char* labels[2] = {"ON", "OFF"};
  for (int i = 0; i < 2; ++i) {
    // Placed from the right edge: OFF (i = 1) starts at w - 110 and ends exactly at w, ON (i = 0)
    // starts at w - 220 less one gap. The y centres the button in the row.
    Rect r{w - (2 - i) * (kSwitchW + Style::kGap) + Style::kGap, (kRowH - Style::kSmallButtonHeight) / 2, kSwitchW,
           Style::kSmallButtonHeight};
    // ON sends onVal and OFF the number after it, so each pair takes two ids of OptionBtnClick: 0
    // and 1, 2 and 3, 4 and 5, 9 and 10 for the four pairs built below.
    int val = onVal + i;
    engine::Button* b = Widgets::MakeButton(row, i == 0 ? "OnBtn" : "OffBtn", labels[i], r, ButtonKind::Small,
                                            [om, val] { om->OptionBtnClick(val); });
    // The side not chosen is an inset with secondary text; the chosen one is filled and framed.
    if (auto* look = b->gameObject->GetComponent<engine::Image>()) look->color = Style::kInset;
    if (engine::Text* t = Widgets::ButtonLabel(b)) t->color = Style::kTextSecondary, t->bold = false;
    // The frame is a child covering the whole button, so switching it on or off changes the look
    // without recolouring the button itself.
    engine::Image* sel = Widgets::Panel(b->gameObject, "Selected", Layout::Area(b->gameObject), Style::kAccent, false);
    sel->cornerRadius = Style::kButtonRadius;
    sel->outlineColor = Style::kText;
    sel->outlineWidth = Style::kEdgeWidth;
    // The frame lies over the button, so it must let the pointer through for the click to reach
    // the button.
    sel->raycastTarget = false;
    // The filled panel hides the button's own label, so the same text is repeated on top in the
    // primary colour.
    Widgets::Label(sel->gameObject, "Text", labels[i], Layout::Area(sel->gameObject), Style::kFontSmall, Style::kText,
                   engine::TextAnchor::MiddleCenter, true);
    // ON is marked until the owner of the returned marks sets them otherwise.
    sel->gameObject->SetActive(i == 0);
    marks[static_cast<size_t>(i)] = sel->gameObject;
  }
  return marks;
}

// Builds the track, fill and knob of one slider in a row of width `w`. `changed` gets no argument:
// the new value is dropped by the listener, so a handler has to read it from the slider.
engine::Slider* VolumeSlider(GameObject* row, float w, std::function<void()> changed) {
  const float knob = 40;  // the knob, centred on the value, stays inside the row at both ends
  // The track starts at 220 + 20 = 240 and is w - 260 wide, so it ends at w - 20. Half the knob,
  // 20, then reaches exactly the row's right edge at full value and the label's edge at zero.
  Rect r{kLabelW + knob / 2, (kRowH - 24) / 2, w - kLabelW - knob, 24};
  // A plain track, not a bounded panel: the knob stands out of it at both ends.
  auto* track = Widgets::Node(row, "Slider", r)->AddComponent<engine::Image>();
  track->color = Style::kInset;
  track->cornerRadius = 12;
  auto* s = track->gameObject->AddComponent<engine::Slider>();
  engine::Image* fill = Widgets::Panel(track->gameObject, "Fill", Layout::Area(track->gameObject), Style::kAccent, false);
  fill->cornerRadius = 12;
  fill->type = engine::ImageType::Filled;
  // The fill here and the knob below ignore the pointer, so presses and drags land on the track,
  // which holds the Slider.
  fill->raycastTarget = false;
  s->fillRect = fill->gameObject;
  // The knob sits on the value, a little taller than the track, so the slider reads as one.
  GameObject* handle = Widgets::Node(track->gameObject, "Handle", Layout::Place(Layout::Area(track->gameObject), knob, knob, 0, 0.5f));
  // Only the horizontal pivot changes, so the middle of the knob, not its edge, lands on the
  // value; the vertical pivot given by the layout is kept.
  handle->rect->SetPivot(engine::Vec2(0.5f, handle->rect->pivot().y));
  auto* handleImg = handle->AddComponent<engine::Image>();
  handleImg->color = Style::kText;
  handleImg->cornerRadius = knob / 2;
  handleImg->raycastTarget = false;
  s->handleRect = handle;
  // `changed` is captured by value because the parameter ends with this call while the listener
  // stays with the slider.
  s->onValueChanged.Add([changed](float) { changed(); });
  return s;
}

// Builds the coupon popup by hand, since it has an input field and two buttons, and the four
// one-button confirmations from a table. Each root is stored in its field of `om`, which must not
// be null here; BuildOptionScreen has checked it.
void BuildPopups(OptionManager* om, GameObject* popups) {
  {
    Widgets::PopupFrame f = Widgets::MakePopup(popups, "CouponPopUp", "쿠폰", 600, 360);
    const float bw = f.body->rect->sizeDelta().x;
    engine::Image* bg = Widgets::Panel(f.body, "InputField_Coupon", Rect{0, 0, bw, Style::kButtonHeight}, Style::kInset);
    auto* field = bg->gameObject->AddComponent<engine::InputField>();
    field->characterLimit = 40;
    // Half a margin is left on each side. The typed text and the placeholder share this rectangle,
    // so the prompt sits where the typing will appear.
    Rect inner{Style::kMargin * 0.5f, 0, bw - Style::kMargin, Style::kButtonHeight};
    field->textComponent = Widgets::Label(bg->gameObject, "Text", "", inner, Style::kFontBody, Style::kText,
                                          engine::TextAnchor::MiddleLeft);
    field->placeholder = Widgets::Label(bg->gameObject, "Placeholder", OptionManager::kCouponPrompt, inner,
                                        Style::kFontBody, Style::kTextDisabled, engine::TextAnchor::MiddleLeft);
    om->input_coupon = field;
    Widgets::ActionRow a = Widgets::MakeActionRow(f.body, "취소", "확인");
    // The listener captures this pointer because `f` is a local that ends with the block.
    GameObject* root = f.root;
    a.cancel->onClick.Add([root] { root->SetActive(false); });
    a.confirm->gameObject->name = "CouponConfirmBtn";
    // Unlike cancel, this listener does not hide the popup; whether it closes is up to
    // couponConfirmBtn.
    a.confirm->onClick.Add([om] { om->couponConfirmBtn(); });
    om->obj_couponPopUp = f.root;
  }
  // One confirmation: `field` points at the manager's member that receives the popup's root, and
  // `fn` is the manager's method the button runs.
  struct Confirm { const char* name; const char* title; const char* text; GameObject** field; void (OptionManager::*fn)(); };
  const Confirm confirms[] = {
      {"FederationConnectPopUp", "계정 연동", "게스트 계정을 구글플레이 계정과 연동합니다.", &om->obj_FederationConnectPopUp,
       &OptionManager::FederationConnectBtn},
      {"GuestLogOutPopUp", "로그아웃", "게스트 계정은 로그아웃하면 데이터를 복구할 수 없습니다.\n로그아웃 하시겠습니까?",
       &om->obj_GuestLogOutPopUp, &OptionManager::GuestLogOutBtn},
      {"GoogleLogOutPopUp", "로그아웃", "로그아웃 하시겠습니까?", &om->obj_GoogleLogOutPopUp, &OptionManager::GoogleLogOutBtn},
      {"AlreadySignUpPopUp", "계정 연동", "이미 가입된 계정입니다.\n그 계정으로 다시 시작합니다.", &om->obj_alreadySignUpPopUp,
       &OptionManager::AlreadySignUpConfirmBtn}};
  for (const Confirm& c : confirms) {
    // The last argument is false for the already-signed-up popup alone. That popup is told apart
    // by its handler, so another row using the same handler would get false too.
    Widgets::PopupFrame f = Widgets::MakePopup(popups, c.name, c.title, 600, 400, c.fn != &OptionManager::AlreadySignUpConfirmBtn);
    const float bw = f.body->rect->sizeDelta().x, bh = f.body->rect->sizeDelta().y;
    // The message takes the body's height less the button and one gap, so it stops short of the
    // button placed at the bottom.
    Widgets::Label(f.body, "Message", c.text, Rect{0, 0, bw, bh - Style::kButtonHeight - Style::kGap}, Style::kFontBody);
    // Copied out so that the click handler captures the method pointer and not `c`, whose table
    // ends with this function.
    auto fn = c.fn;
    Widgets::MakeButton(f.body, "ConfirmBtn", "확인", Rect{0, bh - Style::kButtonHeight, bw, Style::kButtonHeight},
                        ButtonKind::Confirm, [om, fn] { (om->*fn)(); });
    *c.field = f.root;
  }
  // Makes the link-state line unless the manager already has one. It must follow the loop, which
  // creates the popup it is placed in, and the path relies on the node names that MakePopup gives.
  if (om->text_FederationPopUpState) return;
  om->text_FederationPopUpState = Widgets::Label(om->obj_FederationConnectPopUp->Find("Panel/Body"), "State",
                                                 OptionManager::kNotLinked, Rect{0, 110, 552, 40}, Style::kFontSmall,
                                                 Style::kTextSecondary);
}

}  // namespace

// Builds the screen from both ends of one shrinking area: setting rows from the top, then the
// version line and the button grid from the bottom. With no `om` nothing is built and `ui` keeps
// the popup field it had; a null `ui` only skips the last assignment.
void BuildOptionScreen(OptionManager* om, UIManager* ui, GameObject* popups) {
  if (!om) return;
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "OptionPopUp", "옵션", 660, Style::kFullPopupH - 80);
  // Sits on the popup's root, so the SetActive(true) in UIManager::OptionMenuBtn is enough to run
  // OnShow.
  f.root->AddComponent<OptionScreenShow>()->om = om;
  GameObject* body = f.body;
  Rect area = Layout::Area(body);
  const float w = area.w;

  GameObject* bgm = Row(body, "BgmRow", "배경음", area);
  // The number tells OptionSliderChanged which slider moved: 0 for the music, 1 for the effects
  // below.
  om->slider_Bgm = VolumeSlider(bgm, w, [om] { om->OptionSliderChanged(0); });
  GameObject* sfx = Row(body, "SfxRow", "효과음", area);
  om->slider_Sfx = VolumeSlider(sfx, w, [om] { om->OptionSliderChanged(1); });
  om->Objs_EffectBtnChk = Switch(Row(body, "EffectRow", "타격 효과", area), om, 0, w);
  om->Objs_DamageBtnChk = Switch(Row(body, "DamageRow", "데미지 표시", area), om, 2, w);
  om->Objs_PushBtnChk = Switch(Row(body, "PushRow", "푸시 알림", area), om, 4, w);
  // This pair jumps to 9 because 6, 7 and 8 are sent to the same OptionBtnClick by the mail, save
  // and load buttons below.
  om->Objs_ShakeBtnChk = Switch(Row(body, "ShakeRow", "화면 흔들림", area), om, 9, w);

  GameObject* safe = Row(body, "SafeTimeRow", "절전 모드", area);
  {
    // A stepper: the choice between a back and a forward arrow (the choice itself steps on).
    Rect r{kLabelW, (kRowH - Style::kSmallButtonHeight) / 2, w - kLabelW, Style::kSmallButtonHeight};
    const float arrow = Style::kSmallButtonHeight;
    // Both cuts shrink `r`, so they must come before the panel below, which takes the middle that
    // is left.
    Rect back = Layout::CutLeft(r, arrow, Style::kGap / 2), fwd = Layout::CutRight(r, arrow, Style::kGap / 2);
    engine::Image* bg = Widgets::Panel(safe, "Dropdown", r, Style::kInset);
    auto* d = bg->gameObject->AddComponent<engine::Dropdown>();
    // A choice is held as its index, 0 for the first text to 4 for the last, so reordering the
    // texts changes what a given value shows.
    d->options = {"5분", "10분", "30분", "60분", "사용 안 함"};
    d->captionText = Widgets::Label(bg->gameObject, "Label", d->options[0], Layout::Area(bg->gameObject),
                                    Style::kFontSmall, Style::kText);
    d->onValueChanged.Add([om](int) { om->SafeTimeChagedBtn(); });
    om->dropdown_safetime = d;
    const int n = static_cast<int>(d->options.size());
    // Adding n before the remainder keeps it from going negative: from 0, (0 + 5 - 1) % 5 = 4, the
    // last choice. Forward wraps the other way, (4 + 1) % 5 = 0.
    Widgets::MakeButton(safe, "SafeTimeBack", "◀", back, ButtonKind::Small, [d, n] { d->SetValue((d->value + n - 1) % n); });
    Widgets::MakeButton(safe, "SafeTimeForward", "▶", fwd, ButtonKind::Small, [d, n] { d->SetValue((d->value + 1) % n); });
  }

  GameObject* nick = Row(body, "NickRow", "닉네임", area);
  om->Text_NickName = Widgets::Label(nick, "Value", "", Rect{kLabelW, 0, w - kLabelW, kRowH}, Style::kFontBody,
                                     Style::kText, engine::TextAnchor::MiddleRight);
  GameObject* code = Row(body, "CodeRow", "유저 코드", area);
  om->Text_UserCode = Widgets::Label(code, "Value", "", Rect{kLabelW, 0, w - kLabelW, kRowH}, Style::kFontBody,
                                     Style::kText, engine::TextAnchor::MiddleRight);

  // Cut from the bottom before the grid, so the version is the lowest line and the buttons lie
  // above it.
  om->Text_Version = Widgets::Label(body, "Version", "", Layout::CutBottom(area, 32), Style::kFontSmall,
                                    Style::kTextSecondary);
  struct Btn { const char* name; const char* label; std::function<void()> fn; };
  // The handlers look up `om`'s fields when clicked, so the coupon button may be made here
  // although its popup is built only by BuildPopups below.
  const Btn buttons[] = {{"CouponBtn", "쿠폰", [om] { om->obj_couponPopUp->SetActive(true); }},
                         {"GoogleLoginBtn", "계정 연동", [om] { om->FederationConnectPopUp(); }},
                         {"LogOutBtn", "로그아웃", [om] { om->LogOutBtn(); }},
                         {"MailBtn", "문의하기", [om] { om->OptionBtnClick(6); }},
                         {"CloudSaveBtn", "저장", [om] { om->OptionBtnClick(7); }},
                         {"CloudLoadBtn", "불러오기", [om] { om->OptionBtnClick(8); }}};
  // Room for two lines of buttons with one gap between them.
  Rect grid = Layout::CutBottom(area, 2 * Style::kButtonHeight + Style::kGap);
  // Six cells in three columns, each a third of the width after two gaps. The loop takes cells by
  // button index, so a seventh button needs a seventh cell and a taller grid.
  std::vector<Rect> cells = Layout::Grid(grid, 3, 6, {(w - 2 * Style::kGap) / 3, Style::kButtonHeight});
  for (size_t i = 0; i < std::size(buttons); ++i) {
    engine::Button* b = Widgets::MakeButton(body, buttons[i].name, buttons[i].label, cells[i], ButtonKind::Small, buttons[i].fn);
    // Found by the name in the table above: renaming the entry there without changing this test
    // would leave obj_GoogleLogin unset.
    if (std::string(buttons[i].name) == "GoogleLoginBtn") om->obj_GoogleLogin = b->gameObject;
  }
  BuildPopups(om, popups);
  if (ui) ui->obj_OptionPopUp = f.root;
}

// Builds nothing without a save manager. Cancel only hides the popup, while confirm hands over to
// ReloadConfirm and leaves the popup's state to it.
void BuildReloadPopup(SaveDataManager* save, GameObject* popups) {
  if (!save) return;
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "ReloadPopUp", SaveDataManager::kReloadTitle, 600, 400);
  Widgets::Label(f.body, "Message", SaveDataManager::kReloadText,
                 Rect{0, 0, f.body->rect->sizeDelta().x, f.body->rect->sizeDelta().y - Style::kButtonHeight - Style::kGap},
                 Style::kFontBody);
  Widgets::ActionRow a = Widgets::MakeActionRow(f.body, "취소", "확인");
  GameObject* root = f.root;
  a.cancel->onClick.Add([root] { root->SetActive(false); });
  a.confirm->gameObject->name = "ReloadConfirmBtn";
  a.confirm->onClick.Add([save] { save->ReloadConfirm(); });
  save->obj_ReloadPopup = root;
}

// Builds the screen under `canvas` and returns its manager, whose fields are filled on the way.
// `ui` and `stageManager` may be null; their fields are then simply not assigned.
BatterySafeModeManager* BuildBatterySaverScreen(UIManager* ui, StageManager* stageManager, GameObject* canvas) {
  GameObject* root = Widgets::FillNode(canvas, "BatterySafeModePopUp");
  engine::Image* black = Widgets::Dim(root, "Black", engine::Color(0, 0, 0, 1));
  // The black panel takes the pointer, so taps do not reach the screens it covers.
  black->raycastTarget = true;
  auto* saver = root->AddComponent<BatterySafeModeManager>();
  saver->rect_SafeModeCanvas = root->rect;
  const float w = Style::kCanvasW;
  saver->text_SaveCrrentTime = Widgets::Label(root, "Clock", "", Rect{0, 360, w, 80}, Style::kFontTitle,
                                              Style::kTextSecondary);
  engine::Image* battery = Widgets::Panel(root, "Battery", Rect{(w - 120) / 2, 470, 120, 48}, Style::kInset);
  engine::Image* fill = Widgets::Panel(battery->gameObject, "Fill", Layout::Inset(Layout::Area(battery->gameObject), 6),
                                       Style::kConfirm, false);
  // A Filled image is drawn up to its fillAmount, so the charge can be shown without resizing the
  // bar.
  fill->type = engine::ImageType::Filled;
  saver->image_SaveBattery = fill;
  saver->text_SaveBattery = Widgets::Label(root, "BatteryText", "", Rect{0, 530, w, 40}, Style::kFontBody,
                                           Style::kTextSecondary);
  // Kept in a local because this text goes to the stage manager at the end, not to `saver` like
  // the others.
  engine::Text* stage = Widgets::Label(root, "Stage", "", Rect{0, 600, w, 48}, Style::kFontHeading, Style::kTextSecondary);
  Widgets::Label(root, "Guide", "아래로 끌어 절전 모드 해제", Rect{0, 920, w, 40}, Style::kFontSmall, Style::kTextDisabled);

  // The handle area: a column at the bottom; the handle rests 220 above the bottom edge.
  GameObject* area = Widgets::Node(root, "DragArea", Rect{(w - 200) / 2, 980, 200, 300});
  area->AddComponent<engine::Image>()->color = engine::Color::Clear();  // catches the pointer
  auto* trigger = area->AddComponent<engine::EventTrigger>();
  // The drag is heard on the whole column, not on the icons, which let the pointer through. Each
  // move passes the pointer's position; the end of the drag passes nothing.
  trigger->onDrag.Add([saver](const engine::PointerEvent& e) { saver->OnDragStep(e.position); });
  trigger->onEndDrag.Add([saver](const engine::PointerEvent&) { saver->OnDragEnd(); });
  // Makes one round icon, centred at the bottom of the screen with its lower edge `restHeight`
  // above the bottom edge. Size 72 at 200 covers heights 200 to 272, and size 40 at 160 covers 160
  // to 200, so the small one sits directly under the large one.
  auto handle = [&](const char* name, float size, float restHeight) {
    // Only the size in this rectangle matters; the anchors, pivot and position set below decide
    // the place.
    engine::Image* img = Widgets::Panel(root, name, Rect{0, 0, size, size}, Style::kPanelEdge, false);
    img->cornerRadius = size / 2;
    img->raycastTarget = false;
    engine::RectTransform* r = img->gameObject->rect;
    r->SetAnchorMin({0.5f, 1});
    r->SetAnchorMax({0.5f, 1});
    r->SetPivot({0.5f, 1});
    r->SetAnchoredPosition({0, -restHeight});
    return r;
  };
  saver->rect_SafeOffDragIcon = handle("SafeOffDragIcon", 72, 200);
  saver->rect_SafeOffDragIcon_02 = handle("SafeOffDragIcon_02", 40, 160);
  // Hidden once everything is assigned; UIManager shows it from the menu button or when its idle
  // timer runs out.
  root->SetActive(false);
  if (ui) ui->obj_BatterySafeModePopUp = root;
  if (stageManager) stageManager->text_SafeModeCurrentStage = stage;
  return saver;
}
