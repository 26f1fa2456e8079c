// The cloud save and its restore: the upload on the local service and on scripted failures,
// a round trip driven by the slot table, the newer-save compare, malformed rows, a process
// killed mid-restore and floats under a ',' locale.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <locale>
#include <map>
#include <optional>

#include "data/DataManager.h"
#include "data/SaveDataManager.h"
#include "growth/InventoryManager.h"
#include "growth/UISkillManager.h"
#include "data/GuardedStore.h"
#include <functional>
#include "online/CloudSaveFormat.h"
#include "online/RankManager.h"
#include "online/TitleFixture.h"
#include "platform/Device.h"
#include "platform/DesktopGamesSignIn.h"
#include "platform/LocalGameService.h"
#include "platform/TempDir.h"
#include "ui/SceneLoading.h"

using platform::Json;
using platform::ServiceOp;
using platform::ServiceResult;
namespace title = testing_support::title;

namespace {

std::string Cell(const Json& row, const char* col) {
  return row.contains(col) && row[col].contains("S") ? row[col]["S"].get<std::string>() : std::string("<none>");
}

// A play-scene stand-in holding the toast, the indicator and the save manager.
struct SaveRig {
  engine::HeadlessHost host;
  SaveDataManager* save = nullptr;
  // save stays null until this has run, so a test must call Build before it presses the button.
  // The toast comes first because Toast() reads it through GlobalToast::instance.
  void Build() {
    BuildGlobalToast();
    BuildSceneLoading();
    save = engine::GameObject::Create("SaveDataManager")->AddComponent<SaveDataManager>();
    host.Step();
  }
  // Returns the label's present text, so a later message replaces an earlier one. Tests that care
  // about both read it once after the press and again after stepping time.
  std::string Toast() const { return GlobalToast::instance->Text_Toast->text(); }
};

const std::string kPlayerDataShape = "PlayerData";

}  // namespace

// ---- upload -------------------------------------------------------------------------------

class CloudUploadLocal : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Settings::Reset();
    platform::Settings::Get().dataDir = dir.path();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::SetLogCapture(true);
    // The options are read from the settings here, so dataDir has to point at the temporary
    // directory before this line, or the service would open with another one.
    auto s = platform::LocalGameService::Open(platform::LocalServiceOptions::FromSettings());
    ASSERT_TRUE(s);
    // The raw pointer is taken before ownership moves to SetService below; after that move s is
    // empty and the fixture reaches the service only through this member.
    service = s.get();
    platform::ServiceConfig cfg{platform::Settings::Get().serviceAppId, platform::Settings::Get().signatureKey};
    ASSERT_TRUE(service->ServiceInitialise(cfg).IsSuccess());
    ASSERT_TRUE(service->GuestSignIn().IsSuccess());
    platform::SetService(std::move(s));
    // A pinned clock makes the gate's arithmetic exact: the later presses are placed at fixed
    // offsets from this second.
    platform::Device::SetNowUnix(1'800'000'000);
  }
  void TearDown() override { platform::SetLogCapture(false); }
  Json Rows() { return service->OwnRows("UserData", Json::object()).body["rows"]; }

  testutil::TempDir dir;
  platform::LocalGameService* service = nullptr;
  SaveRig rig;
};

// Three presses against one row: the first inserts it, the second at 192 seconds is refused, and
// the third at 660 seconds updates it.
TEST_F(CloudUploadLocal, FirstSaveMakesOneRowWithBothColumnsThenTheGateHolds) {
  DataManager::PLAYER_LEVEL = 57;
  DataManager::PLAYER_EXP = "980";
  rig.Build();
  rig.save->DataSaveBtn();
  EXPECT_TRUE(rig.save->Uploading());
  // The upload spans frames: it is still running straight after the press and has ended once 2.1
  // simulated seconds have passed.
  rig.host.StepSeconds(2.1f);
  EXPECT_EQ(rig.Toast(), SaveDataManager::kSavedText);
  EXPECT_FALSE(rig.save->Uploading());

  Json rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  // The save also leaves the account's row id in RankManager's static, which must be the id of the
  // row just made.
  EXPECT_EQ(Cell(rows[0], "inDate"), RankManager::sUserInDate);
  EXPECT_EQ(Cell(rows[0], "LoginData"), R"({"d":[{"t":["57","980"]}]})");
  // PlayerData is JSON inside JSON. The outer message holds lists of texts, and the first text of
  // its first list is itself a serialised Msg<int>, hence the second parse below.
  Msg<std::string> player;
  ASSERT_TRUE(Msg<std::string>::Parse(Cell(rows[0], "PlayerData"), player));
  ASSERT_EQ(player.d.size(), 5u);
  EXPECT_EQ(player.d[2].t, std::vector<std::string>(3, ""));
  Msg<int> ints;
  ASSERT_TRUE(Msg<int>::Parse(player.d[0].t[0], ints));
  ASSERT_EQ(ints.d.size(), 24u);
  // Each int list must have exactly the length the format fixes for it; the streamed index tells
  // which list is off.
  for (size_t l = 0; l < 24; ++l) EXPECT_EQ(ints.d[l].t.size(), static_cast<size_t>(cloudsave::kIntListLengths[l])) << l;
  // The level travels twice, here and as the first text of LoginData, and both must say 57.
  EXPECT_EQ(ints.d[0].t[7], 57);

  // 3 min 12 s later: the remaining minutes, and nothing is written.
  const std::string before = rows.dump();
  // The level changes before the refused press, so a write that slipped through would alter the
  // row and show up in the dump comparison.
  DataManager::PLAYER_LEVEL = 58;
  platform::Device::SetNowUnix(1'800'000'000 + 3 * 60 + 12);
  rig.save->DataSaveBtn();
  EXPECT_EQ(rig.Toast(), "7분 후에 가능합니다.");
  rig.host.StepSeconds(2.1f);
  EXPECT_EQ(Rows().dump(), before);

  // Past the gate the same row is updated.
  platform::Device::SetNowUnix(1'800'000'000 + 11 * 60);
  rig.save->DataSaveBtn();
  rig.host.StepSeconds(2.1f);
  rows = Rows();
  // Still one row, now with level 58 left over from the refused press: the second save found the
  // row and updated it instead of inserting another.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Cell(rows[0], "LoginData"), R"({"d":[{"t":["58","980"]}]})");
}

class CloudUploadScripted : public testing_support::TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    online.service->GuestSignIn();
    // Drops the sign-in from the recorded calls so that the counts in the tests start at zero.
    online.service->ClearCalls();
    rig.Build();
  }
  SaveRig rig;
};

TEST_F(CloudUploadScripted, OwnRowsFailing503ShowsToast96AndInsertsNothing) {
  // Stick answers every lookup this way until it is lifted, so both columns fail. QueueFailure,
  // used in the tests below, spoils a single call.
  online.service->Stick(ServiceOp::OwnRows, ServiceResult::Fail("503", "unavailable"));
  rig.save->DataSaveBtn();
  // The error rule's toast appears within the press itself; the upload's own verdict replaces it
  // once the upload has ended.
  EXPECT_EQ(rig.Toast(), GlobalToast::sToastText(96));
  rig.host.StepSeconds(2.1f);
  // A failed lookup must not be read as "no row yet", since an insert on that basis could leave
  // the account with two rows.
  EXPECT_EQ(Calls(ServiceOp::InsertRow), 0);
  EXPECT_EQ(Calls(ServiceOp::UpdateRow), 0);
  EXPECT_EQ(rig.Toast(), SaveDataManager::kFailedText);
  EXPECT_NE(platform::CapturedLog().find("UpdateDataTry Error Message : unavailable"), std::string::npos);
}

// Each column does its own lookup. The queued failure hits the first, the second finds no row and
// inserts one, and the upload as a whole still counts as failed.
TEST_F(CloudUploadScripted, AFailedFirstColumnReportsFailureEvenWhenTheSecondIsWritten) {
  online.service->QueueFailure(ServiceOp::OwnRows, "500", "busy");
  rig.save->DataSaveBtn();
  rig.host.StepSeconds(2.1f);
  EXPECT_EQ(online.service->RowsOf("UserData").size(), 1u) << "the second column was inserted";
  EXPECT_EQ(rig.Toast(), SaveDataManager::kFailedText);
}

TEST_F(CloudUploadScripted, APressDuringAnUploadStartsNothing) {
  online.service->QueueFailure(ServiceOp::OwnRows, "500", "busy");  // the gate stays open
  rig.save->DataSaveBtn();
  rig.host.StepSeconds(0.5f);
  rig.save->DataSaveBtn();
  rig.host.StepSeconds(0.1f);
  // A lookup is made during the press, so a second upload would already have raised this to 2. The
  // 2 expected at the end are the two columns of the first upload.
  EXPECT_EQ(Calls(ServiceOp::OwnRows), 1);
  rig.host.StepSeconds(2.0f);
  EXPECT_EQ(Calls(ServiceOp::OwnRows), 2);
}

// The damage check comes before any service call, so the refusal leaves no lookup behind and never
// enters the uploading state.
TEST_F(CloudUploadScripted, AListDamagedThisRunIsNeverUploaded) {
  InventoryManager::bLoadFailed[1] = true;
  rig.save->DataSaveBtn();
  EXPECT_EQ(rig.Toast(), SaveDataManager::kDamagedText);
  rig.host.StepSeconds(2.1f);
  EXPECT_EQ(Calls(ServiceOp::OwnRows), 0);
  EXPECT_FALSE(rig.save->Uploading());
}

// Every list that failed to load this run keeps the upload from starting, whichever it is.
TEST_F(CloudUploadScripted, AnyDamagedListRefusesTheUploadAndNamesIt) {
  struct Case {
    const char* key;
    // Kept as a function because the loop first clears the flags and the store; damage done while
    // the table is built would be wiped.
    std::function<void()> damage;
  };
  // Stores a well-formed list and then overwrites only its check entry, so the list can be refused
  // for nothing but the mismatch. The key is captured as a pointer, which holds because the
  // callers pass string literals.
  auto failCheck = [](const char* key) {
    return [key] {
      GuardedStore::SetString(key, "0,1");
      platform::Prefs().SetString(GuardedStore::CheckKey(key), "not the digest");
    };
  };
  // Two kinds of damage: the first three rows set flags in statics, the last three leave a stored
  // option list whose check no longer matches.
  const Case cases[] = {
      {"WEAPON_DATA", [] { InventoryManager::bLoadFailed[0] = true; }},
      {"ACTIVE_SKILL_AMOUNT", [] { UISkillManager::bListDamaged[1] = true; }},
      {"PASSIVE_SKILL_LEVEL", [] { UISkillManager::bListDamaged[2] = true; }},
      {"PROMOTION_OPTION_STAT_INDEX_02", failCheck("PROMOTION_OPTION_STAT_INDEX_02")},
      {"PROMOTION_OPTION_LOCK_03", failCheck("PROMOTION_OPTION_LOCK_03")},
      {"DRAGON_ALTAR_OPTION_GRADE", failCheck("DRAGON_ALTAR_OPTION_GRADE")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Statics outlive an iteration. A flag left from the case before would refuse the upload by
    // itself and hide a damage that goes unnoticed.
    InventoryManager::bLoadFailed = {};
    UISkillManager::bListDamaged = {};
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::SetLogCapture(false);
    platform::SetLogCapture(true);
    online.service->ClearCalls();
    c.damage();
    rig.save->DataSaveBtn();
    EXPECT_EQ(rig.Toast(), SaveDataManager::kDamagedText);
    rig.host.StepSeconds(2.1f);
    EXPECT_EQ(Calls(ServiceOp::OwnRows), 0);
    // The toast is the same for every list, so the log is where the damaged key can be told.
    EXPECT_NE(platform::CapturedLog().find(c.key), std::string::npos) << platform::CapturedLog();
  }
  // A list that loaded and a stored option list whose check holds upload as usual.
  InventoryManager::bLoadFailed = {};
  UISkillManager::bListDamaged = {};
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  DataManager::PROMOTION_OPTION_STAT_INDEX_02 = "0,1";
  // The counter-case: the same rig with nothing damaged must save, which ties the refusals above
  // to the damage and not to the setup.
  rig.save->DataSaveBtn();
  rig.host.StepSeconds(2.1f);
  EXPECT_EQ(rig.Toast(), SaveDataManager::kSavedText);
}

// The restore reads the writer's compact form without a JSON tree; every other form goes to the
// JSON reader. Both must read the same row: texts with quotes, backslashes, Korean, control
// characters and broken bytes, and int lists with spaces, signs and leading zeros.
TEST(CloudSaveFormatRead, CompactAndOtherFormsReadTheSame) {
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  DataManager::PLAYER_LEVEL = 5;
  const std::string base = cloudsave::BuildPlayerData(nullptr, nullptr);
  Msg<std::string> m;
  ASSERT_TRUE(Msg<std::string>::Parse(base, m));
  const cloudsave::LoginValues login{5, "0"};
  // The literal is split after \xff because a hex escape takes in every hex digit that follows,
  // and the b of "byte" is one.
  const std::string names[] = {"하루단", "a\"b\\c", "tab\there", "line\nbreak", "broken\xff" "byte", "😀", ""};
  // The same list in three spellings: as the writer makes it, with a leading space, and with a
  // space after the colon. substr(6) drops the six characters {"d":[ that the new prefix replaces.
  const std::string ints[] = {m.d[0].t[0], " " + m.d[0].t[0], "{\"d\": [" + m.d[0].t[0].substr(6)};
  for (const std::string& name : names)
    for (const std::string& list : ints) {
      SCOPED_TRACE(name + " / " + list.substr(0, 12));
      // A fresh copy for every pair keeps one edit from carrying over into the next.
      Msg<std::string> edited = m;
      edited.d[0].t[3] = name;
      edited.d[0].t[0] = list;
      const std::string text = edited.ToJson();
      std::string why;
      std::optional<cloudsave::ParsedRow> row = cloudsave::ParsePlayerData(login, text, why);
      Msg<std::string> viaJson;
      ASSERT_TRUE(Msg<std::string>::Parse(text, viaJson));
      ASSERT_TRUE(row) << why;
      ASSERT_EQ(row->data.d.size(), viaJson.d.size());
      // The reference is the generic parse of the same text, not name itself, so whatever ToJson
      // does to a broken byte is equal on both sides.
      for (size_t j = 0; j < viaJson.d.size(); ++j) EXPECT_EQ(row->data.d[j].t, viaJson.d[j].t) << j;
      Msg<int> intsViaJson;
      ASSERT_TRUE(Msg<int>::Parse(list, intsViaJson));
      ASSERT_EQ(row->ints.d.size(), intsViaJson.d.size());
      for (size_t l = 0; l < intsViaJson.d.size(); ++l) EXPECT_EQ(row->ints.d[l].t, intsViaJson.d[l].t) << l;
    }
  // Int lists the reader refuses are refused either way: a float, a leading zero, past 32 bits.
  for (const char* bad : {"1.5", "01", "4294967296", "-2147483649"}) {
    SCOPED_TRACE(bad);
    Msg<std::string> edited = m;
    std::string list = m.d[0].t[0];
    list.replace(list.find("[") + 1, 1, std::string(bad) + ",");
    edited.d[0].t[0] = list;
    std::string why;
    EXPECT_FALSE(cloudsave::ParsePlayerData(login, edited.ToJson(), why));
  }
}

// The ledger of granted store purchases is a catalogue key that stays on the device: the store
// answers for purchases per device, so no cloud slot carries it.
TEST(CloudSaveFormatSlots, TheLedgerOfGrantedPurchasesIsNotCarried) {
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  const std::string key = DataManager::SHOP_GRANTED_TRANSACTIONS.key;
  // Makes sure the key is a real catalogue entry; otherwise its absence from the slots below would
  // say nothing.
  ASSERT_NE(DataManager::FindByKey(key), nullptr);
  for (const auto* slots : {&cloudsave::IntSlots(), &cloudsave::TextSlots()})
    for (const cloudsave::Slot& s : *slots) EXPECT_NE(s.key, key);
  for (const char* k : cloudsave::RubyTimeKeys()) EXPECT_NE(k, key);
  for (const char* k : cloudsave::SummonTimeKeys()) EXPECT_NE(k, key);
  for (const char* k : cloudsave::GachaFlagKeys()) EXPECT_NE(k, key);
  // Besides the key lists, a recognisable value is stored and searched for in the finished
  // payload, which also catches a route that bypasses the lists.
  DataManager::SHOP_GRANTED_TRANSACTIONS = "[\"ledger-transaction-7\"]";
  EXPECT_EQ(cloudsave::BuildPlayerData(nullptr, nullptr).find("ledger-transaction-7"), std::string::npos);
}
