// Logo timing.
#include "ui/LogoManager.h"

#include "engine/Time.h"
#include "ui/SceneLoading.h"

void LogoManager::Start() {
  timer = 0;
  flagStep = 0;
}

void LogoManager::Update() {
  timer += engine::Time::deltaTime;
  // flagStep only moves 0, 1, 2, so each branch runs once, and the load waits until the title step
  // has run.
  if (timer > 4.5f && flagStep == 1) {
    flagStep = 2;
    if (SceneLoading::instance) SceneLoading::instance->LoadingScene(1);
  } else if (timer <= 4.5f && timer > 1.0f && flagStep == 0) {
    flagStep = 1;
    if (g_ConpanyTitle[0]) g_ConpanyTitle[0]->SetActive(true);
  }
}

void LogoManager::SecondLogo() {
  if (g_ConpanyTitle[1]) g_ConpanyTitle[1]->SetActive(true);
}
