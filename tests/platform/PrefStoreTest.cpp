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

struct StoreKind {
  const char* name;
  bool file;
  friend std::ostream& operator<<(std::ostream& os, const StoreKind& k) { return os << k.name; }
};

class PrefStoreBoth : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override { Open(); }
  void Open() {
    store_.reset();
    store_ = GetParam().file ? OpenSqlitePrefStore(dir_.File("prefs.db")) : MakeMemoryPrefStore();
  }
  // The file store is reopened so values are checked as read back from disk.
  void Reopen() {
    if (GetParam().file) Open();
  }
  TempDir dir_;
  std::unique_ptr<PrefStore> store_;
};

TEST_P(PrefStoreBoth, RoundTripsEachKind) {
  const int32_t ints[] = {0, 1, -1, INT32_MAX, INT32_MIN};
  const float floats[] = {0.1f, -3.4028235e38f, FLT_MIN, 1e-45f, 16777215.0f, 1e7f, -0.0f};
  const std::string texts[] = {"", "한글 닉네임", std::string("a\0b", 3), std::string(10000, 'x'), "1E+07"};
  for (size_t i = 0; i < std::size(ints); ++i) store_->SetInt("i" + std::to_string(i), ints[i]);
  for (size_t i = 0; i < std::size(floats); ++i) store_->SetFloat("f" + std::to_string(i), floats[i]);
  for (size_t i = 0; i < std::size(texts); ++i) store_->SetString("t" + std::to_string(i), texts[i]);
  Reopen();
  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store_->GetInt("i" + std::to_string(i), 99), ints[i]);
  for (size_t i = 0; i < std::size(floats); ++i) {
    float got = store_->GetFloat("f" + std::to_string(i), 99.0f);
    EXPECT_EQ(got, floats[i]) << i;
    EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;  // bit-exact, not just close
  }
  for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(store_->GetString("t" + std::to_string(i), "fb"), texts[i]);
}

TEST_P(PrefStoreBoth, AbsentOrOtherKindGivesFallback) {
  store_->SetString("s", "5");
  store_->SetInt("i", 5);
  store_->SetFloat("f", 5.0f);
  Reopen();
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
  EXPECT_EQ(store_->Keys(), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_TRUE(store_->HasKey("a"));
  EXPECT_FALSE(store_->HasKey("A"));
  store_->DeleteKey("a");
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

TEST_P(PrefStoreBoth, KeysAreDataNotSql) {
  const std::string key = "x'); DROP TABLE prefs; --";
  store_->SetInt(key, 3);
  store_->SetInt("other", 4);
  Reopen();
  EXPECT_EQ(store_->GetInt(key), 3);
  EXPECT_EQ(store_->GetInt("other"), 4);
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefStoreBoth, ::testing::Values(StoreKind{"Memory", false}, StoreKind{"Sqlite", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Prefs, FallsBackToMemoryStoreWhenNoneInstalled) {
  EXPECT_FALSE(HasPrefs());
  Prefs().SetInt("k", 3);
  EXPECT_TRUE(HasPrefs());
  EXPECT_EQ(Prefs().GetInt("k"), 3);
  TempDir dir;
  SetPrefs(OpenSqlitePrefStore(dir.File("p.db")));
  EXPECT_FALSE(Prefs().HasKey("k"));
  Prefs().SetInt("k", 4);
  SetPrefs(nullptr);
  EXPECT_FALSE(HasPrefs());
  EXPECT_EQ(OpenSqlitePrefStore(dir.File("p.db"))->GetInt("k"), 4);
}

}  // namespace
