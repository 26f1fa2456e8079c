// The play scene's start-up: the sixteen initialisers in their order at creation, then the
// pass boards before the first frame.
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "data/GameManager.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "online/ChatManager.h"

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
    BuildGameSceneManagers();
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
    engine::GameObject* root = engine::GameObject::Create("GameManager");
    auto* chat = root->AddComponent<RecordingChat>();
    auto* game = root->AddComponent<GameManager>();
    game->_ChatManager = chat;
    chat->bChatConnected = connected;
    game->OnApplicationQuit();
    EXPECT_EQ(chat->leaves, connected ? 1 : 0);
    EXPECT_FALSE(chat->bChatConnected);
  }
}
