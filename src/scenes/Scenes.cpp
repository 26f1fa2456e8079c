// Scene registry and the services every scene relies on.
#include "scenes/Scenes.h"

#include "engine/Scene.h"
#include "ui/GlobalToast.h"
#include "ui/SceneLoading.h"
#include "ui/SoundManager.h"
#include "ui/UIPoolManager.h"

// Scenes 1 and 2 take their names from SceneLoading, so the registry and the loader share one
// spelling.
void RegisterGameScenes() {
  engine::SceneManager::Register(0, "Logo", BuildLogoScene);
  engine::SceneManager::Register(1, SceneLoading::SceneName(1), BuildIntroScene);
  engine::SceneManager::Register(2, SceneLoading::SceneName(2), BuildGameScene);
}

// Each service is tested by its own instance pointer, so a repeated call builds only what is
// missing.
void EnsurePersistentServices() {
  if (!GlobalToast::instance) BuildGlobalToast();
  if (!SoundManager::instance) BuildSoundManager();
  if (!UIPoolManager::instance) BuildUIPoolManager();
  if (!SceneLoading::instance) BuildSceneLoading();
}
