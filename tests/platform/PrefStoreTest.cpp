// Both stores must behave the same; the file store must also survive reopen, damage and
// crashes without losing or splitting what was written.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>

#include "TempDir.h"
#include "platform/PrefStore.h"

using namespace platform;
using testutil::TempDir;

namespace {

// Test parameter that picks the store: file true opens the SQLite store, false makes the memory
// one. The stream operator lets gtest print the name in its messages.
struct StoreKind {
  const char* name;
  bool file;
  friend std::ostream& operator<<(std::ostream& os, const StoreKind& k) { return os << k.name; }
};

class PrefStoreBoth : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override { Open(); }
  void Open() {
    // Closes the old store first; a plain assignment would open the same file a second time while
    // the first store still had it.
    store_.reset();
    store_ = GetParam().file ? OpenSqlitePrefStore(dir_.File("prefs.db")) : MakeMemoryPrefStore();
  }
  // The file store is reopened so values are checked as read back from disk.
  void Reopen() {
    // A new memory store would start empty, so that kind keeps its object and the checks after it
    // read the same one.
    if (GetParam().file) Open();
  }
  // Declared before store_ and so destroyed after it: the store goes while its folder object still
  // exists.
  TempDir dir_;
  std::unique_ptr<PrefStore> store_;
};

TEST_P(PrefStoreBoth, RoundTripsEachKind) {
  const int32_t ints[] = {0, 1, -1, INT32_MAX, INT32_MIN};
  // Includes the lowest finite float, the smallest normal one, the smallest denormal and negative
  // zero, all easily lost by a store that goes through short decimal text.
  const float floats[] = {0.1f, -3.4028235e38f, FLT_MIN, 1e-45f, 16777215.0f, 1e7f, -0.0f};
  // The explicit length keeps the zero byte; from a plain literal the string would end after "a".
  // "1E+07" checks that text resembling a number stays text.
  const std::string texts[] = {"", "한글 닉네임", std::string("a\0b", 3), std::string(10000, 'x'), "1E+07"};
  for (size_t i = 0; i < std::size(ints); ++i) store_->SetInt("i" + std::to_string(i), ints[i]);
  for (size_t i = 0; i < std::size(floats); ++i) store_->SetFloat("f" + std::to_string(i), floats[i]);
  for (size_t i = 0; i < std::size(texts); ++i) store_->SetString("t" + std::to_string(i), texts[i]);
  Reopen();
  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store_->GetInt("i" + std::to_string(i), 99), ints[i]);
  for (size_t i = 0; i < std::size(floats); ++i) {
    float got = store_->GetFloat("f" + std::to_string(i), 99.0f);
    EXPECT_EQ(got, floats[i]) << i;
    // -0.0f equals 0.0f, so the comparison above would not notice a lost sign.
    EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;  // bit-exact, not just close
  }
  for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(store_->GetString("t" + std::to_string(i), "fb"), texts[i]);
}

TEST_P(PrefStoreBoth, AbsentOrOtherKindGivesFallback) {
  store_->SetString("s", "5");
  store_->SetInt("i", 5);
  store_->SetFloat("f", 5.0f);
  Reopen();
  // Kinds are not converted: the text "5" is no int, and the int 5 below is no float.
  EXPECT_EQ(store_->GetInt("s", 7), 7);
  EXPECT_EQ(store_->GetFloat("i", 7.5f), 7.5f);
  EXPECT_EQ(store_->GetString("f", "fb"), "fb");
  EXPECT_EQ(store_->GetInt("missing", -3), -3);
  EXPECT_EQ(store_->GetString("missing", "fb"), "fb");
  // A key written again with another kind takes the new kind.
  store_->SetString("i", "now text");
  EXPECT_EQ(store_->GetInt("i", -1), -1);
  EXPECT_EQ(store_->GetString("i"), "now text");
}

TEST_P(PrefStoreBoth, HasKeyDeleteAndKeys) {
  store_->SetBatch({{"b", 1}, {"a", 2.5f}, {"c", std::string("x")}, {"d", 4}});
  Reopen();
  // Keys come back sorted, not in the order written: "b" went in before "a".
  EXPECT_EQ(store_->Keys(), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_TRUE(store_->HasKey("a"));
  EXPECT_FALSE(store_->HasKey("A"));
  store_->DeleteKey("a");
  // Deleting a key that does not exist is allowed and changes nothing.
  store_->DeleteKey("never-there");
  EXPECT_FALSE(store_->HasKey("a"));
  store_->DeleteKeys({"b", "c"});
  Reopen();
  EXPECT_EQ(store_->Keys(), (std::vector<std::string>{"d"}));
  store_->DeleteAll();
  Reopen();
  EXPECT_TRUE(store_->Keys().empty());
  EXPECT_FALSE(store_->HasKey("d"));
}

// Batches whose keys are neighbours, out of order, repeated, new beside old and with keys
// between them: each entry lands on its own key, the last write of a repeated key wins.
TEST_P(PrefStoreBoth, BatchesInAnyKeyOrderWriteEachEntryToItsKey) {
  store_->SetBatch({{"K", 1}, {"K_a", 2}, {"K_b", 3}, {"Z", 4}});
  // K_b appears twice, 30 and then 31, and must end at 31. K changes from int to text in the same
  // batch, and K_ab falls between two keys that exist already.
  store_->SetBatch({{"K", std::string("k")}, {"K_b", 30}, {"K_a", 20}, {"A", 5}, {"K_ab", 6}, {"K_b", 31}});
  EXPECT_EQ(store_->GetString("K"), "k");
  EXPECT_EQ(store_->GetInt("K_b"), 31);
  EXPECT_EQ(store_->GetInt("K_a"), 20);
  store_->SetBatch({{"K", 7}, {"K_a", 8}, {"K_ab", 9}, {"K_b", 10}, {"K_c", 11}, {"Z", 12}, {"A", 13}});
  Reopen();
  EXPECT_EQ(store_->Keys(), (std::vector<std::string>{"A", "K", "K_a", "K_ab", "K_b", "K_c", "Z"}));
  const std::pair<const char*, int> want[] = {{"A", 13}, {"K", 7}, {"K_a", 8}, {"K_ab", 9}, {"K_b", 10}, {"K_c", 11}, {"Z", 12}};
  for (const auto& [key, v] : want) EXPECT_EQ(store_->GetInt(key, -1), v) << key;
  store_->SetBatch({{"K_b", std::string("b")}, {"K_a", 1.5f}});
  EXPECT_EQ(store_->GetString("K_b"), "b");
  EXPECT_EQ(store_->GetFloat("K_a"), 1.5f);
}

TEST_P(PrefStoreBoth, KeysAreDataNotSql) {
  // Pasted into a statement, this key would close the quote and drop the table; it must act as an
  // ordinary name.
  const std::string key = "x'); DROP TABLE prefs; --";
  store_->SetInt(key, 3);
  store_->SetInt("other", 4);
  Reopen();
  EXPECT_EQ(store_->GetInt(key), 3);
  EXPECT_EQ(store_->GetInt("other"), 4);
}

// Several keys read at once give what the typed reads give, waiting writes and deletions
// included, across more keys than one file statement takes.
TEST_P(PrefStoreBoth, GetManyReadsWhatTheTypedReadsRead) {
  store_->SetBatch({{"i", 7}, {"f", 2.5f}, {"t", std::string("하루단")}, {"gone", 1}, {"big", std::string(300, 'x')}});
  store_->DeleteKey("gone");
  Reopen();
  // Slots answer keys by position: 1 is "f", 4 is "w" and 6 is "big". "w" is not written until the
  // group below.
  const std::vector<std::string_view> keys = {"i", "f", "t", "missing", "w", "gone", "big"};
  std::vector<PrefSlot> slots(keys.size());
  // Compares each slot with the three typed reads. Where the kind differs, both sides must give
  // the same fallback: for the int 7, the float line compares -9.5 with -9.5. A failed ASSERT
  // leaves only this lambda, not the whole test.
  auto check = [&](const char* when) {
    store_->GetMany(keys, slots);
    for (size_t k = 0; k < keys.size(); ++k) {
      const std::string key(keys[k]);
      ASSERT_EQ(slots[k].found, store_->HasKey(key)) << when << " " << key;
      if (!slots[k].found) continue;
      const PrefValue& v = slots[k].value;
      EXPECT_EQ(std::holds_alternative<int32_t>(v) ? std::get<int32_t>(v) : -99, store_->GetInt(key, -99)) << when << key;
      EXPECT_EQ(std::holds_alternative<float>(v) ? std::get<float>(v) : -9.5f, store_->GetFloat(key, -9.5f)) << when << key;
      EXPECT_EQ(std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "fb", store_->GetString(key, "fb")) << when << key;
    }
  };
  check("stored");
  // Without this, the check would also pass if both ways of reading found nothing.
  EXPECT_TRUE(slots[0].found && slots[2].found && slots[6].found);
  {
    // Holds the next three changes back until the block ends, so GetMany has to lay them over the
    // stored entries.
    PrefGroup waiting(*store_);
    store_->SetString("w", "waiting");
    store_->DeleteKey("f");
    store_->SetString("i", "now text");
    check("waiting");
    EXPECT_TRUE(slots[4].found);
    EXPECT_FALSE(slots[1].found);
  }
  Reopen();
  check("committed");
  EXPECT_EQ(std::get<std::string>(slots[0].value), "now text");
}

// Inside a read scope the store answers from one scan, and that scan follows every write the
// scope makes: single, grouped, deletions and a delete of everything.
TEST_P(PrefStoreBoth, ReadScopeFollowsItsOwnWrites) {
  store_->SetBatch({{"a", 1}, {"b", 2}, {"c", std::string("c")}});
  Reopen();
  {
    PrefReadScope scan(*store_);
    EXPECT_EQ(store_->GetInt("a"), 1);
    store_->SetInt("a", 5);
    store_->DeleteKey("b");
    EXPECT_EQ(store_->GetInt("a"), 5);
    EXPECT_FALSE(store_->HasKey("b"));
    {
      PrefReadScope nested(*store_);
      // Destroyed before the nested scope, so the grouped write ends while both read scopes are
      // open.
      PrefGroup group(*store_);
      store_->SetFloat("d", 0.5f);
      EXPECT_EQ(store_->GetFloat("d"), 0.5f);
    }
    // The inner scope has closed but the outer one has not, and it must still see the write made
    // inside.
    EXPECT_EQ(store_->GetFloat("d"), 0.5f);
    EXPECT_EQ(store_->GetString("c"), "c");
    store_->DeleteAll();
    EXPECT_FALSE(store_->HasKey("a"));
    // The scan is empty after DeleteAll, yet it must take up new keys.
    store_->SetString("e", "after");
    PrefSlot slot;
    std::string_view key = "e";
    // Passes one key and one slot as spans of length one.
    store_->GetMany({&key, 1}, {&slot, 1});
    EXPECT_TRUE(slot.found);
    EXPECT_EQ(store_->GetString("e"), "after");
  }
  Reopen();
  // Only "e" is left, so the deletion took effect before the write that followed it.
  EXPECT_EQ(store_->Keys(), (std::vector<std::string>{"e"}));
  EXPECT_EQ(store_->GetString("e"), "after");
}

// Runs every TEST_P above once for each store. The last argument names the runs, and gtest accepts
// only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Stores, PrefStoreBoth, ::testing::Values(StoreKind{"Memory", false}, StoreKind{"Sqlite", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Prefs, FallsBackToMemoryStoreWhenNoneInstalled) {
  // Needs a process in which no store is installed yet. HasPrefs only asks; the Prefs call below
  // is what installs the memory store.
  EXPECT_FALSE(HasPrefs());
  Prefs().SetInt("k", 3);
  EXPECT_TRUE(HasPrefs());
  EXPECT_EQ(Prefs().GetInt("k"), 3);
  TempDir dir;
  SetPrefs(OpenSqlitePrefStore(dir.File("p.db")));
  // Installing another store does not carry entries over, so the 3 written to the memory store is
  // gone.
  EXPECT_FALSE(Prefs().HasKey("k"));
  Prefs().SetInt("k", 4);
  SetPrefs(nullptr);
  EXPECT_FALSE(HasPrefs());
  // Opened apart from Prefs, the file still holds the 4, so removing the installed store did not
  // lose its last write.
  EXPECT_EQ(OpenSqlitePrefStore(dir.File("p.db"))->GetInt("k"), 4);
}

}  // namespace
