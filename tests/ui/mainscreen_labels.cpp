// The start step draws every label from the stored record; each change event redraws its own.
#include "MainScreenFixture.h"

#include "data/Utility.h"

using platform::BigInteger;

TEST_F(MainScreenTest, StartStepDrawsStoredRecord) {
  StoreRecord(7, "0", "12345678");
  DataManager::PLAYER_RUBY = "100000005";
  DataManager::TempPlayerName = "<b>하루</b>";
  Build();
  Step();
  EXPECT_EQ(player->CurrentLevel(), 7);
  for (auto* t : ui->text_UserLevel) EXPECT_EQ(t->text(), "Lv.7");
  for (auto* t : ui->text_gold) EXPECT_EQ(t->text(), "1234만 5678");
  EXPECT_EQ(ui->text_ruby[0]->text(), "1억 5");
  EXPECT_EQ(ui->text_medal[0]->text(), "0");
  EXPECT_EQ(ui->text_UserExp->text(), "0.00%");
  EXPECT_EQ(ui->text_UserNickName->text(), "<b>하루</b>");
  EXPECT_FALSE(ui->text_UserNickName->richText);
  // Loading is silent: no stat points, no red dot.
  EXPECT_EQ(UpgradeManager::iStatPoint, 0);
  EXPECT_TRUE(LitDots().empty());
}

TEST_F(MainScreenTest, GoldChangeRedrawsEveryGoldLabel) {
  StoreRecord(1, "0", "0");
  Build();
  Step();
  player->CurrentGold(BigInteger::Parse("98765432109876"));
  for (auto* t : ui->text_gold) EXPECT_EQ(t->text(), "98조 7654억");
  EXPECT_EQ(DataManager::PLAYER_GOLD.get(), "98765432109876");
  EXPECT_EQ(ui->text_ruby[0]->text(), "0");  // other labels untouched
}

TEST_F(MainScreenTest, MultiLevelGainRedrawsLevelAndExperience) {
  StoreRecord(1, "0", "0");
  Build();
  Step();
  // Enough experience for levels 1..4 and a part of level 5's threshold.
  BigInteger gain;
  for (int l = 1; l <= 4; ++l) gain += CharacterInfo::LevelUpExp(l);
  BigInteger need5 = CharacterInfo::LevelUpExp(5);
  ASSERT_EQ(need5.ToString(), "43");
  BigInteger rest(10);
  player->CurrentExp(gain + rest);
  EXPECT_EQ(player->CurrentLevel(), 5);
  for (auto* t : ui->text_UserLevel) EXPECT_EQ(t->text(), "Lv.5");
  float fill = static_cast<float>(rest.ToDouble() / CharacterInfo::LevelUpExp(5).ToDouble());
  EXPECT_NEAR(ui->image_UserExp->fillAmount, fill, 1e-6);
  EXPECT_EQ(ui->text_UserExp->text(), "23.26%");
  EXPECT_EQ(DataManager::PLAYER_LEVEL.get(), 5);
  EXPECT_EQ(UpgradeManager::iStatPoint, 12);  // 3 per level gained
  EXPECT_TRUE(Lit(8) && Lit(9) && Lit(14));
}

TEST_F(MainScreenTest, ExperiencePercentHasTwoDecimals) {
  // A high level, so the share can be 0.123456 to float precision.
  StoreRecord(5000, "0", "0");
  Build();
  Step();
  BigInteger need = CharacterInfo::LevelUpExp(5000);
  player->CurrentExp(need * BigInteger(123456) / BigInteger(1000000));
  ASSERT_NEAR(player->CurrentExpFill(), 0.123456f, 1e-6f);
  EXPECT_EQ(ui->text_UserExp->text(), "12.35%");
}

// The screen dies with the play scene; the record lives on and must not call into it.
TEST_F(MainScreenTest, DestroyedScreenLeavesTheRecordsEvents) {
  StoreRecord(1, "0", "0");
  Build();
  Step();
  EXPECT_EQ(player->onGoldApply.Count(), 1);
  engine::DestroyImmediate(ui->gameObject);
  player->CurrentGold(BigInteger(5));
  EXPECT_EQ(player->onGoldApply.Count(), 0);
  EXPECT_EQ(player->onLevelApply.Count(), 0);
}
