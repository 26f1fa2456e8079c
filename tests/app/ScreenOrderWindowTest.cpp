// One screen on top, in the window: each menu-bar screen opened over each other one is the one
// drawn on top, the one it replaced is closed, and what is shown passes the layout check.
#include <gtest/gtest.h>

#include <string>

#include "app/GameWindowFixture.h"
#include "battle/DungeonManager.h"
#include "economy/QuestManager.h"
#include "economy/ShopManager.h"
#include "economy/SummonManager.h"
#include "engine/Engine.h"
#include "growth/InventoryManager.h"
#include "growth/UISkillManager.h"
#include "mainscreen/UIManager.h"
#include "support/LayoutAssert.h"

namespace {

struct MenuScreen {
  const char* name;
  const char* button;  // on the menu bar
  engine::GameObject* root = nullptr;
};

}  // namespace

class ScreenOrderWindow : public testing_support::GameWindowFixture {
 protected:
  std::vector<MenuScreen> Screens() {
    auto* skill = engine::FindObjectOfType<UISkillManager>(true);
    auto* inv = engine::FindObjectOfType<InventoryManager>(true);
    auto* summon = engine::FindObjectOfType<SummonManager>(true);
    auto* shop = engine::FindObjectOfType<ShopManager>(true);
    auto* dungeon = engine::FindObjectOfType<DungeonManager>(true);
    auto* quest = engine::FindObjectOfType<QuestManager>(true);
    return {{"스킬", "GameCanvas/MenuBar/SkillBtn", skill ? skill->obj_SkillScreen : nullptr},
            {"장비", "GameCanvas/MenuBar/EquipBtn", inv ? inv->obj_Inventory : nullptr},
            {"소환", "GameCanvas/MenuBar/SummonBtn", summon ? summon->obj_SummonPopUp : nullptr},
            {"상점", "GameCanvas/MenuBar/ShopBtn", shop ? shop->obj_ShopPopUp : nullptr},
            {"던전", "GameCanvas/MenuBar/DungeonBtn", dungeon ? dungeon->obj_DungeonScreen : nullptr},
            {"퀘스트", "GameCanvas/MenuBar/QuestBtn", quest ? quest->obj_QuestScreen : nullptr}};
  }
  // The menu bar's button when a player can reach it; a full-screen screen covers the bar,
  // so its menu action stands in (as the screen's own links to the others do).
  void OpenByMenu(const MenuScreen& s) {
    engine::GameObject* b = engine::FindObject(s.button);
    ASSERT_TRUE(b);
    const engine::GameObject* top = LayoutCheck::TopmostAt(b->rect->WorldRect().Center());
    bool reachable = false;
    for (const engine::GameObject* o = top; o; o = o->parent()) reachable = reachable || o == b;
    if (reachable) {
      Click(s.button);
    } else {
      auto* ui = engine::FindObjectOfType<UIManager>(true);
      ASSERT_TRUE(ui);
      const std::string n = s.name;
      if (n == "스킬") ui->SkillMenuBtn();
      if (n == "장비") ui->InventoryMenuBtn();
      if (n == "소환") ui->SummonMenuBtn();
      if (n == "상점") ui->ShopMenuBtn();
      if (n == "던전") ui->DungeonMenuBtn();
      if (n == "퀘스트") ui->QuestMenuBtn();
    }
    Frames(3);
  }
  void CloseAll() {
    auto* ui = engine::FindObjectOfType<UIManager>(true);
    ui->CloseOtherMenuScreens(nullptr);
    Frames(2);
  }
  // Each screen opened over each of the screens from `first` up to (not including) `last`.
  void OverEach(size_t first, size_t last) {
    Open();
    ToGame();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<MenuScreen> screens = Screens();
    for (const MenuScreen& s : screens) ASSERT_TRUE(s.root) << s.name;
    for (size_t i = first; i < last && i < screens.size(); ++i)
      for (const MenuScreen& second : screens) {
        const MenuScreen& firstScreen = screens[i];
        if (firstScreen.root == second.root) continue;
        const std::string pair = std::string(second.name) + " over " + firstScreen.name;
        OpenByMenu(firstScreen);
        ASSERT_TRUE(firstScreen.root->activeInHierarchy()) << pair;
        EXPECT_TRUE(LayoutCheck::IsOnTop(firstScreen.root)) << firstScreen.name << " just opened";
        OpenByMenu(second);
        ASSERT_TRUE(second.root->activeInHierarchy()) << pair;
        EXPECT_TRUE(DrawnOnTop(second.root)) << pair;
        EXPECT_FALSE(firstScreen.root->activeInHierarchy()) << pair << ": the one it replaced is closed";
        EXPECT_LAYOUT_OK(second.root);
        CloseAll();
      }
    EXPECT_EQ(UIManager::iPopUpActiveCount, 0) << "every screen closed by its own close";
  }
};

// The pairs in three parts, each from the game just reached, so they run side by side.
TEST_F(ScreenOrderWindow, EachMenuScreenOpenedOverTheSkillOrEquipScreenIsTheOneOnTop) {
  OverEach(0, 2);
  if (HasFatalFailure()) return;
  // One screenshot of a screen opened over another, as a player sees it.
  std::vector<MenuScreen> screens = Screens();
  OpenByMenu(screens[0]);
  OpenByMenu(screens[2]);
  Save("harudan-summon-over-skill.png");
}

TEST_F(ScreenOrderWindow, EachMenuScreenOpenedOverTheSummonOrShopScreenIsTheOneOnTop) { OverEach(2, 4); }

TEST_F(ScreenOrderWindow, EachMenuScreenOpenedOverTheDungeonOrQuestScreenIsTheOneOnTop) { OverEach(4, 6); }
