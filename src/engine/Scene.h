// Scenes by build index: 0 logo, 1 "Intro", 2 "Game", each a builder function registered at
// start. Loading unloads the current scene's objects (OnDisable, OnDestroy) except those kept
// with DontDestroyOnLoad, then runs the builder inside a BuildScope. Loads requested during
// a frame happen at the end of that frame.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct AsyncOperation {
  float progress = 0;               // held at 0.9 until activation is allowed
  bool allowSceneActivation = true;
  bool isDone = false;
  int sceneIndex = -1;
};

struct SceneInfo {
  int buildIndex = -1;
  std::string name;
};

namespace SceneManager {
void Register(int buildIndex, const std::string& name, std::function<void()> builder);
void ClearRegistry();
void LoadScene(int buildIndex);  // deferred to the end of the frame when called in a frame
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
const SceneInfo& GetActiveScene();  // changes when a load completes
int sceneCountInBuildSettings();
// True while the current scene's objects are being unloaded (disable steps can skip play work).
bool IsUnloading();
// Internal: the runtime calls these at the end of each frame.
void EndOfFrame();
void LoadNow(int buildIndex);
}  // namespace SceneManager

}  // namespace engine
