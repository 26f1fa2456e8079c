// The play scene's composition: which managers it has and how each is linked to its
// neighbours. The Game scene, the test fixtures and the benchmarks all build through
// BuildPlayScene, so the wiring exists once (PlayScene.cpp; how to add a manager is written at
// its top).
//
// A fixture that builds part of the scene says which part: Only<...>() names what it keeps
// (everything else is left out on purpose and links to it stay null), Without<...>() names
// what it drops, StandIn<Base, Recorder>() puts a recording subclass in a manager's place. A
// link to a manager that should be there and is not is reported: logged, and a failed
// assertion in Debug.
#pragma once
#include <functional>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "battle/BattleWorldScreen.h"
#include "engine/Object.h"

// Parts are keyed by type; the key works for a type only declared, so a caller names what it
// leaves out without including it.
template <class T>
std::type_index PlaySceneKey() {
  return typeid(T*);
}

class PlayScene {
 public:
  engine::GameObject* root = nullptr;  // the managers' object ("GameManager")
  BattleWorld world;                   // empty when the setup builds none

  // The scene's manager of type T (a stand-in counts as its base), or nullptr.
  template <class T>
  T* get() const {
    auto it = parts_.find(PlaySceneKey<T>());
    return it == parts_.end() ? nullptr : static_cast<T*>(it->second);
  }
  // Registers a part built by a screen builder (the main screen's UIManager, a popup).
  template <class T>
  void Put(T* part) {
    parts_[PlaySceneKey<T>()] = part;
  }

 private:
  std::unordered_map<std::type_index, engine::Component*> parts_;
};

class PlaySceneSetup {
 public:
  using Factory = std::function<engine::Component*(engine::GameObject*)>;

  // Keeps only these managers and parts; every other one is left out on purpose.
  template <class... T>
  PlaySceneSetup& Only() {
    only_ = true;
    (keep_.insert(PlaySceneKey<T>()), ...);
    return *this;
  }
  // Leaves these out on purpose.
  template <class... T>
  PlaySceneSetup& Without() {
    (drop_.insert(PlaySceneKey<T>()), ...);
    return *this;
  }
  // Builds `Recorder` (a subclass of `Base`) in Base's place; kept even under Only<>.
  template <class Base, class Recorder>
  PlaySceneSetup& StandIn() {
    static_assert(std::is_base_of_v<Base, Recorder>);
    standIns_[PlaySceneKey<Base>()] = [](engine::GameObject* o) -> engine::Component* { return o->AddComponent<Recorder>(); };
    keep_.insert(PlaySceneKey<Base>());
    return *this;
  }

  // Screen builders, called once the managers exist and before they are linked: `screens`
  // before the battle world (the main screen), `overlays` after it (popups drawn on top).
  // Each registers what it builds that has links with PlayScene::Put.
  std::function<void(PlayScene&)> screens;
  std::function<void(PlayScene&)> overlays;

  // The battle world: the battle feature's (hero, pool, boss, camera) unless `customWorld`
  // builds one by hand; none when `battleWorld` is false (its parts are then left out).
  bool battleWorld = true;
  int poolSize = 20;
  std::function<BattleWorld(PlayScene&)> customWorld;

  // Internal.
  bool Expected(std::type_index t) const { return !drop_.count(t) && (!only_ || keep_.count(t)); }
  const Factory* StandInFor(std::type_index t) const {
    auto it = standIns_.find(t);
    return it == standIns_.end() ? nullptr : &it->second;
  }

 private:
  bool only_ = false;
  std::unordered_set<std::type_index> keep_, drop_;
  std::unordered_map<std::type_index, Factory> standIns_;
};

// Creates the managers, runs the screen builders and the world builder, then links every
// manager and part. Call inside a BuildScope (every Awake runs after the linking).
PlayScene BuildPlayScene(const PlaySceneSetup& setup);

// The play scene ends: the record (which outlives it) drops its links to the scene's managers.
void UnlinkRecordFromPlayScene();
