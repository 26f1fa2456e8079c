// Scene 1 "Intro": the title screen: the state loader, the sign-in controller and its screen.
#include "scenes/IntroManager.h"
#include "engine/UI.h"
#include "online/APIManager.h"
#include "online/LoginManager.h"
#include "online/LoginScreen.h"
#include "scenes/SaveStore.h"
#include "scenes/Scenes.h"
#include "ui/GlobalToast.h"
#include "ui/SmallWidgets.h"
#include "ui/Style.h"

namespace {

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
  canvas->AddComponent<CanvasSizeMaker>()->_canvasScaler = canvas->AddComponent<CanvasScaler>();
  auto* intro = canvas->AddComponent<IntroManager>();
  canvas->AddComponent<SaveNotice>();
  LoginManager* login = BuildLoginScreen(canvas);
  login->_IntroManager = intro;
}

}  // namespace

void BuildIntroScene() {
  EnsurePersistentServices();
  APIManager::ServiceSettingsSet();
  BuildTitleScreen();
}
