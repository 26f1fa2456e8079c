// A whole run from a new player, headless, on a temporary SQLite save: logo -> title ->
// Game Start -> minutes of play -> quit (everything destroyed, the process's statics back to
// a fresh start) -> start again: the record and the stage are what they were at quit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "online/SignInSupport.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/TempDir.h"
#include "scenes/Scenes.h"
#include "ui/GlobalToast.h"
#include "mainscreen/UIManager.h"

namespace {

struct Snapshot {
  int level = 0;
  std::string exp, gold, ruby, sapphire, enchantStone, dragonCrystal, mileage, medal;
  int stage = 0, cleared = 0;
  bool operator==(const Snapshot&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Snapshot& s) {
  return os << "Lv." << s.level << " exp " << s.exp << " gold " << s.gold << " ruby " << s.ruby << " stage "
            << s.stage << " cleared " << s.cleared;
}

Snapshot Take() {
  Snapshot s;
  const CharacterInfo* p = CharacterInfo::instance;
  if (!p) return s;
  s.level = p->CurrentLevel();
  s.exp = p->CurrentExp().ToString();
  s.gold = p->CurrentGold().ToString();
  s.ruby = p->CurrentRuby().ToString();
  s.sapphire = p->CurrentSappahire().ToString();
  s.enchantStone = p->CurrentEnchantStone().ToString();
  s.dragonCrystal = p->CurrentDragonCrystal().ToString();
  s.mileage = p->CurrentMileage().ToString();
  s.medal = p->CurrentMedal().ToString();
  s.stage = StageManager::iStageIndex;
  s.cleared = StageManager::iStageClearIndex;
  return s;
}

// What a new process would hold before the title loader runs.
void FreshProcessStatics() {
  StageManager::iStageIndex = StageManager::iStageClearIndex = 0;
  DataManager::TempPlayerName.clear();
  DataManager::weapon_data.clear();
  engine::Time::timeScale = 1;
}

int ActiveScene() { return engine::SceneManager::GetActiveScene().buildIndex; }

class PlaythroughTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Settings::Reset();
    platform::Random::ClearScript();
    platform::Random::Seed(2024);
    testing_support::InstallScriptedOnline();  // one service for both runs of the same player
  }
  void OpenStore() { platform::SetPrefs(platform::OpenSqlitePrefStore(dir.File("save.db"))); }

  // Logo, title, Game Start, the play scene running.
  void StartGame(engine::HeadlessHost& host) {
    engine::SceneManager::ClearRegistry();
    RegisterGameScenes();
    host.LoadScene(0);
    ASSERT_TRUE(host.StepUntil([] { return ActiveScene() == 1; }, 10)) << "logo never left";
    ASSERT_TRUE(testing_support::SignInToGameStart(host)) << "never signed in";
    ASSERT_TRUE(host.StepUntil([&] { return host.Click("IntroCanvas/GameStartBtn"); }, 5));
    ASSERT_TRUE(host.StepUntil([] { return ActiveScene() == 2 && CharacterInfo::instance; }, 10))
        << "the play scene never started";
    host.Step(2);  // the start step has run
  }

  testutil::TempDir dir;
};

}  // namespace

TEST_F(PlaythroughTest, NewPlayerProgressSurvivesQuitAndRestart) {
  Snapshot atQuit;
  OpenStore();
  {
    engine::HeadlessHost host;
    StartGame(host);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(CharacterInfo::instance->CurrentLevel(), 1);
    EXPECT_EQ(DataManager::NEW_PLAYER.get(), 1);
    // The altar's entry answers with its unlock condition while it is locked.
    auto toast = [] { return GlobalToast::instance->Text_Toast->text(); };
    ASSERT_TRUE(host.Click("GameCanvas/MenuBar/MenuBtn"));
    host.Step();
    ASSERT_TRUE(host.Click("GameCanvas/ExtraMenu/DragonAltarBtn"));
    host.Step();
    EXPECT_EQ(toast(), UIManager::kDragonAltarLockText);
    ASSERT_TRUE(host.Click("GameCanvas/MenuBar/MenuBtn"));
    host.Step();
    EXPECT_FALSE(host.Find("GameCanvas/ExtraMenu")->activeSelf());
    // Auto-boss is off for a new player: tap the challenge button whenever it shows.
    for (int second = 0; second < 240; ++second) {
      host.Click("GameCanvas/StageTop/BossChallengeBtn");
      host.StepSeconds(1);
    }
    atQuit = Take();
    // Several minutes of fighting show on the record and the stage.
    EXPECT_GT(atQuit.level, 1) << atQuit;
    EXPECT_GT(atQuit.stage, 0) << atQuit;
    EXPECT_NE(atQuit.gold, "0") << atQuit;
    auto* level = host.Find("GameCanvas/TopBar/Level");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->GetComponent<engine::Text>()->text(), "Lv." + std::to_string(atQuit.level));
  }
  // Quit: the store is closed with the process; nothing is written at quit.
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  FreshProcessStatics();
  ASSERT_EQ(CharacterInfo::instance, nullptr);

  OpenStore();
  engine::HeadlessHost host;
  StartGame(host);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Take(), atQuit);
  EXPECT_EQ(DataManager::PLAYER_GOLD.get(), atQuit.gold);
  auto* gold = host.Find("GameCanvas/TopBar/Gold/Amount");
  ASSERT_TRUE(gold);
  EXPECT_NE(gold->GetComponent<engine::Text>()->text(), "0");
}
