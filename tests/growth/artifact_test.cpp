// Artifacts in the real play scene: the rows' labels, MAX, the level-up mark and red dot 15,
// the summon picker, artifact 6's cooldown reload, and the lit-row count across a restart.
#include <algorithm>

#include "battle/QuickSlotSkillManager.h"
#include "growth_fixture.h"

TEST_F(GrowthScene, ArtifactRowsLabelsAndMax) {
  DataManager::ARTIFACT_LEVEL_03 = 3;     // artifact 2
  DataManager::ARTIFACT_LEVEL_01 = 3000;  // artifact 0 at its cap
  DataManager::ARTIFACT_COUNT_01 = 4;     // copies that are never spent
  Start();
  struct Case { int index; const char* title; const char* detail; const char* amount; bool red; };
  const Case cases[] = {
      {2, "Lv.3 가벼운 깃털", "0.9% ▶ 1.2%", "0/1", true},
      {0, "Lv.3000 용맹의 증표", "900000%", "MAX", false},
      {13, "용왕의 투구", "0 ▶ 5", "0/1", true},
      {5, "경험의 부적", "0% ▶ 3%", "0/1", true},
  };
  for (const Case& c : cases) {
    const std::string row = std::string(kArtifact) + std::to_string(c.index);
    EXPECT_EQ(Label(row + "/Title"), c.title) << c.index;
    EXPECT_EQ(Label(row + "/Detail"), c.detail) << c.index;
    EXPECT_EQ(Label(row + "/Amount"), c.amount) << c.index;
    EXPECT_EQ(TextAt(row + "/Amount")->color, ArtifactList::color_Active[c.red ? 1 : 0]) << c.index;
    EXPECT_FALSE(Shown(row + "/LevelUpBtn/Notice")) << c.index;
  }
  EXPECT_FLOAT_EQ(ArtifactManager::fArtifactAbilityStat(2), 0.9f);
  EXPECT_FALSE(Dot(15));
  ClearToast();
  ASSERT_TRUE(host.Click("GameCanvas/CharacterPanel/TabBtn1"));
  host.Step();
  // At the cap with copies the hold starts and repeats toast 12; without a copy the press
  // shows toast 7 and holds nothing.
  artifact->ButtonDown(ArtifactRow(0));
  EXPECT_EQ(artifact->_artifactList_Touch, ArtifactRow(0));
  host.Step(40);
  EXPECT_EQ(Toast(), "최고 레벨입니다");
  EXPECT_EQ(ArtifactManager::m_iSetArtifactCount[0], 4);
  artifact->ButtonUp();
  artifact->ButtonDown(ArtifactRow(2));
  EXPECT_EQ(Toast(), "강화 재료가 부족합니다");
  EXPECT_EQ(artifact->_artifactList_Touch, nullptr);
}

TEST_F(GrowthScene, ArtifactMarksDriveRedDotFifteen) {
  DataManager::ARTIFACT_LEVEL_12 = 299;  // artifact 11, max 300
  Start();
  // Three copies by reward: one level-up reaches MAX and the mark goes out; two copies stay.
  ArtifactManager::SetArtifactCount(11, 3);
  ArtifactRow(11)->SetList();
  ArtifactManager::SetArtifactCount(4, 1);
  ArtifactRow(4)->SetList();
  EXPECT_EQ(ArtifactManager::iNoticeFlag, 2);
  EXPECT_TRUE(Dot(15));
  EXPECT_TRUE(Dot(9));  // its parent, the character button
  artifact->ButtonClick(ArtifactRow(11));
  EXPECT_EQ(ArtifactManager::GetArtifactLevel(11), 300);
  EXPECT_EQ(DataManager::ARTIFACT_COUNT_12.get(), 2);
  EXPECT_EQ(Label(std::string(kArtifact) + "11/Amount"), "MAX");
  EXPECT_TRUE(Dot(15));  // row 4 still lit
  artifact->ButtonClick(ArtifactRow(4));
  EXPECT_EQ(ArtifactManager::iNoticeFlag, 0);
  EXPECT_FALSE(Dot(15));
  EXPECT_EQ(Label(std::string(kArtifact) + "4/Title"), "Lv.1 황금 복 돼지");
  // Artifact 11 is never offered again.
  for (int i = 0; i < 50; ++i) {
    std::vector<int> got = ArtifactManager::GetSummonGetIndex(1);
    EXPECT_EQ(std::count(got.begin(), got.end(), 11), 0);
  }

  // A restore returns to the title and builds the rows again: the count restarts with them.
  ArtifactManager::SetArtifactCount(7, 2);
  ArtifactRow(7)->SetList();
  EXPECT_EQ(ArtifactManager::iNoticeFlag, 1);
  host.LoadScene(1);
  host.Step();
  Start();
  EXPECT_EQ(ArtifactManager::iNoticeFlag, 1);
  EXPECT_TRUE(Dot(15));
  artifact->ButtonClick(ArtifactRow(7));
  artifact->ButtonClick(ArtifactRow(7));
  EXPECT_FALSE(Dot(15));
}

TEST_F(GrowthScene, SummonPickerDrawsOnlyWhereRoomIsLeft) {
  Start();
  for (int i = 0; i < 14; ++i) ArtifactManager::SetArtifactLevel(i, ArtifactManager::iArtifactMaxLevel[static_cast<size_t>(i)]);
  ArtifactManager::SetArtifactLevel(6, 198);  // room 2
  ArtifactManager::SetArtifactLevel(9, 299);  // room 1
  platform::Random::Seed(5);
  std::vector<int> got = ArtifactManager::GetSummonGetIndex(1);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(std::count(got.begin(), got.end(), 6), 2);
  EXPECT_EQ(std::count(got.begin(), got.end(), 9), 1);
  EXPECT_EQ(ArtifactManager::GetArtifactLevel(6), 198);  // the picker changes nothing
  EXPECT_EQ(ArtifactManager::GetSummonGetIndex(0).size(), 1u);
  EXPECT_TRUE(ArtifactManager::GetSummonGetIndex(2).empty());
  ArtifactManager::SetArtifactLevel(6, 200);
  EXPECT_TRUE(ArtifactManager::bSummonPossibleFlag(1));  // one copy left is enough
  ArtifactManager::SetArtifactCount(9, 1);
  ClearToast();
  EXPECT_FALSE(ArtifactManager::bSummonPossibleFlag(0));
  EXPECT_EQ(Toast(), "더 이상 뽑을 유물이 없습니다");
  EXPECT_TRUE(ArtifactManager::GetSummonGetIndex(1).empty());
}

TEST_F(GrowthScene, ArtifactSixReloadsTheQuickSlotCooldowns) {
  DataManager::QUICK_SKILL_INDEX_01_01 = 10;
  DataManager::QUICK_SKILL_OPEN_INDEX = 0;
  Start();
  EXPECT_FLOAT_EQ(SkillManager::fSkillCoolTime[0], 37 - 37 * (0.02f * 0.6f * 0.01f));
  EXPECT_EQ(SkillManager::fSkillDelayTimer[0], 0);  // start-up: ready
  SkillManager::fSkillDelayTimer[0] = 12;
  ArtifactManager::SetArtifactCount(6, 1);
  artifact->ButtonClick(ArtifactRow(6));
  EXPECT_EQ(ArtifactManager::GetArtifactLevel(6), 1);
  EXPECT_FLOAT_EQ(SkillManager::fSkillCoolTime[0], UISkillManager::fSkillCoolTime(10));
  EXPECT_LT(SkillManager::fSkillCoolTime[0], 37 - 37 * (0.02f * 0.6f * 0.01f));
  EXPECT_EQ(SkillManager::fSkillDelayTimer[0], 12);  // the running timer is left alone
  // Artifact 7 changes no stat.
  ArtifactManager::SetArtifactLevel(7, 100);
  EXPECT_FLOAT_EQ(UISkillManager::fSkillCoolTime(10), SkillManager::fSkillCoolTime[0]);
}

TEST_F(GrowthScene, StoredNegativeCopiesNeverChange) {
  DataManager::ARTIFACT_COUNT_03 = -2;
  Start();
  ArtifactManager::SetArtifactCount(2, 5);
  EXPECT_EQ(ArtifactManager::m_iSetArtifactCount[2], -2);
  EXPECT_EQ(DataManager::ARTIFACT_COUNT_03.get(), -2);
}
