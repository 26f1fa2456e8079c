/*
 * Checks the growth managers by calling their button handlers and comparing balances, static
 * fields, stored values, toasts, red dots and sounds. Most tests stage a save first, in
 * DataManager or in a manager's static strings, because Init turns those into the lists the
 * handlers work on. Option lists travel as {"t":[...]} text with one entry per slot, kinds and
 * grades in two parallel lists, where 99 marks a slot that has been opened but not rolled. Much of
 * the state is static and shared through the classes, so the tests set the grades, steps and flags
 * they depend on themselves.
 */
#include <cmath>

#include "battle/StageManager.h"
#include "growth/OptionSlots.h"
#include "growth2_fixture.h"
#include "platform/ScriptedGameService.h"

using platform::BigInteger;
using PT = CommonPopUpManager::POPUP_TYPE;

// ---- Promotion.

TEST_F(GrowthIIScene, PromotionRefusalsComeInOrder) {
  Build();
  Init();
  struct Case {
    int grade, button, level;
    bool challenge;
    std::string toast;
  };
  // Level 9999 keeps the level check out of the first three rows, so their toasts come from the
  // entry and challenge checks; level 29 then fails on level alone.
  const Case cases[] = {
      {0, 1, 9999, false, "입장이 불가능합니다"},  // above the grade, even with a high level
      {7, 7, 9999, false, "입장이 불가능합니다"},  // grade 7 has no trial
      {0, 0, 9999, true, GlobalToast::sToastText(6)},
      {0, 0, 29, false, "레벨이 부족합니다"},
  };
  for (const Case& c : cases) {
    PromotionManager::iPromotionGradeIndex = c.grade;
    StageManager::bNormalBossChallengeFlag = c.challenge;
    player->current_level = c.level;
    ClearToast();
    promotion->PromotionChallengeBtn(c.button);
    EXPECT_EQ(ToastText(), c.toast) << c.grade << "/" << c.button;
  }
  // The flag is static and would outlive this test, so it is put back for whatever runs next.
  StageManager::bNormalBossChallengeFlag = false;
}

TEST_F(GrowthIIScene, PromotionWinOpensSlotUnlessLocked) {
  // Preset 1 (the keys ending in 02) starts with its first slot locked and already rolled: kind 4,
  // grade 2. The same text is copied into the static strings below, since those are what Init
  // parses.
  DataManager::PROMOTION_OPTION_LOCK_02 = "{\"t\":[1,0,0,0,0,0,0,0,0,0]}";
  DataManager::PROMOTION_OPTION_STAT_INDEX_02 = "{\"t\":[4,99,99,99,99,99,99,99,99,99]}";
  DataManager::PROMOTION_OPTION_STAT_GRADE_02 = "{\"t\":[2,99,99,99,99,99,99,99,99,99]}";
  PromotionManager::sPromotion_Option_Lock[1] = DataManager::PROMOTION_OPTION_LOCK_02.get();
  PromotionManager::sPromotion_Option_Stat_Index[1] = DataManager::PROMOTION_OPTION_STAT_INDEX_02.get();
  PromotionManager::sPromotion_Option_Stat_Grade[1] = DataManager::PROMOTION_OPTION_STAT_GRADE_02.get();
  Build();
  Init();
  promotion->ChallengeSuccess();
  EXPECT_EQ(PromotionManager::iPromotionGradeIndex, 1);
  EXPECT_EQ(DataManager::PROMOTION_GRADE_INDEX.get(), 1);
  // The win takes the grade from 0 to 1 and opens slot 0 in each of the three presets. Opening
  // writes 99, which would wipe the roll in preset 1 if its lock were ignored.
  EXPECT_EQ(promotion->iPromotion_Option_Stat_Index[0][0], 99);
  EXPECT_EQ(promotion->iPromotion_Option_Stat_Index[2][0], 99);
  EXPECT_EQ(promotion->iPromotion_Option_Stat_Index[1][0], 4);  // locked: kept
  EXPECT_EQ(promotion->sPromotionOptionDescriptionTitle(0), "슬롯이 열렸습니다");
  EXPECT_TRUE(ui->Dot(16));
  EXPECT_EQ(DataManager::PROMOTION_OPTION_STAT_INDEX_01.get(), "{\"t\":[99,99,99,99,99,99,99,99,99,99]}");
  // Preset 1 holds the locked, rolled slot: the dot goes, the totals follow at once.
  promotion->PromotionFreesetBtn(1);
  // Dot 16 was lit for the unrolled slot in the preset in use, preset 0. Preset 1 has a rolled
  // slot there, and its kind 4 at grade 2 is worth 30.
  EXPECT_FALSE(ui->Dot(16));
  EXPECT_EQ(PromotionManager::PromotionApplyStat(4), 30);
  EXPECT_EQ(promotion->sPromotionOptionDescriptionTitle(0), "[희귀] 골드 획득량 30%");
  EXPECT_EQ(DataManager::PROMOTION_FREESET_INDEX.get(), 1);
}

TEST_F(GrowthIIScene, PromotionRerollPricesLocksAndConfirmation) {
  // Grade 3 means three open slots, holding kinds 0, 1 and 2; the first has grade 5, the highest,
  // which is what triggers the question.
  PromotionManager::iPromotionGradeIndex = 3;
  PromotionManager::sPromotion_Option_Stat_Index[0] = "{\"t\":[0,1,2,99,99,99,99,99,99,99]}";
  PromotionManager::sPromotion_Option_Stat_Grade[0] = "{\"t\":[5,0,0,99,99,99,99,99,99,99]}";
  Build();
  Init();
  EXPECT_EQ(promotion->iPromotionOptionChangePrice(), 20);
  // One sapphire short of the price of 20 with no locks.
  Sapphires(19);
  promotion->PromotionStatChange(false);
  EXPECT_EQ(ToastText(), "청옥이 부족합니다");
  Sapphires(1000);
  // An unlocked grade-5 slot asks first; nothing is paid.
  promotion->PromotionStatChange(false);
  EXPECT_EQ(popup->_popup_type, PT::PROMOTION_CHANGE_STOP);
  EXPECT_EQ(SapphiresLeft(), 1000);
  // Each lock adds 5 to the price: 20 with none, 25 with one, 30 with two. A second press on the
  // same slot takes the lock off again.
  promotion->PromotionLockBtn(0);
  promotion->PromotionLockBtn(1);
  EXPECT_EQ(promotion->iPromotionOptionChangePrice(), 30);
  promotion->PromotionLockBtn(1);
  EXPECT_EQ(promotion->iPromotionOptionChangePrice(), 25);
  EXPECT_EQ(DataManager::PROMOTION_OPTION_LOCK_01.get(), "{\"t\":[1,0,0,0,0,0,0,0,0,0]}");
  // The locked grade-5 slot never asks; a reroll pays and keeps it.
  popup->_popup_type = PT::NONE;
  // The popup type was set back to NONE just before, so a NONE afterwards proves that this call
  // asked nothing. One lock is on, so it pays 25 and 1000 becomes 975.
  promotion->PromotionStatChange(false);
  EXPECT_EQ(popup->_popup_type, PT::NONE);
  EXPECT_EQ(SapphiresLeft(), 975);
  EXPECT_EQ(promotion->iPromotion_Option_Stat_Index[0][0], 0);
  EXPECT_EQ(promotion->iPromotion_Option_Stat_Grade[0][0], 5);
  EXPECT_NE(promotion->iPromotion_Option_Stat_Index[0][2], 99);  // the unrolled slot is rolled
  EXPECT_EQ(DataManager::PROMOTION_OPTION_STAT_INDEX_01.get(), PromotionManager::sPromotion_Option_Stat_Index[0]);
  // Confirming skips the question: the grade-5 slot is rerolled too.
  promotion->PromotionLockBtn(0);
  // The press above unlocked slot 0, so no locks remain and the price is back to 20: 975 - 20 =
  // 955. Passing true stands for the player's yes.
  promotion->PromotionStatChange(true);
  EXPECT_EQ(SapphiresLeft(), 955);
}

// Needs no Build because the roll is static. The expected shares are percentages that add up to
// 100. With 200000 draws the largest share has a standard deviation of about 0.11 points, so a
// tolerance of 0.4 leaves room for chance while still catching a changed table.
TEST_F(GrowthIIScene, PromotionGradeRollFrequencies) {
  std::array<int, 6> n{};
  const int draws = 200000;
  for (int i = 0; i < draws; ++i) ++n[static_cast<size_t>(PromotionManager::iProbabilityStatGrade())];
  const double expect[6] = {62.233488, 17.5, 10.5, 5.88, 2.8896, 0.996912};
  for (int g = 0; g < 6; ++g) EXPECT_NEAR(100.0 * n[static_cast<size_t>(g)] / draws, expect[g], 0.4) << g;
}

TEST_F(GrowthIIScene, PromotionDamagedListsAreRepaired) {
  PromotionManager::iPromotionGradeIndex = 3;
  // Each of the four slots is broken in its own way: kind 99 with a real grade, a real kind with
  // grade 99, kind 12, and grade 7. A slot with either half unusable becomes 99 in both lists, so
  // the two never disagree.
  PromotionManager::sPromotion_Option_Stat_Index[0] = "{\"t\":[99,3,12,1]}";  // short, a kind past 9
  PromotionManager::sPromotion_Option_Stat_Grade[0] = "{\"t\":[2,99,1,7]}";   // disagree, grade past 5
  PromotionManager::sPromotion_Option_Lock[0] = "not json";
  Build();
  Init();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(promotion->iPromotion_Option_Stat_Index[0][static_cast<size_t>(i)], 99) << i;
    EXPECT_EQ(promotion->iPromotion_Option_Stat_Grade[0][static_cast<size_t>(i)], 99) << i;
  }
  EXPECT_EQ(promotion->iPromotion_Option_Stat_Index[0][4], 0);  // filled up with 0
  // Text that cannot be parsed still yields a full list of ten, so indexing by slot stays in
  // range.
  EXPECT_EQ(promotion->iPromotion_Option_Lock[0].size(), 10u);
  EXPECT_EQ(PromotionManager::bi_BossHP(), BigInteger::Parse("46620000000000"));
  // Grade 7 has no trial, yet its boss values can still be asked for. Defence there is a hundredth
  // of the HP, and both exceed 64 bits, hence the comparison through parsed text.
  PromotionManager::iPromotionGradeIndex = 7;
  EXPECT_EQ(PromotionManager::bi_BossHP(), BigInteger::Parse("2763633600000000000000"));
  EXPECT_EQ(PromotionManager::bi_BossDefense(), BigInteger::Parse("27636336000000000000"));
}

// ---- Dragon altar.

TEST_F(GrowthIIScene, AltarLoadOfThirtyThousandIsSilent) {
  DataManager::DRAGON_ALTAR_DRAGON_STONE_EXP = 30000;
  DragonAltarManager::sDragonAltar_Option_Index = "{\"t\":[0,10,3,99,0,0,0,0,0]}";
  DragonAltarManager::sDragonAltar_Option_Grade = "{\"t\":[1,2,0,99,0,0,0,0,0]}";
  Build();
  Init();
  // 30000 experience means four open stages. Loading has to work this out without playing the
  // opening sound, which belongs to a stage opened by a merge.
  EXPECT_EQ(DragonAltarManager::iDragonAltarOpenIndex, 4);
  EXPECT_EQ(Played(sound->DragonOpen), 0);
  EXPECT_EQ(altar->iDragonAltar_Option_Index[3], 99);  // as stored, no slot marked
  // Slot 0 holds kind 0 at grade 1, worth 6000; slot 1 holds kind 10 at grade 2, worth 0.6. Kind
  // 10 is described with its range where the other kind shows a grade tag.
  EXPECT_EQ(DragonAltarManager::DragonAltarApplyStat(0), 6000);
  EXPECT_FLOAT_EQ(DragonAltarManager::DragonAltarApplyStat(10), 0.6f);
  EXPECT_EQ(DragonAltarManager::sOptionDescription(10, 2), "용의분노 확률 0.6% (0.2%~1.2%)");
  EXPECT_EQ(DragonAltarManager::sOptionDescription(0, 1), "[고급] 공격력 6000%");
}

TEST_F(GrowthIIScene, AltarMergeFrom999OpensTheFirstStage) {
  DataManager::DRAGON_ALTAR_DRAGON_STONE_EXP = 999;
  Build();
  Init();
  // Build leaves this label unset, so the test supplies one to read the stage title from.
  altar->text_StageTitle = engine::GameObject::Create("title")->AddComponent<engine::Text>();
  player->CurrentDragonCrystal(BigInteger(100));
  altar->MergeBtnClick();
  // Twelve frames, 0.2 s, give the gauge time to catch up with the new total; the check below that
  // both are equal depends on it.
  Step(12);
  EXPECT_EQ(DragonAltarManager::iDragonAltarOpenIndex, 1);
  EXPECT_EQ(player->CurrentDragonCrystal(), BigInteger(0));
  // One merge spends 100 crystals and adds 60 to 200 experience, so any roll from 999 lands
  // between 1059 and 1199 and opens stage 1 whatever the seed.
  EXPECT_GE(altar->iDragonStoneExp(), 999 + 60);
  EXPECT_LE(altar->iDragonStoneExp(), 999 + 200);
  EXPECT_EQ(altar->iDragonAltar_Option_Index[0], 99);
  EXPECT_EQ(DragonAltarManager::sOptionDescription(99, 99), "슬롯이 열렸습니다");
  EXPECT_EQ(Played(sound->DragonOpen), 1);
  EXPECT_EQ(altar->text_StageTitle->text(), "여의주 1단계");
  EXPECT_EQ(altar->iStoneGaugeCurrentExp, altar->iDragonStoneExp());
  EXPECT_EQ(DataManager::DRAGON_ALTAR_DRAGON_STONE_EXP.get(), altar->iDragonStoneExp());
  // The newly opened slot is stored as 99 while unopened altar slots stay 0, unlike the promotion
  // lists, which hold 99 there.
  EXPECT_EQ(DataManager::DRAGON_ALTAR_OPTION_INDEX.get(), "{\"t\":[99,0,0,0,0,0,0,0,0]}");
}

TEST_F(GrowthIIScene, AltarHoldMergesThreeTimesThenStops) {
  Build();
  Init();
  player->CurrentDragonCrystal(BigInteger(300));
  ClearToast();
  altar->MergeBtnDown();
  // Three seconds, 180 frames, are enough for the held button to use up 300 crystals at 100 a
  // merge. Three merges of 60 to 200 give the 180 to 600 checked below.
  Step(FramesFor(3.0f));
  EXPECT_EQ(player->CurrentDragonCrystal(), BigInteger(0));
  altar->MergeBtnUp();
  EXPECT_GE(altar->iDragonStoneExp(), 180);
  EXPECT_LE(altar->iDragonStoneExp(), 600);
  altar->MergeBtnDown();
  EXPECT_EQ(ToastText(), "용의 결정이 부족합니다");
}

TEST_F(GrowthIIScene, AltarRerollAsksForAngerAndPricesLocks) {
  DataManager::DRAGON_ALTAR_DRAGON_STONE_EXP = 9750;  // three stages
  // Slot 0 holds kind 10 at the lowest grade, so it is the kind and not the grade that makes the
  // reroll ask. Slot 2 is open but unrolled.
  DragonAltarManager::sDragonAltar_Option_Index = "{\"t\":[10,1,99,0,0,0,0,0,0]}";
  DragonAltarManager::sDragonAltar_Option_Grade = "{\"t\":[0,1,99,0,0,0,0,0,0]}";
  Build();
  Init();
  Sapphires(1000);
  altar->OptionStatChange(false);
  EXPECT_EQ(popup->_popup_type, PT::DRAGON_ALTAR_OPTION_CHANGE_STOP);
  EXPECT_EQ(SapphiresLeft(), 1000);
  // Locking both rolled slots leaves slot 2 as the one to reroll and brings the price to 70, so
  // 1000 becomes 930.
  altar->LockBtn(0);
  altar->LockBtn(1);
  EXPECT_EQ(altar->iOptionChangePrice(), 70);
  popup->_popup_type = PT::NONE;
  altar->OptionStatChange(false);  // only the unrolled slot is open and unlocked: it never asks
  EXPECT_EQ(popup->_popup_type, PT::NONE);
  EXPECT_EQ(SapphiresLeft(), 930);
  EXPECT_NE(altar->iDragonAltar_Option_Index[2], 99);
  EXPECT_EQ(altar->iDragonAltar_Option_Index[0], 10);
  EXPECT_EQ(DataManager::DRAGON_ALTAR_OPTION_LOCK.get(), "{\"t\":[1,1,0,0,0,0,0,0,0]}");
}

// ---- Collection.

TEST_F(GrowthIIScene, CollectionClaims) {
  struct Case {
    int row, step, w, g, n;
    int steps, medals, rubies;
    std::array<int, 3> left;
  };
  // A claim at step s takes s + 1 of each of the three items and repeats while all three suffice.
  // From step 0 with 3, 3 and 5 it takes 1 and then 2, leaving 0, 0 and 2. Medals start at 10
  // times the row number counted from one and grow with the step: the fourth row at step 98 pays
  // 40 + 4 * 98 = 432. Rubies are 100 times that row number for each step.
  const Case cases[] = {
      {0, 0, 1, 1, 1, 1, 10, 100, {0, 0, 0}},
      {0, 0, 2, 2, 2, 1, 10, 100, {1, 1, 1}},
      {0, 0, 3, 3, 5, 2, 10 + 11, 200, {0, 0, 2}},
      {19, 10, 11, 11, 11, 1, 200 + 110 * 10, 2000, {0, 0, 0}},
      {3, 98, 1000, 1000, 1000, 1, 40 + 4 * 98, 400, {901, 901, 901}},
  };
  for (const Case& c : cases) {
    const size_t r = static_cast<size_t>(c.row);
    CollectionManager::iCollectionRewardStep[r] = c.step;
    CollectionManager::iCollectionWeaponAmount[r] = c.w;
    CollectionManager::iCollectionRingAmount[r] = c.g;
    CollectionManager::iCollectionNeckAmount[r] = c.n;
    CollectionManager::iCollectionExp = 0;
    // Built once, on the first case, and without Init, so the static amounts set above are used as
    // they are.
    if (!root) Build();
    player->CurrentMedal(BigInteger(0));
    player->CurrentRuby(BigInteger(0));
    EXPECT_EQ(collection->iClaimSteps(c.row), c.steps) << c.row;
    collection->CollectionRewardBtn(c.row);
    EXPECT_EQ(player->CurrentMedal(), BigInteger(c.medals)) << c.row;
    EXPECT_EQ(player->CurrentRuby(), BigInteger(c.rubies)) << c.row;
    EXPECT_EQ(CollectionManager::iCollectionExp, c.medals) << c.row;
    EXPECT_EQ(CollectionManager::iCollectionRewardStep[r], c.step + c.steps) << c.row;
    EXPECT_EQ(CollectionManager::iCollectionWeaponAmount[r], c.left[0]) << c.row;
    EXPECT_EQ(CollectionManager::iCollectionRingAmount[r], c.left[1]) << c.row;
    EXPECT_EQ(CollectionManager::iCollectionNeckAmount[r], c.left[2]) << c.row;
  }
  // Row 3 reached MAX: later copies are not counted, and no dot is kept lit by it.
  CollectionManager::CollectionAmountData(0, 3, 5);
  EXPECT_EQ(CollectionManager::iCollectionWeaponAmount[3], 901);
  EXPECT_FALSE(ui->Dot(10));
  EXPECT_EQ(DataManager::COLLECTION_REWARD_STEP_04.get(), 99);
}

TEST_F(GrowthIIScene, CollectionLevelUps) {
  CollectionManager::iCollectionExp = 500;
  Build();
  Init();
  player->CurrentRuby(BigInteger(0));
  // Each level costs 80 more than the one before: 80, 160 and 240 take 500 down to 20. The rubies
  // paid rise by 50: 100, 150 and 200.
  for (int i = 0; i < 3; ++i) collection->CollectionLevelUpBtn();
  EXPECT_EQ(CollectionManager::iCollectionLevel, 3);
  EXPECT_EQ(CollectionManager::iCollectionExp, 500 - 80 - 160 - 240);
  EXPECT_EQ(player->CurrentRuby(), BigInteger(100 + 150 + 200));
  collection->CollectionLevelUpBtn();  // 20 < 320: nothing
  EXPECT_EQ(CollectionManager::iCollectionLevel, 3);
  EXPECT_EQ(DataManager::COLLECTION_LEVEL.get(), 3);
  EXPECT_EQ(CollectionManager::iCollectionAbilty(), 150 * 9);
  CollectionManager::iCollectionLevel = 199;
  // Over a million experience rules out a shortage, so the refusal can come from the level cap at
  // 199 alone.
  CollectionManager::iCollectionExp = 1 << 20;
  collection->CollectionLevelUpBtn();
  EXPECT_EQ(ToastText(), "최고 레벨입니다");
}

TEST_F(GrowthIIScene, MedalShopOnTheScriptedService) {
  auto service = std::make_unique<platform::ScriptedGameService>();
  // Ownership moves into SetService below; this raw pointer is kept so the test can still script
  // failures and move the clock.
  platform::ScriptedGameService* svc = service.get();
  svc->SetServerTime(1798372800);  // a day at noon UTC
  platform::SetService(std::move(service));
  Build();
  Init();
  player->CurrentMedal(BigInteger(100));
  collection->ShopBuyBtn(3);
  EXPECT_EQ(ToastText(), "메달이 부족합니다");
  // A failed time refuses the ticket unpaid and stores no made-up day.
  player->CurrentMedal(BigInteger(10000));
  // Queues one failure, used up by the purchase that follows, so the loop further down gets a real
  // time again.
  svc->QueueFailure(platform::ServiceOp::ServerTime, std::string("503"), "down");
  collection->ShopBuyBtn(0);
  EXPECT_EQ(player->CurrentMedal(), BigInteger(10000));
  EXPECT_EQ(CollectionManager::iShopBuyCount[0], 0);
  EXPECT_FALSE(DataManager::HasKey(*DataManager::FindByKey("COLLECTION_TICKET_BUY_MONTH_01")));
  // Three tickets at 150 medals each make 450 and use up the day's limit.
  for (int i = 0; i < 3; ++i) collection->ShopBuyBtn(0);
  EXPECT_EQ(CollectionManager::iShopBuyCount[0], 3);
  EXPECT_EQ(player->CurrentMedal(), BigInteger(10000 - 450));
  ClearToast();
  collection->ShopBuyBtn(0);
  EXPECT_EQ(ToastText(), "오늘은 구매가 불가능합니다");
  // Now both refusals apply, the spent daily limit and the lack of medals, which shows that medals
  // are checked first.
  player->CurrentMedal(BigInteger(10));
  collection->ShopBuyBtn(0);
  EXPECT_EQ(ToastText(), "메달이 부족합니다");  // 13 before 14
  const int month = DataManager::GetInt(*DataManager::FindByKey("COLLECTION_TICKET_BUY_MONTH_01"));
  EXPECT_GE(month, 1);
  // The stored day loads as the in-memory one on the next start; the next day resets.
  CollectionManager::iBuyMonth[0] = month;
  CollectionManager::iBuyDay[0] = DataManager::GetInt(*DataManager::FindByKey("COLLECTION_TICKET_BUY_DAY_01"));
  // Moves the clock on by exactly 24 hours, to noon of the next day, so the stored date no longer
  // matches and the count returns from 3 to 0 in memory and in the store.
  svc->AdvanceServerTime(86400);
  EXPECT_TRUE(collection->CollectionBuyDayChk());
  EXPECT_EQ(CollectionManager::iShopBuyCount[0], 0);
  EXPECT_EQ(DataManager::GetInt(*DataManager::FindByKey("COLLECTION_TICKET_BUY_COUNT_01")), 0);
  // Costumes: bought once, the first one lights dot 12.
  player->CurrentMedal(BigInteger(10000));
  collection->ShopBuyBtn(4);
  EXPECT_EQ(CollectionManager::iCollectionCostumeGet[1], 1);
  EXPECT_TRUE(ui->Dot(12));
  EXPECT_EQ(CostumeManager::iCostumeBasicAbilityStat, 1000);
  // The second purchase is not charged: 10000 - 2500 = 7500.
  collection->ShopBuyBtn(4);
  EXPECT_EQ(player->CurrentMedal(), BigInteger(7500));
}

// ---- Costumes.

TEST_F(GrowthIIScene, CostumeValuesAndEnchanting) {
  Build();
  Init();
  for (int i = 0; i < 7; ++i) EXPECT_EQ(CostumeManager::iCostumeSpecialAbilityStat(i), 0) << i;
  EXPECT_EQ(CostumeManager::iCostumeBasicAbilityStat, 0);
  // Reward code 802 as the first costume: owned, sum 1000, no red dot.
  reward->RewardSet(802, "1");
  EXPECT_EQ(CollectionManager::iCollectionCostumeGet[2], 1);
  EXPECT_EQ(CostumeManager::iCostumeBasicAbilityStat, 1000);
  EXPECT_FALSE(ui->Dot(12));
  CollectionManager::iCollectionCostumeGet[1] = 1;
  // Enchant levels are indexed one above the costume's selection index, so entry 2 belongs to
  // selection 1. Each level there adds 400: 5600 at level 3 and 6000 at level 4.
  CostumeManager::iCostumeEnchantStat[2] = 3;
  EXPECT_EQ(CostumeManager::iCostumeSpecialAbilityStat(1), 5600);
  EXPECT_EQ(costume->sCostumeAbilityText(1, 2), "공격력 5600%<color=#40FF48>(+400%)</color> 증가");
  EXPECT_EQ(costume->sCostumeAbilityText(1, 5), "아이템 획득량 7%<color=#40FF48>(+0.4%)</color> 증가");
  CostumeManager::iCostumeEnchantStat[7] = 49;
  // The cut is in bytes: three Hangul syllables take nine in UTF-8, the space one and "12750000%"
  // nine, 19 in all, which leaves out the markup after the number.
  EXPECT_EQ(costume->sCostumeAbilityText(1, 7).substr(0, 19), "공격력 12750000%");
  CostumeManager::iCostumeEnchantStat[6] = 10;
  EXPECT_EQ(costume->iCostumeEnchantPrice(5), 4600);
  // Enchanting: rubies first, then the last level.
  costume->iCostumeSelectIndex = 1;
  // Exactly the price of going from level 3 to 4, so the balance ends at 0.
  player->CurrentRuby(BigInteger(900));
  costume->CostumeEnchantBtn();
  EXPECT_EQ(CostumeManager::iCostumeEnchantStat[2], 4);
  EXPECT_EQ(CostumeManager::iCostumeSpecialAbilityStat(1), 6000);
  EXPECT_EQ(DataManager::COSTUME_ENCHANT_02.get(), 4);
  EXPECT_EQ(player->CurrentRuby(), BigInteger(0));
  CostumeManager::iCostumeEnchantStat[2] = 49;
  costume->CostumeEnchantBtn();
  EXPECT_EQ(ToastText(), "루비가 부족합니다");
  // With rubies to spare, level 49 is now refused for being the last one.
  player->CurrentRuby(BigInteger(1000000));
  costume->CostumeEnchantBtn();
  EXPECT_EQ(ToastText(), "최고 레벨입니다");
  // Wearing and taking off store the worn costume.
  costume->CostumeEquipBtn();
  EXPECT_EQ(DataManager::COSTUME_EQUIP_INDEX.get(), 2);
  costume->CostumeReleaseBtn();
  EXPECT_EQ(DataManager::COSTUME_EQUIP_INDEX.get(), 0);
  costume->iCostumeSelectIndex = 6;  // not owned
  costume->CostumeEquipBtn();
  EXPECT_EQ(DataManager::COSTUME_EQUIP_INDEX.get(), 0);
}

// ---- Level milestones.

TEST_F(GrowthIIScene, MilestonesClaimAnUnbrokenRun) {
  Build();
  Init();
  player->current_level = 99;
  levelReward->LevelRewardStatApply(99);
  EXPECT_FALSE(ui->Dot(17));
  player->current_level = 150;
  levelReward->LevelRewardStatApply(150);
  EXPECT_TRUE(ui->Dot(17));
  player->CurrentRuby(BigInteger(0));
  // Milestones can be claimed out of order and pay their rubies at once, but the stat counts
  // claimed ones from the first up to the first gap. With only the second claimed it stays 0;
  // claiming the first closes the gap and both count, 1000 + 3000 = 4000.
  levelReward->RewardClaim(1);
  EXPECT_EQ(player->CurrentRuby(), BigInteger(1050));
  EXPECT_EQ(CharacterLevelRewardManager::iRewardLevelStat, 0);
  EXPECT_TRUE(ui->Dot(17));
  levelReward->RewardClaim(0);
  EXPECT_EQ(player->CurrentRuby(), BigInteger(2050));
  EXPECT_EQ(CharacterLevelRewardManager::iRewardLevelStat, 4000);
  EXPECT_FALSE(ui->Dot(17));
  levelReward->RewardClaim(0);  // claimed: nothing
  levelReward->RewardClaim(2);  // unreached: nothing
  EXPECT_EQ(player->CurrentRuby(), BigInteger(2050));
  EXPECT_EQ(levelReward->sAllBonusText(), "최종 공격력 4,000%증가");
  std::string stored = DataManager::LEVEL_REWARD_GET.get();
  // Twelve characters cover the opening and the first three flags: two claimed, the third not.
  EXPECT_EQ(stored.substr(0, 12), "{\"t\":[1,1,0,");
}

TEST_F(GrowthIIScene, MilestoneListOfThirtyIsExtended) {
  // Builds a shorter saved list, one claimed flag and 29 zeros. Loading must lengthen it to 40 and
  // keep that first claim, which is worth 1000 at level 100.
  std::string thirty = "{\"t\":[1";
  for (int i = 1; i < 30; ++i) thirty += ",0";
  thirty += "]}";
  CharacterLevelRewardManager::sLevelRewardGet = thirty;
  Build();
  Init();
  EXPECT_EQ(levelReward->iRewardGet.size(), 40u);
  levelReward->LevelRewardStatApply(100);
  EXPECT_EQ(CharacterLevelRewardManager::iRewardLevelStat, 1000);
  int all = 0;
  // Milestone values are numbered from 1 while the claim flags are indexed from 0. With all 40
  // flags set and level 20000, the stat has to equal the full sum.
  for (int k = 1; k <= 40; ++k) all += CharacterLevelRewardManager::iRewardLevelStatValue(k);
  levelReward->iRewardGet.assign(40, 1);
  levelReward->LevelRewardStatApply(20000);
  EXPECT_EQ(CharacterLevelRewardManager::iRewardLevelStat, all);
}
