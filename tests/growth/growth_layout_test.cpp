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
