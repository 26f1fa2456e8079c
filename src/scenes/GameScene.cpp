// Scene 2 "Game": the play scene, composed from each feature's screen builder in drawing
// order (main canvas, then popups). Wiring between features runs last, once every object exists.
#include "battle/BattleWorldScreen.h"
#include "data/GameManager.h"
#include "engine/UI.h"
#include "scenes/Scenes.h"
#include "ui/CommonPopUpManager.h"
#include "ui/SmallWidgets.h"
#include "ui/Style.h"
#include "ui/UIManager.h"
#include "ui/Widgets.h"

namespace {

engine::GameObject* MainCanvas() {
  engine::GameObject* canvas = engine::CreateCanvas("GameCanvas", Style::kOrderMain);
  return canvas;
}

engine::GameObject* PopupCanvas() { return engine::CreateCanvas("PopupCanvas", Style::kOrderPopup); }

}  // namespace

void BuildGameScene() {
  EnsurePersistentServices();
  engine::GameObject* main = MainCanvas();
  engine::GameObject* popups = PopupCanvas();
  GameSceneManagers managers = BuildGameSceneManagers();
  BuildMainScreen(main, popups, managers);
  BuildBattleWorldScreen(managers);
  CommonPopUpManager* confirm = BuildCommonPopUp(popups);

  WireCommonPopUp(confirm);
}
