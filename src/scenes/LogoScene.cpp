// Scene 0: the company logo, then the title scene.
#include "scenes/Scenes.h"
#include "ui/LogoManager.h"

void BuildLogoScene() {
  EnsurePersistentServices();
  BuildLogoScreen();
}
