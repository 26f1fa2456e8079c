// Summons: levels and odds, the draw at its band edges, the board and its claims, the odds
// popup, equipment and artifact batches (reveals, auto, confirm, close), the ad slots over
// server days and restarts, the tutorial's free batches, and bad stored input.
#include "economy/summon_fixture.h"
#include "scenes/IntroManager.h"
#include "support/LayoutAssert.h"
#include "ui/Widgets.h"

using platform::BigInteger;

namespace {
const char* const kEmptyList = "0,0,0,0,0,0,0,0,0,0,0,0,0,0";
}

// Adds nothing to SummonScene but the suite name. The tests share one pattern: values written
// through DataManager go in before BuildSummon, which reads them into the screen, then buttons are
// pressed and Step, Tick or Settle let the frames run. Kinds are indexed 0 weapon, 1 ring, 2
// necklace throughout.
class SummonTest : public SummonScene {};

// ---- Levels and the draw.

TEST_F(SummonTest, LevelsFollowTheExperienceTable) {
  // Experience is a running total, while the label shows the part within the current level. LV.2
  // begins at 100 and needs 300 more, so 399 reads 299/300. LV.14 begins at 59,500, so 76,099
  // reads 16599/16600, and one more point reaches the last level, where the label is MAX and the
  // bar stays full.
  struct Case {
    int exp;
    const char* level;
    const char* label;
    float fill;
  } cases[] = {{0, "LV.1", "0/100", 0},           {99, "LV.1", "99/100", 0.99f},     {100, "LV.2", "0/300", 0},
               {399, "LV.2", "299/300", 299.f / 300}, {76099, "LV.14", "16599/16600", 16599.f / 16600},
               {76100, "LV.15", "MAX", 1},          {500000, "LV.15", "MAX", 1}};
  BuildSummon();
  for (const Case& c : cases) {
    // The total goes straight into the static the screen draws from, so one screen serves each
    // case and ProbabilityLevelUISet has to be called to redraw it.
    ProbabilityTableManager::iSummonExp[1] = c.exp;
    table->ProbabilityLevelUISet();
    EXPECT_EQ(table->text_SummonLevel[1]->text(), c.level) << c.exp;
    EXPECT_EQ(table->text_SummonExp[1]->text(), c.label) << c.exp;
    EXPECT_FLOAT_EQ(table->image_SummonExp[1]->fillAmount, c.fill) << c.exp;
  }
}

// An item number is grade * 4 + star step. The grade comes from a roll out of 1,000,000 and the
// step from a roll out of 100, with bands ending at 40, 70, 90 and 100. At LV.1, 855,001 is one
// past the 85.5% of grade 0, so star 1 gives 1 * 4 + 0 = 4. The level here is zero-based: 0 is
// LV.1.
TEST_F(SummonTest, DrawFallsInTheBandOfItsRollAndStar) {
  struct Case {
    int level, roll, star, item;
  } cases[] = {
      {0, 855000, 1, 0},    {0, 855001, 1, 4},   {0, 1000000, 40, 12},  // LV.1: 하급 to its last roll, 고급 next; top 영웅
      {4, 999980, 1, 16},   {4, 1000000, 1, 16}, {7, 999936, 100, 19},  // LV.5..8: the 신화 band gives 전설
      {8, 999920, 1, 16},   {8, 999921, 1, 20},  {8, 1000000, 1, 20},   // LV.9: 신화 drawn
      {9, 1, 1, 4},         {14, 1, 1, 4},                              // from LV.10 no 하급
      {0, 1, 40, 0},        {0, 1, 41, 1},       {0, 1, 70, 1},        {0, 1, 71, 2},
      {0, 1, 90, 2},        {0, 1, 91, 3},       {0, 1, 100, 3},
      {15, 1, 1, 0},        {-1, 500000, 100, 3},                       // outside the table: grade 0
  };
  // With the three flags already up no first top item is swapped, so a draw uses exactly the two
  // scripted numbers, grade roll first and star roll second.
  SummonManager::iGacha_24_Flag = {1, 1, 1};
  for (const Case& c : cases) {
    platform::Random::ScriptInts({c.roll, c.star});
    EXPECT_EQ(ProbabilityTableManager::iProbabilityGrade(0, c.level), c.item)
        << "level " << c.level << " roll " << c.roll << " star " << c.star;
  }
}

// Item 23 is grade 5 with the highest star step (5 * 4 + 3). While a kind's flag is 0 that result
// is exchanged for one of the three items below it, and the flag is raised both in memory and in
// the store so that the exchange is not repeated after a restart.
TEST_F(SummonTest, FirstTopItemOfEachKindIsReplacedOnce) {
  BuildSummon();
  // Three numbers are needed because the exchange draws once more: the pick of 1 gives 20 + 1 =
  // 21.
  platform::Random::ScriptInts({1000000, 100, 1});  // item 23, then the pick among 20..22
  EXPECT_EQ(ProbabilityTableManager::iProbabilityGrade(0, 14), 21);
  EXPECT_EQ(SummonManager::iGacha_24_Flag[0], 1);
  EXPECT_EQ(DataManager::WEAPON_GACHA_24_FLAG.get(), 1);
  // No third number is scripted, since a raised flag means no pick is drawn.
  platform::Random::ScriptInts({1000000, 100});
  EXPECT_EQ(ProbabilityTableManager::iProbabilityGrade(0, 14), 23) << "the second top weapon stands";
  // Kind 2 has a flag of its own, so the weapon's earlier exchange does not count for it. The pick
  // of 0 gives 20, and the ring flag must still be 0 afterwards.
  platform::Random::ScriptInts({1000000, 100, 0});
  EXPECT_EQ(ProbabilityTableManager::iProbabilityGrade(2, 14), 20) << "a necklace's first is still replaced";
  EXPECT_EQ(DataManager::NECK_GACHA_24_FLAG.get(), 1);
  EXPECT_EQ(DataManager::RING_GACHA_24_FLAG.get(), 0);
}

// Four decimals are needed because the rarest odds are tiny: 180 rolls in 1,000,000 must read
// 0.0180% and not round away. The button that would step past either end of the table is hidden,
// which is what keeps the shown level within LV.1 to LV.15.
TEST_F(SummonTest, OddsPopupShowsFourDecimalsAndHidesItsEndButtons) {
  BuildSummon();
  table->TablePopUp(0);
  EXPECT_TRUE(table->obj_ProbabilityPopUp->activeSelf());
  const char* lv1[6] = {"85.5000%", "12.0000%", "2.0000%", "0.5000%", "0.0000%", "0.0000%"};
  for (int g = 0; g < 6; ++g) EXPECT_EQ(table->text_probability[static_cast<size_t>(g)]->text(), lv1[g]);
  EXPECT_EQ(table->text_title->text(), "LV.1");
  EXPECT_FALSE(table->obj_levelBtn[0]->activeSelf());
  EXPECT_TRUE(table->obj_levelBtn[1]->activeSelf());
  EXPECT_LAYOUT_OK(table->obj_ProbabilityPopUp);
  // Three steps up from LV.1 show LV.4. The eleven that follow reach 1 + 3 + 11 = LV.15, the last
  // level.
  table->TableLevelBtn(1);
  table->TableLevelBtn(1);
  table->TableLevelBtn(1);
  EXPECT_EQ(table->text_probability[4]->text(), "0.0250%");
  for (int i = 0; i < 11; ++i) table->TableLevelBtn(1);
  EXPECT_EQ(table->text_title->text(), "LV.15");
  const char* lv15[6] = {"0.0000%", "62.1820%", "30.0000%", "7.5000%", "0.3000%", "0.0180%"};
  for (int g = 0; g < 6; ++g) EXPECT_EQ(table->text_probability[static_cast<size_t>(g)]->text(), lv15[g]);
  EXPECT_TRUE(table->obj_levelBtn[0]->activeSelf());
  EXPECT_FALSE(table->obj_levelBtn[1]->activeSelf());
  EXPECT_EQ(table->iTableLevelIndex[1], 0) << "each kind keeps its own shown level";
}

// ---- Board.

TEST_F(SummonTest, BoardDotAtLevelThreeUntilBothPartsOfTheOpenRowsAreTaken) {
  // 400 is 100 for LV.2 plus 300 for LV.3. Row r opens at level r + 2, so LV.3 opens rows 0 and 1
  // and leaves twelve locked.
  DataManager::WEAPON_SUMMON_EXP = 400;  // LV.3
  BuildSummon();
  // With the no-ads purchase the ruby parts pay at once, which keeps ads out of this test.
  BuffManager::iBuffAdsBuy = 1;
  EXPECT_TRUE(table->obj_LevelUpRewardNotice[0]->activeSelf());
  EXPECT_FALSE(table->obj_LevelUpRewardNotice[1]->activeSelf());
  table->LevelUpRewardViewBtn(0);
  EXPECT_EQ(table->text_RewardTitle->text(), "무기 소환 레벨 보상");
  EXPECT_EQ(table->text_RewardTitleLevel->text(), "LV.3");
  EXPECT_LAYOUT_OK(table->obj_LevelUpRewardPopUp);
  for (int r = 0; r < 14; ++r) {
    const bool open = r < 2;
    EXPECT_EQ(table->obj_ItemRewardDisable[static_cast<size_t>(r)]->activeSelf(), !open) << r;
    EXPECT_EQ(table->obj_ItemRewardEffect[static_cast<size_t>(r)]->activeSelf(), open) << r;
    EXPECT_FALSE(table->obj_ItemRewardGetChk[static_cast<size_t>(r)]->activeSelf()) << r;
  }
  EXPECT_EQ(table->iteminfo_ItemReward[0]->iIndex, 9);
  // Buttons 1 to 14 claim the item part of row n - 1, and 101 to 114 the ruby part of row n - 101.
  // The two parts are taken separately, and the dot stays lit while either part of an open row is
  // left.
  table->LevelUpRewardBtn(1);
  table->LevelUpRewardBtn(101);
  table->LevelUpRewardBtn(2);
  EXPECT_TRUE(table->obj_LevelUpRewardNotice[0]->activeSelf()) << "row 1's rubies are still open";
  table->LevelUpRewardBtn(102);
  EXPECT_FALSE(table->obj_LevelUpRewardNotice[0]->activeSelf());
  // Row 0 pays 600 rubies and row 1 pays 1,000.
  EXPECT_EQ(Ruby(), BigInteger(1600));
  EXPECT_EQ(Item(0, 9).iAmount, 1);
  EXPECT_EQ(Item(0, 10).iAmount, 1);
  EXPECT_TRUE(table->obj_ItemRewardGetChk[0]->activeInHierarchy());
  // Each part has its own list with one entry per row, where 1 means taken. A claim must reach the
  // stored list as well as the one in memory, or it could be made again after a restart.
  EXPECT_EQ(DataManager::SUMMON_LEVEL_REWARD_GET_WEAPON_ITEM.get(), "1,1,0,0,0,0,0,0,0,0,0,0,0,0");
  EXPECT_EQ(ProbabilityTableManager::sLevelUpRewardGet_Weapon_Ruby, "1,1,0,0,0,0,0,0,0,0,0,0,0,0");
}

// The claim itself tests the row and the taken flag and does not rely on the button being
// disabled. The presses here come directly, as a stale or repeated tap would.
TEST_F(SummonTest, BoardClaimsOnlyUnlockedUntakenPartsWhateverThePress) {
  DataManager::RING_SUMMON_EXP = 100;  // LV.2: row 0 open
  BuildSummon();
  BuffManager::iBuffAdsBuy = 1;
  table->LevelUpRewardViewBtn(1);
  table->LevelUpRewardBtn(2);    // row 1: locked
  table->LevelUpRewardBtn(114);  // row 13: locked
  EXPECT_EQ(Ruby(), BigInteger(0));
  EXPECT_EQ(Item(1, 10).iAmount, 0);
  table->LevelUpRewardBtn(1);
  // A second grant would show as an amount of 2 below.
  table->LevelUpRewardBtn(1);  // taken
  EXPECT_EQ(Item(1, 9).iAmount, 1);
  EXPECT_EQ(DataManager::SUMMON_LEVEL_REWARD_GET_RING_ITEM.get(), "1,0,0,0,0,0,0,0,0,0,0,0,0,0");
}

// Without the purchase a ruby claim runs in two steps: the press starts an ad, and the answer some
// frames later pays and marks the part. The part must therefore stay open after a failed ad, so
// that the next press can try again.
TEST_F(SummonTest, RubyClaimWithoutAdsPurchaseWaitsForAWatchedAd) {
  DataManager::NECKLASE_SUMMON_EXP = 100;
  BuildSummon();
  table->LevelUpRewardViewBtn(2);
  // Scripted outcomes are used up one per ad shown, so each press that is expected to show an ad
  // is preceded by one push.
  ads->outcomes.push_back(platform::ScriptedAdOutcome::ClosedEarly);
  table->LevelUpRewardBtn(101);
  table->LevelUpRewardBtn(101);  // the gateway is busy: nothing
  Step(5);
  EXPECT_EQ(ads->CountLog("show primary"), 1);
  EXPECT_EQ(Ruby(), BigInteger(0)) << "a failed ad grants nothing";
  EXPECT_EQ(mission->Count(1, 5), 1) << "but counts the ad mission";
  ads->outcomes.push_back(platform::ScriptedAdOutcome::Watched);
  table->LevelUpRewardBtn(101);
  Step(5);
  EXPECT_EQ(Ruby(), BigInteger(600));
  EXPECT_EQ(mission->Count(1, 5), 2);
  // A late second answer for the same part pays nothing more.
  table->cou_WaitReward(101, 0, 2, true);
  EXPECT_EQ(Ruby(), BigInteger(600));

  BuffManager::iBuffAdsBuy = 1;
  // The screen is already built, so the new total has to go to the store and to the static,
  // followed by a redraw. Otherwise row 1 would still count as locked.
  DataManager::NECKLASE_SUMMON_EXP = 400;
  ProbabilityTableManager::iSummonExp[2] = 400;
  table->ProbabilityLevelUISet();
  table->LevelUpRewardBtn(102);
  EXPECT_EQ(Ruby(), BigInteger(1600)) << "with no-ads at once";
  EXPECT_EQ(ads->CountLog("show primary"), 2);
  // A ruby claim counts the ad mission even when no ad was shown. The free summon slots differ:
  // with no-ads they count none.
  EXPECT_EQ(mission->Count(1, 5), 3);
}

// A list that cannot be read, or that fails its check, is replaced by one marking each row
// unlocked at the current level as taken. Damage can thus cost a reward but never hand one out
// twice. Lists that are merely short or too long are kept as stored.
TEST_F(SummonTest, StoredListsLoadAndRepair) {
  struct Case {
    const char* stored;
    bool breakCheck;
    const char* flagsAfter;  // joined, as now stored
    bool repaired;
  } cases[] = {
      {"", false, "", false},                                                  // nothing taken
      {"1,1,0", false, "1,1,0", false},                                        // short: the rest untaken
      {"1,0,0,0,0,0,0,0,0,0,0,0,0,0,1,1", false, "1,0,0,0,0,0,0,0,0,0,0,0,0,0,1,1", false},  // extra ignored
      {"1,x,0", false, "1,1,1,0,0,0,0,0,0,0,0,0,0,0", true},                   // not a number: repaired
      {"0,0,0", true, "1,1,1,0,0,0,0,0,0,0,0,0,0,0", true},                    // failing its check
  };
  for (const Case& c : cases) {
    // A fresh store for each case keeps the previous list and its check entry from leaking in.
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    // 1,000 is 100 + 300 + 600, the start of LV.4, which is why a repaired list starts with
    // exactly three ones.
    DataManager::WEAPON_SUMMON_EXP = 1000;  // LV.4: rows 0..2 unlocked
    DataManager::SUMMON_LEVEL_REWARD_GET_WEAPON_ITEM = c.stored;
    // The check entry is overwritten after the list is stored, so the list itself is readable and
    // only the check disagrees.
    if (c.breakCheck)
      platform::Prefs().SetString(GuardedStore::CheckKey("SUMMON_LEVEL_REWARD_GET_WEAPON_ITEM"), "tampered");
    ProbabilityTableManager t;
    t.AwakeInit_ProbabilityData();
    EXPECT_EQ(DataManager::SUMMON_LEVEL_REWARD_GET_WEAPON_ITEM.get(), c.flagsAfter) << c.stored;
    const auto& f = ProbabilityTableManager::iLevelUpRewardGet_Weapon_Item;
    // Row 1 tells the cases apart: it is 1 when the stored list says so or when the repair marked
    // it, and 0 otherwise. Row 3 is still locked at LV.4 and must stay 0 even after a repair.
    if (std::string(c.stored).rfind("1,1", 0) == 0 || c.repaired) EXPECT_EQ(f[1], 1) << c.stored;
    else EXPECT_EQ(f[1], 0) << c.stored;
    EXPECT_EQ(f[3], 0) << c.stored;
    EXPECT_EQ(platform::CapturedLog().find("is damaged") != std::string::npos, c.repaired) << c.stored;
    platform::SetLogCapture(false);
    platform::SetLogCapture(true);
  }
}

// ---- Equipment batches.

TEST_F(SummonTest, ThirtyThreeDrawsAtNinetyNineExperienceStayAtLevelOne) {
  // One point short of LV.2, so the level changes after the first card. The odds must be fixed
  // when the batch starts and not looked up again for each card.
  DataManager::WEAPON_SUMMON_EXP = 99;
  BuildSummon();
  Rubies(3000);
  // Every card rolls 960,000: 고급 at LV.1, 희귀 at LV.2.
  for (int i = 0; i < 33; ++i) platform::Random::ScriptInts({960000, 1});
  // The number selects the batch: 0 is the ad slot with 10 cards, 1 is 10 cards for 1,000 rubies,
  // 2 is 33 cards for 3,000.
  summon->WeaponSummonBtn(2);
  Settle();
  EXPECT_EQ(Ruby(), BigInteger(0));
  EXPECT_EQ(Item(0, 4).iAmount, 33) << "all 33 drawn at LV.1";
  // Each card adds one point: 99 + 33 = 132, which is 32 into LV.2's 300.
  EXPECT_EQ(ProbabilityTableManager::iSummonExp[0], 132);
  EXPECT_EQ(DataManager::WEAPON_SUMMON_EXP.get(), 132);
  EXPECT_EQ(table->text_ResultSummonLevel->text(), "LV.2");
  EXPECT_EQ(table->text_ResultSummonExp->text(), "32/300");
  EXPECT_EQ(table->text_ResultSummonTitle->text(), "무기 소환 레벨");
  EXPECT_EQ(ShownCards(), 33);
  EXPECT_LAYOUT_OK(summon->g_EquipSummonResultPopUp);
}

// The waits are counted in frames at 60 a second. The checks sit just before and just after each
// limit, so changing a delay in the screen means changing the step counts here.
TEST_F(SummonTest, HeroCardRevealsAfterItsEffectAndAutoWaitsLonger) {
  BuildSummon();
  Rubies(2000);
  platform::Random::ScriptInts({1000000, 1});  // card 0: the top of LV.1, 영웅
  summon->WeaponSummonBtn(1);
  Summon_ItemInfo* card = summon->summon_EquipItemInfos[0];
  EXPECT_TRUE(card->gameObject->activeSelf());
  EXPECT_FALSE(card->obj_Card->activeSelf()) << "the face waits for the effect";
  EXPECT_TRUE(card->obj_GachaEffect[0]->activeSelf());
  EXPECT_TRUE(card->obj_GachaEffect[1]->activeSelf());
  EXPECT_TRUE(card->obj_GlowResult->activeSelf());
  Step(80);  // 1.33 s
  EXPECT_FALSE(card->obj_Card->activeSelf());
  // 80 + 12 = 92 frames are 1.53 s.
  Step(12);  // past 1.5 s
  EXPECT_TRUE(card->obj_Card->activeSelf());
  EXPECT_EQ(card->text_grade->text(), "영웅");
  // Despite its name this flag is true while a batch runs, its closing wait included, and false
  // once the batch has ended.
  EXPECT_FALSE(summon->bEquipSummonComplete);

  // Under auto a batch with a 영웅 card waits 3 s before the next one, otherwise 1 s.
  summon->iEquipSummonCurrentIndex = 1;
  platform::Random::ScriptInts({1000000, 1});
  // No batch is running, so switching auto on starts one immediately, with the size given by the
  // current index, and takes its price in the same call.
  summon->ResultAutoSummonBtn(0);
  EXPECT_EQ(Ruby(), BigInteger(0));
  EXPECT_TRUE(summon->bGradeStop);
  Rubies(1000);
  // Twenty pairs cover two batches of ten. A roll of 1 is grade 0 at LV.1, so neither batch can
  // contain a card that lengthens the wait.
  for (int i = 0; i < 20; ++i) platform::Random::ScriptInts({1, 1});  // the next two batches: 하급 only
  // 170 frames are 2.83 s and the 15 after them make 3.08 s, so the next batch starts within those
  // 15.
  Step(170);  // 2.83 s
  EXPECT_EQ(Ruby(), BigInteger(1000)) << "still in the closing wait";
  Step(15);
  EXPECT_EQ(Ruby(), BigInteger(0)) << "the next auto batch after 3 s";
  EXPECT_FALSE(summon->bGradeStop);
  Rubies(1000);
  // The batch began a few frames ago, so 45 more stay under one second and the following 20 go
  // past it.
  Step(45);
  EXPECT_EQ(Ruby(), BigInteger(1000));
  Step(20);
  EXPECT_EQ(Ruby(), BigInteger(0)) << "1 s after a batch without one";
  Step(70);
  EXPECT_FALSE(summon->bAutoEquipSummonBtn) << "no rubies left: auto stops silently";
  EXPECT_FALSE(summon->obj_EquipResultAutoSummonBtn->activeSelf());
  EXPECT_EQ(ToastText(), "");
  EXPECT_EQ(ShownCards(), 10) << "the popup keeps the last batch's cards";
}

// Running out of rubies is handled in two ways: auto that is already on ends without a message,
// while a press that tries to switch it on is refused with one.
TEST_F(SummonTest, AutoFromAThousandRunsUntilTheRubiesRunOut) {
  BuildSummon();
  SummonManager::bEquipEffectSkipFlag = true;
  Rubies(3500);
  summon->WeaponSummonBtn(1);
  summon->ResultAutoSummonBtn(0);  // a batch runs: auto picks up at its end
  Settle(20);
  // The manual batch and two auto batches take 3 * 1,000 from 3,500. The remaining 500 cannot pay
  // for a fourth.
  EXPECT_EQ(Ruby(), BigInteger(500));
  // Owned counts the starting item too, hence the 1 added to the 30 drawn.
  EXPECT_EQ(Owned(0), 1 + 30);
  EXPECT_FALSE(summon->bAutoEquipSummonBtn);
  EXPECT_EQ(ToastText(), "");
  summon->ResultAutoSummonBtn(0);
  EXPECT_EQ(ToastText(), "루비가 부족합니다") << "switching auto on needs the price";
  EXPECT_FALSE(summon->bAutoEquipSummonBtn);
}

// Confirm acts by phase. While cards are being dealt it deals the rest and closes the popup
// shortly after; in the closing wait nothing is left to deal, so it ends the batch and closes in
// the same call.
TEST_F(SummonTest, ConfirmWhileDealingAndWhileClosing) {
  BuildSummon();
  Rubies(10000);
  summon->WeaponSummonBtn(2);
  Step(3);
  // True only while cards are still being dealt, so this makes sure that three frames were not
  // enough to finish the 33.
  ASSERT_TRUE(summon->bEquipSummonItemSetComplete);
  summon->SummonConfirm(0);
  Step(1);
  EXPECT_EQ(ShownCards(), 33) << "skip deals the rest at once";
  EXPECT_TRUE(summon->g_EquipSummonResultPopUp->activeSelf());
  Step(7);
  EXPECT_FALSE(summon->g_EquipSummonResultPopUp->activeSelf()) << "closed 0.1 s later";
  EXPECT_EQ(Owned(0), 34);

  // In an auto batch's closing wait the confirm stops the batch at once.
  SummonManager::bEquipEffectSkipFlag = true;
  summon->iEquipSummonCurrentIndex = 1;
  // With effects skipped the cards are all dealt inside this call, so the batch is already in its
  // closing wait when it returns.
  summon->ResultAutoSummonBtn(0);
  ASSERT_TRUE(summon->bEquipSummonComplete);
  ASSERT_FALSE(summon->bEquipSummonItemSetComplete);
  summon->SummonConfirm(0);
  EXPECT_FALSE(summon->bEquipSummonComplete);
  EXPECT_FALSE(summon->g_EquipSummonResultPopUp->activeSelf());
  // 120 frames are 2 s, longer than the 1 s wait, so an auto batch that was still alive would have
  // taken another 1,000.
  Step(120);
  EXPECT_EQ(Ruby(), BigInteger(10000 - 3000 - 1000));
}

// The price is taken when the batch starts, so leaving early may drop the animation but not the
// items. Closing also has to switch auto off and bring the open popup count back to 0 although the
// result popup was showing.
TEST_F(SummonTest, ClosingTheScreenMidBatchDealsThePaidCardsAndStopsAuto) {
  BuildSummon();
  Rubies(8000);
  summon->SummonOpen();
  EXPECT_EQ(UIManager::iPopUpActiveCount, 1);
  summon->WeaponSummonBtn(2);
  summon->ResultAutoSummonBtn(0);
  Step(2);
  summon->SummonClose();
  EXPECT_EQ(Owned(0), 34) << "all 33 paid items arrive";
  EXPECT_FALSE(summon->bAutoEquipSummonBtn);
  EXPECT_FALSE(summon->bEquipSummonComplete);
  EXPECT_FALSE(summon->g_EquipSummonResultPopUp->activeSelf());
  EXPECT_EQ(UIManager::iPopUpActiveCount, 0);
  // 400 frames are over 6 s, well past the longest closing wait of 3 s.
  Step(400);
  EXPECT_EQ(Ruby(), BigInteger(5000)) << "no batch after the close";
  EXPECT_EQ(Owned(0), 34);
}

// Each equipment card reports on its own, one daily and one repeat quest entry, so ten cards make
// 20 entries. The total sizes are compared as well, because they would reveal entries added by the
// artifact.
TEST_F(SummonTest, EveryEquipmentItemCountsQuestsAndMissionsArtifactsNone) {
  BuildSummon();
  SummonManager::bEquipEffectSkipFlag = true;
  // 1,000 for ten rings and 500 for one artifact.
  Rubies(1500);
  // The tens digit is the kind and the last digit the batch, so 11 is the ring's ten-card batch
  // and 10 its ad slot.
  summon->RingSummonBtn(11);
  Settle();
  summon->ArtifactSummonBtn(0);
  Settle();
  int daily3 = 0, repeat2 = 0;
  for (auto& c : quest->counts) daily3 += c == std::pair{0, 3}, repeat2 += c == std::pair{1, 2};
  EXPECT_EQ(daily3, 10);
  EXPECT_EQ(repeat2, 10);
  EXPECT_EQ(quest->counts.size(), 20u);
  EXPECT_EQ(mission->Count(1, 3), 10);
  EXPECT_EQ(mission->counts.size(), 10u);
  EXPECT_EQ(Ruby(), BigInteger(0));
}

// ---- Tutorial.

TEST_F(SummonTest, TutorialStepSevenGivesTheWeaponBatchFreeOnce) {
  // No rubies are given in this test, so the first batch can succeed only if it is free.
  MissionManager::iTutorialIndex = 7;
  BuildSummon();
  EXPECT_TRUE(summon->obj_Summon_Btn_Tutorial_FreeText[0]->activeSelf());
  EXPECT_FALSE(summon->obj_Summon_Btn_Tutorial_PaidText[0]->activeSelf());
  EXPECT_TRUE(summon->obj_Summon_Btn_Tutorial_PaidText[1]->activeSelf()) << "ring waits for step 9";
  summon->WeaponSummonBtn(2);
  Settle();
  EXPECT_EQ(Owned(0), 34);
  // The used flag is kept in memory and in the store. It alone ends the offer: the tutorial step
  // is still 7 when the second press is refused.
  EXPECT_EQ(MissionManager::iTutorialGachaGet[0], 1);
  EXPECT_EQ(DataManager::TUTORIAL_GACHA_GET_01.get(), 1);
  EXPECT_TRUE(summon->obj_Summon_Btn_Tutorial_PaidText[0]->activeSelf());
  EXPECT_EQ(mission->Count(0, 7), 33);
  summon->SummonConfirm(0);
  summon->WeaponSummonBtn(2);
  EXPECT_EQ(ToastText(), "루비가 부족합니다");
  EXPECT_FALSE(summon->bEquipSummonComplete);
}

// ---- Ad slots.

TEST_F(SummonTest, AdSlotFiveADayWithCooldownsBetween) {
  BuildSummon();
  EXPECT_EQ(Slot(0), "(0/5)");
  for (int n = 1; n <= 4; ++n) {
    ads->outcomes.push_back(platform::ScriptedAdOutcome::Watched);
    summon->WeaponSummonBtn(0);
    Step(4);
    Settle();
    EXPECT_EQ(SummonManager::iSummonAdsGachaCount[0], n);
    EXPECT_EQ(Slot(0), "(10:00)") << n;
    summon->SummonConfirm(0);
    // 599 s is 9 * 60 + 59. The refused press shows no ad, which the total of five shown ads
    // confirms at the end.
    summon->iSummonAdsGachaTime[0] = 599;
    summon->WeaponSummonBtn(0);
    EXPECT_EQ(ToastText(), "9분 59초 후에 가능합니다.");
    summon->iSummonAdsGachaTime[0] = 0;  // the cooldown passed
  }
  ads->outcomes.push_back(platform::ScriptedAdOutcome::Watched);
  summon->WeaponSummonBtn(0);
  Step(4);
  Settle();
  EXPECT_EQ(Slot(0), "(5/5)") << "the fifth sets no cooldown";
  EXPECT_EQ(summon->iSummonAdsGachaTime[0], 0);
  // The starting item plus five batches of ten.
  EXPECT_EQ(Owned(0), 51);
  EXPECT_EQ(mission->Count(1, 5), 5);
  summon->SummonConfirm(0);
  summon->WeaponSummonBtn(0);
  Step(4);
  EXPECT_EQ(ads->CountLog("show primary"), 5) << "a sixth press does nothing";
  EXPECT_EQ(DataManager::SUMMON_ADS_GACHA_COUNT_1.get(), 5);
  // The server day of the last use is stored beside the count, and the day check compares against
  // it.
  EXPECT_EQ(DataManager::SUMMON_ADS_GACHA_MONTH_1.get(), 12);
  EXPECT_EQ(DataManager::SUMMON_ADS_GACHA_DAY_1.get(), 27);

  // One day of seconds later the stored day no longer matches, so the count returns to 0 in memory
  // and in the store.
  service->SetServerTime(kDay1 + 86400);
  summon->SummonDayChk();
  EXPECT_EQ(Slot(0), "(0/5)");
  EXPECT_EQ(DataManager::SUMMON_ADS_GACHA_COUNT_1.get(), 0);
}

// A watched ad is counted under the button once its cooldown has run out, and the button
// looks disabled for exactly as long as it cannot be used.
TEST_F(SummonTest, WatchedAdIsCountedAndTheButtonLooksDisabledWhileCooling) {
  BuildSummon();
  summon->SummonOpen();
  engine::Button* button = summon->adsButtons_[0];
  ASSERT_NE(button, nullptr);
  auto* fill = button->gameObject->GetComponent<engine::Image>();
  // Taken before the first use, so that the return to the normal look can be compared later.
  const engine::Color enabled = fill->color;
  ads->outcomes.push_back(platform::ScriptedAdOutcome::Watched);
  summon->WeaponSummonBtn(0);
  Step(4);
  Settle();
  summon->SummonConfirm(0);
  EXPECT_EQ(Slot(0), "(10:00)");
  EXPECT_EQ(fill->color, Style::kDisabledFill);
  EXPECT_EQ(Widgets::ButtonLabel(button)->color, Style::kDisabledText);
  summon->iSummonAdsGachaTime[0] = 2;
  // 130 frames are 2.17 s, enough to run the two remaining seconds down to 0.
  Tick(130);
  EXPECT_EQ(Slot(0), "(1/5)") << "the watched ad counts";
  EXPECT_EQ(fill->color, enabled);
  // Used up for the day: disabled again, and a press says why.
  SummonManager::iSummonAdsGachaCount[0] = 5;
  // The count was changed behind the screen's back, so the slot has to be redrawn by hand.
  summon->SummonAdsInfoSet(0);
  EXPECT_EQ(fill->color, Style::kDisabledFill);
  summon->WeaponSummonBtn(0);
  EXPECT_EQ(ToastText(), "오늘의 광고 소환을 모두 사용했습니다");
}

// What is stored is the time of the claim and not the seconds left. A restart works out the rest
// from the device clock, so the cooldown goes on while the game is closed.
TEST_F(SummonTest, CooldownCountsDownAndSurvivesARestart) {
  BuildSummon();
  summon->SummonOpen();
  BuffManager::iBuffAdsBuy = 1;
  summon->RingSummonBtn(10);
  Settle();
  EXPECT_EQ(Slot(1), "(10:00)");
  EXPECT_EQ(ads->CountLog("show primary"), 0) << "no ad with no-ads";
  EXPECT_EQ(mission->Count(1, 5), 0) << "and no ad mission";
  EXPECT_EQ(SummonManager::iSummonAdsGachaCount[1], 1) << "but the slot is used";
  Tick(125);  // a little over two seconds of frames
  EXPECT_EQ(Slot(1), "(09:58)");

  // A restart 100 s after the summon restores 500 s.
  platform::Device::SetNowUnix(kDay1 + 100);
  // Stands in for the load at start-up: AwakeInit_SummonData reads the static and not the store,
  // so the static must be filled first.
  SummonManager::sSummonAdsGachaTime[1] = DataManager::SUMMON_ADS_GACHA_TIME_02.get();
  summon->AwakeInit_SummonData();
  // 600 - 100 = 500 s, shown as 8 * 60 + 20.
  EXPECT_EQ(summon->iSummonAdsGachaTime[1], 500);
  EXPECT_EQ(Slot(1), "(08:20)");
  EXPECT_EQ(SummonManager::iSummonAdsGachaCount[1], 1) << "same server day";
}

// Each ad slot's cooldown at start: what is left of it, never more than its full length when
// the device clock was set back after the claim.
TEST_F(SummonTest, RestartCooldownsNeverExceedTheirLength) {
  struct Case {
    int64_t claimedAgo;
    int expected;
  };
  BuildSummon();
  // A claim 3,600 s in the future would leave 600 + 3,600 = 4,200 s without the upper limit. One
  // exactly 600 s old leaves nothing.
  for (Case c : {Case{100, 500}, Case{-3600, 600}, Case{600, 0}}) {
    const std::string claimed = platform::FormatDateTime(platform::DateTime::FromUnixSeconds(kDay1 - c.claimedAgo));
    SummonManager::sSummonAdsGachaTime = {claimed, claimed, claimed};
    summon->AwakeInit_SummonData();
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(summon->iSummonAdsGachaTime[static_cast<size_t>(k)], c.expected) << c.claimedAgo << " slot " << k;
  }
}

// The check compares month and day only, as no year is kept. Slot 2 matches today's 12/27 and
// keeps its 3, while slot 0 holds 12/26 and is reset.
TEST_F(SummonTest, DayCheckKeepsTheSameMonthAndDayOfAnEarlierYear) {
  DataManager::SUMMON_ADS_GACHA_COUNT_3 = 3;
  SummonManager::iSummonAdsMonths[2] = 12;
  SummonManager::iSummonAdsDays[2] = 27;  // a year earlier, the same day
  SummonManager::iSummonAdsMonths[0] = 12;
  SummonManager::iSummonAdsDays[0] = 26;
  DataManager::SUMMON_ADS_GACHA_COUNT_1 = 4;
  BuildSummon();
  EXPECT_EQ(Slot(2), "(3/5)");
  EXPECT_EQ(Slot(0), "(0/5)");
  EXPECT_EQ(DataManager::SUMMON_ADS_GACHA_COUNT_1.get(), 0);
}

// The limit is tested at the press and again when the ad answers, since the count can change in
// between. The ad was watched, so its mission counts even though no batch follows.
TEST_F(SummonTest, AdAnswerIsTestedAgainWhenItComes) {
  BuildSummon();
  ads->outcomes.push_back(platform::ScriptedAdOutcome::Watched);
  summon->NeckSummonBtn(20);
  summon->NeckSummonBtn(20);  // a press while the ad runs does nothing
  SummonManager::iSummonAdsGachaCount[2] = 5;  // the slot was used up meanwhile
  Step(5);
  Settle();
  EXPECT_EQ(Owned(2), 1) << "no batch";
  EXPECT_EQ(mission->Count(1, 5), 1);
  EXPECT_EQ(ads->CountLog("show primary"), 1);
}

// A press asks for the server time before it shows an ad, so a failed request ends it there with a
// log entry. A reply that arrives but holds no readable time is treated alike: the day check
// leaves the count as it was.
TEST_F(SummonTest, ServerTimeFailureAppliesTheErrorRuleAndChangesNothing) {
  BuildSummon();
  service->QueueFailure(platform::ServiceOp::ServerTime, std::string("500"), "server down");
  summon->WeaponSummonBtn(0);
  EXPECT_NE(platform::CapturedLog().find("WeaponSummonBtn Error Message : server down"), std::string::npos)
      << platform::CapturedLog();
  Step(5);
  EXPECT_EQ(ads->CountLog("show primary"), 0);
  service->Queue(platform::ServiceOp::ServerTime, platform::ServiceResult::Ok(platform::Json{{"utcTime", "yesterday"}}));
  SummonManager::iSummonAdsGachaCount[0] = 2;
  summon->SummonDayChk();
  EXPECT_EQ(SummonManager::iSummonAdsGachaCount[0], 2);
  EXPECT_NE(platform::CapturedLog().find("SummonDayChk"), std::string::npos);
}

TEST_F(SummonTest, UnparsableAdTimeGivesNoCooldown) {
  // Set before BuildSummon because the times are parsed while the screen starts. The log names the
  // stored key, which tells a maintainer which slot was unreadable.
  SummonManager::sSummonAdsGachaTime = {"not a time", "", ""};
  BuildSummon();
  EXPECT_EQ(summon->iSummonAdsGachaTime[0], 0);
  EXPECT_NE(platform::CapturedLog().find("SUMMON_ADS_GACHA_TIME_01"), std::string::npos);
}

// Auto batches of an ad index pay 1,000 before they count, and count at most five a day.
TEST_F(SummonTest, AutoAdBatchesPayFirstAndCountAtMostTheLimit) {
  BuildSummon();
  SummonManager::bEquipEffectSkipFlag = true;
  BuffManager::iBuffAdsBuy = 1;
  SummonManager::iSummonAdsGachaCount[0] = 3;
  Rubies(2500);
  // The free manual use raises the count from 3 to 4. Of the two paid batches after it the first
  // makes it 5 and the second leaves it there.
  summon->WeaponSummonBtn(0);  // manual: count 4
  summon->ResultAutoSummonBtn(0);
  Settle(30);
  EXPECT_EQ(Ruby(), BigInteger(500)) << "two auto batches of 1,000";
  EXPECT_EQ(SummonManager::iSummonAdsGachaCount[0], 5) << "the slot stops at five";
  EXPECT_EQ(DataManager::SUMMON_ADS_GACHA_COUNT_1.get(), 5);
  EXPECT_EQ(Owned(0), 31);
  EXPECT_FALSE(summon->bAutoEquipSummonBtn);

  // A stopped batch counts nothing.
  SummonManager::iSummonAdsGachaCount[0] = 1;
  summon->iSummonAdsGachaTime[0] = 0;
  // Index 0 makes auto repeat the ad batch. With 500 rubies it cannot pay the 1,000, so it stops
  // before the count is touched.
  summon->iEquipSummonCurrentIndex = 0;
  summon->ResultAutoSummonBtn(0);
  Settle();
  EXPECT_EQ(SummonManager::iSummonAdsGachaCount[0], 1);
  EXPECT_EQ(Ruby(), BigInteger(500));
}

// ---- Artifacts.

TEST_F(SummonTest, ElevenArtifactsWithRoomForFourGiveFourForTheirPrice) {
  BuildSummon();
  // Filling each artifact first means that the only room is what the next lines open: 3 in one and
  // 1 in another.
  for (int i = 0; i < ArtifactManager::kCount; ++i)
    ArtifactManager::SetArtifactLevel(i, ArtifactManager::iArtifactMaxLevel[static_cast<size_t>(i)]);
  ArtifactManager::SetArtifactLevel(3, ArtifactManager::iArtifactMaxLevel[3] - 3);
  ArtifactManager::SetArtifactLevel(7, ArtifactManager::iArtifactMaxLevel[7] - 1);
  // Four at 500 each. The price follows the number that can really be drawn; with room for all
  // eleven it is 5,000.
  EXPECT_EQ(summon->ArtifactSummonPrice(1), 2000);
  summon->SummonOpen();
  EXPECT_EQ(summon->text_ArtifactTabPrice[1]->text(), "루비 2,000") << "the button says what it costs";
  // Rubies sets the balance and does not add to it: 1,500 is short of 2,000, and 2,500 later
  // leaves 500.
  Rubies(1500);
  summon->ArtifactSummonBtn(1);
  EXPECT_EQ(ToastText(), "루비가 부족합니다");
  Rubies(2500);
  summon->ArtifactSummonBtn(1);
  Settle();
  int shown = 0;
  for (Summon_ItemInfo* c : summon->summon_ArtifactItemInfos) shown += c->gameObject->activeSelf();
  EXPECT_EQ(shown, 4);
  EXPECT_EQ(Ruby(), BigInteger(500));
  // The draw respects the room of each artifact as well as the total, so the split is fixed
  // however the dice fall.
  EXPECT_EQ(ArtifactManager::m_iSetArtifactCount[3], 3);
  EXPECT_EQ(ArtifactManager::m_iSetArtifactCount[7], 1);
  EXPECT_EQ(summon->summon_ArtifactItemInfos[0]->text_Item->text().empty(), false);
  EXPECT_LAYOUT_OK(summon->g_ArtifactSummonResultPopUp);
  summon->SummonConfirm(1);
  Step(10);
  EXPECT_FALSE(summon->g_ArtifactSummonResultPopUp->activeSelf());
  // The four copies have used up the room. The 500 rubies left would pay for a single artifact, so
  // the refusal comes from the lack of room and not from the price.
  summon->ArtifactSummonBtn(0);
  EXPECT_EQ(ToastText(), "더 이상 뽑을 유물이 없습니다");
  EXPECT_EQ(Ruby(), BigInteger(500)) << "nothing charged";
}

TEST_F(SummonTest, ElevenArtifactsCostFiveThousandAndTheTutorialOneIsFree) {
  MissionManager::iTutorialIndex = 10;
  BuildSummon();
  // The price function ignores the free offer. The press below succeeds with no rubies because the
  // tutorial is tested separately.
  EXPECT_EQ(summon->ArtifactSummonPrice(1), 5000);
  summon->ArtifactSummonBtn(1);
  Settle();
  int copies = 0;
  for (int c : ArtifactManager::m_iSetArtifactCount) copies += c;
  EXPECT_EQ(copies, 11);
  EXPECT_EQ(DataManager::TUTORIAL_GACHA_GET_03.get(), 1);
  EXPECT_EQ(mission->Count(0, 10), 11);
  // The free batch is used up, so the same button now takes the full price.
  Rubies(5000);
  summon->SummonConfirm(1);
  summon->ArtifactSummonBtn(1);
  Settle();
  EXPECT_EQ(Ruby(), BigInteger(0));
}

// ---- Screen.

TEST_F(SummonTest, ScreenOpensWithItsDayCheckAndClosesToTheBetterItemPopUp) {
  BuildSummon();
  SummonManager::bEquipEffectSkipFlag = true;
  summon->SummonOpen();
  EXPECT_TRUE(summon->obj_SummonPopUp->activeSelf());
  EXPECT_LAYOUT_OK(summon->obj_SummonPopUp);
  summon->tabBtn(1);
  EXPECT_TRUE(summon->obj_tabSlot[1]->activeSelf());
  EXPECT_FALSE(summon->obj_tabSlot[0]->activeSelf());
  EXPECT_LAYOUT_OK(summon->obj_SummonPopUp);
  summon->tabBtn(0);
  Rubies(1000);
  // At LV.1, 900,000 lies between 855,001 and 975,000, the band of grade 1.
  platform::Random::ScriptInts({900000, 1});  // a 고급 item: better than the start item
  summon->WeaponSummonBtn(1);
  Settle();
  // The find is noted by kind, and its popup is held back while the summon screen is open.
  EXPECT_EQ(inventory->list_BetterEquipType.size(), 1u);
  EXPECT_FALSE(inventory->obj_BetterEquipPopUp && inventory->obj_BetterEquipPopUp->activeSelf());
  summon->SummonClose();
  EXPECT_FALSE(summon->obj_SummonPopUp->activeSelf());
  EXPECT_EQ(UIManager::iPopUpActiveCount, 0);
}

// ---- Title loader.

TEST_F(SummonTest, TitleLoaderFillsTheSummonStaticsAndTheFreeBatchFlags) {
  // Stored names count from 1 and the arrays from 0, so _02 lands in index 1 and _04 in index 3.
  // Setting just one slot in each group makes a shifted or swapped index visible.
  DataManager::SUMMON_ADS_GACHA_TIME_02 = "2026-12-27 11:55:00";
  DataManager::SUMMON_ADS_GACHA_COUNT_2 = 2;
  DataManager::SUMMON_ADS_GACHA_MONTH_3 = 12;
  DataManager::SUMMON_ADS_GACHA_DAY_1 = 27;
  DataManager::RING_GACHA_24_FLAG = 1;
  DataManager::TUTORIAL_GACHA_GET_04 = 1;
  IntroManager::AwakeInit_SummonData();
  IntroManager::AwakeInit_MissionData();
  EXPECT_EQ(SummonManager::sSummonAdsGachaTime[1], "2026-12-27 11:55:00");
  EXPECT_EQ(SummonManager::iSummonAdsGachaCount, (std::array<int, 3>{0, 2, 0}));
  EXPECT_EQ(SummonManager::iSummonAdsMonths[2], 12);
  EXPECT_EQ(SummonManager::iSummonAdsDays[0], 27);
  EXPECT_EQ(SummonManager::iGacha_24_Flag, (std::array<int, 3>{0, 1, 0}));
  EXPECT_EQ(MissionManager::iTutorialGachaGet, (std::array<int, 4>{0, 0, 0, 1}));
}
