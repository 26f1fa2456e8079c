// A headless slice of the play scene for the quest and mission tests: the player record, the
// main screen's dots, the quest popup and the mission banner, the reward manager, the toast
// overlay, a scripted service clock and a memory store (or the SQLite store when asked).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/BuffManager.h"
#include "battle/DungeonManager.h"
#include "battle/QuickSlotSkillManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Kinds.h"
#include "economy/MissionManager.h"
#include "economy/QuestManager.h"
#include "economy/QuestScreen.h"
#include "economy/RewardManager.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "growth/PromotionManager.h"
#include "growth/UISkillManager.h"
#include "mainscreen/UIManager.h"
#include "platform/Device.h"
#include "platform/GameService.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/ScriptedGameService.h"
#include "platform/Settings.h"
#include "platform/Statics.h"
#include "scenes/PlayScene.h"
#include "ui/GlobalToast.h"
#include "ui/Style.h"

namespace quest_test {
// Noon in UTC, so a shift of less than twelve hours either way keeps the same UTC date; the one
// hour added in the daily reset test relies on that.
inline constexpr int64_t kDay1 = 1798372800;  // 2026-12-27 12:00 UTC
inline constexpr int64_t kDaySeconds = 86400;
}  // namespace quest_test

// SetUp leaves an empty store and no scene. A test writes the stored values it wants through
// DataManager first and then calls Build, because the managers read them at start-up. The raw
// pointers at the end of the class are null until Build, and Step needs the host that SetUp makes.
class QuestMissionScene : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  // Some tests call TearDown and SetUp by hand to give each table row a fresh store and service,
  // so whatever one of them sets here must bear being set again within a test.
  void SetUp() override {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(11);
    platform::ResetAllStatics();
    engine::Time::timeScale = 1;
    auto s = std::make_unique<platform::ScriptedGameService>();
    // The pointer is taken before the move because s is empty afterwards. The platform owns the
    // service, so this pointer is good only until another service is set.
    service = s.get();
    service->SetServerTime(quest_test::kDay1);
    platform::SetService(std::move(s));
    // The device clock starts at the same moment as the service clock. A later SetServerTime moves
    // only the service's, so the two can then differ.
    platform::Device::SetNowUnix(quest_test::kDay1);
    platform::SetLogCapture(true);
    host = std::make_unique<engine::HeadlessHost>();
  }
  void TearDown() override {
    host.reset();
    platform::SetService(nullptr);
    platform::SetLogCapture(false);
    platform::Device::UseRealClock();
  }

  // Builds the slice; the managers' start-up runs as in the play scene.
  void Build() {
    engine::BuildScope scope;
    toast = BuildGlobalToast();
    PlaySceneSetup setup;
    setup.Only<CharacterInfo, UIManager, QuestManager, MissionManager, RewardManager>();
    setup.battleWorld = false;
    setup.screens = [&](PlayScene& s) {
      engine::GameObject* canvas = engine::CreateCanvas("GameCanvas", Style::kOrderMain);
      engine::GameObject* popups = engine::CreateCanvas("PopupCanvas", Style::kOrderPopup);
      // UIManager is made here rather than by the scene, so it has to be put into the scene, and
      // its dots filled in, before the quest screen is built with it.
      ui = canvas->AddComponent<UIManager>();
      engine::GameObject* dots = engine::CreateUIObject("Dots", canvas);
      for (size_t i = 0; i < ui->obj_MenuNotice.size(); ++i) {
        ui->obj_MenuNotice[i] = engine::CreateUIObject("Notice" + std::to_string(i), dots);
        // The dots start dark, so a lit one was switched on by the code under test.
        ui->obj_MenuNotice[i]->SetActive(false);
      }
      s.Put(ui);
      BuildMissionBanner(s.get<MissionManager>());
      BuildQuestScreen(s.get<QuestManager>(), ui, popups);
    };
    PlayScene scene = BuildPlayScene(setup);
    player = scene.get<CharacterInfo>();
    quest = scene.get<QuestManager>();
    mission = scene.get<MissionManager>();
    reward = scene.get<RewardManager>();
    // The play scene's initialiser of the quests (GameManager is not in the slice).
    quest->AwakeInit_QuestData();
  }

  void Step(int frames = 1) { host->Step(frames, kDt); }
  // The balance is a big integer, so it goes through its decimal text; std::stol throws if that
  // does not fit a long, which the small sums of these tests never approach.
  long Rubies() const { return std::stol(player->CurrentRuby().ToString()); }
  bool Dot(int index) const { return ui->obj_MenuNotice[static_cast<size_t>(index)]->activeSelf(); }
  std::string ToastText() const { return toast && toast->Text_Toast ? toast->Text_Toast->text() : std::string(); }
  // Type 0 is the daily list and every other value falls to the repeat list. The index is not
  // checked.
  QuestInfo* Row(int type, int index) const {
    return type == 0 ? quest->QuestInfo_Daily[static_cast<size_t>(index)] : quest->QuestInfo_Repeat[static_cast<size_t>(index)];
  }
  // Kills are reported one by one, not as a single step of n, since the quest counts are saved by
  // how far they have moved: Kills(60) passes through every value on the way. The tutorial index
  // is read again for each kill, so a tutorial mission that moves on part-way stops receiving
  // them.
  void Kills(int n) {  // as a normal-stage enemy's death reports them
    for (int i = 0; i < n; ++i) {
      quest->IncreaseCount(0, 2, 1);
      quest->IncreaseCount(1, 5, 1);
      mission->MissionCondtionApply(1, 2, 1);
      if (MissionManager::iTutorialIndex == 1) mission->MissionCondtionApply(0, 1, 1);
    }
  }
  std::string BannerTitle() const { return mission->text_MissionTitle->text(); }
  std::string BannerReward() const { return mission->text_MissionRewardAmount->text(); }
  bool BannerLit() const { return mission->obj_RewardGetEffect->activeSelf(); }

  std::unique_ptr<engine::HeadlessHost> host;
  platform::ScriptedGameService* service = nullptr;
  GlobalToast* toast = nullptr;
  UIManager* ui = nullptr;
  CharacterInfo* player = nullptr;
  QuestManager* quest = nullptr;
  MissionManager* mission = nullptr;
  RewardManager* reward = nullptr;
};
