// Scene loading with held activation and the smoothed progress.
#include "ui/SceneLoading.h"

#include "engine/Scene.h"
#include "engine/Time.h"

// Loads a scene in the background while a smoothed value chases the reported progress, and allows
// activation only once that value equals 1. The first component registers as the shared instance
// and survives scene changes, so its loading coroutine can run past the switch. Each pass of the
// loop publishes the value and the fill amount before yielding a frame.
void SceneLoading::Awake() {
  if (instance) return;  // a later copy stays inert
  instance = this;
  engine::DontDestroyOnLoad(gameObject);
}

void SceneLoading::OnDestroy() {
  if (instance == this) instance = nullptr;
}

std::string SceneLoading::SceneName(int index) {
  switch (index) {
    case 1: return "Intro";
    case 2: return "Game";
    default: return {};
  }
}

int SceneLoading::SceneIndex(const std::string& name) {
  if (name == "Intro") return 1;
  if (name == "Game") return 2;
  return -1;
}

void SceneLoading::LoadingScene(int mapIndex) { StartCoroutine(Cou_Loading(mapIndex)); }

void SceneLoading::LoadingBarActive(bool enable) {
  if (obj_LoadingBar) obj_LoadingBar->SetActive(enable);
}

engine::Routine SceneLoading::Cou_Loading(int mapIndex) {
  co_await engine::NextFrame{};
  // An unmapped number, say 3, gives an empty name and then -1, so the routine ends before any bar
  // is shown.
  int index = SceneIndex(SceneName(mapIndex));
  if (index < 0) co_return;
  std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(index);
  op->allowSceneActivation = false;
  float t = 0, v = 0;
  fLoadingValue = 0;
  if (obj_ProgressBar) obj_ProgressBar->SetActive(true);
  while (!op->isDone) {
    t += engine::Time::deltaTime;
    if (v >= 0.9f) {
      v = engine::Lerp(v, 1, engine::Clamp01(t));
      if (v == 1.0f) op->allowSceneActivation = true;
    } else {
      float p = op->progress;
      v = engine::Lerp(v, p, engine::Clamp01(t));
      // Catching up restarts the blend, so the last stretch from 0.9 also begins with t at 0 and
      // eases in.
      if (v >= p) t = 0;
    }
    fLoadingValue = v;
    if (image_ProgressFill) image_ProgressFill->fillAmount = v;
    co_await engine::NextFrame{};
  }
  if (obj_ProgressBar) obj_ProgressBar->SetActive(false);
}
