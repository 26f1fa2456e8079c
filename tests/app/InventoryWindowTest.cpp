// The inventory, its popups and the reward popups in the window: screenshots of each, and a
// click-through by SDL events (장비 -> weapon cell -> equip -> enchant) checked against the
// stored keys, the hero's weapon and the enchant-stone label.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/GameWindowFixture.h"
#include "support/LayoutAssert.h"
#include "ui/Style.h"
#include "battle/CharacterController.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Utility.h"
#include "economy/RewardManager.h"
#include "engine/Engine.h"
#include "growth/InventoryManager.h"
#include "mainscreen/UIManager.h"

// Plays the real game in a window and drives its inventory and reward popups by clicks on scene
// paths. State is first seeded through the managers, then each click is checked against what the
// screen shows, and in the equip and enchant test also against the stored keys. The steps within a
// test build on each other: the weapon added at the start is the one later equipped and enchanted,
// and each popup is closed before the next is opened. Both helpers look objects up by path, so
// renaming a scene object breaks the checks here.
class InventoryWindow : public testing_support::GameWindowFixture {
 protected:
  // Gives null when the path finds nothing or the object has no text. The tests use the result
  // directly, so assert that the popup is shown before reading its labels.
  engine::Text* TextAt(const char* path) {
    engine::GameObject* o = engine::FindObject(path);
    return o ? o->GetComponent<engine::Text>() : nullptr;
  }
  // Asks for activity through the whole parent chain, so a child of a closed popup counts as
  // hidden. A missing object also gives false, so a negative check alone does not prove that the
  // path exists.
  bool Shown(const char* path) {
    engine::GameObject* o = engine::FindObject(path);
    return o && o->activeInHierarchy();
  }
};

TEST_F(InventoryWindow, EquipAndEnchantByClicks) {
  Open();
  ToGame();
  // A fatal assertion inside a helper only leaves that helper, so the test has to stop itself
  // here.
  ASSERT_FALSE(HasFatalFailure());
  auto* inventory = engine::FindObjectOfType<InventoryManager>(true);
  ASSERT_TRUE(inventory);
  // A known balance makes the later sums exact: one enchant at 18 leaves 100 - 18 = 82.
  CharacterInfo::instance->CurrentEnchantStone(platform::BigInteger(100));

  // A new best weapon arrives: the better-item popup offers it.
  inventory->AddItem(0, 3, 2);
  Frames(20);
  ASSERT_TRUE(Shown("PopupCanvas/BetterEquipPopUp"));
  EXPECT_EQ(TextAt("PopupCanvas/BetterEquipPopUp/Panel/Body/Name")->text(), "하급 용천곤");
  EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/BetterEquipPopUp"));
  Save("harudan-better-item.png");
  // The offer is declined so that equipping is exercised later from the detail popup.
  Click("PopupCanvas/BetterEquipPopUp/Panel/Body/Cancel");
  EXPECT_FALSE(Shown("PopupCanvas/BetterEquipPopUp"));

  Click("GameCanvas/MenuBar/EquipBtn");
  Frames(2);
  ASSERT_TRUE(Shown("PopupCanvas/InventoryScreen"));
  EXPECT_EQ(UIManager::iPopUpActiveCount, 1);
  // Cell3 is the weapon just added and Cell4 the next one, still not owned, so the pair checks
  // both sides of the lock.
  EXPECT_FALSE(Shown("PopupCanvas/InventoryScreen/TabPage0/InventorySlot0/Cell3/Lock"));
  EXPECT_TRUE(Shown("PopupCanvas/InventoryScreen/TabPage0/InventorySlot0/Cell4/Lock"));
  EXPECT_EQ(TextAt("PopupCanvas/InventoryScreen/TabPage0/InventorySlot0/Cell3/CopiesBar/Copies")->text(), "2/5");
  EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/InventoryScreen"));
  Save("harudan-inventory.png");

  Click("PopupCanvas/InventoryScreen/TabPage0/InventorySlot0/Cell3");
  Frames(2);
  ASSERT_TRUE(Shown("PopupCanvas/InventoryDetailPopUp"));
  ASSERT_TRUE(Shown("CounterCanvas/EnchantStoneCounter"));
  EXPECT_EQ(TextAt("PopupCanvas/InventoryDetailPopUp/Panel/Body/Effect0/Value")->text(), "공격력 " + Utility::GetUnitText("268") + "% 증가");
  EXPECT_EQ(TextAt("PopupCanvas/InventoryDetailPopUp/Panel/Body/EnchantPrice/Amount")->text(), Utility::GetUnitText("18"));

  Click("PopupCanvas/InventoryDetailPopUp/Panel/Body/EquipBtn");
  EXPECT_EQ(DataManager::EQUIP_WEAPON_INDEX.get(), 3);
  auto* weapon = engine::FindObjectOfType<WeaponInfo>(true);
  ASSERT_TRUE(weapon && weapon->sprt_weapon);
  EXPECT_EQ(weapon->sprt_weapon->sprite, "weapon_3");
  EXPECT_TRUE(Shown("PopupCanvas/InventoryDetailPopUp/Panel/Body/Equipped"));

  Click("PopupCanvas/InventoryDetailPopUp/Panel/Body/EnchantBtn");
  Frames(2);
  EXPECT_EQ(InventoryManager::itemdata_Weapon[3].iUpgrade, 1);  // one click, one enchant
  EXPECT_NE(DataManager::WEAPON_DATA.get().find("{\"t\":[3,1,2,1]}"), std::string::npos) << DataManager::WEAPON_DATA.get();
  EXPECT_EQ(DataManager::PLAYER_ENCHANTSTONE.get(), "82");
  EXPECT_EQ(TextAt("CounterCanvas/EnchantStoneCounter/Amount")->text(), Utility::GetUnitText("82"));
  // The label runs one ahead of the stored upgrade: iUpgrade 1 reads LV.2.
  EXPECT_EQ(TextAt("PopupCanvas/InventoryDetailPopUp/Panel/Body/Level")->text(), "LV.2");
  Frames(30);
  EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/InventoryDetailPopUp"));
  Save("harudan-inventory-detail.png");
  // The three actions side by side carry their words at one size.
  for (const char* b : {"EquipBtn", "EnchantBtn", "CombineBtn"})
    EXPECT_EQ(TextAt((std::string("PopupCanvas/InventoryDetailPopUp/Panel/Body/") + b + "/Text").c_str())->fontSize, Style::kFontBody) << b;

  // Closing the detail hides the counter; closing the screen lowers the popup count.
  Click("PopupCanvas/InventoryDetailPopUp/Panel/Close");
  EXPECT_FALSE(Shown("CounterCanvas/EnchantStoneCounter"));
  Click("PopupCanvas/InventoryScreen/Close");
  EXPECT_FALSE(Shown("PopupCanvas/InventoryScreen"));
  EXPECT_EQ(UIManager::iPopUpActiveCount, 0);
}

TEST_F(InventoryWindow, RewardPopups) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  auto* reward = engine::FindObjectOfType<RewardManager>(true);
  ASSERT_TRUE(reward);
  // Codes and amounts pair up by position. Of the 13 pairs the last is 700, so 12 slots are
  // filled, Reward0 to Reward11.
  reward->RewardPopUpSet(std::vector<int>{100, 101, 102, 105, 107, 110, 214, 322, 419, 505, 603, 801, 700},
                         std::vector<std::string>{"2500", "1234567", "300", "50", "2", "1", "1", "1", "1", "3", "5", "1", "0"}, 1);
  Frames(10);
  ASSERT_TRUE(Shown("PopupCanvas/RewardPopUp"));
  EXPECT_TRUE(Shown("PopupCanvas/RewardPopUp/Panel/Body/Slots/Content/Reward11"));
  EXPECT_FALSE(Shown("PopupCanvas/RewardPopUp/Panel/Body/Slots/Content/Reward12"));  // 700 takes no slot
  // Slot 1 holds code 101 with 1234567, which is 123 times 10,000 plus 4567.
  EXPECT_EQ(TextAt("PopupCanvas/RewardPopUp/Panel/Body/Slots/Content/Reward1/Amount")->text(), "123만 4567");
  EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/RewardPopUp"));
  Save("harudan-reward.png");
  Click("PopupCanvas/RewardPopUp/Panel/Body/ConfirmBtn");
  EXPECT_FALSE(Shown("PopupCanvas/RewardPopUp"));

  reward->RewardSkillPopUpSet(1, 3);
  Frames(10);
  ASSERT_TRUE(Shown("PopupCanvas/RewardSkillPopUp"));
  EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/RewardSkillPopUp"));
  Save("harudan-reward-skill.png");
  Click("PopupCanvas/RewardSkillPopUp/Panel/Close");
  EXPECT_FALSE(Shown("PopupCanvas/RewardSkillPopUp"));
}
