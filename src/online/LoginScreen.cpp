// Title screen layout. The figures live in world units of the title camera: 1920 units over the
// canvas height, the origin at the canvas centre, so the start and landing points read as on a
// 1080x1920 screen.
#include "online/LoginScreen.h"

#include "battle/HeroFigure.h"
#include "engine/Engine.h"
#include "online/IntroRankManager.h"
#include "online/LoginManager.h"
#include "platform/Device.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;
using engine::Vec2;

namespace {

constexpr float kWorldHalfHeight = 960;      // world units from the centre to the canvas top
constexpr float kFigureScale = 150;          // landed size of a figure
constexpr float kFigureFlight = 0.7f;        // seconds from the start point to the landing point
constexpr float kSignInW = 420;
constexpr float kSignInY = 960;
constexpr float kStartY = 1000;
constexpr float kNameW = 220;
constexpr float kNameDrop = 90;              // name label under the landed figure, canvas px

// Canvas pixels per world unit: the canvas height spread over 1920 units, so 1 on a canvas 1920
// high.
float CanvasPerUnit() { return Style::kCanvasH / (2 * kWorldHalfHeight); }
// World y grows upwards from the centre, canvas y downwards from the top, hence the minus. On a
// 1080x1920 canvas the landing point (369, -50) becomes (909, 1010).
Vec2 WorldToCanvas(Vec2 w) {
  return {Style::kCanvasW * 0.5f + w.x * CanvasPerUnit(), Style::kCanvasH * 0.5f - w.y * CanvasPerUnit()};
}

void BuildTitle(LoginManager* lm, GameObject* canvas) {
  const float w = 600, h = 170;
  engine::Image* banner = Widgets::Panel(canvas, "TitleImage", Rect{(Style::kCanvasW - w) * 0.5f, 250, w, h});
  // The banner is only a picture, so it must not take touches.
  banner->raycastTarget = false;
  Widgets::Label(banner->gameObject, "Title", "하루단 키우기", Rect{0, 0, w, h}, Style::kFontTitle + 24, Style::kGold,
                 engine::TextAnchor::MiddleCenter, true);
  lm->image_TitleImage = banner;
  // Left empty here; LoginManager::Awake fills in the version.
  lm->text_Version = Widgets::Label(canvas, "Version", "", Rect{Style::kMargin, Style::kCanvasH - 60,
                                                                 Style::kCanvasW - 2 * Style::kMargin, 40},
                                    Style::kFontSmall, Style::kTextSecondary, engine::TextAnchor::MiddleRight);
}

void BuildSignIn(LoginManager* lm, GameObject* canvas) {
  const float x = (Style::kCanvasW - kSignInW) * 0.5f, step = Style::kButtonHeight + Style::kGap;
  // Tall enough for three rows, one button height plus a gap each; the buttons below sit at 0,
  // step and 2 * step.
  GameObject* group = Widgets::Node(canvas, "LoginGroup", Rect{x, kSignInY, kSignInW, 3 * step});
  Widgets::MakeButton(group, "GuestLoginBtn", "게스트 로그인", Rect{0, 0, kSignInW, Style::kButtonHeight},
                      Widgets::ButtonKind::Primary, [lm] { lm->GuestLoginDelay(); });
  lm->obj_GoogleLoginBtn = Widgets::MakeButton(group, "GoogleLoginBtn", "구글 로그인",
                                               Rect{0, step, kSignInW, Style::kButtonHeight},
                                               Widgets::ButtonKind::Confirm, [lm] { lm->googleLogin(); })
                               ->gameObject;
  lm->obj_AppleLoginBtn = Widgets::MakeButton(group, "AppleLoginBtn", "다른 계정 로그인",
                                              Rect{0, 2 * step, kSignInW, Style::kButtonHeight},
                                              Widgets::ButtonKind::Plain)
                              ->gameObject;
  lm->obj_LoginGroup = group;
  // Hidden until LoginManager::ShowSignIn asks for it, so a player whose last sign-in is repeated
  // does not see the buttons first.
  group->SetActive(false);

  // Lies over the sign-in group, at y 1000 against 960 in the same column, so the two should not
  // show together. LoginManager hides the group once the save row is read, before the delayed Game
  // Start.
  engine::Button* start = Widgets::MakeButton(
      canvas, "GameStartBtn", "게임 시작", Rect{x, kStartY, kSignInW, Style::kButtonHeight},
      Widgets::ButtonKind::Primary, [lm] { lm->GameStart(); });
  lm->obj_GameStartBtn = start->gameObject;
  start->gameObject->SetActive(false);
}

engine::InputField* BuildNickInput(GameObject* parent, Rect r) {
  engine::Image* bg = Widgets::Panel(parent, "InputField_Nick", r, Style::kInset);
  auto* field = bg->gameObject->AddComponent<engine::InputField>();
  field->characterLimit = 20;  // room to type past the 8 allowed, so the check can say so
  // Shifted by half a margin and narrowed by a whole one, which leaves the same space on both
  // sides.
  Rect inner{Style::kMargin * 0.5f, 0, r.w - Style::kMargin, r.h};
  field->textComponent = Widgets::Label(bg->gameObject, "Text", "", inner, Style::kFontBody, Style::kText,
                                        engine::TextAnchor::MiddleLeft);
  // Shares the text's rectangle, so the hint stands exactly where the typed name will appear.
  field->placeholder = Widgets::Label(bg->gameObject, "Placeholder", "닉네임을 입력해주세요", inner, Style::kFontBody,
                                      Style::kTextDisabled, engine::TextAnchor::MiddleLeft);
  return field;
}

void BuildPopups(LoginManager* lm, GameObject* popups) {
  {
    Widgets::PopupFrame f = Widgets::MakePopup(popups, "NickCreatePopUp", "닉네임 생성", 600, 380, false);
    // Sizes come from the popup's body, not the 600x380 frame, so contents placed with them stay
    // inside it.
    const float bw = f.body->rect->sizeDelta().x, bh = f.body->rect->sizeDelta().y;
    Widgets::Label(f.body, "Guide", "2~8자의 한글, 영문, 숫자로 정해 주세요", Rect{0, 0, bw, 44}, Style::kFontSmall,
                   Style::kTextSecondary);
    // The guide text ends at 44, which leaves 16 px above the field.
    lm->InputField_Nick = BuildNickInput(f.body, Rect{0, 60, bw, Style::kButtonHeight});
    Widgets::MakeButton(f.body, "OkBtn", "확인", Rect{0, bh - Style::kButtonHeight, bw, Style::kButtonHeight},
                        Widgets::ButtonKind::Confirm, [lm] { lm->NickChk(); });
    lm->obj_NickCreatePopUp = f.root;
  }
  {
    Widgets::PopupFrame f = Widgets::MakePopup(popups, "UpdatePopUp", "업데이트", 600, 400, true);
    const float bw = f.body->rect->sizeDelta().x, bh = f.body->rect->sizeDelta().y;
    // The message takes the body's height less the button and one gap, so it cannot run under the
    // button.
    Widgets::Label(f.body, "Message", "새로운 버전이 있습니다.\n업데이트 후 이용해 주세요.",
                   Rect{0, 0, bw, bh - Style::kButtonHeight - Style::kGap});
    Widgets::MakeButton(f.body, "GameUpdateBtn", "업데이트", Rect{0, bh - Style::kButtonHeight, bw, Style::kButtonHeight},
                        Widgets::ButtonKind::Primary, [lm] { lm->GameUpdateBtn(); });
    lm->obj_UpdatePopUp = f.root;
  }
  {
    Widgets::PopupFrame f = Widgets::MakePopup(popups, "ServerCheckPopUp", "서버 점검", 600, 400, false);
    const float bw = f.body->rect->sizeDelta().x, bh = f.body->rect->sizeDelta().y;
    Widgets::Label(f.body, "Message", "서버 점검 중입니다.\n잠시 후 다시 접속해 주세요.",
                   Rect{0, 0, bw, bh - Style::kButtonHeight - Style::kGap});
    // Quitting needs nothing from the title, so this handler captures no LoginManager.
    Widgets::MakeButton(f.body, "QuitBtn", "종료", Rect{0, bh - Style::kButtonHeight, bw, Style::kButtonHeight},
                        Widgets::ButtonKind::Danger, [] { platform::Device::Quit(); });
    lm->obj_ServerCheckPopUp = f.root;
  }
}

// Builds the figures in a world of their own with its own camera, but their names as labels on the
// canvas. The positions of the two agree only through WorldToCanvas.
IntroRankManager* BuildTopThree(GameObject* canvas) {
  GameObject* world = GameObject::Create("IntroWorld");
  GameObject* cam = GameObject::Create("IntroCamera", world);
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->viewport = Rect{0, 0, Style::kCanvasW, Style::kCanvasH};
  // An orthographic size is half the visible height, so 960 shows 1920 units. It has to stay the
  // value CanvasPerUnit uses, or the names drift away from their figures.
  camera->orthographicSize = kWorldHalfHeight;
  camera->background = Style::kBackground;

  auto* rank = world->AddComponent<IntroRankManager>();
  for (int i = 0; i < IntroRankManager::kFigures; ++i) {
    GameObject* obj = GameObject::Create("RankFigure_" + std::to_string(i), world);
    IntroRankManager::Figure& f = rank->figures[i];
    f.root = &obj->transform;
    f.look = BuildHeroFigure(obj);
    // Gives each figure look 0, 0 until RankSet brings the board's entries.
    HeroFigureDress(f.look, 0, 0);
    // Both tweens last 0.7 s, so a figure reaches its full size as it lands.
    f.tweenPos = engine::Tween::Add(obj, engine::TweenKind::Position, IntroRankManager::kStartPos[i],
                                    IntroRankManager::kLandPos[i], kFigureFlight);
    f.tweenPos->ease = engine::Ease::EaseOut;
    f.tweenScale = engine::Tween::Add(obj, engine::TweenKind::Scale, Vec2(0, 0), Vec2(kFigureScale, kFigureScale),
                                      kFigureFlight);
    // BackOut goes a little past the target before settling, so the figure swells briefly beyond
    // 150.
    f.tweenScale->ease = engine::Ease::BackOut;
    // Kept off here, since nothing may move before IntroRankManager's coroutine enables the pair.
    f.tweenPos->SetEnabled(false);
    f.tweenScale->SetEnabled(false);

    // The label waits at the landing point and does not follow the flight. For figure 0 on a
    // 1080x1920 canvas, (15.8, -98.5) maps to (555.8, 1058.5), so the label starts at x 445.8, y
    // 1148.5.
    Vec2 at = WorldToCanvas(IntroRankManager::kLandPos[i]);
    f.name = Widgets::Label(canvas, "RankName_" + std::to_string(i), "",
                            Rect{at.x - kNameW * 0.5f, at.y + kNameDrop, kNameW, 40}, Style::kFontSmall, Style::kText,
                            engine::TextAnchor::MiddleCenter, true, false);
  }
  return rank;
}

}  // namespace

// Creates the title's controller first and then fills in its fields. Awake uses several of them,
// such as the kept group and the version label, so the wiring has to be finished before it runs.
LoginManager* BuildLoginScreen(GameObject* canvas) {
  GameObject* kept = GameObject::Create("IntroDontDestroy");
  auto* lm = canvas->AddComponent<LoginManager>();
  lm->obj_DontDestroyObject = kept;
  lm->_IntroRankManager = BuildTopThree(canvas);
  BuildTitle(lm, canvas);
  BuildSignIn(lm, canvas);
  // Popups get a canvas with its own sorting order, separate from the one that holds the title and
  // the buttons.
  GameObject* popups = engine::CreateCanvas("IntroPopupCanvas", Style::kOrderPopup);
  BuildPopups(lm, popups);
  return lm;
}
