/*
 * Tests the saved player values: the catalogue that gives each one a name, a key and a kind, and
 * the reads and writes that go through it. Values are written by property, by catalogue entry or
 * by key, then compared with the raw store beneath, where each written value takes three entries.
 * Writing to the raw store directly is how the tests damage a value, since that leaves its check
 * out of date. The fixture supplies a memory store, which the tests that write values depend on.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <string>

#include "StoreFixture.h"
#include "data/DataManager.h"
#include "platform/BigInteger.h"
#include "platform/Log.h"

using DataManagerTest = MemoryStoreTest;

// An amount stored from its number reads back as the text it would have been stored as.
TEST_F(DataManagerTest, AmountsStoreTheirDecimalText) {
  using platform::BigInteger;
  // The values sit on the edges of what a built-in number can hold: the largest long, one above
  // it, one below the smallest, and powers hundreds of digits long. A shortcut for small amounts
  // would have to hand over correctly at these points.
  const BigInteger values[] = {0, 1, -1, 304360, BigInteger(LONG_MAX), BigInteger(LONG_MAX) + BigInteger(1),
                               BigInteger(LONG_MIN) - BigInteger(1), BigInteger::Pow(10, 300),
                               -BigInteger::Pow(7, 400), BigInteger(12)};
  for (const BigInteger& v : values) {
    DataManager::PLAYER_GOLD.setAmount(v);
    // The property takes a number but reads back as text, so sign and digits must match the
    // number's own decimal form exactly.
    EXPECT_EQ(DataManager::PLAYER_GOLD.get(), v.ToString());
  }
}

TEST(DataManagerCatalogue, KindsAndKeysAreThoseOfTheStore) {
  std::map<StoredKind, int> kinds;
  std::set<std::string> keys, names;
  for (const auto& p : DataManager::Properties()) {
    ++kinds[p.kind];
    keys.insert(p.key);
    names.insert(p.name);
  }
  // The 379 player values and the ledger of granted store purchases.
  EXPECT_EQ(DataManager::Properties().size(), 380u);
  // Sets drop duplicates, so a size equal to the number of entries proves that no two share a key,
  // and the next line proves the same for names.
  EXPECT_EQ(keys.size(), 380u);
  EXPECT_EQ(names.size(), 380u);
  // The five counts add up to the total: 155 + 170 + 3 + 40 + 12 = 380. An entry moved to another
  // kind therefore changes two of them.
  EXPECT_EQ(kinds[StoredKind::Int], 155);
  EXPECT_EQ(kinds[StoredKind::MaskedInt], 170);
  EXPECT_EQ(kinds[StoredKind::Float], 3);
  EXPECT_EQ(kinds[StoredKind::Text], 40);
  EXPECT_EQ(kinds[StoredKind::MaskedText], 12);

  std::map<std::string, std::string> renamed;
  for (const auto& p : DataManager::Properties())
    if (std::string(p.name) != p.key) renamed[p.name] = p.key;
  // The whole map is compared, so a new mismatch between name and key fails as surely as a lost
  // one. The odd spellings are the keys in the store, and correcting one would leave values saved
  // under it unread.
  EXPECT_EQ(renamed, (std::map<std::string, std::string>{
                         {"PLAYER_CODE", "USER_CODE"},
                         {"PLAYER_RANK", "MY_RANK"},
                         {"DRAGONKINGSROOM_SELECT_STAGE", "DRAONGKINGSROOM_SELECT_STAGE"},
                         {"DRAGONKINGSROOM_CLEAR_STAGE", "DRAONGKINGSROOM_CLEAR_STAGE"},
                         {"DRAGONKINGSROOM_TICKET", "DRAONGKINGSROOM_TICKET"},
                     }));
}

TEST(DataManagerCatalogue, SpellingsOfTheFamilies) {
  // The families number their keys in different ways, such as _1, _01 and 03_06. Code that builds
  // a key from an index must use the form of its own family.
  const char* present[] = {"SUMMON_ADS_GACHA_COUNT_1", "SUMMON_ADS_GACHA_DAY_3", "SUMMON_ADS_GACHA_TIME_01",
                           "QUICK_SKILL_INDEX_03_06", "COLLECTION_NECK_AMOUNT_24", "NECKLASE_DATA",
                           "DRAGONKINGSROOM_ADS_ENTER", "MOUNTAINDESTROYD_GET_REWARD", "ARTIFACT_COUNT_14",
                           "SHOP_BUY_DAY_12", "COLLECTION_TICKET_BUY_MONTH_04", "ADS_BUFF_TIME_03",
                           "SHOP_GRANTED_TRANSACTIONS"};
  for (const char* k : present) EXPECT_NE(DataManager::FindByKey(k), nullptr) << k;
  // These are near misses: wrong padding, an index past the end of a family, a stray underscore,
  // and property names whose key is spelled differently.
  const char* absent[] = {"SUMMON_ADS_GACHA_COUNT_01", "PLAYER_CODE", "MY_RANK_", "DRAGONKINGSROOM_TICKET",
                          "QUICK_SKILL_INDEX_04_01", "ARTIFACT_LEVEL_15"};
  for (const char* k : absent) EXPECT_EQ(DataManager::FindByKey(k), nullptr) << k;
  EXPECT_EQ(DataManager::FindByName("ADS_BUFF_TIME_02")->kind, StoredKind::Float);
  EXPECT_EQ(DataManager::FindByName("PLAYER_GOLD")->kind, StoredKind::MaskedText);
}

TEST_F(DataManagerTest, RenamedPropertiesWriteOnlyTheirKey) {
  DataManager::PLAYER_CODE = "guest-123";
  EXPECT_TRUE(store().HasKey("USER_CODE"));
  // The value has a companion entry for its check, and that must follow the renamed key too, or
  // the value would fail its check when read.
  EXPECT_TRUE(store().HasKey("USER_CODE_encryption_check"));
  EXPECT_FALSE(store().HasKey("PLAYER_CODE"));
  EXPECT_EQ(DataManager::PLAYER_CODE.get(), "guest-123");

  DataManager::DRAGONKINGSROOM_TICKET = 3;
  EXPECT_EQ(store().GetInt("DRAONGKINGSROOM_TICKET"), 3);
  EXPECT_FALSE(store().HasKey("DRAGONKINGSROOM_TICKET"));
  DataManager::PLAYER_RANK = 9;
  EXPECT_EQ(store().GetInt("MY_RANK"), 9);
  DataManager::DRAGONKINGSROOM_ADS_ENTER = 2;
  // This property keeps its name as its key, although it shares its prefix with the renamed ones,
  // so the rename can't be applied to the whole family.
  EXPECT_EQ(store().GetInt("DRAGONKINGSROOM_ADS_ENTER"), 2);
}

TEST_F(DataManagerTest, PropertiesReadZeroUntilWrittenAndThenTheValue) {
  // The casts go through each property's conversion operator, the same path as the plain
  // assignments further down.
  EXPECT_EQ(static_cast<int>(DataManager::PLAYER_LEVEL), 0);
  EXPECT_EQ(static_cast<float>(DataManager::ADS_BUFF_TIME_01), 0.0f);
  EXPECT_EQ(static_cast<std::string>(DataManager::PLAYER_GOLD), "");

  DataManager::PLAYER_LEVEL = 12;
  DataManager::ADS_BUFF_TIME_01 = 61.25f;
  DataManager::PLAYER_GOLD = std::string("123456789012345678901234567890");
  // Adding to a value that was never written starts from 0, so the result is 3.
  DataManager::UPGRADE_STAT_POINT += 3;
  int level = DataManager::PLAYER_LEVEL;
  float t = DataManager::ADS_BUFF_TIME_01;
  std::string gold = DataManager::PLAYER_GOLD;
  EXPECT_EQ(level, 12);
  EXPECT_EQ(t, 61.25f);
  EXPECT_EQ(gold, "123456789012345678901234567890");
  EXPECT_EQ(DataManager::UPGRADE_STAT_POINT.get(), 3);

  // A value that fails its check reads as zero again.
  store().SetInt("PLAYER_LEVEL", 99);
  // Only the value entry was replaced, so its check no longer matches and the 99 must not come
  // through.
  EXPECT_EQ(DataManager::PLAYER_LEVEL.get(), 0);
}

TEST_F(DataManagerTest, WalkingTheTableReachesEveryKey) {
  // Each property gets its own number, its position plus one, so two properties that shared a
  // place in the store would show as a wrong value on the second walk.
  int n = 0;
  for (const auto& p : DataManager::Properties()) {
    switch (p.kind) {
      case StoredKind::Int: case StoredKind::MaskedInt: DataManager::SetInt(p, ++n); break;
      // The added half shows that a float is kept as a float, since a trip through an integer
      // would lose it.
      case StoredKind::Float: DataManager::SetFloat(p, static_cast<float>(++n) + 0.5f); break;
      case StoredKind::Text: case StoredKind::MaskedText: DataManager::SetText(p, std::to_string(++n)); break;
    }
  }
  // Each property leaves three entries, so 380 properties make 1140.
  EXPECT_EQ(store().Keys().size(), 3u * 380u);
  n = 0;
  for (const auto& p : DataManager::Properties()) {
    ++n;
    if (IsIntKind(p.kind)) EXPECT_EQ(DataManager::GetInt(p), n) << p.key;
    else if (IsTextKind(p.kind)) EXPECT_EQ(DataManager::GetText(p), std::to_string(n)) << p.key;
    else EXPECT_EQ(DataManager::GetFloat(p), static_cast<float>(n) + 0.5f) << p.key;
  }
  // A call of the wrong kind neither reads nor writes.
  const auto* gold = DataManager::FindByName("PLAYER_GOLD");
  DataManager::SetInt(*gold, 5);
  EXPECT_EQ(DataManager::GetInt(*gold), 0);
  // The pointer's distance from the start of the table gives the position, and one more gives the
  // number written in the walk. It relies on FindByName returning a pointer into that same table.
  EXPECT_EQ(DataManager::PLAYER_GOLD.get(), std::to_string(static_cast<int>(gold - DataManager::Properties().data()) + 1));
}

// Keys built from an index reach the store through the catalogue; a key outside it is refused
// and named in the log, so nothing is stored under a key the catalogue does not list.
TEST_F(DataManagerTest, ByKeyReachesOnlyCatalogueKeys) {
  // These three calls use a key of each broad kind, an int, a float and a text, and give the
  // refused calls below a known starting state.
  DataManager::SetInt("ARTIFACT_LEVEL_07", 12);
  DataManager::SetFloat("ADS_BUFF_TIME_02", 61.5f);
  DataManager::SetText("SHOP_GRANTED_TRANSACTIONS", "[\"t-1\"]");
  EXPECT_EQ(DataManager::ARTIFACT_LEVEL_07.get(), 12);
  EXPECT_EQ(DataManager::GetInt("ARTIFACT_LEVEL_07"), 12);
  EXPECT_EQ(DataManager::GetFloat(std::string("ADS_BUFF_TIME_02")), 61.5f);
  EXPECT_EQ(DataManager::GetText("SHOP_GRANTED_TRANSACTIONS"), "[\"t-1\"]");
  EXPECT_EQ(store().Keys().size(), 3u * 3u);

  // The capture starts after the good writes, so the names found in the log come from the refused
  // calls.
  platform::SetLogCapture(true);
  DataManager::SetInt("ARTIFACT_LEVEL_15", 3);  // one past the family
  DataManager::SetText("SHOP_GRANTED_TRANSACTION", "x");
  DataManager::SetInt("SHOP_GRANTED_TRANSACTIONS", 4);  // a text key written as an int
  EXPECT_EQ(DataManager::GetInt("ARTIFACT_LEVEL_15"), 0);
  EXPECT_EQ(DataManager::GetText("SHOP_GRANTED_TRANSACTIONS"), "[\"t-1\"]");
  // Still nine entries, so none of the refused calls added a value or a check of its own.
  EXPECT_EQ(store().Keys().size(), 3u * 3u);
  const std::string log = platform::CapturedLog();
  platform::SetLogCapture(false);
  EXPECT_NE(log.find("ARTIFACT_LEVEL_15"), std::string::npos) << log;
  // The space after the name matters. Without it the search would also match the longer key
  // SHOP_GRANTED_TRANSACTIONS, which is misused just above and may be in the log as well.
  EXPECT_NE(log.find("SHOP_GRANTED_TRANSACTION "), std::string::npos) << log;
}

TEST_F(DataManagerTest, AfterDeleteAllEveryPropertyReadsZeroOrEmpty) {
  for (const auto& p : DataManager::Properties()) {
    // A value other than zero is written to each property first, so a zero or empty read later
    // must come from the deletion.
    if (IsIntKind(p.kind)) DataManager::SetInt(p, 7);
    else if (IsTextKind(p.kind)) DataManager::SetText(p, "7");
    else DataManager::SetFloat(p, 7.0f);
  }
  // Deleting removes the checks along with the values, so the reads below meet absent entries and
  // not damaged ones.
  store().DeleteAll();
  EXPECT_TRUE(store().Keys().empty());
  for (const auto& p : DataManager::Properties()) {
    if (IsIntKind(p.kind)) EXPECT_EQ(DataManager::GetInt(p), 0) << p.key;
    else if (IsTextKind(p.kind)) EXPECT_EQ(DataManager::GetText(p), "") << p.key;
    else EXPECT_EQ(DataManager::GetFloat(p), 0.0f) << p.key;
  }
}

// The title loader tells "never written" from "written but damaged" for each kind.
TEST_F(DataManagerTest, HasKeyAndFailsCheckTellAbsentIntactAndDamaged) {
  const auto& newPlayer = *DataManager::FindByKey("NEW_PLAYER");
  const auto& gold = *DataManager::FindByKey("PLAYER_GOLD");
  for (const auto* p : {&newPlayer, &gold}) {
    EXPECT_FALSE(DataManager::HasKey(*p)) << p->key;
    // An absent value must not count as damaged, or a new player would be taken for one with a
    // broken save.
    EXPECT_FALSE(DataManager::FailsCheck(*p)) << p->key;
  }
  DataManager::SetInt(newPlayer, -1);  // a stored -1 is intact, not a fallback
  // Empty text is a written value as well, so having the key can't be judged from whether the text
  // is empty.
  DataManager::SetText(gold, "");
  for (const auto* p : {&newPlayer, &gold}) {
    EXPECT_TRUE(DataManager::HasKey(*p)) << p->key;
    EXPECT_FALSE(DataManager::FailsCheck(*p)) << p->key;
  }
  store().SetInt("NEW_PLAYER", 7);          // value edited behind the check
  store().SetString("PLAYER_GOLD", "999");  // likewise
  // Both kinds must report the damage here, as a plain read would give the same zero or empty
  // result as a value never written.
  EXPECT_TRUE(DataManager::FailsCheck(newPlayer));
  EXPECT_TRUE(DataManager::FailsCheck(gold));
}
