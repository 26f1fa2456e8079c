// The character panel's tabs: one page shown at a time, the upgrade effect hidden on a switch.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "growth/UpgradeManager.h"
#include "scenes/PlayScene.h"
#include "mainscreen/UICharacterManager.h"

TEST(UICharacterManager, TabShowsOnePageAndHidesTheUpgradeEffect) {
  engine::HeadlessHost host;
  // The panel and the upgrade owner whose effect it hides; nothing else.
  PlaySceneSetup setup;
  setup.Only<UpgradeManager, UICharacterManager>();
  setup.battleWorld = false;
  setup.screens = [](PlayScene& s) { s.Put(engine::GameObject::Create("Panel")->AddComponent<UICharacterManager>()); };
  PlayScene scene = BuildPlayScene(setup);
  auto* upgrade = scene.get<UpgradeManager>();
  auto* tabs = scene.get<UICharacterManager>();
  engine::GameObject* root = tabs->gameObject;
  upgrade->obj_UpgradeEffect = engine::GameObject::Create("Effect", root);
  for (int i = 0; i < 3; ++i) {
    tabs->obj_slot.push_back(engine::GameObject::Create("Page" + std::to_string(i), root));
    tabs->obj_LeftSlot.push_back(engine::GameObject::Create("Left" + std::to_string(i), root));
  }
  tabs->tabBtn(2);
  EXPECT_EQ(tabs->iTabIndex, 2);
  EXPECT_FALSE(upgrade->obj_UpgradeEffect->activeSelf());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tabs->obj_slot[i]->activeSelf(), i == 2) << i;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(tabs->obj_LeftSlot[i]->activeSelf()) << i;  // the other row stays
  tabs->LefttabBtn(0);
  EXPECT_EQ(tabs->iLeftTabIndex, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tabs->obj_LeftSlot[i]->activeSelf(), i == 0) << i;
  EXPECT_TRUE(tabs->obj_slot[2]->activeSelf());
}
