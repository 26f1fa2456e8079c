// The inventory screen built headless: the detail popup's rows, buttons and counter, the kind
// grids, the cells' labels and covers, and the popup count.
#include "data/Utility.h"
#include "growth/InventoryScreen.h"
#include "growth/inventory_fixture.h"
#include "support/LayoutAssert.h"

class InventoryScreenTest : public InventoryScene {
 protected:
  void BuildScreen() {
    {
      engine::BuildScope scope;
      canvas = engine::CreateCanvas("PopupCanvas", 20);
      counter = engine::GameObject::Create("Counter");
      ui = engine::GameObject::Create("Main")->AddComponent<UIManager>();
    }
    counter->SetActive(false);
    ui->obj_EnchantStone = counter;
    engine::BuildScope scope;
    Build();  // the managers, then the screen, then the initialiser again with the cells
    BuildInventoryScreen(inventory, canvas);
    inventory->_UIManager = ui;
    inventory->AwakeInit_InventoryData();
  }
  engine::Text* T(const char* path) { return engine::FindObject(path)->GetComponent<engine::Text>(); }
  bool Shown(const char* path) {
    engine::GameObject* o = engine::FindObject(path);
    return o && o->activeSelf();
  }
  engine::GameObject* canvas = nullptr;
  engine::GameObject* counter = nullptr;
  UIManager* ui = nullptr;
};

TEST_F(InventoryScreenTest, DetailRowsButtonsAndCounter) {
  NewPlayerStore();
  DataManager::ring_data = R"({"d":[{"t":[0,1,1,0]},{"t":[1,1,0,0]}]})";
  BuildScreen();
  Step();
  inventory->InventoryOpen();
  EXPECT_EQ(UIManager::iPopUpActiveCount, 1);
  inventory->ItemBtn(0, 0);
  EXPECT_TRUE(inventory->obj_detailPopUp->activeSelf());
  EXPECT_TRUE(counter->activeSelf());
  InventoryItemInfo* d = inventory->_detailItemInfo;
  EXPECT_EQ(d->text_DetailAbility[0]->text(), "공격력 " + Utility::GetUnitText("80") + "% 증가");
  EXPECT_EQ(d->text_DetailAbility[1]->text(), "공격력 " + Utility::GetUnitText("8") + "% 증가");
  EXPECT_EQ(d->text_DetailEquipName->text(), "하급 낭아곤");
  EXPECT_EQ(d->text_DetailEquipName->color, InventoryManager::color_Grade[0]);
  EXPECT_TRUE(d->obj_equiped->activeSelf());
  EXPECT_EQ(inventory->text_EnchantNeedAmount->text(), Utility::GetUnitText("11"));
  EXPECT_TRUE(inventory->Cell(0, 0)->obj_SelectImage->activeSelf());

  // Ring 23, never owned: no actions, the cover; its values all the same.
  inventory->ItemBtn(1, 23);
  EXPECT_EQ(d->text_DetailAbility[0]->text(),
            "치명타 공격력 " + Utility::GetUnitText(std::to_string(static_cast<int>(std::floor(Utility::Powf(24.0f, 2.87f) + 15.0f)))) + "% 증가");
  EXPECT_EQ(d->text_DetailAbility[1]->text(), "경험치 획득량 " + Utility::GetUnitText("168") + "% 증가");
  EXPECT_TRUE(d->obj_ItemBolckImage->activeSelf());
  for (auto* b : d->obj_DetailBtn) EXPECT_FALSE(b->activeSelf());
  EXPECT_FALSE(d->obj_equiped->activeSelf());
  EXPECT_EQ(d->text_grade->text(), "신화");
  EXPECT_LAYOUT_OK(inventory->obj_detailPopUp);
  EXPECT_EQ(static_cast<int>(std::count_if(d->obj_Star.begin(), d->obj_Star.end(), [](auto* s) { return s->activeSelf(); })), 3);

  // Owned 23 hides combine; 22 shows it.
  for (int k = 0; k < 3; ++k) {
    Item(k, 22).iGet = Item(k, 23).iGet = 1;
    inventory->ItemBtn(k, 23);
    EXPECT_TRUE(d->obj_DetailBtn[0]->activeSelf());
    EXPECT_FALSE(d->obj_DetailBtn[2]->activeSelf()) << k;
    inventory->ItemBtn(k, 22);
    EXPECT_TRUE(d->obj_DetailBtn[2]->activeSelf()) << k;
  }

  // Ring 1 with no copy: owned, no cover, "0/5".
  EXPECT_FALSE(inventory->Cell(1, 1)->obj_ItemBolckImage->activeSelf());
  EXPECT_EQ(inventory->Cell(1, 1)->text_amount->text(), "0/5");
  EXPECT_TRUE(inventory->Cell(1, 2)->obj_ItemBolckImage->activeSelf());

  // Switching the kind grid closes the detail and the counter.
  inventory->InventorySlotBtn(1);
  EXPECT_FALSE(inventory->obj_detailPopUp->activeSelf());
  EXPECT_FALSE(counter->activeSelf());
  EXPECT_TRUE(inventory->obj_InventorySlot[1]->activeSelf());
  EXPECT_FALSE(inventory->obj_InventorySlot[0]->activeSelf());
  EXPECT_LAYOUT_OK(inventory->obj_Inventory);
  inventory->TabSlotBtn(1);
  Step();
  EXPECT_LAYOUT_OK(inventory->obj_Inventory);
  EXPECT_TRUE(inventory->obj_TabSlot[1]->activeSelf());
  EXPECT_FALSE(inventory->obj_TabSlot[0]->activeSelf());
  inventory->InventoryClose();
  EXPECT_EQ(UIManager::iPopUpActiveCount, 0);
}

TEST_F(InventoryScreenTest, EnchantingRedrawsTheCellAndTheOpenDetail) {
  NewPlayerStore();
  BuildScreen();
  Step();
  Stones(100);
  inventory->ItemBtn(0, 0);
  inventory->EnchantBtn(0, 0);
  EXPECT_EQ(inventory->Cell(0, 0)->text_upgrade->text(), "LV.2");
  EXPECT_EQ(inventory->_detailItemInfo->text_upgrade->text(), "LV.2");
  EXPECT_EQ(inventory->_detailItemInfo->text_DetailAbility[0]->text(), "공격력 " + Utility::GetUnitText("82") + "% 증가");
  EXPECT_EQ(inventory->text_EnchantNeedAmount->text(), Utility::GetUnitText("13"));
  EXPECT_TRUE(inventory->obj_DetailPopUpEnchantEffect->activeSelf());
  // A combine refreshes the shown copies.
  Item(0, 0).iAmount = 11;
  inventory->CombineBtn(0, 0);
  EXPECT_EQ(inventory->_detailItemInfo->text_amount->text(), "1/5");
  EXPECT_EQ(inventory->Cell(0, 1)->text_amount->text(), "2/5");
  EXPECT_FALSE(inventory->Cell(0, 1)->obj_ItemBolckImage->activeSelf());
}

// The summed-effect rows follow their stat while the page is shown: a change reaches the row
// at the next frame, and an unchanged stat leaves the text as it was.
TEST_F(InventoryScreenTest, EffectRowsFollowTheirStat) {
  NewPlayerStore();
  BuildScreen();
  inventory->InventoryOpen();
  inventory->TabSlotBtn(1);
  Step();
  engine::Text* attack = T("PopupCanvas/InventoryScreen/TabPage1/Effect0/Value");
  const int before = InventoryManager::CharacterEquipStat(0, 0);
  EXPECT_EQ(attack->text(), Utility::SetComma(before) + "% 증가");
  Stones(100);
  inventory->ItemBtn(0, 0);
  inventory->EnchantBtn(0, 0);
  const int after = InventoryManager::CharacterEquipStat(0, 0);
  ASSERT_NE(after, before);
  Step();
  EXPECT_EQ(attack->text(), Utility::SetComma(after) + "% 증가");
  Step(3);
  EXPECT_EQ(attack->text(), Utility::SetComma(after) + "% 증가");
}
