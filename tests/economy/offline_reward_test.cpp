// The offline reward: what a start pays for the time away, measured on the server's clock, and
// the heartbeat that keeps time played from being paid again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "battle/StageFormulas.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Utility.h"
#include "economy/RewardManager.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "platform/Device.h"
#include "platform/GameService.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/ScriptedGameService.h"
#include "platform/Settings.h"
#include "platform/Statics.h"
#include "platform/service/LocalServiceFixture.h"
#include "scenes/PlayScene.h"

using platform::BigInteger;
using platform::DateTime;

namespace {

constexpr int64_t kNow = 1798372800;  // 2026-12-27 12:00 UTC

// The local form earlier saves hold, and the UTC form the game writes.
std::string LocalText(int64_t unix) { return platform::FormatDateTime(DateTime::FromUnixSeconds(unix)); }
std::string UtcText(int64_t unix) { return platform::FormatServiceTime(unix); }

// Runs the test in a fixed-offset time zone and puts the machine's back afterwards.
class Zone {
 public:
  explicit Zone(const char* tz) {
    if (const char* was = std::getenv("TZ")) old_ = was;
    had_ = std::getenv("TZ") != nullptr;
    Set(tz);
  }
  ~Zone() {
    if (had_) Set(old_.c_str());
    else {
      unsetenv("TZ");
      tzset();
    }
  }
  static void Set(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

class OfflineRewardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(7);
    platform::ResetAllStatics();
    for (const TextProperty* p : {&DataManager::PLAYER_GOLD, &DataManager::PLAYER_EXP, &DataManager::PLAYER_ENCHANTSTONE})
      *p = "0";
    auto s = std::make_unique<platform::ScriptedGameService>();
    service = s.get();
    service->SetServerTime(kNow);
    platform::SetService(std::move(s));
    platform::SetLogCapture(true);
  }
  void TearDown() override {
    host.reset();
    platform::SetService(nullptr);
    platform::SetLogCapture(false);
  }

  // Builds the record and the reward manager with its popup; the start step runs on the first
  // frame.
  void Start() {
    host = std::make_unique<engine::HeadlessHost>();
    {
    engine::BuildScope scope;
    PlaySceneSetup setup;
    setup.Only<CharacterInfo, RewardManager>();
    setup.battleWorld = false;
    PlayScene scene = BuildPlayScene(setup);
    reward = scene.get<RewardManager>();
    info = scene.get<CharacterInfo>();
    engine::GameObject* popup = engine::GameObject::Create("OffLinePopUp");
    popup->SetActive(false);
    reward->obj_OffLineRewardPopUp = popup;
    auto label = [popup](const char* n) { return engine::GameObject::Create(n, popup)->AddComponent<engine::Text>(); };
    reward->text_OfflineTime = label("Time");
    for (int i = 0; i < 3; ++i) reward->text_OffLineRewardAmount[i] = label("Amount");
    }
  }
  void Run() { host->Step(3); }
  bool Shown() const { return reward->obj_OffLineRewardPopUp->activeSelf(); }
  std::string Stored() const { return DataManager::OFFLINE_REWARD_GET_TIME; }

  platform::ScriptedGameService* service = nullptr;
  std::unique_ptr<engine::HeadlessHost> host;
  RewardManager* reward = nullptr;
  CharacterInfo* info = nullptr;
};

}  // namespace

TEST_F(OfflineRewardTest, PaysTheMinutesAwayAsTheTableSays) {
  struct Case {
    const char* name;
    int64_t awaySeconds;
    int stagesCleared;
    int paidMinutes;  // 0: nothing paid
    const char* timeLabel;
    int stonesPerMinute;  // F0(0.08 x stage); the minimum of 1 applies to the total
  };
  const Case cases[] = {
      {"an hour at stage 1", 3600, 0, 60, "1시간 0분", 0},
      {"4:59 is under five minutes", 299, 0, 0, "", 0},
      {"exactly five minutes", 300, 0, 5, "5분", 0},
      {"4.98 minutes rounds to 5 but is under 5.0", 299, 0, 0, "", 0},
      {"three days pay one day", 3 * 86400, 0, 1440, "24시간 0분", 0},
      {"1440.4 minutes round to 1440", 86424, 0, 1440, "24시간 0분", 0},
      {"6 stages: 0.48 rounds to 0, at least 1 stone", 3600, 6, 60, "1시간 0분", 0},
      {"7 stages: 0.56 rounds to 1 a minute", 3600, 7, 60, "1시간 0분", 1},
      {"250 stages: 20 a minute", 3600, 250, 60, "1시간 0분", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    StageManager::iStageClearIndex = c.stagesCleared;
    DataManager::OFFLINE_REWARD_GET_TIME = LocalText(kNow - c.awaySeconds);
    Start();
    Run();
    EXPECT_EQ(Stored(), UtcText(kNow)) << "the next absence is measured from this start";
    EXPECT_EQ(reward->offline_reward_current_time, DateTime::FromUnixSeconds(kNow));
    if (c.paidMinutes == 0) {
      EXPECT_FALSE(Shown());
      EXPECT_EQ(info->CurrentGold(), BigInteger(0));
      EXPECT_EQ(info->CurrentEnchantStone(), BigInteger(0));
      TearDown();
      continue;
    }
    int s = c.stagesCleared == 0 ? 1 : c.stagesCleared;
    BigInteger sec(c.paidMinutes * 60);
    BigInteger gold = StageFormulas::EnemyGetBaseGold(s) * BigInteger(70) * sec / BigInteger(100);
    BigInteger exp = StageFormulas::EnemyGetBaseExp(s) * BigInteger(80) * sec / BigInteger(100);
    BigInteger stones(c.stonesPerMinute * c.paidMinutes);
    if (stones < BigInteger(1)) stones = BigInteger(1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(reward->text_OfflineTime->text(), c.timeLabel);
    EXPECT_EQ(info->CurrentGold(), gold);
    EXPECT_EQ(info->CurrentEnchantStone(), stones);
    EXPECT_EQ(reward->text_OffLineRewardAmount[0]->text(), Utility::GetUnitText(gold));
    EXPECT_EQ(reward->text_OffLineRewardAmount[1]->text(), Utility::GetUnitText(exp));
    EXPECT_EQ(reward->text_OffLineRewardAmount[2]->text(), Utility::GetUnitText(stones));
    EXPECT_EQ(DataManager::PLAYER_GOLD.get(), gold.ToString());
    TearDown();
  }
}

TEST_F(OfflineRewardTest, StageOneHourUsesBaseGold33AndBaseExperience4) {
  DataManager::OFFLINE_REWARD_GET_TIME = LocalText(kNow - 3600);
  Start();
  Run();
  EXPECT_EQ(info->CurrentGold(), BigInteger(33 * 70 * 3600 / 100));
  EXPECT_EQ(reward->text_OffLineRewardAmount[1]->text(), Utility::GetUnitText(BigInteger(4 * 80 * 3600 / 100)));
  EXPECT_EQ(info->CurrentEnchantStone(), BigInteger(1));
}

TEST_F(OfflineRewardTest, FirstAndEmptyStartsRecordTheTimeAndTheHeartbeatRunsFromThem) {
  // An empty text (a new player, or a cloud restore) pays nothing. The heartbeat runs from
  // this start, so the next start pays only the time away, not the time played now.
  Start();
  Run();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Stored(), UtcText(kNow));
  reward->GameQuitOffLineTimeSet(60);
  reward->GameQuitOffLineTimeSet(60);
  EXPECT_EQ(Stored(), UtcText(kNow + 120));
  TearDown();

  // Played two minutes, away ten: ten minutes are paid.
  SetUp();
  DataManager::OFFLINE_REWARD_GET_TIME = LocalText(kNow + 120);
  service->SetServerTime(kNow + 120 + 600);
  Start();
  Run();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(reward->text_OfflineTime->text(), "10분");
}

TEST_F(OfflineRewardTest, UnreadableLaterOrOldTimesPayNothingAndAreReplaced) {
  struct Case {
    const char* name;
    std::string stored;
    int64_t server;
  };
  const Case cases[] = {
      {"unreadable text", "어제 저녁", kNow},
      {"stored later than the server", LocalText(kNow + 3600), kNow},
      {"server year 2021", LocalText(1609459200 - 7200), 1609459200 + 86400 * 30},  // 2021-01-31
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    DataManager::OFFLINE_REWARD_GET_TIME = c.stored;
    service->SetServerTime(c.server);
    Start();
    Run();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(info->CurrentGold(), BigInteger(0));
    EXPECT_EQ(Stored(), UtcText(c.server));
    if (c.stored == cases[0].stored) {
      EXPECT_NE(platform::CapturedLog().find("unreadable"), std::string::npos) << "the damaged text is logged";
    }
    TearDown();
  }
}

// Moving the device's zone between runs pays only the time that passed: the last-seen time is
// kept in UTC. A last-seen text in the local form of earlier saves still pays its time away.
TEST_F(OfflineRewardTest, ZoneMovedBetweenRunsPaysOnlyTheTimeThatPassed) {
  struct Case {
    const char* name;
    const char* before;  // the zone of the run that wrote the last-seen time
    const char* after;   // the zone of the next run
  };
  const Case cases[] = {
      {"nine hours east to twelve east", "KST-9", "EAST-12"},
      {"UTC to ten hours east", "UTC0", "EAST-10"},
      {"east to west", "EAST-12", "WEST+5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != cases) SetUp();
    Zone zone(c.before);
    Start();
    Run();
    reward->GameQuitOffLineTimeSet(60);  // one heartbeat, then the game closes
    const std::string lastSeen = Stored();
    TearDown();

    SetUp();
    Zone::Set(c.after);
    DataManager::OFFLINE_REWARD_GET_TIME = lastSeen;
    service->SetServerTime(kNow + 60 + 2 * 3600);
    Start();
    Run();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(reward->text_OfflineTime->text(), "2시간 0분");
    EXPECT_EQ(info->CurrentGold(), StageFormulas::EnemyGetBaseGold(1) * BigInteger(70 * 120 * 60) / BigInteger(100));
    EXPECT_EQ(Stored(), UtcText(kNow + 60 + 2 * 3600));
    EXPECT_EQ(reward->offline_reward_current_time, DateTime::FromUnixSeconds(kNow + 60 + 2 * 3600));
    TearDown();
  }

  // A save of an earlier version holds the local form, written in the zone it still runs in.
  Zone zone("KST-9");
  SetUp();
  DataManager::OFFLINE_REWARD_GET_TIME = LocalText(kNow - 90 * 60);
  Start();
  Run();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(reward->text_OfflineTime->text(), "1시간 30분");
  EXPECT_EQ(Stored(), UtcText(kNow)) << "rewritten in the UTC form";
}

TEST_F(OfflineRewardTest, ServerTimeFailingPaysNothingKeepsTheStoredTimeAndLeavesTheHeartbeatIdle) {
  const std::string before = LocalText(kNow - 7200);
  DataManager::OFFLINE_REWARD_GET_TIME = before;
  service->QueueFailure(platform::ServiceOp::ServerTime, "503", "busy");
  Start();
  Run();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Stored(), before);
  reward->GameQuitOffLineTimeSet(60);
  EXPECT_EQ(Stored(), before) << "no server time this run: the heartbeat does nothing";
  EXPECT_EQ(platform::CapturedLog().find("Error Message"), std::string::npos) << "this site writes no log line";
}

TEST_F(OfflineRewardTest, UnparsableUtcTimePaysNothing) {
  const std::string before = LocalText(kNow - 7200);
  DataManager::OFFLINE_REWARD_GET_TIME = before;
  service->Queue(platform::ServiceOp::ServerTime, platform::ServiceResult::Ok(platform::Json{{"utcTime", "soon"}}));
  Start();
  Run();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Stored(), before);
}

TEST_F(OfflineRewardTest, ArtifactNineRaisesEveryAmount) {
  // b = 100 + F0(half the artifact's value): amounts x b / 100 after the base division.
  BigInteger m(60);
  DataManager::OFFLINE_REWARD_GET_TIME = LocalText(kNow - 3600);
  Start();
  auto a = reward->OffLineRewardAmounts(m, 250, 150);
  BigInteger base = StageFormulas::EnemyGetBaseGold(250) * BigInteger(70) * BigInteger(3600) / BigInteger(100);
  EXPECT_EQ(a.gold, base * BigInteger(150) / BigInteger(100));
  EXPECT_EQ(a.stones, BigInteger(20 * 60 * 150 / 100));
}

// Through the local service: the device clock moved between two starts of one boot changes no
// paid minute, forward or back.
class OfflineLocalServiceTest : public testutil::LocalServiceTest {};

TEST_F(OfflineLocalServiceTest, DeviceClockMovedBetweenStartsPaysNoExtraMinute) {
  platform::Settings::Reset();
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  platform::ResetAllStatics();
  for (const TextProperty* p : {&DataManager::PLAYER_GOLD, &DataManager::PLAYER_EXP, &DataManager::PLAYER_ENCHANTSTONE})
    *p = "0";
  platform::SetService(Open());

  struct Visit {
    int64_t awayMinutes;      // real time passing
    int64_t deviceShiftSec;   // the device clock moved by hand
    const char* paidLabel;    // "" nothing paid
  };
  const Visit visits[] = {{0, 0, ""}, {30, 86400, "30분"}, {20, -2 * 86400, "20분"}};
  for (const Visit& v : visits) {
    clocks->Pass(v.awayMinutes * 60);
    clocks->wallMs += v.deviceShiftSec * 1000;
    engine::HeadlessHost host;
    RewardManager* reward = nullptr;
    {
      engine::BuildScope scope;
      PlaySceneSetup setup;
      setup.Only<CharacterInfo, RewardManager>();
      setup.battleWorld = false;
      PlayScene scene = BuildPlayScene(setup);
      reward = scene.get<RewardManager>();
      reward->obj_OffLineRewardPopUp = engine::GameObject::Create("PopUp");
      reward->obj_OffLineRewardPopUp->SetActive(false);
      reward->text_OfflineTime = engine::GameObject::Create("Time")->AddComponent<engine::Text>();
    }
    host.Step(3);
    EXPECT_EQ(reward->obj_OffLineRewardPopUp->activeSelf(), v.paidLabel[0] != 0) << v.awayMinutes;
    if (v.paidLabel[0]) {
      EXPECT_EQ(reward->text_OfflineTime->text(), v.paidLabel);
    }
  }
  platform::SetService(nullptr);
}

// The reward of a start adds to the stored amounts: the record holds them before any start step
// of the scene runs (a grant before the load once replaced 36543 stones by the reward).
TEST_F(OfflineRewardTest, AddsToTheStoredAmountsAtTheScenesFirstFrame) {
  DataManager::PLAYER_GOLD = "5000";
  DataManager::PLAYER_ENCHANTSTONE = "36543";
  DataManager::OFFLINE_REWARD_GET_TIME = LocalText(kNow - 3600);
  Start();
  Run();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(info->CurrentGold(), BigInteger(5000 + 33 * 70 * 3600 / 100));
  EXPECT_EQ(info->CurrentEnchantStone(), BigInteger(36543 + 1));
  EXPECT_EQ(DataManager::PLAYER_GOLD.get(), info->CurrentGold().ToString());
  EXPECT_EQ(DataManager::PLAYER_ENCHANTSTONE.get(), "36544");
}
