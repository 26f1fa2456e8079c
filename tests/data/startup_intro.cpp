// The title loader: a new player's starting state, a second start that loads that state back
// without writing over it, a damaged "NEW_PLAYER" that must not wipe a save, the empty-amount
// repair, the first-costume grant and the pass keys.
#include <fmt/format.h>

#include <map>

#include "growth/CharacterLevelRewardManager.h"
#include "battle/CharacterController.h"
#include "growth/DragonAltarManager.h"
#include "growth/PromotionManager.h"
#include "StoreFixture.h"
#include "battle/DungeonManager.h"
#include "battle/StageManager.h"
#include "battle/SkillManager.h"
#include "data/DataManager.h"
#include "economy/PassSystemManager.h"
#include "economy/ShopManager.h"
#include "scenes/IntroManager.h"
#include "growth/CollectionManager.h"
#include "growth/CostumeManager.h"
#include "growth/UpgradeManager.h"
#include "platform/Log.h"
#include "ui/OptionManager.h"

namespace {

// Every entry of the store as text, to compare whole stores.
std::map<std::string, std::string> Dump() {
  std::map<std::string, std::string> out;
  // An entry does not tell its type here, so each is read as text, int and float. A change made
  // through any of the three getters' types then shows up when two dumps are compared.
  for (const std::string& k : platform::Prefs().Keys())
    out[k] = platform::Prefs().GetString(k) + "|" + std::to_string(platform::Prefs().GetInt(k)) + "|" +
             std::to_string(platform::Prefs().GetFloat(k));
  return out;
}

// Counts the places where the part starts. The search resumes one character further on, so
// overlapping matches count separately.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

// Gives each test a fresh store, a captured log and a few cleared statics, and can fill the store
// with a returning player. Tests then run the loader and compare the store, the managers' statics
// and the log.
class IntroLoaderTest : public MemoryStoreTest {
 protected:
  void SetUp() override {
    // The base class must run first: it installs the empty memory store that the DataManager
    // properties will use.
    MemoryStoreTest::SetUp();
    platform::SetLogCapture(true);
    // Statics outlive a test, and a new store does not reset them. Just these are cleared here, so
    // a test that depends on another static has to set it or load it itself.
    StageManager::iStageIndex = StageManager::iStageClearIndex = 0;
    CollectionManager::iCollectionCostumeGet = {};
  }
  // Capture is a process-wide switch, so it is turned off again for tests that do not use this
  // fixture.
  void TearDown() override { platform::SetLogCapture(false); }

  // A returning player's store.
  static void StoreReturningPlayer() {
    // Assigning to a property writes the stored entry together with its check, so these entries
    // read back as valid. NEW_PLAYER at 1 marks the save as existing.
    DataManager::NEW_PLAYER = 1;
    DataManager::PLAYER_LEVEL = 40;
    DataManager::PLAYER_EXP = "321";
    DataManager::PLAYER_GOLD = "5000000";
    // None of the amounts may stay empty, or the loader would repair them to "0" and the test that
    // expects an unchanged store would fail.
    for (const TextProperty* p : {&DataManager::PLAYER_RUBY, &DataManager::PLAYER_SAPPHIRE,
                                  &DataManager::PLAYER_ENCHANTSTONE, &DataManager::PLAYER_DRAGONCRYSTAL,
                                  &DataManager::PLAYER_MILEAGE, &DataManager::PLAYER_MEDAL})
      *p = "12";
    DataManager::WEAPON_DATA = "{\"d\":[{\"t\":[0,1,3,2]},{\"t\":[1,1,1,0]}]}";
    DataManager::RING_DATA = IntroManager::kStartItemText;
    DataManager::NECKLASE_DATA = IntroManager::kStartItemText;
    DataManager::EQUIP_WEAPON_INDEX = 1;
    DataManager::NORMAL_STAGE_INDEX = 12;
    DataManager::NORMAL_STAGE_CLEAR_INDEX = 11;
    DataManager::UPGRADE_ENCHANT_LEVEL_03 = 17;
    DataManager::UPGRADE_STAT_POINT = 9;
    DataManager::COSTUME_ENCHANT_01 = 4;
    DataManager::BGM_VOLUME = 3;
    DataManager::PLAYER_NAME = "하루단";
    // The four tickets get different counts, so that a load into the wrong slot is noticed.
    DataManager::ADVENTURE_DUNGEON_TICKET = 3;
    DataManager::DRAGON_DUNGEON_TICKET = 4;
    DataManager::DRAGONKINGSROOM_TICKET = 5;
    DataManager::MOUNTAINDESTROYD_TICKET = 6;
    DataManager::COLLECTION_RING_AMOUNT_24 = 8;
    DataManager::COLLECTION_REWARD_STEP_02 = 99;
  }
};

}  // namespace

TEST_F(IntroLoaderTest, EmptyStoreBecomesANewPlayer) {
  IntroManager::AwakeInit_All();
  EXPECT_EQ(DataManager::NEW_PLAYER.get(), 1);
  EXPECT_EQ(DataManager::PLAYER_LEVEL.get(), 1);
  // The amounts are stored as text, and a new player must hold "0" and not an empty entry.
  for (const TextProperty* p : {&DataManager::PLAYER_EXP, &DataManager::PLAYER_GOLD, &DataManager::PLAYER_RUBY,
                                &DataManager::PLAYER_SAPPHIRE, &DataManager::PLAYER_ENCHANTSTONE,
                                &DataManager::PLAYER_DRAGONCRYSTAL, &DataManager::PLAYER_MILEAGE,
                                &DataManager::PLAYER_MEDAL})
    EXPECT_EQ(p->get(), "0") << p->key;
  EXPECT_EQ(DataManager::EQUIP_WEAPON_INDEX.get(), 0);
  EXPECT_EQ(DataManager::EQUIP_RING_INDEX.get(), 0);
  EXPECT_EQ(DataManager::EQUIP_NECKLASE_INDEX.get(), 0);
  // Spelled out instead of using IntroManager::kStartItemText, so that an accidental change of
  // that constant fails here.
  const std::string item = "{\"d\":[{\"t\":[0,1,1,0]}]}";
  for (const TextProperty* p : {&DataManager::WEAPON_DATA, &DataManager::RING_DATA, &DataManager::NECKLASE_DATA})
    EXPECT_EQ(p->get(), item) << p->key;
  // The first start has to fill the loaded copies as well as the store, because play reads them
  // without another start.
  EXPECT_EQ(DataManager::weapon_data, item);
  EXPECT_EQ(DataManager::ring_data, item);
  EXPECT_EQ(DataManager::necklase_data, item);
  EXPECT_EQ(Count(platform::CapturedLog(), "New Player"), 1);
}

TEST_F(IntroLoaderTest, SecondStartLoadsTheStateBackUnchanged) {
  IntroManager::AwakeInit_All();
  IntroManager::StaticInit();
  // Taken after both loader steps, so that anything the first start writes is already included and
  // a difference can come only from the second.
  const auto first = Dump();
  const std::string weapons = DataManager::weapon_data;
  IntroManager::AwakeInit_All();
  IntroManager::StaticInit();
  EXPECT_EQ(Dump(), first);
  EXPECT_EQ(DataManager::weapon_data, weapons);
  // The log covers both starts, so a count of one shows that the second did not create a new
  // player again.
  EXPECT_EQ(Count(platform::CapturedLog(), "New Player"), 1);
}

TEST_F(IntroLoaderTest, ReturningPlayerIsLoadedIntoTheStatics) {
  StoreReturningPlayer();
  // Every value in this save is valid, so loading must be purely a read. If the loader gains a new
  // default or repair, the save built above needs that key too.
  const auto before = Dump();
  IntroManager::AwakeInit_All();
  EXPECT_EQ(Dump(), before);  // nothing to repair, nothing written
  EXPECT_EQ(StageManager::iStageIndex, 12);
  EXPECT_EQ(StageManager::iStageClearIndex, 11);
  // Most key suffixes count from 1 and the arrays from 0, so LEVEL_03 lands in slot 2.
  EXPECT_EQ(UpgradeManager::m_iEnchantUpgradeLevel[2], 17);
  EXPECT_EQ(UpgradeManager::iStatPoint, 9);
  EXPECT_EQ(DataManager::equip_weapon_index, 1);
  EXPECT_EQ(DataManager::weapon_data, DataManager::WEAPON_DATA.get());
  // The costume enchant array is the exception: its slot equals the key's number, so
  // COSTUME_ENCHANT_01 goes to slot 1 and slot 0 stays 0.
  EXPECT_EQ(CostumeManager::iCostumeEnchantStat[0], 0);
  EXPECT_EQ(CostumeManager::iCostumeEnchantStat[1], 4);
  EXPECT_EQ(OptionManager::bgm_volume, 3);
  EXPECT_EQ(DataManager::TempPlayerName, "하루단");
  // Tickets by ticket index: adventure, dragon's nest, dragon king's room, mountain.
  EXPECT_EQ(DungeonManager::iDungeonTicket, (std::array<int, 4>{3, 4, 5, 6}));
  EXPECT_EQ(CollectionManager::iCollectionRingAmount[23], 8);
  EXPECT_EQ(CollectionManager::iCollectionRewardStep[1], 99);
}

// A damaged entry reads as 0 like an absent one, but the save behind it is real.
// Packages 2 to 5 are daily counts the shop's day check sets in play: the title load leaves
// them 0 whatever the store or the last visit to play held.
TEST_F(IntroLoaderTest, PackageCountsTwoToFiveAreZeroAfterEveryTitleLoad) {
  StoreReturningPlayer();
  // Stores 11 to 17 for packages 1 to 7, so a count that is wrongly loaded can be traced to its
  // key. Packages 1, 6 and 7 must come back as 11, 16 and 17.
  for (int n = 1; n <= 7; ++n) DataManager::SetInt(fmt::format("SHOP_PACKAGE_BUY_COUNT_{:02d}", n), 10 + n);
  // The second pass starts with every count at 1, which shows that the load itself sets the zeros
  // and does not rely on the array's initial state.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load == 0 ? "first load" : "reload after play");
    IntroManager::AwakeInit_All();
    EXPECT_EQ(ShopManager::iPackageBuyCount, (std::array<int, 7>{11, 0, 0, 0, 0, 16, 17}));
    ShopManager::iPackageBuyCount = {1, 1, 1, 1, 1, 1, 1};  // what a visit to play leaves
  }
}

TEST_F(IntroLoaderTest, DamagedNewPlayerEntryDoesNotWipeTheSave) {
  StoreReturningPlayer();
  // Replaces just the check entry, leaving the stored value alone. The value no longer matches its
  // check and is read as 0, the same result an absent entry gives.
  platform::Prefs().SetString(GuardedStore::CheckKey("NEW_PLAYER"), "0123456789abcdef0123456789abcdef");
  // Confirms the setup: without a 0 here, the load below would take the ordinary path of a
  // returning player and prove nothing.
  ASSERT_EQ(DataManager::NEW_PLAYER.get(), 0);
  IntroManager::AwakeInit_All();
  // One value of each kind stands for the rest of the save: a number, amounts, an equipped index
  // and the item text. Had the loader taken the 0 at its word, these would hold the starting
  // values.
  EXPECT_EQ(DataManager::PLAYER_LEVEL.get(), 40);
  EXPECT_EQ(DataManager::PLAYER_GOLD.get(), "5000000");
  EXPECT_EQ(DataManager::PLAYER_RUBY.get(), "12");
  EXPECT_EQ(DataManager::EQUIP_WEAPON_INDEX.get(), 1);
  EXPECT_EQ(DataManager::WEAPON_DATA.get(), "{\"d\":[{\"t\":[0,1,3,2]},{\"t\":[1,1,1,0]}]}");
  EXPECT_EQ(Count(platform::CapturedLog(), "New Player"), 0);
  EXPECT_NE(platform::CapturedLog().find("NEW_PLAYER"), std::string::npos);
}

// Writing past DataManager leaves the check of the old amount in place, so the new one is refused.
// The repair then stores "0", neither the changed amount nor the old 5000000, and the neighbouring
// amounts keep their values.
TEST_F(IntroLoaderTest, DamagedAmountBecomesZeroAndIsLogged) {
  StoreReturningPlayer();
  platform::Prefs().SetString("PLAYER_GOLD", "999999999");  // value changed behind its check
  IntroManager::AwakeInit_All();
  EXPECT_EQ(DataManager::PLAYER_GOLD.get(), "0");
  EXPECT_EQ(DataManager::PLAYER_RUBY.get(), "12");
  EXPECT_EQ(DataManager::PLAYER_EXP.get(), "321");
  EXPECT_NE(platform::CapturedLog().find("PLAYER_GOLD"), std::string::npos);
}

TEST_F(IntroLoaderTest, FirstCostumeIsGrantedPastStage99) {
  struct Case { int cleared; int owned; int expected; bool written; };
  // 99 is the first cleared index that grants the costume and 98 is the last that does not. The
  // third row already owns it, so its entry must stay as it is.
  const Case cases[] = {{98, 0, 0, false}, {99, 0, 1, true}, {150, 1, 1, false}};
  for (const Case& c : cases) {
    // A new store for each row keeps the grant of the second row from counting as owned in the
    // third.
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    DataManager::NORMAL_STAGE_CLEAR_INDEX = c.cleared;
    // When nothing is owned the key is left absent, not stored as 0, which is how it looks before
    // the first grant.
    if (c.owned) DataManager::COLLECTION_COSTUME_GET_01 = c.owned;
    // A write is recognised by a change in the entry's check text. In the second row that text is
    // missing before the load and present after it.
    const auto before = platform::Prefs().GetString(GuardedStore::CheckKey("COLLECTION_COSTUME_GET_01"));
    // Stage data is loaded before collection data because the grant depends on how far the player
    // has cleared.
    IntroManager::AwakeInit_StageData();
    IntroManager::AwakeInit_CollectionData();
    EXPECT_EQ(CollectionManager::iCollectionCostumeGet[0], c.expected) << c.cleared;
    EXPECT_EQ(DataManager::COLLECTION_COSTUME_GET_01.get(), c.expected) << c.cleared;
    bool written = platform::Prefs().GetString(GuardedStore::CheckKey("COLLECTION_COSTUME_GET_01")) != before;
    EXPECT_EQ(written, c.written) << c.cleared;
  }
}

TEST_F(IntroLoaderTest, StaticInitClearsTransientBattleFlags) {
  // Each flag starts in the state that StaticInit must undo; flags already false would let the
  // test pass without any reset.
  StageManager::bNormalBossChallengeFlag = StageManager::bAdventureEscape = true;
  StageManager::bTrainingGroundChallengeFlag = StageManager::bNormalBossEffectFlag = true;
  StageManager::iBossChallengeType = 4;
  SkillManager::bSkill_AttackTrigger[3] = SkillManager::bSwingAttackSkillTrigger = true;
  IntroManager::StaticInit();
  EXPECT_FALSE(StageManager::bNormalBossChallengeFlag || StageManager::bAdventureEscape ||
               StageManager::bTrainingGroundChallengeFlag || StageManager::bNormalBossEffectFlag);
  // The challenge type goes back to 0 together with the flags, so a challenge left midway does not
  // carry over into the next start.
  EXPECT_EQ(StageManager::iBossChallengeType, 0);
  EXPECT_FALSE(SkillManager::bSkill_AttackTrigger[3] || SkillManager::bSwingAttackSkillTrigger);
}

// Promotion, altar, collection, costume and milestone keys come back as stored.
TEST_F(IntroLoaderTest, GrowthKeysReload) {
  DataManager::NEW_PLAYER = 1;
  // The values differ from one key to the next wherever possible, so that two swapped keys do not
  // go unnoticed.
  DataManager::PROMOTION_GRADE_INDEX = 3;
  DataManager::PROMOTION_FREESET_INDEX = 2;
  DataManager::PROMOTION_OPTION_STAT_INDEX_03 = "{\"t\":[1,2,99,99,99,99,99,99,99,99]}";
  DataManager::PROMOTION_OPTION_STAT_GRADE_02 = "{\"t\":[0,0,0,0,0,0,0,0,0,0]}";
  DataManager::PROMOTION_OPTION_LOCK_01 = "{\"t\":[1,0,0,0,0,0,0,0,0,0]}";
  DataManager::DRAGON_ALTAR_OPTION_INDEX = "{\"t\":[3,0,0,0,0,0,0,0,0]}";
  DataManager::DRAGON_ALTAR_OPTION_GRADE = "{\"t\":[4,0,0,0,0,0,0,0,0]}";
  DataManager::DRAGON_ALTAR_OPTION_LOCK = "{\"t\":[0,1,0,0,0,0,0,0,0]}";
  DataManager::COLLECTION_LEVEL = 7;
  DataManager::COLLECTION_EXP = 333;
  DataManager::COLLECTION_TICKET_BUY_COUNT_03 = 2;
  DataManager::COLLECTION_TICKET_BUY_MONTH_03 = 12;
  DataManager::COLLECTION_TICKET_BUY_DAY_03 = 27;
  DataManager::COLLECTION_COSTUME_GET_05 = 1;
  DataManager::COSTUME_ENCHANT_07 = 49;
  DataManager::COSTUME_EQUIP_INDEX = 5;
  DataManager::LEVEL_REWARD_GET = "{\"t\":[1,1]}";
  IntroManager::AwakeInit_All();
  EXPECT_EQ(PromotionManager::iPromotionGradeIndex, 3);
  EXPECT_EQ(PromotionManager::iPromotionFreesetIndex, 2);
  // The option lists are loaded as raw text and compared character for character, so the load must
  // not reformat them.
  EXPECT_EQ(PromotionManager::sPromotion_Option_Stat_Index[2], "{\"t\":[1,2,99,99,99,99,99,99,99,99]}");
  EXPECT_EQ(PromotionManager::sPromotion_Option_Stat_Grade[1], "{\"t\":[0,0,0,0,0,0,0,0,0,0]}");
  EXPECT_EQ(PromotionManager::sPromotion_Option_Lock[0], "{\"t\":[1,0,0,0,0,0,0,0,0,0]}");
  EXPECT_EQ(DragonAltarManager::sDragonAltar_Option_Index, "{\"t\":[3,0,0,0,0,0,0,0,0]}");
  EXPECT_EQ(DragonAltarManager::sDragonAltar_Option_Grade, "{\"t\":[4,0,0,0,0,0,0,0,0]}");
  EXPECT_EQ(DragonAltarManager::sDragonAltar_Option_Lock, "{\"t\":[0,1,0,0,0,0,0,0,0]}");
  EXPECT_EQ(CollectionManager::iCollectionLevel, 7);
  EXPECT_EQ(CollectionManager::iCollectionExp, 333);
  EXPECT_EQ(CollectionManager::iShopBuyCount[2], 2);
  EXPECT_EQ(CollectionManager::iBuyMonth[2], 12);
  EXPECT_EQ(CollectionManager::iBuyDay[2], 27);
  EXPECT_EQ(CollectionManager::iCollectionCostumeGet[4], 1);
  // Slot 7 belongs to COSTUME_ENCHANT_07, while the collection's COSTUME_GET_05 above sits in slot
  // 4. The two arrays number the same costumes differently.
  EXPECT_EQ(CostumeManager::iCostumeEnchantStat[7], 49);
  EXPECT_EQ(CharacterController::iCharacterCostumeIndex, 5);
  EXPECT_EQ(CharacterLevelRewardManager::sLevelRewardGet, "{\"t\":[1,1]}");
}

// Damaged stored values are held to their ranges and logged; the store is left as it is.
TEST_F(IntroLoaderTest, DamagedGrowthValuesAreHeldToTheirRanges) {
  DataManager::NEW_PLAYER = 1;
  // These go through DataManager, so their checks are valid and the values are read as stored.
  // What is tested is the range limit, not the check.
  DataManager::PROMOTION_GRADE_INDEX = 9;
  DataManager::PROMOTION_FREESET_INDEX = -4;
  DataManager::COLLECTION_LEVEL = 500;
  DataManager::COLLECTION_REWARD_STEP_05 = 150;
  DataManager::COSTUME_ENCHANT_02 = 100000;
  IntroManager::AwakeInit_All();
  // Values above the range drop to its top (9 to 7, 500 to 199, 150 to 99) and the negative one
  // rises to 0.
  EXPECT_EQ(PromotionManager::iPromotionGradeIndex, 7);
  EXPECT_EQ(PromotionManager::iPromotionFreesetIndex, 0);
  EXPECT_EQ(CollectionManager::iCollectionLevel, 199);
  EXPECT_EQ(CollectionManager::iCollectionRewardStep[4], 99);
  EXPECT_EQ(CostumeManager::iCostumeEnchantStat[2], 49);
  // The limit applies to the loaded static alone, and the stored entry still holds 100000.
  EXPECT_EQ(DataManager::COSTUME_ENCHANT_02.get(), 100000);
  // The argument counts from 0, so 1 means the costume of COSTUME_ENCHANT_02. Its level of 49
  // gives nothing until the costume is owned.
  EXPECT_EQ(CostumeManager::iCostumeSpecialAbilityStat(1), 0);  // not owned
  CollectionManager::iCollectionCostumeGet[1] = 1;
  // Level n adds 100 times n to a base of 5000. Over 49 levels that is 100 * 1225 = 122500, so the
  // result is 127500.
  EXPECT_EQ(CostumeManager::iCostumeSpecialAbilityStat(1), 5000 + 100 * 49 * 50 / 2);
  // The increase list has to stop at the limited level; built from the stored 100000 it would be
  // far longer.
  EXPECT_LE(CostumeManager::iCostume_02_Increase_list.size(), 49u);
  EXPECT_NE(platform::CapturedLog().find("COSTUME_ENCHANT_02"), std::string::npos);
}

// Step 11: the pass keys, each into its own static; the passes parse them at play-scene creation.
TEST_F(IntroLoaderTest, PassKeysReload) {
  DataManager::NEW_PLAYER = 1;
  DataManager::ATTENDANCE_STEP = 7;
  DataManager::LEVEL_STEP = 3;
  DataManager::STAGE_STEP = 4;
  const TextProperty* keys[6] = {&DataManager::ATTENDANCE_REWARD_FREE_GET, &DataManager::ATTENDANCE_REWARD_PAID_GET,
                                 &DataManager::LEVEL_REWARD_FREE_GET,      &DataManager::LEVEL_REWARD_PAID_GET,
                                 &DataManager::STAGE_REWARD_FREE_GET,      &DataManager::STAGE_REWARD_PAID_GET};
  // The six texts all differ, from [0,0] and [1,1] to [0,4] and [1,5], so a free list loaded as a
  // paid one, or into another pass, is caught.
  for (int i = 0; i < 6; ++i) *keys[i] = "{\"t\":[" + std::to_string(i % 2) + "," + std::to_string(i) + "]}";
  IntroManager::AwakeInit_All();
  EXPECT_EQ(PassSystemManager::iAttendanceStep, 7);
  EXPECT_EQ(PassSystemManager::iLevelStep, 3);
  EXPECT_EQ(PassSystemManager::iStageStep, 4);
  // Must keep the same order as the keys above, because the loop below pairs the two arrays by
  // index.
  const std::string* statics[6] = {&PassSystemManager::sAttendance_reward_free_get, &PassSystemManager::sAttendance_reward_paid_get,
                                   &PassSystemManager::sLevel_reward_free_get,      &PassSystemManager::sLevel_reward_paid_get,
                                   &PassSystemManager::sStage_reward_free_get,      &PassSystemManager::sStage_reward_paid_get};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(*statics[i], keys[i]->get()) << keys[i]->key;
}
