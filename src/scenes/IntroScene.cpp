// Scene 1 "Intro": the title screen. Until sign-in is in, it offers a plain Game Start button.
#include "data/IntroManager.h"
#include "engine/UI.h"
#include "scenes/SaveStore.h"
#include "scenes/Scenes.h"
#include "ui/GlobalToast.h"
#include "ui/Layout.h"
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

// Tells the player once when the save had to be moved aside at start.
class SaveNotice : public engine::Component {
 public:
  void Start() override {
    std::string notice = SaveStore::TakePendingNotice();
    if (!notice.empty() && GlobalToast::instance) GlobalToast::instance->ShowToast(notice);
  }
};

void BuildTitleScreen() {
  engine::GameObject* canvas = engine::CreateCanvas("IntroCanvas", Style::kOrderMain);
  canvas->AddComponent<IntroManager>();
  canvas->AddComponent<TitleVolumes>();
  canvas->AddComponent<SaveNotice>();
  Widgets::Dim(canvas, "Background", Style::kBackground)->raycastTarget = false;
  Widgets::Label(canvas, "Title", "하루단 키우기", Layout::Band(360, 120), Style::kFontTitle + 24,
                 Style::kGold, engine::TextAnchor::MiddleCenter, true);
  float w = 360;
  Widgets::MakeButton(canvas, "GameStartBtn", "게임 시작",
                      Layout::Center(Layout::Band(980, Style::kButtonHeight), w, Style::kButtonHeight),
                      Widgets::ButtonKind::Primary,
                      [] {
                        if (SceneLoading::instance) SceneLoading::instance->LoadingScene(2);
                      });
}

}  // namespace

void BuildIntroScene() {
  EnsurePersistentServices();
  BuildTitleScreen();
}
