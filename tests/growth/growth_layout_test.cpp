// The growth screens pass the layout check as a player sees them: the 골드, 스탯 and 유물 pages,
// the skill screen, and its popup for a skill not learned and for a learned one.
#include "growth_fixture.h"
#include "support/LayoutAssert.h"

TEST_F(GrowthScene, GrowthScreensPassTheLayoutCheck) {
  DataManager::UPGRADE_STAT_POINT = 1234567;
  Start();
  engine::GameObject* panel = host.Find("GameCanvas/CharacterPanel");
  ASSERT_TRUE(panel);
  Gold(123456789);
  for (UpgradeList* r : upgrade->list_Enchant) r->SetList();
  EXPECT_LAYOUT_OK(panel);
  ASSERT_TRUE(host.Click("GameCanvas/CharacterPanel/TabPage0/LeftBtn1"));
  host.Step();
  upgrade->SetLevelUp(StatRow(0));
  host.Step(40);
  EXPECT_LAYOUT_OK(panel);
  ASSERT_TRUE(host.Click("GameCanvas/CharacterPanel/TabBtn1"));
  host.Step();
  ArtifactManager::SetArtifactCount(0, 12);
  ArtifactManager::SetArtifactLevel(1, 1000);
  ArtifactRow(0)->SetList();
  ArtifactRow(1)->SetList();
  EXPECT_LAYOUT_OK(panel);

  ASSERT_TRUE(host.Click("GameCanvas/MenuBar/SkillBtn"));
  host.Step();
  UISkillManager::GetSkillAmount(0, 1, 3);
  EXPECT_LAYOUT_OK(skill->obj_SkillScreen);
  skill->SkillDetailPopUpSet(0, 7, false);
  host.Step();
  EXPECT_LAYOUT_OK(skill->obj_DetailPopUp);
  UISkillManager::iActiveSkill_Level[7] = 50;
  skill->SkillDetailPopUpSet(0, 7, false);
  host.Step();
  EXPECT_LAYOUT_OK(skill->obj_DetailPopUp);
  UISkillManager::iPassiveSkill_Level[6] = 12;
  skill->SkillDetailPopUpSet(1, 6, false);
  host.Step();
  EXPECT_LAYOUT_OK(skill->obj_DetailPopUp);
}

// Late prices on the 골드 page ("5280만 9500" and longer, up to each row's last level, at x1,
// x10 and x100) stay on one line in their buttons, the coin clear of them.
TEST_F(GrowthScene, LatePricesFitTheirButtonsOnOneLine) {
  Start();
  engine::GameObject* page = host.Find("GameCanvas/CharacterPanel/TabPage0/LeftPage0");
  ASSERT_TRUE(page);
  Gold(1);  // every price dearer than the purse
  bool twoGroups = false;
  for (float share : {0.02f, 0.1f, 0.3f, 0.6f, 1.0f}) {
    for (int bulk = 0; bulk < 3; ++bulk) {
      upgrade->EnchantAmountIndexBtn(bulk);
      for (int i = 0; i < 7; ++i) {
        const int cap = UpgradeManager::iUpgradeMaxLevel(0, i);
        UpgradeManager::m_iEnchantUpgradeLevel[static_cast<size_t>(i)] = std::max(0, std::min(cap - 2, int(cap * share)));
      }
      for (UpgradeList* r : upgrade->list_Enchant) r->SetList();
      host.Step();
      for (UpgradeList* r : upgrade->list_Enchant) {
        const std::string& price = r->text_Price->text();
        twoGroups = twoGroups || price.find(' ') + 1 < price.size();
      }
      EXPECT_LAYOUT_OK(page);
    }
  }
  EXPECT_TRUE(twoGroups) << "a price of two unit groups was shown";
}
