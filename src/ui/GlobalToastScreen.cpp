// The overlay canvas: toast pill, fade curtain with its touch block, quit and blocked popups.
#include "engine/Tween.h"
#include "ui/GlobalToast.h"
#include "ui/Layout.h"
#include "ui/SmallWidgets.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;
using engine::Tween;
using engine::TweenKind;
using engine::Vec2;

namespace {

constexpr float kToastShow = 2.0f;      // seconds on screen
constexpr float kToastFadeIn = 0.15f;
constexpr float kToastFadeOut = 0.4f;   // at the end of the display time
constexpr float kFadeIn = 0.2f;         // curtain to black
constexpr float kFadeHold = 0.15f;
constexpr float kFadeOut = 0.5f;        // black back to clear; the touch block ends with it
constexpr float kToastW = 600, kToastH = 72;

// Toast: the root fades in, the pill fades out at the end, TweenTime hides the root.
void BuildToast(GlobalToast* gt, GameObject* canvas) {
  GameObject* toast = engine::CreateUIObject("Toast", canvas);
  toast->rect->SetCentered(Style::kCanvasW * 0.5f, Style::kToastY, kToastW, kToastH);
  toast->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  Tween::Add(toast, TweenKind::Alpha, Vec2(0, 0), Vec2(1, 0), kToastFadeIn);
  toast->AddComponent<TweenTime>()->delayTime = kToastShow;

  engine::Image* pill = Widgets::Panel(toast, "Pill", Layout::Area(toast), Style::kToastPill, false);
  pill->cornerRadius = kToastH / 2;
  pill->raycastTarget = false;
  pill->gameObject->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  Tween* out = Tween::Add(pill->gameObject, TweenKind::Alpha, Vec2(1, 0), Vec2(0, 0), kToastFadeOut);
  out->delay = kToastShow - kToastFadeOut;

  gt->Text_Toast = Widgets::Label(pill->gameObject, "Text", "", Layout::Inset(Layout::Area(pill->gameObject), 20, 0),
                                  Style::kFontBody);
  gt->Obj_ShowToast = toast;
  toast->SetActive(false);
}

// Curtain: the black image fades in, its group fades out after a short hold; the end hides the
// curtain and the touch block.
void BuildFade(GlobalToast* gt, GameObject* canvas) {
  GameObject* curtain = Widgets::FillNode(canvas, "FadeInOut");
  GameObject* group = Widgets::FillNode(curtain, "FadeOut");
  group->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  Tween* out = Tween::Add(group, TweenKind::Alpha, Vec2(1, 0), Vec2(0, 0), kFadeOut);
  out->delay = kFadeIn + kFadeHold;

  engine::Image* black = Widgets::Dim(group, "FadeIn", engine::Color(0, 0, 0, 0));
  black->raycastTarget = false;
  Tween* in = Tween::Add(black->gameObject, TweenKind::Alpha, Vec2(0, 0), Vec2(1, 0), kFadeIn);

  engine::Image* block = Widgets::Dim(canvas, "FadeBlockImage", engine::Color::Clear());
  gt->obj_FadeBlockImage = block->gameObject;
  gt->obj_FadeInOut = curtain;
  gt->image_fadeinout = {black};
  gt->tweenalpha_fadeinout = {in, out};

  out->onFinished += [curtain, b = block->gameObject] {
    b->SetActive(false);
    curtain->SetActive(false);
  };
  curtain->SetActive(false);
  block->gameObject->SetActive(false);
}

void BuildQuitPopup(GlobalToast* gt, GameObject* canvas) {
  Widgets::PopupFrame f = Widgets::MakePopup(canvas, "GameQuitPopUp", "게임 종료", 560, 360, true);
  Rect area = Layout::Area(f.body);
  Layout::CutBottom(area, Style::kButtonHeight);
  Widgets::Label(f.body, "Message", "게임을 종료하시겠습니까?", area, Style::kFontBody);
  Widgets::ActionRow row = Widgets::MakeActionRow(f.body, "취소", "종료");
  GameObject* root = f.root;
  row.cancel->onClick += [root] { root->SetActive(false); };
  row.confirm->onClick += [gt] { gt->GameQuitBtn(); };
  gt->obj_GameQuitPopUp = root;
}

void BuildBlockUserPopup(GlobalToast* gt, GameObject* canvas) {
  Widgets::PopupFrame f = Widgets::MakePopup(canvas, "BlockUserPopUp", "알림", 560, 380, false);
  Rect area = Layout::Area(f.body);
  Rect button = Layout::CutBottom(area, Style::kButtonHeight);
  Widgets::Label(f.body, "Message", "이용이 제한된 계정입니다.\n게임을 종료합니다.", area, Style::kFontBody);
  Widgets::MakeButton(f.body, "Confirm", "확인", button, Widgets::ButtonKind::Danger, [gt] { gt->GameQuitBtn(); });
  gt->obj_BlockUserPopUp = f.root;
}

}  // namespace

GlobalToast* BuildGlobalToast() {
  engine::BuildScope scope;  // wire every field before Awake
  GameObject* canvas = engine::CreateCanvas("GlobalToast", Style::kOrderOverlay);
  auto* gt = canvas->AddComponent<GlobalToast>();
  BuildQuitPopup(gt, canvas);
  BuildBlockUserPopup(gt, canvas);
  BuildToast(gt, canvas);
  BuildFade(gt, canvas);  // last: the curtain and its block cover everything
  return gt;
}
