// The restore at sign-in: the slot-table round trip, the compare, malformed rows, a killed
// restore and floats written under a ',' locale.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <locale>

#include "data/DataManager.h"
#include "data/SaveDataManager.h"
#include "battle/BuffManager.h"
#include "economy/MissionManager.h"
#include "growth/ArtifactManager.h"
#include "online/CloudSaveFormat.h"
#include "online/TitleFixture.h"
#include "platform/TempDir.h"

using platform::Json;
using platform::ServiceOp;
namespace title = testing_support::title;

namespace {

// A table of one row whose two saves are JSON texts inside "S" cells, as the title reads them
// back.
Json Row(const std::string& login, const std::string& player) {
  return Json::array({Json{{"inDate", {{"S", "row-1"}}}, {"LoginData", {{"S", login}}}, {"PlayerData", {{"S", player}}}}});
}

// Returns a reference, so it cannot use ASSERT. An unknown key is reported as a failure and
// answered with an empty entry, which lets the calling loop go on without a null pointer.
const StoredPropertyInfo& Info(const std::string& key) {
  const StoredPropertyInfo* p = DataManager::FindByKey(key);
  EXPECT_NE(p, nullptr) << key;
  static const StoredPropertyInfo none{"", "", StoredKind::Int};
  return p ? *p : none;
}

// Distinct values in every slot, written where the writer reads them.
struct Distinct {
  // List and index are both encoded in the value, so a slot restored into the wrong place shows
  // up: list 14, index 3 gives 3 + 1400 + 3 = 1406. This holds while indexes stay below 100.
  static int IntOf(const cloudsave::Slot& s) { return 3 + s.list * 100 + s.index; }
  // Pending slots get digits because the restore rejects amounts that are not numbers; index 5
  // gives "7005". Float slots get a quarter fraction, such as 16.25 for index 15, which a float
  // holds exactly, so the test can compare with equality.
  static std::string TextOf(const cloudsave::Slot& s) {
    if (s.use == cloudsave::Use::Pending) return std::to_string(7000 + s.index);
    if (s.use == cloudsave::Use::Float) return platform::FormatFloat(1.25f + static_cast<float>(s.index));
    return "text-" + std::to_string(s.index);
  }
  // The save writer takes some values from the store and others from live statics. Each slot is
  // therefore written to its stored or special place first and then to its live variable, if it
  // has one. Setting just one side could let the writer save a stale value.
  static void Write() {
    using cloudsave::Use;
    for (const cloudsave::Slot& s : cloudsave::IntSlots()) {
      const int v = IntOf(s);
      // These branches come before the general one because their values have a home of their own,
      // such as a static or an artifact array, and are not set through the key lookup.
      if (s.use == Use::RankOnly) DataManager::PLAYER_rank = v;
      else if (s.use == Use::DeviceKind) LoginManager::iLoginIndex = v;
      else if (s.list == 14) ArtifactManager::m_iSetArtifactLevel[static_cast<size_t>(s.index)] = v;
      else if (s.list == 15) ArtifactManager::m_iSetArtifactCount[static_cast<size_t>(s.index)] = v;
      else if (s.list == 0 && s.index == 59) DataManager::equip_weapon_index = v;
      else if (s.list == 0 && s.index == 60) DataManager::equip_ring_index = v;
      else if (s.list == 0 && s.index == 61) DataManager::equip_necklase_index = v;
      else DataManager::SetInt(Info(s.key), v);
      if (int* live = cloudsave::LiveIntOf(s)) *live = v;
    }
    for (const cloudsave::Slot& s : cloudsave::TextSlots()) {
      const std::string v = TextOf(s);
      // The tests on `use` must come before those on the index, and the equipment texts at 24 to
      // 26 before the general SetText.
      if (s.use == Use::Name) DataManager::TempPlayerName = v;
      else if (s.use == Use::Code) DataManager::TempPlayerCode = v;
      else if (s.index == 24) DataManager::weapon_data = v;
      else if (s.index == 25) DataManager::ring_data = v;
      else if (s.index == 26) DataManager::necklase_data = v;
      else if (s.use == Use::Float) DataManager::SetFloat(Info(s.key), *platform::ParseFloat(v));
      else DataManager::SetText(Info(s.key), v);
      if (std::string* live = cloudsave::LiveTextOf(s)) *live = v;
      if (float* live = cloudsave::LiveFloatOf(s)) *live = *platform::ParseFloat(v);
    }
  }
};

// Each test follows the same path: put a local save in the store, give the service a "UserData"
// row, sign in through the title, then look at SaveDataManager's pending values and at the store.
// The row has to be set before SignIn, since the title reads it on its way to Game Start.
class CloudRestore : public testing_support::TitleTest {
 protected:
  // A returning guest at level 1 with experience "0"; the title signs in by itself.
  void LocalStart(int level = 1, const std::string& exp = "0") {
    // The defaults are the lowest level and experience the tests use, so a save built at a higher
    // level wins the comparison.
    ReturningGuest();
    DataManager::NEW_PLAYER = 1;
    DataManager::PLAYER_LEVEL = level;
    DataManager::PLAYER_EXP = exp;
  }
  // Signs in and waits for Game Start; the time from the own-row read to the button.
  float SignIn() {
    OpenTitle();
    // Negative until the first frame on which the own-row read has been counted. The count must
    // start at zero, so a second sign-in in one test needs a new SetUp before it; otherwise the
    // old read would be timed.
    float readAt = -1;
    const bool shown = host.StepUntil([&] {
      if (readAt < 0 && Calls(ServiceOp::OwnRows) > 0) readAt = engine::Time::time;
      return Shown(title::kGameStartBtn);
    }, 8);
    EXPECT_TRUE(shown);
    return engine::Time::time - readAt;
  }
  // Reads every key as text, int and float together, because the store's key list does not tell
  // the kind. Two snapshots are equal when they have the same keys and all three readings match.
  std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> m;
    for (const std::string& k : platform::Prefs().Keys()) {
      if (k.ends_with("_encryption_check") || k.ends_with("_used_key")) continue;  // drawn anew per write
      m[k] = platform::Prefs().GetString(k) + "|" + std::to_string(platform::Prefs().GetInt(k)) + "|" +
             std::to_string(platform::Prefs().GetFloat(k));
    }
    return m;
  }
};

}  // namespace

TEST_F(CloudRestore, RoundTripThroughTheSlotTable) {
  Distinct::Write();
  // Set after Write, which fills the level's slot like the others. Level 40 against the local
  // level 1 makes the cloud save win.
  DataManager::PLAYER_LEVEL = 40;
  const std::string login = cloudsave::BuildLoginData();
  const std::string player = cloudsave::BuildPlayerData(nullptr, nullptr);

  // A fresh install on another device.
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  // Statics outlive the change of store. Without clearing them, the values left by Write could
  // pass for restored ones.
  DataManager::PLAYER_rank = 0;
  ArtifactManager::m_iSetArtifactLevel.fill(0);
  ArtifactManager::m_iSetArtifactCount.fill(0);
  LocalStart();
  // Two local values that the restore must leave alone; they are checked again at the end.
  DataManager::SAFE_TIME = 1234;
  DataManager::PLAYER_GOLD = "5";
  online.service->SetRows("UserData", Row(login, player));
  SignIn();

  using cloudsave::Use;
  EXPECT_TRUE(SaveDataManager::bLoadFlag);
  for (const cloudsave::Slot& s : cloudsave::IntSlots()) {
    const int v = Distinct::IntOf(s);
    // Slots differ in where the restore puts them: the level waits in a static, the rank goes to
    // its own static, the sign-in kind is not taken over, and the rest land in the store under
    // their key.
    switch (s.use) {
      case Use::PendingLevel: EXPECT_EQ(SaveDataManager::iLoadPlayerLevel, 40); break;
      case Use::RankOnly: EXPECT_EQ(DataManager::PLAYER_rank, v); break;
      case Use::DeviceKind: EXPECT_EQ(DataManager::LOGIN_INDEX.get(), 2) << "this device's sign-in kind stays"; break;
      default: EXPECT_EQ(DataManager::GetInt(Info(s.key)), v) << s.key; break;
    }
  }
  for (const cloudsave::Slot& s : cloudsave::TextSlots()) {
    const std::string v = Distinct::TextOf(s);
    switch (s.use) {
      // Pending amounts do not reach the store here; they are checked one by one below.
      case Use::Pending: break;
      case Use::ClearOffline: EXPECT_EQ(DataManager::OFFLINE_REWARD_GET_TIME.get(), ""); break;
      case Use::Float: EXPECT_EQ(DataManager::GetFloat(Info(s.key)), *platform::ParseFloat(v)) << s.key; break;
      default: EXPECT_EQ(DataManager::GetText(Info(s.key)), v) << s.key; break;
    }
  }
  // The expected texts come from the slot index: 3 and 4 for the name and code, then 7000 plus 5,
  // 6, 11 and 13 for the pending amounts.
  EXPECT_EQ(DataManager::TempPlayerName, "text-3");
  EXPECT_EQ(DataManager::TempPlayerCode, "text-4");
  EXPECT_EQ(SaveDataManager::sLoadPlayerExp, "7005");
  EXPECT_EQ(SaveDataManager::sLoadPlayerGold, "7006");
  EXPECT_EQ(SaveDataManager::sLoadPlayerMileage, "7011");
  EXPECT_EQ(SaveDataManager::sLoadPlayerMedal, "7013");
  EXPECT_EQ(DataManager::PLAYER_GOLD.get(), "5") << "stays local until the play scene applies it";
  EXPECT_EQ(DataManager::SAFE_TIME.get(), 1234);
  // The saved 40 is held as pending, so the stored level is still the local one.
  EXPECT_EQ(DataManager::PLAYER_LEVEL.get(), 1);
  // Reloaded by the title loader, which holds a level to its artifact's max.
  EXPECT_EQ(ArtifactManager::m_iSetArtifactLevel[3],
            std::min(Distinct::IntOf({14, 3, "", Use::Artifact}), ArtifactManager::iArtifactMaxLevel[3]))
      << "title statics reloaded";
}

TEST_F(CloudRestore, CompareByLevelThenExperienceAndGameStartFollowsIn2_1s) {
  struct Case {
    int localLevel;
    const char* localExp;
    int serverLevel;
    const char* serverExp;
    bool restore;
  };
  // Level decides first and experience only breaks a tie: 21 beats 20 at equal experience, "5001"
  // beats "5000" at level 21, but level 22 with "0" keeps its save against level 21 with "999999".
  // Equal saves are not restored.
  const Case cases[] = {
      {20, "0", 21, "0", true},      {21, "5000", 21, "5001", true}, {21, "5000", 21, "5000", false},
      {21, "5000", 21, "4999", false}, {22, "0", 21, "999999", false}, {1, "0", 1, "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.localLevel) + "/" + c.localExp + " vs " + std::to_string(c.serverLevel) + "/" + c.serverExp);
    // Gives each case a new store and a new service, so neither the previous save nor its call
    // counts carry over.
    SetUp();
    LocalStart(c.localLevel, c.localExp);
    // The writer reads the current player, so the server's values are put in place while the row
    // is built and then replaced by the local ones.
    DataManager::PLAYER_LEVEL = c.serverLevel;
    DataManager::PLAYER_EXP = c.serverExp;
    const std::string login = cloudsave::BuildLoginData();
    const std::string player = cloudsave::BuildPlayerData(nullptr, nullptr);
    DataManager::PLAYER_LEVEL = c.localLevel;
    DataManager::PLAYER_EXP = c.localExp;
    online.service->SetRows("UserData", Row(login, player));
    const float delay = SignIn();
    EXPECT_EQ(SaveDataManager::bLoadFlag, c.restore);
    // Allows two frames, about 0.033 s, because both ends of the delay are seen only at frame
    // steps. The delay is the same with and without a restore.
    EXPECT_NEAR(delay, LoginManager::kStartGroupDelay, 2.0f / 60);
    EXPECT_EQ(DataManager::PLAYER_LEVEL.get(), c.localLevel);
    // Leaves the title so the next case loads it afresh. The flag is a static that SetUp does not
    // touch, so a restored case would otherwise mark the next one as restored too.
    host.LoadScene(0);
    SaveDataManager::bLoadFlag = false;
  }
}

TEST_F(CloudRestore, MalformedRowsKeepTheLocalSave) {
  LocalStart();
  // The good save is made at level 9 while the cases start locally at level 1. It would win the
  // comparison, so a case that is not restored was turned down for its damage and not for its
  // level.
  DataManager::PLAYER_LEVEL = 9;
  const std::string goodLogin = cloudsave::BuildLoginData();
  const std::string good = cloudsave::BuildPlayerData(nullptr, nullptr);
  Json parsed = *platform::ParseJson(good);
  // Edits a copy, so the damage of one case does not reach the next.
  auto with = [&](auto edit) {
    Json j = parsed;
    edit(j);
    return platform::DumpJson(j);
  };
  // The int lists are JSON text held inside a cell of the outer JSON. They have to be parsed,
  // edited and written back as text before the outer object is dumped.
  auto withInts = [&](auto edit) {
    return with([&](Json& j) {
      Json ints = *platform::ParseJson(j["d"][0]["t"][0].get<std::string>());
      edit(ints);
      j["d"][0]["t"][0] = platform::DumpJson(ints);
    });
  };
  struct Case {
    const char* name;
    Json rows;
  };
  // Each row breaks one thing: a missing cell, bad JSON, a short list, a wrong type or a number
  // out of range. 4294967296 is 2 to the 32nd, which would become 0 if cut to 32 bits; 3000000000
  // is above the int maximum of 2147483647, and 1e30 does not fit 64 bits either.
  const Case cases[] = {
      {"no LoginData", Json::array({Json{{"inDate", {{"S", "r"}}}, {"PlayerData", {{"S", good}}}}})},
      {"no PlayerData", Json::array({Json{{"inDate", {{"S", "r"}}}, {"LoginData", {{"S", goodLogin}}}}})},
      {"LoginData bad JSON", Row("{\"d\":[", good)},
      {"LoginData number cell", Json::array({Json{{"inDate", {{"S", "r"}}}, {"LoginData", {{"N", "5"}}}, {"PlayerData", {{"S", good}}}}})},
      {"level 0", Row(R"({"d":[{"t":["0","5"]}]})", good)},
      {"level past 32 bits", Row(R"({"d":[{"t":["4294967296","5"]}]})", good)},
      {"experience 12a", Row(R"({"d":[{"t":["9","12a"]}]})", good)},
      {"experience empty", Row(R"({"d":[{"t":["9",""]}]})", good)},
      {"short LoginData", Row(R"({"d":[{"t":["9"]}]})", good)},
      {"PlayerData bad JSON", Row(goodLogin, "{\"d\":[{\"t\":")},
      {"PlayerData four lists", Row(goodLogin, with([](Json& j) { j["d"].erase(4); }))},
      {"d[0] short", Row(goodLogin, with([](Json& j) { j["d"][0]["t"].erase(49); }))},
      {"d[3] short", Row(goodLogin, with([](Json& j) { j["d"][3]["t"].erase(2); }))},
      {"wrong type in d[1]", Row(goodLogin, with([](Json& j) { j["d"][1]["t"][0] = 5; }))},
      {"ints bad JSON", Row(goodLogin, with([](Json& j) { j["d"][0]["t"][0] = "{"; }))},
      {"23 int lists", Row(goodLogin, withInts([](Json& j) { j["d"].erase(23); }))},
      {"I[16] short", Row(goodLogin, withInts([](Json& j) { j["d"][16]["t"].erase(0); }))},
      {"int past 32 bits", Row(goodLogin, withInts([](Json& j) { j["d"][3]["t"][0] = 3000000000LL; }))},
      {"int past 64 bits", Row(goodLogin, withInts([](Json& j) { j["d"][3]["t"][0] = 1e30; }))},
      {"amount 12a", Row(goodLogin, with([](Json& j) { j["d"][0]["t"][6] = "12a"; }))},
      {"amount empty", Row(goodLogin, with([](Json& j) { j["d"][0]["t"][13] = ""; }))},
      {"float bad", Row(goodLogin, with([](Json& j) { j["d"][0]["t"][15] = "1.5x"; }))},
      {"flags short", Row(goodLogin, with([](Json& j) { j["d"][4]["t"][0] = R"({"d":[{"t":[1,2]}]})"; }))},
      {"level in ints 0", Row(goodLogin, withInts([](Json& j) { j["d"][0]["t"][7] = 0; }))},
  };
  // What the title itself leaves in the store when no cloud row exists.
  SetUp();
  LocalStart();
  DataManager::SAFE_TIME = 55;
  online.service->SetRows("UserData", Json::array());
  SignIn();
  // Taken after a sign-in with an empty table, because the title writes to the store itself.
  // Comparing with the store from before sign-in would blame the restore for those writes.
  const auto before = Snapshot();
  host.LoadScene(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    LocalStart();
    // Same value as in the baseline run; a different one would make the snapshots differ.
    DataManager::SAFE_TIME = 55;
    online.service->SetRows("UserData", c.rows);
    const float delay = SignIn();
    EXPECT_NEAR(delay, LoginManager::kStartGroupDelay, 2.0f / 60);
    EXPECT_FALSE(SaveDataManager::bLoadFlag);
    // Many cases are damaged late in the save, so this also shows that the slots before the damage
    // were not written.
    EXPECT_EQ(Snapshot(), before);
    EXPECT_NE(platform::CapturedLog().find("Cloud save not restored"), std::string::npos);
    EXPECT_EQ(Toast(), LoginManager::kBadCloudSaveText);
    host.LoadScene(0);
  }
  // Extra lists past d[4] and I[23], and longer lists, are ignored: the restore runs.
  SetUp();
  LocalStart();
  // Both layers are lengthened: a sixth outer list, one more text in d[1] and one more int list.
  online.service->SetRows("UserData", Row(goodLogin, with([&](Json& j) {
                                            j["d"].push_back(Json{{"t", Json::array({"x"})}});
                                            j["d"][1]["t"].push_back("extra");
                                            Json ints = *platform::ParseJson(j["d"][0]["t"][0].get<std::string>());
                                            ints["d"].push_back(Json{{"t", Json::array({1})}});
                                            j["d"][0]["t"][0] = platform::DumpJson(ints);
                                          })));
  SignIn();
  EXPECT_TRUE(SaveDataManager::bLoadFlag);
}

TEST_F(CloudRestore, AmountsRestoreAsTextsAndANegativeArtifactKeepsItsValue) {
  LocalStart();
  DataManager::PLAYER_LEVEL = 9;
  // A leading minus is accepted in an amount, unlike the "12a" and empty texts of the malformed
  // cases.
  DataManager::PLAYER_GOLD = "-12";
  // The writer takes artifacts from these arrays. They count from 0 and the stored names from 1,
  // so index 2 is ARTIFACT_LEVEL_03 and index 5 is ARTIFACT_COUNT_06.
  ArtifactManager::m_iSetArtifactLevel[2] = 6;
  ArtifactManager::m_iSetArtifactCount[5] = 8;
  const std::string login = cloudsave::BuildLoginData();
  const std::string player = cloudsave::BuildPlayerData(nullptr, nullptr);
  DataManager::PLAYER_LEVEL = 1;
  DataManager::PLAYER_GOLD = "0";
  // The save carries 6 and 8 for these two, yet a stored negative value must survive the restore.
  DataManager::ARTIFACT_LEVEL_03 = -1;
  DataManager::ARTIFACT_COUNT_06 = -1;
  online.service->SetRows("UserData", Row(login, player));
  SignIn();
  ASSERT_TRUE(SaveDataManager::bLoadFlag);
  EXPECT_EQ(SaveDataManager::sLoadPlayerGold, "-12");
  EXPECT_EQ(DataManager::ARTIFACT_LEVEL_03.get(), -1);
  EXPECT_EQ(DataManager::ARTIFACT_COUNT_06.get(), -1);
}

// Runs without the title and calls AutoLoadData directly. Both the writing and the reading happen
// under the comma locale, where ordinary formatting would give "1234,5".
TEST(CloudRestoreLocale, FloatsSavedUnderACommaLocaleRestoreTheSame) {
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  DataManager::PLAYER_LEVEL = 3;
  DataManager::ADS_BUFF_TIME_01 = 1234.5f;
  DataManager::ADS_BUFF_TIME_02 = 0.125f;
  BuffManager::fAdsBuffTime[0] = 1234.5f;  // as the title loads them; the writer reads these
  BuffManager::fAdsBuffTime[1] = 0.125f;
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because the text returned by setlocale may be overwritten by the next call.
  const std::string saved = old ? old : "C";
  if (!std::setlocale(LC_ALL, "de_DE.utf8")) GTEST_SKIP() << "no de_DE locale here";
  // Sets the C++ global locale too, so streams are covered as well as the C formatting functions.
  std::locale::global(std::locale("de_DE.utf8"));
  const std::string player = cloudsave::BuildPlayerData(nullptr, nullptr);
  const std::string login = cloudsave::BuildLoginData();
  Msg<std::string> m;
  ASSERT_TRUE(Msg<std::string>::Parse(player, m));
  // Both numbers are exact in binary, so their shortest texts are known and the point can be
  // checked literally.
  EXPECT_EQ(m.d[0].t[15], "1234.5");
  EXPECT_EQ(m.d[0].t[16], "0.125");
  // With an empty store, the two buff times can come back only from the row. Level 1 lets the
  // level 3 save win.
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  DataManager::PLAYER_LEVEL = 1;
  LoginManager lm;
  EXPECT_TRUE(lm.AutoLoadData(0, 1, Row(login, player)));
  EXPECT_EQ(DataManager::ADS_BUFF_TIME_01.get(), 1234.5f);
  EXPECT_EQ(DataManager::ADS_BUFF_TIME_02.get(), 0.125f);
  // This order matters: setting the C++ global to a named locale also sets the C locale, here to
  // "C", so the saved one has to be put back last.
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, saved.c_str());
}

// A process killed while restoring, again and again, reopens with every restored key from one
// and the same restore: never half of one.
TEST(CloudRestoreCrash, KilledRestoreReopensFullyOldOrFullyNew) {
  using cloudsave::Use;
  // Builds a save in which every plain stored int equals `round`, so a single number tells which
  // restore a key came from. Both saves have level 2, and a restore leaves the stored level as it
  // is, so the two can replace each other again and again.
  auto rowOf = [](int round) {
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    for (const cloudsave::Slot& s : cloudsave::IntSlots()) {
      if (s.use != Use::Store) continue;
      DataManager::SetInt(Info(s.key), round);
      if (int* live = cloudsave::LiveIntOf(s)) *live = round;
    }
    DataManager::PLAYER_LEVEL = 2;
    DataManager::equip_weapon_index = DataManager::equip_ring_index = DataManager::equip_necklase_index = round;
    // Set in the store and in the live variable; it stands for the text slots in the final check.
    DataManager::TUTORIAL_COUNT = std::to_string(round);
    MissionManager::sTutorialCount = std::to_string(round);
    return Row(cloudsave::BuildLoginData(), cloudsave::BuildPlayerData(nullptr, nullptr));
  };
  // Built before the fork, so the child starts with both rows ready and spends its time restoring.
  const Json rows[2] = {rowOf(1), rowOf(2)};
  // Microseconds between the child's signal and the kill, varied from 0 to 20 ms so that it can
  // land at different points of a restore.
  for (int delay : {0, 900, 4000, 20000}) {
    testutil::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      // Opened after the fork, since an SQLite connection must not be carried into a child
      // process. The parent opens the file only when the child is gone.
      platform::SetPrefs(platform::OpenSqlitePrefStore(path));
      LoginManager lm;
      // Has no exit, so the child never returns into the test framework. It alternates the rows
      // until it is killed.
      for (int round = 0;; ++round) {
        lm.AutoLoadData(0, 1, rows[round % 2]);
        // The byte is sent after the fourth restore, so the file holds at least one complete
        // restore before the parent may kill.
        if (round == 3) {
          char c = 1;
          (void)!write(fds[1], &c, 1);
        }
      }
    }
    // Without closing its own write end, the parent would wait forever in read if the child died
    // early; now read returns 0 and the assertion fails.
    close(fds[1]);
    char c = 0;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    close(fds[0]);
    usleep(static_cast<useconds_t>(delay));
    // SIGKILL cannot be caught, so the child gets no chance to finish or flush a restore.
    kill(pid, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so its file locks are released before the store is
    // opened again.
    waitpid(pid, &status, 0);

    platform::SetPrefs(platform::OpenSqlitePrefStore(path));
    // One key names the restore that survived, 1 or 2, and all the others must agree. If it reads
    // 2 and another key reads 1, the restore was applied by halves.
    const int first = DataManager::UPGRADE_STAT_POINT.get();
    ASSERT_TRUE(first == 1 || first == 2) << first;
    for (const cloudsave::Slot& s : cloudsave::IntSlots()) {
      if (s.use != Use::Store) continue;
      ASSERT_EQ(DataManager::GetInt(Info(s.key)), first) << s.key << " after " << delay;
    }
    EXPECT_EQ(DataManager::TUTORIAL_COUNT.get(), std::to_string(first));
  }
}
