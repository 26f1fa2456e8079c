// The daily quests against the local service's clock: moving the device clock and restarting
// never hands out a day twice; a day on the boot clock gives exactly one new day.
#include "economy/quest_mission_fixture.h"
#include "platform/LocalGameService.h"
#include "platform/service/LocalServiceFixture.h"

using quest_test::kDay1;
using quest_test::kDaySeconds;

namespace {

class QuestClockTest : public QuestMissionScene {
 protected:
  void SetUp() override {
    QuestMissionScene::SetUp();
    clocks->wallMs = kDay1 * 1000;
  }
  // The game started again: a new service process on the same data, a new play scene on the
  // same store.
  void Restart() {
    host = std::make_unique<engine::HeadlessHost>();
    platform::SetService(nullptr);
    platform::LocalServiceOptions o;
    o.dataDir = dir.path();
    o.appId = "test-app";
    o.signatureKey = "test-signature-key-0123";
    auto c = clocks;
    o.clock.wallMs = [c] { return c->wallMs; };
    o.clock.monotonicMs = [c] { return c->monoMs; };
    o.clock.bootId = [c] { return c->boot; };
    platform::ServiceOpenReport report;
    auto s = platform::LocalGameService::Open(o, &report);
    ASSERT_TRUE(s) << report.message;
    ASSERT_TRUE(s->ServiceInitialise({o.appId, o.signatureKey}).success);
    platform::SetService(std::move(s));
    Build();
  }
  // Opens the quest screen and claims the attendance quest; the rubies it paid.
  long ClaimAttendance() {
    quest->QuestScreenOpen();
    const long before = Rubies();
    quest->SetRewardQuest(Row(0, 1));
    quest->QuestScreenClose();
    return Rubies() - before;
  }

  testutil::TempDir dir;
  std::shared_ptr<testutil::FakeClocks> clocks = std::make_shared<testutil::FakeClocks>();
};

}  // namespace

TEST_F(QuestClockTest, DeviceClockMovesNeverGiveASecondDay) {
  long paid = 0;
  Restart();
  paid += ClaimAttendance();
  EXPECT_EQ(paid, 300);

  struct Step {
    const char* what;
    void (*move)(testutil::FakeClocks&);
    long pays;
  } steps[] = {
      {"device clock back a day", [](testutil::FakeClocks& c) { c.wallMs -= kDaySeconds * 1000; }, 0},
      {"device clock forward two days", [](testutil::FakeClocks& c) { c.wallMs += 2 * kDaySeconds * 1000; }, 0},
      {"a new boot with the device a day behind",
       [](testutil::FakeClocks& c) {
         c.Reboot("boot-2");
         c.wallMs = (kDay1 - kDaySeconds) * 1000;
       },
       0},
      {"a day on the boot clock", [](testutil::FakeClocks& c) { c.monoMs += kDaySeconds * 1000; }, 300},
      {"the same day again", [](testutil::FakeClocks& c) { c.monoMs += 60 * 1000; }, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.move(*clocks);
    Restart();
    const long got = ClaimAttendance();
    EXPECT_EQ(got, s.pays);
    paid += got;
  }
  EXPECT_EQ(paid, 600) << "two days of play, two attendances";
}
