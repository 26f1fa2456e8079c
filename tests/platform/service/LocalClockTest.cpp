// The service clock: one UTC form, never below its last answer, monotonic within a boot.
#include "LocalServiceFixture.h"

using namespace platform;
using testutil::LocalServiceTest;

using LocalClock = LocalServiceTest;

namespace {
int64_t Utc(ServiceResult r) {
  EXPECT_TRUE(r.success) << r.message;
  auto t = ParseServiceTime(r.body.value("utcTime", ""));
  EXPECT_TRUE(t.has_value()) << r.body.dump();
  return t.value_or(0);
}
}  // namespace

TEST_F(LocalClock, AnswersInTheOneUtcFormAndFollowsRealTime) {
  auto s = Open();
  ServiceResult r = s->ServerTime();
  EXPECT_EQ(r.body["utcTime"], "2026-01-01T00:00:00Z");
  clocks->Pass(90061);
  EXPECT_EQ(s->ServerTime().body["utcTime"], "2026-01-02T01:01:01Z");
}

TEST_F(LocalClock, ADeviceClockMovedWithinABootGivesNoSecondDay) {
  setenv("TZ", "Asia/Seoul", 1);
  tzset();
  auto s = Open();
  auto day = ServiceLocalMonthDay(s->ServerTime().body["utcTime"].get<std::string>());
  clocks->wallMs += 3LL * 86400 * 1000;  // the player moves the clock three days ahead
  clocks->Pass(60);
  int64_t t = Utc(s->ServerTime());
  EXPECT_EQ(t, 1767225600 + 60);
  EXPECT_EQ(ServiceLocalMonthDay(FormatServiceTime(t)), day);
  // A restarted game in the same boot keeps the boot's anchor, not the moved clock.
  s.reset();
  auto again = Open();
  EXPECT_EQ(Utc(again->ServerTime()), 1767225600 + 60);
  clocks->wallMs -= 10LL * 86400 * 1000;  // and back, far behind
  clocks->Pass(5);
  EXPECT_EQ(Utc(again->ServerTime()), 1767225600 + 65);
}

TEST_F(LocalClock, AClockSetBackAcrossABootNeverAnswersBelowTheLastAnswer) {
  int64_t last;
  {
    auto s = Open();
    clocks->Pass(7200);
    last = Utc(s->ServerTime());
  }
  clocks->Reboot("boot-2");
  clocks->wallMs -= 2LL * 86400 * 1000;  // the device comes up two days behind
  auto s = Open();
  int64_t first = Utc(s->ServerTime());
  EXPECT_EQ(first, last);
  clocks->Pass(30);
  EXPECT_EQ(Utc(s->ServerTime()), last + 30);
  // A later boot with a right clock picks the real time up again.
  s.reset();
  clocks->Reboot("boot-3");
  clocks->wallMs = (last + 86400) * 1000;
  auto later = Open();
  EXPECT_EQ(Utc(later->ServerTime()), last + 86400);
}

TEST_F(LocalClock, AMonotonicClockThatRestartsUnderTheSameBootIdCountsAsANewBoot) {
  auto s = Open();
  clocks->Pass(100);
  int64_t a = Utc(s->ServerTime());
  clocks->monoMs = 10;  // went back without a boot id change
  clocks->wallMs -= 50000 * 1000LL;
  int64_t b = Utc(s->ServerTime());
  EXPECT_GE(b, a);
}
