// Scene 1 "Intro": the title screen: the state loader, the sign-in controller and its screen,
// and the save notice.
#include "scenes/IntroManager.h"
#include "engine/UI.h"
#include "online/APIManager.h"
#include "online/LoginManager.h"
#include "online/LoginScreen.h"
#include "online/OnlineSetup.h"
#include "scenes/SaveStore.h"
#include "scenes/Scenes.h"
#include "ui/GlobalToast.h"
#include "ui/SmallWidgets.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

namespace {

// What the player must know about the save (a restore, a fresh start, keys that do not match,
// refused settings) stays on the title in a popup until 확인 closes it.
class SaveNotice : public engine::Component {
 public:
  engine::GameObject* popup = nullptr;
  engine::Text* message = nullptr;
  void Start() override {
    std::string notice = SaveStore::TakePendingNotice();
    if (std::string service = TakeServiceNotice(); !service.empty())
      notice += (notice.empty() ? "" : "\n\n") + service;
    if (notice.empty() || !popup) return;
    message->SetText(notice);
    popup->SetActive(true);
  }
};

void BuildSaveNotice(engine::GameObject* canvas) {
  using engine::Rect;
  const float w = 640, h = 500;
  Widgets::PopupFrame f = Widgets::MakePopup(canvas, "SaveNoticePopUp", "저장 데이터 알림", w, h, true);
  float bw = f.body->rect->sizeDelta().x;
  float bh = f.body->rect->sizeDelta().y;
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

void BuildTitleScreen() {
  engine::GameObject* canvas = engine::CreateCanvas("IntroCanvas", Style::kOrderMain);
  CanvasSizeMaker::AddTo(canvas);
  auto* intro = canvas->AddComponent<IntroManager>();
  LoginManager* login = BuildLoginScreen(canvas);
  login->_IntroManager = intro;
  login->IntroDataSet = [intro] { intro->IntroDataSet(); };
  BuildSaveNotice(canvas);  // last: over the title and its buttons
}

}  // namespace

void BuildIntroScene() {
  EnsurePersistentServices();
  APIManager::ServiceSettingsSet();
  BuildTitleScreen();
}
