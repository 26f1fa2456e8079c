/*
 * Checks that a guarded write stores three entries, the value, a digest under "_encryption_check"
 * and a key index under "_used_key", and that a guarded read gives the value back only while the
 * three agree. The tests write through GuardedStore, then inspect or alter the raw entries through
 * store() and read again. Stored digests are compared with ExpectedDigest, which builds them
 * separately from the configured constants. The parameterised suite repeats the round trips and
 * the tampering on a memory store, a file store and a file store with a read scope open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "../platform/TempDir.h"
#include "StoreFixture.h"
#include "data/GuardedStore.h"
#include "platform/Settings.h"
#include "platform/Text.h"

namespace {

using GuardedStoreTest = MemoryStoreTest;

// Joins the kind word, the private key, the check key at i and the value text with underscores and
// takes the MD5 in hex. The settings are read at each call, so a test that changes them gets
// digests for the new constants. i is used as a subscript without a check and must be a valid
// index into checkKeys.
std::string ExpectedDigest(const std::string& word, int i, const std::string& valueText) {
  const auto& s = platform::Settings::Get();
  return platform::Md5Hex(word + "_" + s.privateKey + "_" + s.checkKeys[static_cast<size_t>(i)] + "_" + valueText);
}

}  // namespace

// A float's text is its thousandths rounded down and then written with at most seven significant
// digits. Rounding down is why -0.0004f, which is -0.4 thousandths, gives "-1" while 0.0004f gives
// "0". 9999.999f still fits in seven digits, but 10000.0f needs eight and turns to the exponent
// form "1E+07".
TEST(GuardedStoreValueText, FloatsAndInts) {
  struct Case { float v; const char* text; };
  const Case floats[] = {
      {1.5f, "1500"}, {0.0004f, "0"}, {12345.678f, "1.234568E+07"}, {0.0f, "0"},
      {-1.5f, "-1500"}, {-0.0004f, "-1"}, {1.5004f, "1500"}, {9999.999f, "9999999"}, {10000.0f, "1E+07"},
  };
  for (const auto& c : floats) EXPECT_EQ(GuardedStore::ValueText(c.v), c.text) << c.v;
  EXPECT_EQ(GuardedStore::ValueText(0), "0");
  EXPECT_EQ(GuardedStore::ValueText(250), "250");
  EXPECT_EQ(GuardedStore::ValueText(-5), "-5");
}

TEST_F(GuardedStoreTest, WriteStoresValueCheckAndKeyIndex) {
  GuardedStore::SetInt("K", -5);
  ASSERT_TRUE(store().HasKey("K_encryption_check"));
  ASSERT_TRUE(store().HasKey("K_used_key"));
  int i = store().GetInt("K_used_key", -1);
  // These bounds must be asserted before the digest is built, because the index becomes a
  // subscript into the check keys.
  ASSERT_GE(i, 0);
  ASSERT_LT(i, 5);
  std::string check = store().GetString("K_encryption_check");
  EXPECT_EQ(check, ExpectedDigest("int", i, "-5"));
  EXPECT_EQ(check.size(), 32u);
  // The digest must be lower-case hex, since a check whose letters have been upper-cased is
  // rejected on reading.
  EXPECT_EQ(check.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(GuardedStore::GetInt("K"), -5);

  GuardedStore::SetFloat("F", 12345.678f);
  // The digest covers the float's value text and not its full precision: 12345.678f is 12345678
  // thousandths, shortened to "1.234568E+07".
  EXPECT_EQ(store().GetString("F_encryption_check"), ExpectedDigest("float", store().GetInt("F_used_key"), "1.234568E+07"));
  GuardedStore::SetString("S", "하루단 \"x\"");
  // Text enters the digest as it stands, with its quotes and non-ASCII characters unescaped.
  EXPECT_EQ(store().GetString("S_encryption_check"), ExpectedDigest("string", store().GetInt("S_used_key"), "하루단 \"x\""));
}

// Writes reuse their entries from write to write: a long text, then an int, a short text and a
// float on the same and on other keys, singly and in one batch, each leave exactly their own
// value, check and key index, with nothing left over from the write before.
TEST_F(GuardedStoreTest, SuccessiveWritesOfEveryKindLeaveOnlyTheirOwnEntries) {
  const std::string longText(200, 'g');
  struct Write {
    const char* key;
    int kind;  // 0 int, 1 float, 2 text
    int i;
    float f;
    std::string text;
  };
  // The order matters: PLAYER_GOLD goes from long text to int to short text to float, so each
  // write has to replace an entry of another kind or length. X goes from an empty text to the
  // largest int.
  const Write writes[] = {
      {"PLAYER_GOLD", 2, 0, 0, longText},      {"PLAYER_GOLD", 0, -7, 0, ""},
      {"PLAYER_GOLD", 2, 0, 0, "304360"},      {"A_MUCH_LONGER_KEY_THAN_SIXTEEN", 1, 0, 1.5f, ""},
      {"X", 2, 0, 0, ""},                      {"PLAYER_GOLD", 1, 0, 12345.678f, ""},
      {"PLAYER_EXP", 2, 0, 0, "1128"},         {"X", 0, 2147483647, 0, ""},
  };
  // The first pass writes each item straight to the store and checks it at once. The second only
  // queues the items in the batch and examines its entries after the loop, without applying them
  // to the store.
  for (int batched = 0; batched < 2; ++batched) {
    GuardedStore::Batch batch;
    for (const Write& w : writes) {
      if (w.kind == 0) batched ? batch.Int(w.key, w.i) : GuardedStore::SetInt(w.key, w.i);
      if (w.kind == 1) batched ? batch.Float(w.key, w.f) : GuardedStore::SetFloat(w.key, w.f);
      if (w.kind == 2) batched ? batch.Text(w.key, w.text) : GuardedStore::SetString(w.key, w.text);
      if (batched) continue;
      const std::string key = w.key;
      // The default -1 is not a valid index.
      const int index = store().GetInt(key + "_used_key", -1);
      const std::string check = store().GetString(key + "_encryption_check");
      if (w.kind == 0) {
        EXPECT_EQ(store().GetInt(key, -1), w.i);
        EXPECT_EQ(check, ExpectedDigest("int", index, std::to_string(w.i))) << key;
      } else if (w.kind == 1) {
        EXPECT_EQ(store().GetFloat(key, -1), w.f);
        EXPECT_EQ(check, ExpectedDigest("float", index, GuardedStore::ValueText(w.f))) << key;
      } else {
        // The default "-" tells a stored empty text from a missing entry, which an empty default
        // would hide.
        EXPECT_EQ(store().GetString(key, "-"), w.text);
        EXPECT_EQ(check, ExpectedDigest("string", index, w.text)) << key;
      }
    }
    if (!batched) continue;
    // Keys() counts guarded writes, not raw entries, and a key written again counts again:
    // PLAYER_GOLD appears four times among the eight writes.
    ASSERT_EQ(batch.Keys(), std::size(writes));
    for (size_t n = 0; n < std::size(writes); ++n) {
      const Write& w = writes[n];
      const auto& e = batch.Entries();
      // Each write adds three consecutive entries in the order value, check, index, so write n
      // starts at 3 * n; write 2 takes entries 6, 7 and 8. Repeated keys are not merged, which
      // keeps this arithmetic valid.
      EXPECT_EQ(e[3 * n].key, w.key);
      EXPECT_EQ(e[3 * n + 1].key, std::string(w.key) + "_encryption_check");
      EXPECT_EQ(e[3 * n + 2].key, std::string(w.key) + "_used_key");
      // std::get throws if the variant holds another type, so this also requires the index to be
      // stored as an int32_t.
      const int index = std::get<int32_t>(e[3 * n + 2].value);
      const std::string text = w.kind == 0 ? std::to_string(w.i) : w.kind == 1 ? GuardedStore::ValueText(w.f) : w.text;
      const char* word = w.kind == 0 ? "int" : w.kind == 1 ? "float" : "string";
      EXPECT_EQ(std::get<std::string>(e[3 * n + 1].value), ExpectedDigest(word, index, text)) << n;
      if (w.kind == 0) {
        EXPECT_EQ(std::get<int32_t>(e[3 * n].value), w.i);
      } else if (w.kind == 1) {
        EXPECT_EQ(std::get<float>(e[3 * n].value), w.f);
      } else {
        EXPECT_EQ(std::get<std::string>(e[3 * n].value), w.text);
      }
    }
  }
}

TEST_F(GuardedStoreTest, RoundTripsAndMissingKeys) {
  EXPECT_EQ(GuardedStore::GetInt("never"), 0);
  EXPECT_EQ(GuardedStore::GetFloat("never"), 0.0f);
  EXPECT_EQ(GuardedStore::GetString("never"), "");
  EXPECT_EQ(GuardedStore::GetInt("never", 7), 7);
  EXPECT_FALSE(GuardedStore::HasKey("never"));

  GuardedStore::SetFloat("F", 1.5f);
  EXPECT_EQ(store().GetFloat("F"), 1.5f);
  EXPECT_EQ(GuardedStore::GetFloat("F"), 1.5f);
  GuardedStore::SetString("S", "");
  // A stored empty text is a real value and must not be replaced by the fallback.
  EXPECT_EQ(GuardedStore::GetString("S", "fallback"), "");
  EXPECT_TRUE(GuardedStore::HasKey("S"));
}

TEST_F(GuardedStoreTest, KeyIndexIsDrawnAnewAtEveryWrite) {
  std::set<int> seen;
  // If the five indexes are drawn evenly, the chance that one is absent after 200 writes is about
  // 5 * 0.8^200, near 2e-19, so the count below is stable although the draws are random.
  for (int n = 0; n < 200; ++n) {
    GuardedStore::SetInt("K", 42);
    seen.insert(store().GetInt("K_used_key"));
    ASSERT_EQ(GuardedStore::GetInt("K"), 42);
  }
  EXPECT_EQ(seen.size(), 5u);
}

TEST_F(GuardedStoreTest, FloatChangedBelowItsThousandthStillPasses) {
  GuardedStore::SetFloat("F", 1.5f);
  // Writes to the raw store, so the check still belongs to 1.5f. 1.5004f has the same value text
  // "1500" and passes, and the read returns the altered float; 1.501f falls in another thousandth
  // and fails.
  store().SetFloat("F", 1.5004f);
  EXPECT_EQ(GuardedStore::GetFloat("F"), 1.5004f);
  store().SetFloat("F", 1.501f);
  EXPECT_EQ(GuardedStore::GetFloat("F"), 0.0f);
}

TEST_F(GuardedStoreTest, ChecksFollowTheConfiguredConstants) {
  GuardedStore::SetInt("K", 1);
  // A changed private key applies to reads at once: the entry written under the old one no longer
  // matches and reads as 0 until it is written again.
  platform::Settings::Get().privateKey = "AnotherPrivateKey123";
  EXPECT_EQ(GuardedStore::GetInt("K"), 0);
  GuardedStore::SetInt("K", 1);
  EXPECT_EQ(GuardedStore::GetInt("K"), 1);
}

TEST_F(GuardedStoreTest, DeleteKeyRemovesAllThreeEntries) {
  GuardedStore::SetInt("K", 3);
  // "KEEP" begins with "K", so a deletion that matched by prefix would remove it too.
  GuardedStore::SetInt("KEEP", 4);
  GuardedStore::DeleteKey("K");
  EXPECT_FALSE(store().HasKey("K"));
  EXPECT_FALSE(store().HasKey("K_encryption_check"));
  EXPECT_FALSE(store().HasKey("K_used_key"));
  EXPECT_EQ(GuardedStore::GetInt("KEEP"), 4);
}

// The memory store, the file store, and the file store inside a read scope (as the title
// reads): a guarded read takes the value and both companions through each path.
enum class StorePath { Memory, File, FileInReadScope };
// Gives the suffix for the parameterised test names, which may hold only letters, digits and
// underscores.
std::string StorePathName(StorePath p) {
  return p == StorePath::Memory ? "Memory" : p == StorePath::File ? "File" : "FileInReadScope";
}

class GuardedStoreEachStore : public ::testing::TestWithParam<StorePath> {
 protected:
  // The read scope must open last, because it is built on whichever store Prefs() returns at that
  // moment.
  void SetUp() override {
    platform::Settings::Reset();
    if (GetParam() == StorePath::Memory) platform::SetPrefs(platform::MakeMemoryPrefStore());
    else platform::SetPrefs(platform::OpenSqlitePrefStore(dir_.File("prefs.db")));
    if (GetParam() == StorePath::FileInReadScope) scan_.emplace(platform::Prefs());
  }
  // Undoes the setup in reverse: the scope ends while its store is still installed, and the file
  // store is replaced before dir_ is destroyed with the fixture.
  void TearDown() override {
    scan_.reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
  }
  platform::PrefStore& store() { return platform::Prefs(); }
  testutil::TempDir dir_;
  // Optional so that only the read-scope variant opens one and TearDown can end it ahead of the
  // store.
  std::optional<platform::PrefReadScope> scan_;
};

// Each read of a stored value passes a fallback that differs from that value, so a failed check
// cannot look like a success. This matters most for the empty text under "E".
TEST_P(GuardedStoreEachStore, EachKindRoundTripsThroughItsCheck) {
  GuardedStore::SetInt("I", -250);
  GuardedStore::SetFloat("F", 12345.678f);
  GuardedStore::SetString("S", "하루단 \"x\"");
  GuardedStore::SetString("E", "");
  EXPECT_EQ(GuardedStore::GetInt("I", 1), -250);
  EXPECT_EQ(GuardedStore::GetFloat("F", 1), 12345.678f);
  EXPECT_EQ(GuardedStore::GetString("S", "fb"), "하루단 \"x\"");
  EXPECT_EQ(GuardedStore::GetString("E", "fb"), "");
  EXPECT_EQ(GuardedStore::GetInt("never", 7), 7);
  // Read as another kind, a value fails its check.
  EXPECT_EQ(GuardedStore::GetString("I", "fb"), "fb");
  EXPECT_EQ(GuardedStore::GetInt("S", 7), 7);
}

// Each way of tampering makes the key read as its fallback, and nothing is repaired.
TEST_P(GuardedStoreEachStore, TamperedEntriesReadAsFallback) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; each receives the
    // raw store and alters one entry of "K".
    void (*tamper)(platform::PrefStore&);
  };
  const Case cases[] = {
      {"value edited", [](platform::PrefStore& s) { s.SetInt("K", 999); }},
      {"check deleted", [](platform::PrefStore& s) { s.DeleteKey("K_encryption_check"); }},
      {"check upper-cased", [](platform::PrefStore& s) {
         std::string c = s.GetString("K_encryption_check");
         // Changes only the letters a to f. The digest still denotes the same number, so this case
         // requires the comparison to be case-sensitive.
         for (auto& ch : c) ch = static_cast<char>(toupper(ch));
         s.SetString("K_encryption_check", c);
       }},
      {"other key index", [](platform::PrefStore& s) { s.SetInt("K_used_key", (s.GetInt("K_used_key") + 1) % 5); }},
      {"index out of range", [](platform::PrefStore& s) { s.SetInt("K_used_key", 7); }},
      {"negative index", [](platform::PrefStore& s) { s.SetInt("K_used_key", -1); }},
      {"value deleted", [](platform::PrefStore& s) { s.DeleteKey("K"); }},
  };
  for (const auto& c : cases) {
    // Rewriting "K" restores all three entries, so each case starts from a valid state whatever
    // the previous one changed or deleted.
    GuardedStore::SetInt("K", 250);
    c.tamper(store());
    // Reading with -1 and then without a fallback shows that the caller's fallback is returned,
    // not a fixed zero.
    EXPECT_EQ(GuardedStore::GetInt("K", -1), -1) << c.what;
    EXPECT_EQ(GuardedStore::GetInt("K"), 0) << c.what;
  }
  // A failed read leaves the entries as they are.
  GuardedStore::SetString("S", "abc");
  store().SetString("S", "abd");
  EXPECT_EQ(GuardedStore::GetString("S"), "");
  EXPECT_EQ(store().GetString("S"), "abd");
  EXPECT_TRUE(store().HasKey("S_encryption_check"));
}

INSTANTIATE_TEST_SUITE_P(Stores, GuardedStoreEachStore,
                         ::testing::Values(StorePath::Memory, StorePath::File, StorePath::FileInReadScope),
                         [](const auto& info) { return StorePathName(info.param); });

