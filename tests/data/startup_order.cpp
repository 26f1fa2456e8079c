// The play scene's start-up: the sixteen initialisers in their order at creation, then the
// pass boards before the first frame.
#include <string>
#include <vector>

#include "StoreFixture.h"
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

TEST_F(StartupOrderTest, InitialisersRunInOrderThenPassBoards) {
  std::vector<std::string> steps;
  GameManager::onStartupStep = [&](std::string_view s) { steps.emplace_back(s); };
  engine::HeadlessHost host;
  {
    engine::BuildScope scope;
    // The managers alone: no screens, no world.
    PlaySceneSetup setup;
    setup.Without<UIManager, UICharacterManager, CommonPopUpManager>();
    setup.battleWorld = false;
    BuildPlayScene(setup);
    EXPECT_TRUE(steps.empty());  // nothing runs before the scene is built
  }
  const std::vector<std::string> creation = {
      "AwakInit_ShopData",        "AwakeInit_ArtifactData",   "AwakeInit_UpgradeData",
      "AwakeInit_InventoryData",  "AwakeInit_QuestData",      "AwakeInit_BuffData",
      "AwakeInit_SummonData",     "AwakeInit_UISkillManagerData", "AwakeInit_PromotionData",
      "AwakeInit_OptionData",     "AwakInit_DragonAltarData", "AwakeInit_DungeonData",
      "AwakeInit_PassSystemData", "AwakeInit_CollectionData", "AwakeInit_PostData",
      "AwakeInit_LevelRewardData"};
  EXPECT_EQ(steps, creation);
  host.Step();
  std::vector<std::string> all = creation;
  all.push_back("StartInit_PassSystemData");
  EXPECT_EQ(steps, all);
  host.Step(5);
  EXPECT_EQ(steps.size(), all.size());  // once per scene load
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
