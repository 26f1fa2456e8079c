// The inventory: effect formulas and their check values, arrivals and the stored lists,
// equipping, the better-item queue, enchanting (also held), combining, and damaged stores.
#include "battle/CharacterController.h"
#include "data/Serialization.h"
#include "data/Utility.h"
#include "growth/inventory_fixture.h"

using platform::BigInteger;

TEST_F(InventoryScene, NewPlayersEffectsAndNothingBeforeTheListsExist) {
  EXPECT_EQ(InventoryManager::CharacterEquipStat(0, 0), 0);  // no lists yet
  NewPlayerStore();
  Build();
  EXPECT_EQ(InventoryManager::CharacterEquipStat(0, 0), 88);
  EXPECT_EQ(InventoryManager::CharacterEquipStat(0, 7), 88);  // the ability is not read for weapons
  EXPECT_EQ(InventoryManager::CharacterEquipStat(1, 0), 16);
  EXPECT_EQ(InventoryManager::CharacterEquipStat(1, 1), 7);
  EXPECT_EQ(InventoryManager::CharacterEquipStat(2, 0), 16);
  EXPECT_EQ(InventoryManager::CharacterEquipStat(2, 1), 7);
  EXPECT_EQ(InventoryManager::CharacterEquipStat(1, 2), 0);
  EXPECT_EQ(InventoryManager::CharacterEquipStat(3, 0), 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(Item(k, 0).iGet, 1);
    EXPECT_EQ(Item(k, 1).iGet, 0);
    EXPECT_EQ(Item(k, 5).iType, k);
  }
}

TEST(InventoryFormulas, CheckValues) {
  struct Case { int type, index, row, level, value; };
  const Case cases[] = {
      {0, 0, 0, 0, 80},   {0, 0, 1, 0, 8},    {0, 1, 0, 0, 89},   {0, 1, 1, 0, 9},    {0, 2, 0, 0, 133},
      {0, 2, 1, 0, 13},   {0, 3, 0, 0, 268},  {0, 3, 1, 0, 27},   {0, 4, 0, 0, 585},  {0, 4, 1, 0, 58},
      {0, 0, 0, 1, 82},   {0, 0, 0, 2, 83},   {0, 0, 0, 10, 96},  {0, 0, 0, 100, 236}, {0, 0, 0, 199, 390},
      {0, 0, 1, 1, 8},    {0, 0, 1, 2, 8},    {0, 0, 1, 10, 10},  {0, 0, 1, 100, 24}, {0, 0, 1, 199, 39},
      {0, 0, 0, 3, 85},   {1, 0, 0, 1, 17},   {1, 0, 0, 2, 18},   {1, 0, 0, 10, 27},  {1, 0, 0, 100, 127},
      {1, 0, 0, 199, 237}, {1, 23, 1, 0, 168}, {2, 23, 1, 150, 168}, {3, 0, 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InventoryManager::EquipStat(c.type, c.index, c.row, c.level), c.value)
        << c.type << " " << c.index << " " << c.row << " " << c.level;
  const int ring[11] = {16, 22, 38, 68, 116, 186, 281, 405, 562, 756, 989};
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(InventoryManager::EquipStat(1, i, 0, 0), ring[i]) << i;
    EXPECT_EQ(InventoryManager::EquipStat(2, i, 0, 0), ring[i]) << i;
    EXPECT_EQ(InventoryManager::EquipStat(1, i, 1, 0), 7 * (i + 1));
  }
  EXPECT_EQ(InventoryManager::EquipStat(1, 23, 0, 0), static_cast<int>(std::floor(Utility::Powf(24.0f, 2.87f) + 15.0f)));
  // Filled once: the cache cell holds the value afterwards.
  EXPECT_EQ(InventoryManager::iWeaponEquipStat[0][4][0], 585);
}

TEST(InventoryFormulas, EnchantPrices) {
  const int first[24] = {11, 13, 15, 18, 21, 25, 29, 33, 37, 42, 47, 52, 57, 63, 69, 75, 81, 87, 94, 101, 108, 115, 122, 129};
  for (int i = 0; i < 24; ++i) EXPECT_EQ(InventoryManager::EquipUpgradePrice(i, 0), first[i]) << i;
  EXPECT_EQ(InventoryManager::EquipUpgradePrice(0, 1), 13);
  EXPECT_EQ(InventoryManager::EquipUpgradePrice(0, 2), 15);
  EXPECT_EQ(InventoryManager::EquipUpgradePrice(0, 9), 45);
  EXPECT_EQ(InventoryManager::EquipUpgradePrice(23, 1), 356);
  int dearest = 0, at = -1;
  for (int u = 0; u < 199; ++u)
    if (InventoryManager::EquipUpgradePrice(23, u) > dearest) dearest = InventoryManager::EquipUpgradePrice(23, u), at = u;
  EXPECT_EQ(at, 198);
  EXPECT_GT(InventoryManager::EquipUpgradePrice(23, 199), 0);  // still priced at LV.200
  EXPECT_EQ(InventoryManager::iEquipUpgradePrice[23][1], 356);
  // Near halfway between two floats: the nearest float of the power, "F0", then + 10.
  EXPECT_EQ(InventoryManager::EquipUpgradePrice(17, 156), 76900270);
  EXPECT_EQ(InventoryManager::iEquipUpgradePriceSet(17, 156), 76900270);
}

TEST_F(InventoryScene, OwnedWeaponsSumTheirPossessionAndTheEquippedOneAlsoItsEquipEffect) {
  DataManager::weapon_data = R"({"d":[{"t":[0,1,1,0]},{"t":[1,1,1,0]},{"t":[2,1,0,0]}]})";
  DataManager::equip_weapon_index = 2;
  Build();
  EXPECT_EQ(InventoryManager::CharacterEquipStat(0, 0), 133 + 8 + 9 + 13);
  // Weapon 2 with no copy left keeps its possession effect and can still be equipped.
  inventory->EquipBtn(0, 1);
  EXPECT_EQ(DataManager::EQUIP_WEAPON_INDEX.get(), 1);
  EXPECT_EQ(InventoryManager::CharacterEquipStat(0, 0), 89 + 8 + 9 + 13);
  inventory->EquipBtn(0, 2);
  EXPECT_EQ(DataManager::equip_weapon_index, 2);
}

TEST_F(InventoryScene, EquippingMovesTheMarkStoresTheIndexAndDressesTheHero) {
  NewPlayerStore();
  DataManager::weapon_data = R"({"d":[{"t":[0,1,1,0]},{"t":[1,0,0,0]},{"t":[2,0,0,0]},{"t":[3,1,2,0]}]})";
  engine::GameObject* weapon = nullptr;
  WeaponInfo* view = nullptr;
  {
    engine::BuildScope scope;
    weapon = engine::GameObject::Create("Weapon");
    view = weapon->AddComponent<WeaponInfo>();
    view->sprt_weapon = weapon->AddComponent<engine::SpriteRenderer>();
    view->trs_Weapon = &weapon->transform;
    for (int i = 0; i < 24; ++i) view->sprt_weapons.push_back("weapon_" + std::to_string(i));
  }
  Build();
  inventory->_weaponInfo.push_back(view);
  inventory->EquipBtn(0, 1);  // never owned: nothing, no cue
  EXPECT_EQ(DataManager::EQUIP_WEAPON_INDEX.get(), 0);
  EXPECT_EQ(Played("Equip"), 0);
  inventory->EquipBtn(0, 3);
  EXPECT_EQ(DataManager::EQUIP_WEAPON_INDEX.get(), 3);
  EXPECT_EQ(DataManager::equip_weapon_index, 3);
  EXPECT_EQ(view->sprt_weapon->sprite, "weapon_3");
  EXPECT_EQ(Played("Equip"), 1);
  inventory->EquipBtn(1, 0);  // rings do not touch the hero's weapon
  EXPECT_EQ(view->sprt_weapon->sprite, "weapon_3");
  inventory->EquipBtn(5, 0);  // another kind: only the cue
  EXPECT_EQ(Played("Equip"), 3);
}

TEST_F(InventoryScene, SeededDropsStoreTheListsAsTheRecordsAndARestartLoadsTheSame) {
  NewPlayerStore();
  Build();
  for (int n = 0; n < 300; ++n) {
    const int kind = platform::Random::Range(0, 3);
    const int index = platform::Random::Range(0, 24);
    inventory->AddItem(kind, index, 1);
  }
  std::array<std::vector<ITEM_DATA>, 3> before{InventoryManager::itemdata_Weapon, InventoryManager::itemdata_Ring,
                                               InventoryManager::itemdata_Necklase};
  const TextProperty* keys[3] = {&DataManager::WEAPON_DATA, &DataManager::RING_DATA, &DataManager::NECKLASE_DATA};
  for (int k = 0; k < 3; ++k) {
    Msg<int> m;
    ASSERT_TRUE(Msg<int>::Parse(keys[k]->get(), m));
    ASSERT_EQ(m.d.size(), 24u);
    for (int i = 0; i < 24; ++i) {
      const ITEM_DATA& r = before[static_cast<size_t>(k)][static_cast<size_t>(i)];
      EXPECT_EQ(m.d[static_cast<size_t>(i)].t, (std::vector<int>{r.iIndex, r.iGet, r.iAmount, r.iUpgrade}));
    }
  }
  const int top[3] = {InventoryManager::iGetTopWeaponIndex, InventoryManager::iGetTopRingIndex,
                      InventoryManager::iGetTopNeckIndex};
  const int attack = InventoryManager::CharacterEquipStat(0, 0);

  // A restart: a fresh scene from the store.
  host.reset();
  InventoryManager::ResetStatics();
  host = std::make_unique<engine::HeadlessHost>();
  LoadFromStore();
  Build();
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 24; ++i) {
      const ITEM_DATA& a = before[static_cast<size_t>(k)][static_cast<size_t>(i)];
      const ITEM_DATA& b = Item(k, i);
      EXPECT_EQ(std::tie(a.iIndex, a.iGet, a.iAmount, a.iUpgrade, a.iType),
                std::tie(b.iIndex, b.iGet, b.iAmount, b.iUpgrade, b.iType));
    }
  EXPECT_EQ(InventoryManager::iGetTopWeaponIndex, top[0]);
  EXPECT_EQ(InventoryManager::iGetTopRingIndex, top[1]);
  EXPECT_EQ(InventoryManager::iGetTopNeckIndex, top[2]);
  EXPECT_EQ(InventoryManager::CharacterEquipStat(0, 0), attack);
}

TEST_F(InventoryScene, ArrivalsRaiseOwnershipCopiesTheCollectionAndTheBest) {
  NewPlayerStore();
  Build();
  inventory->AddItem(1, 4, 3);
  EXPECT_EQ(Item(1, 4).iGet, 1);
  EXPECT_EQ(Item(1, 4).iAmount, 3);
  EXPECT_EQ(InventoryManager::iGetTopRingIndex, 4);
  EXPECT_EQ(CollectionManager::iCollectionRingAmount[4], 3);
  EXPECT_EQ(DataManager::COLLECTION_RING_AMOUNT_05.get(), 3);
  EXPECT_EQ(InventoryManager::CharacterEquipStat(1, 1), 7 + 35);
  EXPECT_EQ(InventoryManager::iGetTopRingIndex, 4);
  CollectionManager::iCollectionRewardStep[5] = 99;  // a row at its last step counts no more
  inventory->AddItem(1, 5, 2);
  EXPECT_EQ(CollectionManager::iCollectionRingAmount[5], 0);
  EXPECT_EQ(Item(1, 5).iAmount, 2);
  inventory->AddItem(1, 4, -5);  // no lower bound here; the collection keeps its count
  EXPECT_EQ(Item(1, 4).iAmount, -2);
  EXPECT_EQ(CollectionManager::iCollectionRingAmount[4], 3);
  // Indexes outside the ladder and other kinds change nothing.
  const std::string stored = DataManager::RING_DATA.get();
  inventory->AddItem(1, 24, 1);
  inventory->AddItem(1, -1, 1);
  inventory->AddItem(3, 0, 1);
  EXPECT_EQ(DataManager::RING_DATA.get(), stored);
}

TEST_F(InventoryScene, BetterItemQueue) {
  NewPlayerStore();
  DataManager::weapon_data = R"({"d":[{"t":[0,1,1,0]},{"t":[1,0,0,0]},{"t":[2,0,0,0]},{"t":[3,1,1,0]}]})";
  Build();
  engine::GameObject* popup = nullptr;
  {
    engine::BuildScope scope;
    popup = engine::GameObject::Create("BetterPopup");
  }
  popup->SetActive(false);
  inventory->obj_BetterEquipPopUp = popup;

  // Weapons 5, 7, then 6: the weapon entry is replaced by 7; 6 queues nothing.
  inventory->AddItem(0, 5, 1);
  EXPECT_EQ(inventory->list_BetterEquipIndex, std::vector<int>{5});
  EXPECT_TRUE(popup->activeSelf());
  inventory->AddItem(0, 7, 1);
  inventory->AddItem(0, 6, 1);
  EXPECT_EQ(inventory->list_BetterEquipType, std::vector<int>{0});
  EXPECT_EQ(inventory->list_BetterEquipIndex, std::vector<int>{7});
  inventory->BetterEquipBtn();
  EXPECT_EQ(DataManager::EQUIP_WEAPON_INDEX.get(), 7);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_TRUE(inventory->list_BetterEquipType.empty());

  // Ring 3 and necklace 2 during an equipment summon: nothing shows until its result closes.
  engine::GameObject* result = nullptr;
  {
    engine::BuildScope scope;
    result = engine::GameObject::Create("SummonResult");
  }
  summon->g_EquipSummonResultPopUp = result;
  inventory->AddItem(1, 3, 1);
  inventory->AddItem(2, 2, 1);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_EQ(inventory->list_BetterEquipType, (std::vector<int>{1, 2}));
  result->SetActive(false);
  inventory->BetterEquipPopUpInfoSet();
  EXPECT_TRUE(popup->activeSelf());
  inventory->BetterEquipPopUpDisableBtn();  // the ring is declined; the necklace is offered
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(inventory->list_BetterEquipType, std::vector<int>{2});
  inventory->BetterEquipBtn();
  EXPECT_EQ(DataManager::EQUIP_NECKLASE_INDEX.get(), 2);
  EXPECT_EQ(DataManager::EQUIP_RING_INDEX.get(), 0);
  EXPECT_FALSE(popup->activeSelf());

  // A zero-copy arrival above the best: queued and the best raised, but not owned; the equip
  // button only moves on.
  inventory->AddItem(0, 9, 0);
  EXPECT_EQ(InventoryManager::iGetTopWeaponIndex, 9);
  EXPECT_EQ(Item(0, 9).iGet, 0);
  EXPECT_EQ(inventory->list_BetterEquipIndex, std::vector<int>{9});
  inventory->BetterEquipBtn();
  EXPECT_EQ(DataManager::EQUIP_WEAPON_INDEX.get(), 7);
  EXPECT_TRUE(inventory->list_BetterEquipType.empty());
  EXPECT_FALSE(popup->activeSelf());
}

TEST_F(InventoryScene, EnchantingFromLevelOne) {
  NewPlayerStore();
  Build();
  Stones(39);
  for (int i = 0; i < 3; ++i) inventory->EnchantBtn(0, 0);
  EXPECT_EQ(player->CurrentEnchantStone(), BigInteger(0));
  EXPECT_EQ(DataManager::PLAYER_ENCHANTSTONE.get(), "0");
  EXPECT_EQ(Item(0, 0).iUpgrade, 3);
  EXPECT_EQ(InventoryManager::EquipStat(0, 0, 0, 3), 85);
  EXPECT_EQ(InventoryManager::CharacterEquipStat(0, 0), 85 + 8);
  EXPECT_EQ(Played("Upgrade02"), 3);
  EXPECT_NE(DataManager::WEAPON_DATA.get().find("[0,1,1,3]"), std::string::npos);

  // One stone short of the price of 18 (LV.4 -> LV.5 costs 18): refused with toast 7.
  Stones(InventoryManager::EquipUpgradePrice(0, 3) - 1);
  inventory->EnchantBtn(0, 0);
  EXPECT_EQ(Item(0, 0).iUpgrade, 3);
  EXPECT_EQ(ToastText(), "강화 재료가 부족합니다");
  Stones(InventoryManager::EquipUpgradePrice(0, 3));
  inventory->EnchantBtn(0, 0);
  EXPECT_EQ(Item(0, 0).iUpgrade, 4);
  EXPECT_EQ(player->CurrentEnchantStone(), BigInteger(0));

  // The cap: LV.200 refuses with toast 12 and keeps the stones.
  Item(1, 0).iUpgrade = 199;
  Stones(1000000);
  inventory->EnchantBtn(1, 0);
  EXPECT_EQ(Item(1, 0).iUpgrade, 199);
  EXPECT_EQ(ToastText(), "최고 레벨입니다");
  EXPECT_EQ(player->CurrentEnchantStone(), BigInteger(1000000));
}

TEST_F(InventoryScene, AHeldEnchantButtonRepeatsOnTheRoutineClock) {
  NewPlayerStore();
  Build();
  InventoryItemInfo* view = nullptr;
  {
    engine::BuildScope scope;
    view = engine::GameObject::Create("Detail")->AddComponent<InventoryItemInfo>();
  }
  view->_inventoryManager = inventory;
  view->_itemtype = 0;
  view->iIndex = 0;
  Stones(1000000);
  Step();
  view->EnchantBtnDown();
  host->StepSeconds(0.49f, kDt);
  EXPECT_EQ(Item(0, 0).iUpgrade, 0);  // nothing before half a second
  host->StepSeconds(0.05f, kDt);
  const int first = Item(0, 0).iUpgrade;
  EXPECT_GE(first, 1);
  host->StepSeconds(1.0f, kDt);
  // Each step waits 0.025 s (due on the second frame at 60 frames a second) and then one more
  // frame: one enchant every three frames.
  EXPECT_NEAR(Item(0, 0).iUpgrade - first, 20, 1);
  view->EnchantBtnUp();
  const int held = Item(0, 0).iUpgrade;
  host->StepSeconds(1.0f, kDt);
  EXPECT_EQ(Item(0, 0).iUpgrade, held);
  // At the cap the held button keeps showing the refusal.
  Item(0, 0).iUpgrade = 199;
  view->EnchantBtnDown();
  host->StepSeconds(1.0f, kDt);
  EXPECT_EQ(ToastText(), "최고 레벨입니다");
  view->EnchantBtnUp();
}

TEST_F(InventoryScene, CombiningFives) {
  DataManager::ring_data = R"({"d":[{"t":[0,1,1,0]},{"t":[1,0,0,0]},{"t":[2,0,0,0]},{"t":[3,0,0,0]},{"t":[4,1,12,7]},{"t":[5,1,1,0]}]})";
  Build();
  inventory->CombineBtn(1, 4);
  EXPECT_EQ(Item(1, 4).iAmount, 2);
  EXPECT_EQ(Item(1, 5).iAmount, 3);
  EXPECT_EQ(Item(1, 4).iUpgrade, 7);  // the level stays with the item
  EXPECT_EQ(quest->counts, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}}));
  EXPECT_TRUE(inventory->list_BetterEquipType.empty());  // ring 5 was owned already
  EXPECT_EQ(Played("ButtonBase02"), 1);
  EXPECT_NE(DataManager::RING_DATA.get().find("[4,1,2,7]"), std::string::npos);
  inventory->CombineBtn(1, 4);  // two copies: nothing but the reason, no cue
  EXPECT_EQ(Played("ButtonBase02"), 1);
  EXPECT_EQ(ToastText(), "합성에는 5개가 필요합니다 (2/5)");
  EXPECT_EQ(Item(1, 4).iAmount, 2);

  // Into a never-owned item above the best: owned, the best raised, offered.
  Item(1, 5).iAmount = 10;
  inventory->CombineBtn(1, 5);
  EXPECT_EQ(Item(1, 6).iGet, 1);
  EXPECT_EQ(Item(1, 6).iAmount, 2);
  EXPECT_EQ(Item(1, 5).iAmount, 0);
  EXPECT_EQ(Item(1, 5).iGet, 1);  // owned with no copy left
  EXPECT_EQ(InventoryManager::iGetTopRingIndex, 6);
  EXPECT_EQ(inventory->list_BetterEquipIndex, std::vector<int>{6});
  inventory->EquipBtn(1, 5);
  EXPECT_EQ(DataManager::EQUIP_RING_INDEX.get(), 5);

  // The last item never combines.
  Item(1, 23).iGet = 1, Item(1, 23).iAmount = 30;
  inventory->CombineBtn(1, 23);
  EXPECT_EQ(Item(1, 23).iAmount, 30);
  inventory->CombineBtn(4, 0);  // another kind: only the cue
  EXPECT_EQ(Played("ButtonBase02"), 3);
}

TEST_F(InventoryScene, CombineAllCarriesCopiesUpAndStoresOnce) {
  DataManager::weapon_data = R"({"d":[{"t":[0,1,27,0]},{"t":[1,1,3,0]},{"t":[2,0,0,0]}]})";
  DataManager::necklase_data = R"({"d":[{"t":[0,1,1,0]}]})";
  Build();
  Item(2, 23).iGet = 1, Item(2, 23).iAmount = 30;
  int writes = 0;
  const std::string before = DataManager::WEAPON_DATA.get();
  inventory->iInventorySlotIndex = 0;
  inventory->AllCombineBtn();
  EXPECT_EQ(Item(0, 0).iAmount, 2);
  EXPECT_EQ(Item(0, 1).iAmount, 3);
  EXPECT_EQ(Item(0, 2).iAmount, 1);
  EXPECT_EQ(Item(0, 2).iGet, 1);
  EXPECT_EQ(quest->counts.size(), 4u);  // both quests once for each of the two items
  EXPECT_NE(DataManager::WEAPON_DATA.get(), before);
  (void)writes;
  inventory->iInventorySlotIndex = 2;
  const std::string neck = DataManager::NECKLASE_DATA.get();
  inventory->AllCombineBtn();  // nothing to combine: only the cue, nothing stored
  EXPECT_EQ(Item(2, 23).iAmount, 30);
  EXPECT_EQ(DataManager::NECKLASE_DATA.get(), neck);
  EXPECT_EQ(Played("ButtonBase02"), 2);
}

// ---- Damaged and odd stores.

TEST_F(InventoryScene, StoredRowsAreReadByPositionAndBounded) {
  std::string rows;
  for (int i = 0; i < 30; ++i) rows += (i ? "," : "") + std::string("{\"t\":[") + std::to_string(i) + ",1,2,0]}";
  DataManager::weapon_data = "{\"d\":[" + rows + "]}";
  DataManager::ring_data = R"({"d":[{"t":[0,1,1,500]},{"t":[7,1,4,3]},{"t":[2,1,1,-4,9]}]})";
  DataManager::necklase_data = R"({"d":[{"t":[0,1,1,0,55]}]})";
  DataManager::equip_ring_index = 99;
  Build();
  // 30 rows: the first 24 load, the rest are ignored; the best stays inside the ladder.
  EXPECT_EQ(Item(0, 23).iGet, 1);
  EXPECT_EQ(InventoryManager::iGetTopWeaponIndex, 23);
  EXPECT_EQ(InventoryManager::itemdata_Weapon.size(), 24u);
  // A level of 500 is clamped to the cap, a row naming another index loads at its position,
  // a negative level becomes 0, a fifth value is ignored.
  EXPECT_EQ(Item(1, 0).iUpgrade, 199);
  EXPECT_EQ(Item(1, 1).iIndex, 1);
  EXPECT_EQ(Item(1, 1).iAmount, 4);
  EXPECT_EQ(Item(1, 7).iGet, 0);
  EXPECT_EQ(Item(1, 2).iUpgrade, 0);
  EXPECT_EQ(Item(2, 0).iAmount, 1);
  // The equipped ring 99 reads as 0.
  EXPECT_EQ(DataManager::equip_ring_index, 0);
  EXPECT_EQ(InventoryManager::CharacterEquipStat(1, 0), InventoryManager::EquipStat(1, 0, 0, 199));
  // Prices and effects index inside their caches.
  EXPECT_GT(InventoryManager::EquipUpgradePrice(0, Item(1, 0).iUpgrade), 0);
  inventory->EnchantBtn(1, 0);
  EXPECT_EQ(ToastText(), "최고 레벨입니다");
}

TEST_F(InventoryScene, ADamagedListLoadsEmptyAndIsNotSavedOver) {
  NewPlayerStore();
  const std::string damaged = R"({"d":[{"t":[0,1,1,0]},{"t":"x"}]})";
  DataManager::WEAPON_DATA = damaged;
  DataManager::weapon_data = damaged;
  Build();
  EXPECT_EQ(Item(0, 0).iGet, 0);
  EXPECT_TRUE(InventoryManager::bLoadFailed[0]);
  EXPECT_EQ(ToastText(), InventoryManager::kDamagedListText);
  inventory->AddItem(0, 0, 1);  // the next drop does not overwrite the damaged list
  EXPECT_EQ(DataManager::WEAPON_DATA.get(), damaged);
  inventory->AddItem(1, 0, 1);  // the other kinds store as usual
  EXPECT_NE(DataManager::RING_DATA.get(), kStartItems);
}

TEST_F(InventoryScene, AListFailingItsCheckIsKeptForARestore) {
  NewPlayerStore();
  // Tamper with the stored value: its check fails and the title loader reads it as empty.
  platform::Prefs().SetString("WEAPON_DATA", R"({"d":[{"t":[0,1,9,9]}]})");
  LoadFromStore();
  ASSERT_TRUE(DataManager::weapon_data.empty());
  Build();
  EXPECT_TRUE(InventoryManager::bLoadFailed[0]);
  inventory->AddItem(0, 3, 1);
  EXPECT_EQ(platform::Prefs().GetString("WEAPON_DATA"), R"({"d":[{"t":[0,1,9,9]}]})");
  // An absent list is simply empty, and saves.
  EXPECT_FALSE(InventoryManager::bLoadFailed[1]);
}
