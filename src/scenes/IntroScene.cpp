// Scene 1 "Intro": the title screen. Until sign-in is in, it offers a plain Game Start button.
#include "scenes/IntroManager.h"
#include "engine/UI.h"
#include "scenes/SaveStore.h"
#include "scenes/Scenes.h"
#include "ui/GlobalToast.h"
#include "ui/SceneLoading.h"
#include "ui/SmallWidgets.h"
#include "ui/SoundManager.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

namespace {

// The stored volume steps, once the title loader (started just before) has read them.
class TitleVolumes : public engine::Component {
 public:
  void Start() override {
    if (auto* sm = SoundManager::instance) sm->ApplyStoredVolumes();
  }
};

// What the player must know about the save (a restore, a fresh start, keys that do not match,
// refused settings) stays on the title in a popup until 확인 closes it.
class SaveNotice : public engine::Component {
 public:
  engine::GameObject* popup = nullptr;
  engine::Text* message = nullptr;
  void Start() override {
    std::string notice = SaveStore::TakePendingNotice();
    if (notice.empty() || !popup) return;
    message->text = notice;
    popup->SetActive(true);
  }
};

void BuildSaveNotice(engine::GameObject* canvas) {
  using engine::Rect;
  const float w = 640, h = 500;
  Widgets::PopupFrame f = Widgets::MakePopup(canvas, "SaveNoticePopUp", "저장 데이터 알림", w, h, true);
  float bw = f.body->rect->sizeDelta.x;
  float bh = f.body->rect->sizeDelta.y;
  engine::Text* text = Widgets::Label(f.body, "Message", "", Rect{0, 0, bw, bh - Style::kButtonHeight - 16},
                                      Style::kFontBody);
  text->richText = false;  // paths and setting names are shown as they are
  engine::GameObject* root = f.root;
  Widgets::MakeButton(f.body, "Confirm", "확인", Rect{0, bh - Style::kButtonHeight, bw, Style::kButtonHeight},
                      Widgets::ButtonKind::Primary, [root] { root->SetActive(false); });
  auto* notice = canvas->AddComponent<SaveNotice>();
  notice->popup = root;
  notice->message = text;
}

// One press starts one load of the play scene: the loader runs a routine per request, so
// the button stops answering once the load is on its way (later presses do nothing).
void StartPlay(engine::Button* button) {
  if (!button->interactable || !SceneLoading::instance) return;
  button->interactable = false;
  SceneLoading::instance->LoadingScene(2);
}

void BuildTitleScreen() {
  using engine::Rect;
  engine::GameObject* canvas = engine::CreateCanvas("IntroCanvas", Style::kOrderMain);
  canvas->AddComponent<CanvasSizeMaker>()->_canvasScaler = canvas->AddComponent<CanvasScaler>();
  canvas->AddComponent<IntroManager>();
  canvas->AddComponent<TitleVolumes>();
  Widgets::Dim(canvas, "Background", Style::kBackground)->raycastTarget = false;
  Widgets::Label(canvas, "Title", "하루단 키우기", Rect{0, 360, Style::kCanvasW, 120}, Style::kFontTitle + 24,
                 Style::kGold, engine::TextAnchor::MiddleCenter, true);
  float w = 360;
  engine::Button* start = Widgets::MakeButton(canvas, "GameStartBtn", "게임 시작",
                                              Rect{(Style::kCanvasW - w) * 0.5f, 980, w, Style::kButtonHeight},
                                              Widgets::ButtonKind::Primary, nullptr);
  start->onClick += [start] { StartPlay(start); };
  BuildSaveNotice(canvas);  // last: over the title and its button
}

}  // namespace

void BuildIntroScene() {
  EnsurePersistentServices();
  BuildTitleScreen();
}
