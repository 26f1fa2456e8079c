// Upgrade tracks in the real play scene: a new player's values, prices and bulk buys, the
// critical-chance unlock, all-up and reset, mission and quest counts, the hold, and the
// stored-level faults.
#include <cmath>

#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "economy/QuestManager.h"
#include "growth_fixture.h"

using platform::BigInteger;

TEST_F(GrowthScene, NewPlayerHasTheLevelOneValuesFromTheFirstFrame) {
  Start();
  EXPECT_EQ(UpgradeManager::UpgradeDamage(0), BigInteger(10));
  EXPECT_EQ(UpgradeManager::UpgradeDamage(1), BigInteger(15));
  struct Slot { int slot; float value; };
  for (Slot s : {Slot{1, 0.1f}, {2, 0.1f}, {3, 0.1f}, {4, 1}, {5, 0.1f}, {6, 1}, {11, 1}, {12, 0.2f}, {13, 0.2f},
                 {14, 0.1f}, {15, 0.1f}, {16, 0.02f}, {17, 5}})
    EXPECT_FLOAT_EQ(UpgradeManager::UpgradeValue(s.slot), s.value) << s.slot;
  for (int slot : {0, 7, 8, 9, 10, 18, 25, 29, 30, -1}) EXPECT_EQ(UpgradeManager::UpgradeValue(slot), 0) << slot;
  // The hero's base attack carries the 10 + 15 flat attack.
  const BigInteger with = CharacterInfo::instance->RankDamage();
  UpgradeManager::biTempUpgradeDamage = {};
  EXPECT_LT(CharacterInfo::instance->RankDamage(), with);
  UpgradeManager::RefreshCaches();
  EXPECT_EQ(Label(std::string(kGold) + "0/Title"), "Lv.1 공격력 증가");
  EXPECT_EQ(Label(std::string(kGold) + "0/Detail"), "10 ▶ 20");
  EXPECT_EQ(Label(std::string(kGold) + "1/Detail"), "0.1% ▶ 0.2%");
  EXPECT_EQ(Label(std::string(kStat) + "0/Detail"), "15 ▶ 30");
  EXPECT_EQ(Label(std::string(kStat) + "6/Detail"), "0.02% ▶ 0.04%");
  EXPECT_EQ(Label(std::string(kStat) + "7/Detail"), "5 ▶ 10");
  EXPECT_EQ(Label(std::string(kStat) + "0/BuyBtn/Text"), "레벨업");
  EXPECT_TRUE(Shown(std::string(kGold) + "5/Lock"));
  EXPECT_TRUE(Shown(std::string(kGold) + "6/Lock"));
}

TEST_F(GrowthScene, GoldPricesBulkAmountsAndTheArtifactCut) {
  Start();
  const BigInteger g5 = Utility::F0(Utility::Powf(25, 2.95f) + 300000), g6 = Utility::F0(Utility::Powf(17, 2.83f) + 90000);
  const BigInteger atOne[7] = {20, 250, 401, 301, 175, g5, g6};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(UpgradeManager::biUpgradePrice(0, i, 1), atOne[i]) << i;
  EXPECT_EQ(UpgradeManager::biUpgradePrice(1, 0, 1), BigInteger(0));

  // x10 with 3 levels left, x100 with 250 left: n levels at n times the current step.
  UpgradeManager::InitUpgradeLevel(0, 1, 1000 - 3 - 1);
  const BigInteger step1 = UpgradeManager::biUpgradePrice(0, 1, 1);
  upgrade->EnchantAmountIndexBtn(1);
  EXPECT_EQ(UpgradeManager::iEnchantAmountIndexValue(0, 1), 3);
  EXPECT_EQ(Label(std::string(kGold) + "1/BuyBtn/Text"), Utility::GetUnitText(step1 * BigInteger(3)));
  UpgradeManager::InitUpgradeLevel(0, 4, 5000 - 250 - 1);
  const BigInteger step4 = UpgradeManager::biUpgradePrice(0, 4, 1);
  upgrade->EnchantAmountIndexBtn(2);
  EXPECT_EQ(UpgradeManager::iEnchantAmountIndexValue(0, 4), 100);
  // With x100 the price is the bulk's, the detail still the next level's value (one level on,
  // whatever the bulk choice).
  EXPECT_EQ(Label(std::string(kGold) + "0/BuyBtn/Text"), Utility::GetUnitText(BigInteger(20 * 100)));
  EXPECT_EQ(Label(std::string(kGold) + "0/Detail"), "10 ▶ 20");
  Gold(1000000000000LL);
  const BigInteger before = CharacterInfo::instance->CurrentGold();
  upgrade->SetLevelUp(GoldRow(4));
  EXPECT_EQ(UpgradeManager::GetUpgradeLevel(0, 4), 5000 - 150);
  EXPECT_EQ(before - CharacterInfo::instance->CurrentGold(), step4 * BigInteger(100));
  EXPECT_EQ(DataManager::UPGRADE_ENCHANT_LEVEL_05.get(), 5000 - 150 - 1);

  // Artifact 8 at 2.5 %: 25 per mille off each step, the discount rounded down.
  ArtifactManager::SetArtifactLevel(8, 25);
  const BigInteger base = Utility::F0(Utility::Powf(static_cast<float>(2 * 5), 2.5f) + 345);  // kind 2 at L = 2
  UpgradeManager::InitUpgradeLevel(0, 2, 1);
  EXPECT_EQ(UpgradeManager::biUpgradePrice(0, 2, 1), base - base * BigInteger(25) / BigInteger(1000));
}

// The bulk choice is not stored, but it outlives a return to the title in the same run: the
// rebuilt screen shows the choice that prices and purchases use.
TEST_F(GrowthScene, BulkChoiceShownAfterAReturnToTheTitleIsTheOneThatBuys) {
  Start();
  upgrade->EnchantAmountIndexBtn(2);
  host.LoadScene(1);
  host.Step();
  Start();
  ASSERT_EQ(UpgradeManager::iEnchantAmountIndex, 2);
  for (size_t k = 0; k < 3; ++k)
    EXPECT_EQ(upgrade->image_EnchantAmountBtn[k]->sprite, upgrade->sprt_EnchantAmountBtn[k == 2 ? 1 : 0]) << k;
  const BigInteger step = UpgradeManager::biUpgradePrice(0, 0, 1);
  EXPECT_EQ(Label(std::string(kGold) + "0/BuyBtn/Text"), Utility::GetUnitText(step * BigInteger(100)));
  Gold(1000000000LL);
  upgrade->SetLevelUp(GoldRow(0));
  EXPECT_EQ(UpgradeManager::GetUpgradeLevel(0, 0), 101);

  // Back to x1 from there: one button chosen, one level a press.
  upgrade->EnchantAmountIndexBtn(0);
  for (size_t k = 0; k < 3; ++k)
    EXPECT_EQ(upgrade->image_EnchantAmountBtn[k]->sprite, upgrade->sprt_EnchantAmountBtn[k == 0 ? 1 : 0]) << k;
  upgrade->SetLevelUp(GoldRow(0));
  EXPECT_EQ(UpgradeManager::GetUpgradeLevel(0, 0), 102);
}

// Cells where the exact power lies near halfway between two floats: the price is "F0" of the
// float nearest the power, not of a float one step off.
TEST_F(GrowthScene, GoldPricesUseTheNearestFloatPower) {
  Start();
  struct Cell {
    int kind, shown;
    const char* price;
    const char* text;
  };
  for (const Cell& c : {Cell{0, 7800, "7496340", "749만 6340"}, Cell{6, 1508, "2999479000000", "2조 9994억"}}) {
    UpgradeManager::InitUpgradeLevel(0, c.kind, c.shown - 1);
    EXPECT_EQ(UpgradeManager::biUpgradePrice(0, c.kind, 1), BigInteger::Parse(c.price)) << c.kind;
    EXPECT_EQ(Utility::GetUnitText(UpgradeManager::biUpgradePrice(0, c.kind, 1)), c.text) << c.kind;
  }
}

TEST_F(GrowthScene, CriticalChanceCapOpensTheDeadlyBlowRowsOnce) {
  DataManager::UPGRADE_ENCHANT_LEVEL_04 = 998;  // shown level 999
  Start();
  Gold(1000000000LL);
  ClearToast();
  upgrade->ButtonClick(GoldRow(3));  // the row sits below the list's visible part
  EXPECT_EQ(UpgradeManager::GetUpgradeLevel(0, 3), 1000);
  EXPECT_EQ(Toast(), "일격필살이 개방되었습니다.");
  EXPECT_FALSE(Shown(std::string(kGold) + "5/Lock"));
  EXPECT_FALSE(Shown(std::string(kGold) + "6/Lock"));
  EXPECT_EQ(Label(std::string(kGold) + "3/BuyBtn/Text"), "MAX");
  EXPECT_EQ(Label(std::string(kGold) + "3/Detail"), "100%");
  upgrade->ButtonClick(GoldRow(3));
  EXPECT_EQ(Toast(), "최고 레벨입니다");  // the unlock is not shown again

  // At start-up the rows are open with no toast.
  host.LoadScene(1);
  host.Step();
  ClearToast();
  Start();
  EXPECT_FALSE(Shown(std::string(kGold) + "5/Lock"));
  EXPECT_NE(Toast(), "일격필살이 개방되었습니다.");
}

TEST_F(GrowthScene, AllUpAndStatReset) {
  DataManager::UPGRADE_STAT_LEVEL_02 = 5000 - 100 - 1;
  DataManager::UPGRADE_STAT_POINT = 500;
  Start();
  EXPECT_TRUE(Dot(8));
  upgrade->AllStatLevelUp(StatRow(1));
  EXPECT_EQ(UpgradeManager::GetUpgradeLevel(1, 1), 5000);
  EXPECT_EQ(UpgradeManager::iStatPoint, 400);
  EXPECT_EQ(DataManager::UPGRADE_STAT_POINT.get(), 400);
  EXPECT_EQ(Label("GameCanvas/CharacterPanel/TabPage0/LeftPage1/StatPoint"), "400");
  UpgradeManager::iStatPoint = 40;
  upgrade->AllStatLevelUp(StatRow(2));
  EXPECT_EQ(UpgradeManager::GetUpgradeLevel(1, 2), 41);
  EXPECT_EQ(UpgradeManager::iStatPoint, 0);
  EXPECT_FALSE(Dot(8));
  upgrade->AllStatLevelUp(StatRow(3));  // no points: nothing
  EXPECT_EQ(UpgradeManager::GetUpgradeLevel(1, 3), 1);

  // Reset: levels 10, 0, 5 bought and 2 points unspent give 17 points for 3,000 rubies.
  for (int i = 0; i < 8; ++i) UpgradeManager::InitUpgradeLevel(1, i, 0);
  UpgradeManager::InitUpgradeLevel(1, 0, 10);
  UpgradeManager::InitUpgradeLevel(1, 2, 5);
  UpgradeManager::iStatPoint = 2;
  Ruby(2999);
  ClearToast();
  upgrade->StatInit();
  EXPECT_EQ(Toast(), "루비가 부족합니다");
  EXPECT_EQ(UpgradeManager::iStatPoint, 2);
  Ruby(3500);
  upgrade->StatInit();
  EXPECT_EQ(UpgradeManager::iStatPoint, 17);
  EXPECT_EQ(DataManager::UPGRADE_STAT_POINT.get(), 17);
  EXPECT_EQ(DataManager::UPGRADE_STAT_LEVEL_01.get(), 0);
  EXPECT_EQ(UpgradeManager::UpgradeDamage(1), BigInteger(15));
  EXPECT_EQ(CharacterInfo::instance->CurrentRuby(), BigInteger(500));
  EXPECT_TRUE(Dot(8));
  // With nothing bought it still costs 3,000.
  for (int i = 0; i < 8; ++i) UpgradeManager::InitUpgradeLevel(1, i, 0);
  Ruby(3000);
  upgrade->StatInit();
  EXPECT_EQ(UpgradeManager::iStatPoint, 17);
  EXPECT_EQ(CharacterInfo::instance->CurrentRuby(), BigInteger(0));
}

TEST_F(GrowthScene, PurchasesCountForTheGuideTheCycleAndRepeatQuestSix) {
  Start();
  auto* quest = engine::FindObjectOfType<QuestManager>(true);
  Gold(1000000000LL);
  UpgradeManager::iStatPoint = 5;
  struct Case { int guide, type, index, bulk, guideCount, cycleCount, quest6; };
  const Case cases[] = {
      {8, 1, 0, 0, 1, 1, 0},    // stat attack at guide step 8
      {0, 0, 0, 1, 10, 10, 10}, // gold attack x10 at step 0
      {0, 0, 1, 0, 0, 1, 1},    // gold attack speed: only the cycle mission
  };
  for (const Case& c : cases) {
    MissionManager::iTutorialIndex = c.guide;
    MissionManager::iMissionIndex = 0;
    MissionManager::iTutorialCount.assign(14, 0);
    MissionManager::iMissionCount.assign(7, 0);
    const int q = quest->GetQuestCount(1, 6);
    upgrade->EnchantAmountIndexBtn(c.bulk);
    upgrade->SetLevelUp(c.type == 0 ? GoldRow(c.index) : StatRow(c.index));
    EXPECT_EQ(MissionManager::iTutorialCount[static_cast<size_t>(c.guide)], c.guideCount) << c.guide << c.type << c.index;
    EXPECT_EQ(MissionManager::iMissionCount[0], c.cycleCount) << c.guide << c.type << c.index;
    EXPECT_EQ(quest->GetQuestCount(1, 6) - q, c.quest6) << c.guide << c.type << c.index;
  }
}

TEST_F(GrowthScene, AHeldGoldRowBuysWhatThePerFrameTimerGives) {
  Start();
  Gold(100000000LL);
  const float dt = 1.0f / 60.0f;
  upgrade->ButtonDown(GoldRow(0));
  int expected = 0;
  float timer = -0.5f;
  for (int f = 0; f < 120; ++f) {
    host.Step(1, dt);
    timer += dt;
    if (timer >= 0.025f) timer = 0, ++expected;
  }
  upgrade->ButtonUp();
  EXPECT_GE(expected, 40);
  EXPECT_EQ(UpgradeManager::m_iEnchantUpgradeLevel[0], expected);
  EXPECT_EQ(DataManager::UPGRADE_ENCHANT_LEVEL_01.get(), expected);
  host.Step(10, dt);  // released: no more
  EXPECT_EQ(UpgradeManager::m_iEnchantUpgradeLevel[0], expected);
  // Out of gold the hold repeats its toast and buys nothing.
  Gold(0);
  upgrade->ButtonDown(GoldRow(1));
  host.Step(60, dt);
  upgrade->ButtonUp();
  EXPECT_EQ(UpgradeManager::m_iEnchantUpgradeLevel[1], 0);
  EXPECT_EQ(Toast(), "골드가 부족합니다");
}

// Stored fixtures of the faults: a level written behind memory, levels outside the cap.
TEST_F(GrowthScene, StoredLevelFaults) {
  DataManager::UPGRADE_ENCHANT_LEVEL_02 = -5;       // would price at NaN
  DataManager::UPGRADE_STAT_LEVEL_03 = 999999;      // past the cap of 5000
  Start();
  EXPECT_EQ(UpgradeManager::GetUpgradeLevel(0, 1), 1);
  EXPECT_EQ(UpgradeManager::biUpgradePrice(0, 1, 1), BigInteger(250));
  EXPECT_EQ(UpgradeManager::GetUpgradeLevel(1, 2), 5000);
  EXPECT_EQ(DataManager::UPGRADE_ENCHANT_LEVEL_02.get(), -5);  // kept until a purchase writes it
  // The raised level in memory is what gets stored, once (not the stored value plus n).
  DataManager::UPGRADE_ENCHANT_LEVEL_01 = 40;
  upgrade->SetUpgradeLevel(0, 0, 3);
  EXPECT_EQ(DataManager::UPGRADE_ENCHANT_LEVEL_01.get(), 3);
  upgrade->SetUpgradeLevel(0, 1, 2);
  EXPECT_EQ(DataManager::UPGRADE_ENCHANT_LEVEL_02.get(), 2);
}
