// The real title and play scenes headless for the growth tests: a memory store the test may
// fill before the title loads it, Game Start, the growth managers and their screens as the
// game builds them, and a restart (back to the title and in again) that reads the store anew.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "battle/SkillManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "growth/ArtifactManager.h"
#include "growth/UISkillManager.h"
#include "growth/UpgradeManager.h"
#include "online/SignInSupport.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "scenes/Scenes.h"
#include "ui/GlobalToast.h"
#include "mainscreen/UIManager.h"

class GrowthScene : public ::testing::Test {
 protected:
  static constexpr const char* kGold = "GameCanvas/CharacterPanel/TabPage0/LeftPage0/List/Content/Gold";
  static constexpr const char* kStat = "GameCanvas/CharacterPanel/TabPage0/LeftPage1/List/Content/Stat";
  static constexpr const char* kArtifact = "GameCanvas/CharacterPanel/TabPage1/List/Content/Artifact";

  void SetUp() override {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::ClearScript();
    platform::Random::Seed(11);
    engine::SceneManager::ClearRegistry();
    RegisterGameScenes();
    testing_support::InstallScriptedOnline();
  }

  // Title (the loader reads the store), Game Start, the first frame of play.
  void Start() {
    host.LoadScene(1);
    host.Step();
    ASSERT_TRUE(testing_support::SignInToGameStart(host));
    ASSERT_TRUE(host.Click("IntroCanvas/GameStartBtn"));
    ASSERT_TRUE(host.StepUntil([] { return engine::SceneManager::GetActiveScene().buildIndex == 2; }, 5));
    host.Step();
    upgrade = engine::FindObjectOfType<UpgradeManager>(true);
    artifact = engine::FindObjectOfType<ArtifactManager>(true);
    skill = engine::FindObjectOfType<UISkillManager>(true);
    ui = engine::FindObjectOfType<UIManager>(true);
    ASSERT_TRUE(upgrade && artifact && skill && ui);
  }

  engine::Text* TextAt(const std::string& path) const {
    engine::GameObject* o = host.Find(path);
    return o ? o->GetComponent<engine::Text>() : nullptr;
  }
  std::string Label(const std::string& path) const {
    engine::Text* t = TextAt(path);
    return t ? t->text() : "<missing " + path + ">";
  }
  bool Shown(const std::string& path) const {
    engine::GameObject* o = host.Find(path);
    return o && o->activeInHierarchy();
  }
  bool Dot(int index) const { return ui->obj_MenuNotice[static_cast<size_t>(index)]->activeSelf(); }
  std::string Toast() const { return GlobalToast::instance->Text_Toast->text(); }
  void ClearToast() const { GlobalToast::instance->Text_Toast->SetText(""); }
  void Gold(long long n) const { CharacterInfo::instance->CurrentGold(platform::BigInteger(n)); }
  void Ruby(long long n) const { CharacterInfo::instance->CurrentRuby(platform::BigInteger(n)); }
  UpgradeList* GoldRow(int i) const { return upgrade->list_Enchant[static_cast<size_t>(i)]; }
  UpgradeList* StatRow(int i) const { return upgrade->list_Stat[static_cast<size_t>(i)]; }
  ArtifactList* ArtifactRow(int i) const { return artifact->artifactLists[static_cast<size_t>(i)]; }

  engine::HeadlessHost host;
  UpgradeManager* upgrade = nullptr;
  ArtifactManager* artifact = nullptr;
  UISkillManager* skill = nullptr;
  UIManager* ui = nullptr;
};
