// The play scene with the dungeon screen, headless: a memory store, a seeded random source, the
// scripted service (its clock decides the ticket day) and scripted ads.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/DungeonManager.h"
#include "battle/EnemyContainer.h"
#include "battle/EnemyController.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "online/SignInSupport.h"
#include "platform/GameService.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/RewardedAds.h"
#include "platform/ScriptedRewardedAds.h"
#include "platform/Settings.h"
#include "scenes/Scenes.h"
#include "ui/GlobalToast.h"

namespace dungeon_test {

// 2026-03-05 12:00 UTC and the same hour a month later.
inline constexpr int64_t kMarch5 = 1772712000;
inline constexpr int64_t kDay = 86400;

inline int LocalDay(int64_t t) { return platform::ServiceLocalMonthDay(platform::FormatServiceTime(t))->day; }

class DungeonScene : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::ClearScript();
    platform::Random::Seed(77);
    engine::SceneManager::ClearRegistry();
    RegisterGameScenes();
    online = testing_support::InstallScriptedOnline();
    online.service->SetServerTime(kMarch5);
    auto a = std::make_unique<platform::ScriptedRewardedAds>();
    ads = a.get();
    platform::SetAds(std::move(a));
  }
  void TearDown() override { platform::SetAds(nullptr); }

  // The play scene straight away (the statics stand as the test set them).
  void Start(int level = 20) {
    DataManager::PLAYER_LEVEL = level;
    host.LoadScene(2);
    host.Step(2);
    dm = engine::FindObjectOfType<DungeonManager>(true);
    stage = engine::FindObjectOfType<StageManager>(true);
    pool = engine::FindObjectOfType<EnemyContainer>(true);
    player = CharacterInfo::instance;
    ASSERT_TRUE(dm && stage && pool && player);
    ASSERT_NE(dm->obj_DungeonScreen, nullptr);
  }

  std::string Toast() const {
    GlobalToast* g = GlobalToast::instance;
    return g && g->Text_Toast ? g->Text_Toast->text() : std::string();
  }
  void ClearToast() {
    if (GlobalToast::instance && GlobalToast::instance->Text_Toast) GlobalToast::instance->Text_Toast->SetText("");
  }
  bool Shown(engine::GameObject* o) const { return o && o->activeInHierarchy(); }
  void Step(int frames = 1) { host.Step(frames, kDt); }
  void StepSeconds(float s) { host.StepSeconds(s, kDt); }

  void OpenScreen() {
    dm->obj_DungeonScreen->SetActive(true);
    Step();
  }

  // Every enemy of the running fight dies (as if killed by the hero).
  void KillAll() {
    std::vector<EnemyController*> alive;
    for (EnemyController* e : pool->_EnemyController)
      if (e->gameObject->activeSelf() && !e->bEnemyDie) alive.push_back(e);
    for (EnemyController* e : alive) e->EnemyDie();
  }
  int Alive() const { return pool->AliveCount(); }

  // Selects map m at difficulty d and presses the popup's battle button; 0.3 s later the fight runs.
  void Fight(int m, int d) {
    dm->AdventureMapStageBtn(m);
    dm->AdventureDifficultyBtn(d);
    dm->DungeonEnterBtn(0);
    StepSeconds(0.3f);
  }
  // A won fight to its end: the last kill, the 0.2 s hook, the notice's 1 s and the fade.
  void WinFight(int m, int d) {
    Fight(m, d);
    ASSERT_TRUE(StageManager::bAdventureChallengeFlag);
    KillAll();
    StepSeconds(1.6f);
  }

  engine::HeadlessHost host;
  testing_support::ScriptedOnline online;
  platform::ScriptedRewardedAds* ads = nullptr;
  DungeonManager* dm = nullptr;
  StageManager* stage = nullptr;
  EnemyContainer* pool = nullptr;
  CharacterInfo* player = nullptr;
};

}  // namespace dungeon_test
