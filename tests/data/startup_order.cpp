// The play scene's start-up: the sixteen initialisers in their order at creation, each seen by
// what it did, then the pass boards before the first frame; the quit step's chat leave.
#include <functional>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "battle/BuffManager.h"
#include "battle/DungeonManager.h"
#include "battle/QuickSlotSkillManager.h"
#include "economy/PassSystemManager.h"
#include "economy/QuestManager.h"
#include "economy/ShopManager.h"
#include "economy/SummonManager.h"
#include "growth/ArtifactManager.h"
#include "growth/CharacterLevelRewardManager.h"
#include "growth/CostumeManager.h"
#include "growth/DragonAltarManager.h"
#include "growth/InventoryManager.h"
#include "growth/PromotionManager.h"
#include "growth/UpgradeManager.h"
#include "online/PostManager.h"
#include "platform/BigInteger.h"
#include "ui/BatterySafeModeManager.h"
#include "scenes/GameManager.h"
#include "scenes/PlayScene.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "online/ChatManager.h"
#include "platform/ScriptedGameService.h"
#include "ui/CommonPopUpManager.h"
#include "mainscreen/UICharacterManager.h"
#include "mainscreen/UIManager.h"

class StartupOrderTest : public MemoryStoreTest {
 protected:
  void TearDown() override { GameManager::onStartupStep = nullptr; }
};

namespace {

// One effect of an initialiser: a value set to a mark before any initialiser runs, which only
// that initialiser changes.
struct Effect {
  const char* initialiser;
  std::function<void(PlayScene&)> mark;
  std::function<bool(PlayScene&)> done;
};

std::vector<Effect> CreationEffects() {
  return {
      {"shop", [](PlayScene&) { ShopManager::iBuyMonths[0] = 13; },
       [](PlayScene&) { return ShopManager::iBuyMonths[0] != 13; }},
      {"artifacts", [](PlayScene&) { ArtifactManager::iNoticeFlag = 99; },
       [](PlayScene&) { return ArtifactManager::iNoticeFlag != 99; }},
      {"upgrades", [](PlayScene&) { UpgradeManager::biTempUpgradeDamage[0] = platform::BigInteger(-1); },
       [](PlayScene&) { return UpgradeManager::biTempUpgradeDamage[0] != platform::BigInteger(-1); }},
      {"inventory", [](PlayScene&) { InventoryManager::iGetTopWeaponIndex = 5; },
       [](PlayScene&) { return InventoryManager::iGetTopWeaponIndex != 5; }},
      {"quests", [](PlayScene& s) { s.get<QuestManager>()->iDailyQuestCount.clear(); },
       [](PlayScene& s) { return !s.get<QuestManager>()->iDailyQuestCount.empty(); }},
      {"buffs",
       [](PlayScene& s) {
         BuffManager::iBuffAdsBuy = 0;
         BuffManager::iAdsBuff[0] = 1;
         BuffManager::fAdsBuffTime[0] = 123;
         s.get<BuffManager>()->ftempBuffTime[0] = 0;
       },
       [](PlayScene& s) { return s.get<BuffManager>()->ftempBuffTime[0] == 123; }},
      {"summons", [](PlayScene& s) { s.get<SummonManager>()->iSummonAdsGachaTime[0] = 77; },
       [](PlayScene& s) { return s.get<SummonManager>()->iSummonAdsGachaTime[0] != 77; }},
      {"skill screen", [](PlayScene&) { QuickSlotSkillManager::iQuickSlotOpenIndex = 4; },
       [](PlayScene&) { return QuickSlotSkillManager::iQuickSlotOpenIndex != 4; }},
      {"promotion", [](PlayScene& s) { s.get<PromotionManager>()->iPromotion_Option_Stat_Index[0].clear(); },
       [](PlayScene& s) { return !s.get<PromotionManager>()->iPromotion_Option_Stat_Index[0].empty(); }},
      {"options", [](PlayScene&) { BatterySafeModeManager::fSafeAutoModeTimer = 77; },
       [](PlayScene&) { return BatterySafeModeManager::fSafeAutoModeTimer != 77; }},
      {"dragon altar", [](PlayScene& s) { s.get<DragonAltarManager>()->iDragonAltarMaxOpen = -1; },
       [](PlayScene& s) { return s.get<DragonAltarManager>()->iDragonAltarMaxOpen != -1; }},
      {"dungeons", [](PlayScene&) { DungeonManager::iAdventureSelectStage = 99; },
       [](PlayScene&) { return DungeonManager::iAdventureSelectStage != 99; }},
      {"passes", [](PlayScene& s) { s.get<PassSystemManager>()->iTabIndex = 2; },
       [](PlayScene& s) { return s.get<PassSystemManager>()->iTabIndex != 2; }},
      {"collection", [](PlayScene&) { CostumeManager::iCostumeBasicAbilityStat = -5; },
       [](PlayScene&) { return CostumeManager::iCostumeBasicAbilityStat != -5; }},
      {"mail", [](PlayScene&) { PostManager::iNewbieRewardGet = 5; },
       [](PlayScene&) { return PostManager::iNewbieRewardGet != 5; }},
      {"level rewards", [](PlayScene& s) { s.get<CharacterLevelRewardManager>()->iRewardGet.clear(); },
       [](PlayScene& s) { return !s.get<CharacterLevelRewardManager>()->iRewardGet.empty(); }},
  };
}

std::string Done(PlayScene& scene, const std::vector<Effect>& effects) {
  std::string seen;
  for (const Effect& e : effects) seen += e.done(scene) ? '1' : '0';
  return seen;
}

}  // namespace

// Each initialiser leaves its own mark, so the order is read from what they did: at each step
// GameManager announces, exactly the initialisers before it have acted. Swapped initialisers,
// or one that never runs, fail here whatever names are announced.
TEST_F(StartupOrderTest, InitialisersActInOrderThenPassBoards) {
  auto service = std::make_unique<platform::ScriptedGameService>();
  service->GuestSignIn();
  platform::SetService(std::move(service));
  const std::vector<Effect> effects = CreationEffects();
  std::vector<std::string> seen;
  PlayScene scene;
  engine::HeadlessHost host;
  PassSystemSlot* slot = nullptr;
  {
    engine::BuildScope scope;
    // The managers alone: no screens, no world; one attendance cell to draw.
    PlaySceneSetup setup;
    setup.Without<UIManager, UICharacterManager, CommonPopUpManager>();
    setup.battleWorld = false;
    setup.overlays = [&](PlayScene& s) {
      engine::GameObject* cell = engine::CreateUIObject("Cell", nullptr);
      slot = cell->AddComponent<PassSystemSlot>();
      slot->text_step = engine::CreateUIObject("Step", cell)->AddComponent<engine::Text>();
      s.get<PassSystemManager>()->slot_Attendance.push_back(slot);
    };
    // The initialisers run when the build scope closes, so the scene is known by then.
    GameManager::onStartupStep = [&](std::string_view) {
      if (seen.empty())
        for (const Effect& e : effects) e.mark(scene);
      seen.push_back(Done(scene, effects));
    };
    scene = BuildPlayScene(setup);
    EXPECT_TRUE(seen.empty());  // nothing runs before the scene is built
  }
  ASSERT_EQ(seen.size(), effects.size());
  seen.push_back(Done(scene, effects));
  for (size_t i = 0; i <= effects.size(); ++i)
    EXPECT_EQ(seen[i], std::string(i, '1') + std::string(effects.size() - i, '0'))
        << "before the " << (i < effects.size() ? effects[i].initialiser : "end");
  // The pass boards are drawn at the first frame, once per scene load.
  EXPECT_EQ(slot->text_step->text(), "");
  host.Step();
  EXPECT_EQ(slot->text_step->text(), "1");
  slot->text_step->SetText("");
  host.Step(5);
  EXPECT_EQ(slot->text_step->text(), "");
  EXPECT_EQ(seen.size(), effects.size() + 2);
}

struct RecordingChat : ChatManager {
  int leaves = 0;
  void ChatLeaveTry() override {
    ++leaves;
    ChatManager::ChatLeaveTry();
  }
};

TEST_F(StartupOrderTest, QuitLeavesChatOnlyWhenConnected) {
  for (bool connected : {false, true}) {
    engine::HeadlessHost host;
    PlaySceneSetup setup;  // the start-up owner and a chat; nothing else
    setup.Only<GameManager>().StandIn<ChatManager, RecordingChat>();
    setup.battleWorld = false;
    PlayScene scene = BuildPlayScene(setup);
    auto* chat = static_cast<RecordingChat*>(scene.get<ChatManager>());
    auto* game = scene.get<GameManager>();
    // Whether the channel is joined is the service's answer, not the manager's flag.
    auto service = std::make_unique<platform::ScriptedGameService>();
    platform::ScriptedGameService* svc = service.get();
    platform::SetService(std::move(service));
    svc->GuestSignIn();
    if (connected) svc->ChatJoin(platform::ChatChannelType::Public, "local", 1, "Server_01", "c1");
    chat->bChatConnected = connected;
    game->OnApplicationQuit();
    EXPECT_EQ(chat->leaves, connected ? 1 : 0);
    EXPECT_FALSE(chat->bChatConnected);
  }
}

TEST_F(StartupOrderTest, QuitWithoutAChatManagerLeavesNothing) {
  engine::HeadlessHost host;
  PlaySceneSetup setup;
  setup.Only<GameManager>();
  setup.battleWorld = false;
  PlayScene scene = BuildPlayScene(setup);
  auto* game = scene.get<GameManager>();
  ASSERT_TRUE(game);
  ASSERT_EQ(game->_ChatManager, nullptr);
  auto service = std::make_unique<platform::ScriptedGameService>();
  platform::ScriptedGameService* svc = service.get();
  platform::SetService(std::move(service));
  svc->GuestSignIn();
  svc->ChatJoin(platform::ChatChannelType::Public, "local", 1, "Server_01", "c1");
  game->OnApplicationQuit();  // the channel is joined, but there is no chat to leave it
  EXPECT_TRUE(svc->ChatConnected(platform::ChatChannelType::Public));
}
