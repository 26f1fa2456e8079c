// The one scene loader: loads a scene in the background and holds its activation until a
// smoothed progress value has reached exactly 1 (about a second after the load is held at 0.9).
// It also owns the loading indicator the sign-in and the cloud save show while they wait.
//
// Lifecycle: the first SceneLoading registers itself as `instance` in Awake and is kept across
// scene loads; a later copy does nothing. Requests are not queued: each call runs its own routine.
#pragma once
#include <string>

#include "engine/UI.h"

class SceneLoading : public engine::Component {
 public:
  static inline SceneLoading* instance = nullptr;

  engine::GameObject* obj_LoadingBar = nullptr;   // the waiting indicator
  engine::GameObject* obj_ProgressBar = nullptr;  // shown while a scene loads
  engine::Image* image_ProgressFill = nullptr;
  float fLoadingValue = 0;  // the smoothed progress of the last load

  void Awake() override;
  void OnDestroy() override;

  void LoadingScene(int mapIndex);
  void LoadingBarActive(bool enable);
  engine::Routine Cou_Loading(int mapIndex);

  // 1 "Intro", 2 "Game", anything else empty.
  static std::string SceneName(int index);
  // Build index of a scene name; -1 when unknown.
  static int SceneIndex(const std::string& name);
};

// Builds the persistent loader with its indicator and progress bar.
SceneLoading* BuildSceneLoading();
