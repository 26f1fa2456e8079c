// Scenes by build index with deferred and asynchronous loading.
#include "engine/Scene.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "platform/Log.h"

namespace engine {
namespace {
struct Entry {
  std::string name;
  std::function<void()> builder;
};
std::map<int, Entry>& Registry() {
  static std::map<int, Entry> r;
  return r;
}
SceneInfo g_active;
int g_pendingLoad = -1;
bool g_unloading = false;
std::vector<std::shared_ptr<AsyncOperation>> g_async;
}  // namespace

namespace SceneManager {

void Register(int buildIndex, const std::string& name, std::function<void()> builder) {
  Registry()[buildIndex] = {name, std::move(builder)};
}

void ClearRegistry() {
  Registry().clear();
  g_active = {};
  g_pendingLoad = -1;
  g_async.clear();
}

int sceneCountInBuildSettings() { return static_cast<int>(Registry().size()); }

const SceneInfo& GetActiveScene() { return g_active; }

bool IsUnloading() { return g_unloading; }

void LoadNow(int buildIndex) {
  auto it = Registry().find(buildIndex);
  if (it == Registry().end()) {
    platform::LogError("scene " + std::to_string(buildIndex) + " is not registered");
    return;
  }
  g_unloading = true;
  std::vector<GameObject*> roots = RT().roots;
  for (auto* r : roots)
    if (!r->dontDestroyOnLoad_) DestroyNow(r);
  g_unloading = false;
  g_active = {buildIndex, it->second.name};
  BuildScope scope;
  it->second.builder();
}

void LoadScene(int buildIndex) {
  if (RT().inFrame)
    g_pendingLoad = buildIndex;
  else
    LoadNow(buildIndex);
}

std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneIndex = buildIndex;
  g_async.push_back(op);
  return op;
}

namespace {
// The loads and asynchronous operations due at the end of the frame (rare).
[[gnu::noinline]] void RunPendingLoads() {
  if (g_pendingLoad >= 0) {
    int idx = std::exchange(g_pendingLoad, -1);
    LoadNow(idx);
  }
  for (size_t i = 0; i < g_async.size();) {
    auto op = g_async[i];
    if (op->progress < 0.9f) {
      op->progress = 0.9f;  // loaded in the background, waiting for activation
      ++i;
    } else if (op->allowSceneActivation) {
      g_async.erase(g_async.begin() + static_cast<long>(i));
      LoadNow(op->sceneIndex);
      op->progress = 1;
      op->isDone = true;
    } else {
      ++i;
    }
  }
}

// Out of line too, so that the common frame's test costs no setup.
[[gnu::noinline]] void ForgetLoads() {
  g_pendingLoad = -1;
  g_async.clear();
  g_active = {};
}
}  // namespace

void EndOfFrame() {
  if (!RT().inFrame) {  // reset path
    ForgetLoads();
    return;
  }
  if (g_pendingLoad < 0 && g_async.empty()) return;  // the common frame: nothing to load
  RunPendingLoads();
}

}  // namespace SceneManager
}  // namespace engine
