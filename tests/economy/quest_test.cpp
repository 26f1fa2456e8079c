// Daily and repeat quests: counting, claims (click, hold, claim-all), the rows' order and
// texts, the daily reset against the server clock, its failures, and the store throttling.
#include "economy/quest_mission_fixture.h"
#include "support/LayoutAssert.h"

using quest_test::kDay1;
using quest_test::kDaySeconds;

namespace {

class QuestTest : public QuestMissionScene {
 protected:
  // Opening the screen is also what compares the stored day with the server's, so a test that
  // moves the service clock or queues a failed reply sees the effect only after this call.
  void Open() {
    quest->QuestScreenOpen();
    Step();
  }
  // The count as it stands in the store, while GetQuestCount gives the one in memory. The two may
  // differ between throttled writes.
  int Stored(int type, int index) const { return quest->TempGetQuestCount(type, index); }
};

}  // namespace

TEST_F(QuestTest, FiveHundredKillsThenTheClaim) {
  Build();
  Open();
  quest->SetRewardQuest(Row(0, 1));  // the day's attendance, so that only the kills light the dot
  Kills(499);
  EXPECT_FALSE(Dot(RedDot::kDailyQuest));
  Kills(1);
  EXPECT_TRUE(Dot(RedDot::kDailyQuest));
  EXPECT_TRUE(Dot(RedDot::kQuest));
  EXPECT_EQ(Row(0, 2)->text_GaugeValue->text(), "500/500");
  EXPECT_EQ(Row(0, 2)->gameObject->GetSiblingIndex(), 0) << "a ready row rises to the top";
  const long before = Rubies();
  quest->ButtonClick(Row(0, 2));
  EXPECT_EQ(Rubies() - before, 300);
  // The claim replaces the count with a marker, which is why the fifty further kills below cannot
  // make the quest ready again.
  EXPECT_EQ(quest->GetQuestCount(0, 2), QuestManager::kClaimed);
  EXPECT_EQ(Stored(0, 2), QuestManager::kClaimed) << "a claim is written at once";
  EXPECT_EQ(Row(0, 2)->text_GaugeValue->text(), "COMPLETE");
  EXPECT_FALSE(Row(0, 2)->obj_RewardBtn->activeSelf());
  EXPECT_EQ(Row(0, 2)->gameObject->GetSiblingIndex(), QuestManager::kDailyCount - 1) << "claimed rows sink";
  // One for the attendance claimed at the start and one for the kills.
  EXPECT_EQ(quest->GetQuestCount(0, 0), 2) << "daily quest 0 counts the claims";
  Kills(50);
  EXPECT_EQ(quest->GetQuestCount(0, 2), QuestManager::kClaimed);
  // The repeat quest counts the same kills on its own: 499 + 1 + 50, untouched by the daily claim.
  EXPECT_EQ(quest->GetQuestCount(1, 5), 550);
  // A second click on the claimed quest pays nothing.
  quest->ButtonClick(Row(0, 2));
  EXPECT_EQ(Rubies() - before, 300);
  EXPECT_LAYOUT_OK(quest->obj_QuestScreen);
}

TEST_F(QuestTest, DailyQuestZeroAfterFiveOthers) {
  Build();
  Open();
  // Each count is set straight to what its quest needs, so all five are ready without playing
  // through them.
  for (int i = 1; i <= 5; ++i) quest->SetQuestCount(0, i, QuestManager::DAILY_QUEST_COUNT[i], false);
  // Each of these claims adds one to quest 0, which brings it to the five it needs.
  for (int i = 1; i <= 5; ++i) quest->SetRewardQuest(Row(0, i));
  EXPECT_EQ(quest->GetQuestCount(0, 0), 5);
  const long before = Rubies();
  quest->SetRewardQuest(Row(0, 0));
  EXPECT_EQ(Rubies() - before, 1000);
  for (int i = 0; i < QuestManager::kDailyCount; ++i) EXPECT_EQ(quest->GetQuestCount(0, i), QuestManager::kClaimed) << i;
  EXPECT_FALSE(Dot(RedDot::kDailyQuest));
}

TEST_F(QuestTest, RepeatGoldLevelsByClickAndByClaimAll) {
  // Quest 6 of the repeat list needs 30 a level and pays 20 rubies. With 75 counted, a click takes
  // one level (75 - 30 = 45 left, 20 paid) and claim-all takes every whole level (75 - 60 = 15
  // left, 40 paid).
  struct Case {
    bool all;
    int paid, left;
  } cases[] = {{false, 20, 45}, {true, 40, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.all ? "claim-all" : "click");
    // The framework has already run SetUp once; this pair discards that state so the second case
    // does not start from the first one's rubies and counts.
    TearDown();
    SetUp();
    Build();
    Open();
    quest->IncreaseCount(1, 6, 75);
    // AllReward takes no list argument: it pays the tab that is showing, so the repeat tab must be
    // chosen first.
    quest->tabBtn(1);
    const long before = Rubies();
    if (c.all)
      quest->AllReward();
    else
      quest->ButtonClick(Row(1, 6));
    EXPECT_EQ(Rubies() - before, c.paid);
    EXPECT_EQ(quest->GetQuestCount(1, 6), c.left);
    EXPECT_EQ(Stored(1, 6), c.left);
    EXPECT_EQ(Row(1, 6)->text_GaugeValue->text(), std::to_string(c.left) + "/30");
  }
}

TEST_F(QuestTest, DailyClaimAllLeavesQuestZeroReady) {
  Build();
  Open();
  for (int i = 1; i <= 5; ++i) quest->SetQuestCount(0, i, QuestManager::DAILY_QUEST_COUNT[i], false);
  ASSERT_EQ(quest->GetQuestCount(0, 0), 0);
  const long before = Rubies();
  quest->AllReward();
  // The five quests only. Quest 0 reaches five during the sweep, after its own row was passed, so
  // its 1000 is not in the sum.
  EXPECT_EQ(Rubies() - before, 1500);
  EXPECT_EQ(quest->GetQuestCount(0, 0), 5) << "looked at first, it waits for a later claim";
  EXPECT_FALSE(Dot(RedDot::kDailyQuest));
  EXPECT_EQ(Row(0, 0)->gameObject->GetSiblingIndex(), 0);
  EXPECT_TRUE(Row(0, 0)->obj_RewardGetEffect->activeSelf());
  EXPECT_LAYOUT_OK(quest->obj_QuestScreen);
  quest->tabBtn(1);
  Step();
  EXPECT_LAYOUT_OK(quest->obj_QuestScreen);
}

TEST_F(QuestTest, TheDayByServerTime) {
  // First opening: the day is taken, attendance ready, the rest kept.
  DataManager::QUEST_DAILY_COUNT_03 = 120;
  // The store's names count from one and the rows from zero, so QUEST_DAILY_COUNT_03 is row 2. It
  // is set before Build so that start-up loads it.
  Build();
  Open();
  EXPECT_EQ(quest->GetQuestCount(0, 1), 1);
  EXPECT_EQ(quest->GetQuestCount(0, 2), 120);
  EXPECT_EQ(DataManager::QUEST_DAILY_TIME.get(), platform::FormatServiceTime(kDay1));
  quest->SetRewardQuest(Row(0, 1));
  quest->QuestScreenClose();

  struct Case {
    const char* what;
    int64_t at;
    bool reset;
  } cases[] = {{"later the same day", kDay1 + 3600, false},
               {"the same month and day a year on", kDay1 + 365 * kDaySeconds, false},
               {"the next calendar day", kDay1 + 366 * kDaySeconds, true}};
  // The cases share one scene and run in order, each from what the last one left. 365 days after
  // 2026-12-27 is 2027-12-27, and one day more gives the 28th, the first date here with another
  // day of the month.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    service->SetServerTime(c.at);
    Open();
    // A reset makes attendance ready at once, with a count of 1, while the other quests go back to
    // 0.
    EXPECT_EQ(quest->GetQuestCount(0, 1), c.reset ? 1 : QuestManager::kClaimed);
    EXPECT_EQ(quest->GetQuestCount(0, 2), c.reset ? 0 : 120);
    EXPECT_EQ(Stored(0, 2), c.reset ? 0 : 120);
    quest->QuestScreenClose();
  }
  // The row itself must be drawn afresh too, or it would still show the claim of the earlier day.
  EXPECT_EQ(Row(0, 1)->text_GaugeValue->text(), "1/1");
  EXPECT_FALSE(Row(0, 1)->bRewardCompleteFlag);
}

TEST_F(QuestTest, ServerTimeFailures) {
  struct Case {
    const char* what;
    std::optional<std::string> status;
    bool success;  // a success whose body has no readable time
    // Whether the rows are drawn after the failure. When they are not, the gauge text is still the
    // empty one it was built with.
    bool redrawn;
    std::string toast;
  } cases[] = {{"500", "500", false, false, "서버가 불안정합니다"},
               {"503", "503", false, false, "서버가 불안정합니다"},
               {"404", "404", false, true, "no such thing"},
               {"no status", std::nullopt, false, true, "no such thing"},
               {"no utcTime", std::nullopt, true, true, "bad server time"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // The stored day is yesterday, so a readable server time would have reset the 40 to 0. That it
    // stays shows the failure stopped the reset.
    DataManager::QUEST_DAILY_TIME = platform::FormatServiceTime(kDay1 - kDaySeconds);
    DataManager::QUEST_DAILY_COUNT_03 = 40;
    Build();
    // The reply is queued after Build, so the opening below is the call that receives it.
    if (c.success)
      service->Queue(platform::ServiceOp::ServerTime, platform::ServiceResult::Ok(platform::Json{{"utc", "x"}}));
    else
      service->QueueFailure(platform::ServiceOp::ServerTime, c.status, "no such thing");
    Open();
    EXPECT_EQ(quest->GetQuestCount(0, 2), 40) << "no reset";
    EXPECT_EQ(Row(0, 2)->text_GaugeValue->text(), c.redrawn ? "40/500" : "");
    EXPECT_EQ(ToastText(), c.toast);
    EXPECT_NE(platform::CapturedLog().find("SetQuestInfo"), std::string::npos);
  }
}

TEST_F(QuestTest, ADamagedStoredDayTakesTodayWithoutReset) {
  DataManager::QUEST_DAILY_TIME = "yesterday-ish";
  DataManager::QUEST_DAILY_COUNT_02 = QuestManager::kClaimed;
  DataManager::QUEST_DAILY_COUNT_03 = 77;
  Build();
  Open();
  EXPECT_EQ(quest->GetQuestCount(0, 2), 77);
  EXPECT_EQ(quest->GetQuestCount(0, 1), QuestManager::kClaimed) << "a claimed attendance is not handed out again";
  // The unreadable text is replaced by today's date, so the store holds a day that can be compared
  // again.
  EXPECT_EQ(DataManager::QUEST_DAILY_TIME.get(), platform::FormatServiceTime(kDay1));
  EXPECT_NE(platform::CapturedLog().find("QUEST_DAILY_TIME"), std::string::npos);
}

TEST_F(QuestTest, HoldToClaimTiming) {
  Build();
  Open();
  quest->tabBtn(1);
  quest->IncreaseCount(1, 0, 100);  // stage clears: target 1, 10 rubies each
  const long before = Rubies();
  quest->ButtonDown(Row(1, 0));
  // From -0.5 s the first claim comes once the timer reaches 0.025 s: frame 32 at 60 frames a
  // second, then every second frame (0.033 s >= 0.025 s, one claim a frame at most).
  Step(31);
  EXPECT_EQ(Rubies() - before, 0);
  Step(1);
  EXPECT_EQ(Rubies() - before, 10);
  // Eight frames at one claim every second frame are four claims: 10 + 4 * 10 = 50.
  Step(8);
  EXPECT_EQ(Rubies() - before, 50);
  quest->ButtonUp();
  Step(60);
  EXPECT_EQ(Rubies() - before, 50);
  // Five claims of a quest with target 1 take five from the 100.
  EXPECT_EQ(quest->GetQuestCount(1, 0), 95);
  // Letting go puts the timer back, so the next hold waits its half second again.
  EXPECT_FLOAT_EQ(quest->fTouchTimer, -0.5f);
}

TEST_F(QuestTest, PlayTimeStopsAtEighteenHundred) {
  Build();
  // The limit is kept by the caller: once the count reaches the 1800 needed, the remaining 100
  // passes report nothing.
  for (int i = 0; i < 1900; ++i)
    if (quest->GetQuestCount(0, 5) < quest->Quest_Need_Count(0, 5)) quest->IncreaseCount(0, 5, 1);
  EXPECT_EQ(quest->GetQuestCount(0, 5), 1800);
  Open();
  quest->SetRewardQuest(Row(0, 5));
  quest->IncreaseCount(0, 5, 1);
  EXPECT_EQ(quest->GetQuestCount(0, 5), QuestManager::kClaimed);
}

TEST_F(QuestTest, ThrottledWrites) {
  // A start with 300 stored: the save mark starts at 0, so the first kill is written at once.
  DataManager::QUEST_DAILY_COUNT_03 = 300;
  DataManager::QUEST_DAILY_TIME = platform::FormatServiceTime(kDay1 - kDaySeconds);
  Build();
  Kills(1);
  EXPECT_EQ(Stored(0, 2), 301);
  EXPECT_EQ(Stored(1, 5), 0) << "1 is not 60 past the mark";
  // After a reset: kills 1-59 stay in memory, the 60th is written.
  Open();
  // The stored day was yesterday, so opening the screen resets the daily count; the repeat count
  // keeps its 1.
  ASSERT_EQ(quest->GetQuestCount(0, 2), 0);
  Kills(59);
  EXPECT_EQ(quest->GetQuestCount(0, 2), 59);
  EXPECT_EQ(Stored(0, 2), 0);
  // The repeat count was 1 before these kills, so it reaches 60 one kill ahead of the daily one
  // and is written.
  EXPECT_EQ(Stored(1, 5), 60);
  Kills(1);
  EXPECT_EQ(Stored(0, 2), 60);
  // The count in memory is 61 by now, only one past the last write.
  EXPECT_EQ(Stored(1, 5), 60);
  // A claim is written at once, whatever the mark.
  quest->IncreaseCount(1, 5, 900);
  quest->SetRewardQuest(Row(1, 5));
  // 61 + 900 = 961, less the 900 of one level, leaves 61. That is far below the mark and is stored
  // all the same.
  EXPECT_EQ(Stored(1, 5), 61);
  // Play seconds likewise; other counts at every change.
  quest->IncreaseCount(0, 5, 59);
  EXPECT_EQ(Stored(0, 5), 0);
  quest->IncreaseCount(0, 5, 1);
  EXPECT_EQ(Stored(0, 5), 60);
  quest->IncreaseCount(0, 3, 1);
  EXPECT_EQ(Stored(0, 3), 1);
}

TEST_F(QuestTest, RowsOrderAndCounts) {
  Build();
  Open();
  // Two ready rows rise; one that stops being ready goes back above the claimed ones.
  quest->IncreaseCount(1, 0, 1);
  quest->IncreaseCount(1, 1, 1);
  // Both rows are ready; the one that became ready last stands first.
  EXPECT_EQ(Row(1, 1)->gameObject->GetSiblingIndex(), 0);
  EXPECT_EQ(Row(1, 0)->gameObject->GetSiblingIndex(), 1);
  quest->SetRewardQuest(Row(1, 1));
  EXPECT_FALSE(Row(1, 1)->bRewardGetFlag);
  // Its single count is spent and no repeat row is marked claimed, so the place above the claimed
  // rows is the very last one.
  EXPECT_EQ(Row(1, 1)->gameObject->GetSiblingIndex(), QuestManager::kRepeatCount - 1);
  EXPECT_TRUE(Row(1, 1)->obj_blockImage->activeSelf());
  EXPECT_EQ(QuestManager::GetQuestTitle(1, 6), "골드 강화");
  // Types 2 and 3, daily index 9 and repeat index 7 name no quest. Such lookups have to answer
  // with an empty text or zero rather than read past the tables.
  EXPECT_EQ(QuestManager::GetQuestTitle(2, 0), "");
  EXPECT_EQ(quest->GetQuestCount(3, 0), 0);
  EXPECT_EQ(quest->Quest_Need_Count(0, 9), 0);
  EXPECT_EQ(quest->TempGetQuestCount(1, 7), 0);
}

TEST_F(QuestTest, ANegativeStoredRepeatCountStillCounts) {
  DataManager::QUEST_REPEAT_COUNT_04 = -5;
  DataManager::QUEST_DAILY_COUNT_04 = QuestManager::kClaimed;
  Build();
  quest->IncreaseCount(1, 3, 1);
  quest->IncreaseCount(0, 3, 1);
  // The -5 is taken as 0 at start-up, so one more gives 1 and not -4. The claimed marker of the
  // daily quest must not be caught by the same repair.
  EXPECT_EQ(quest->GetQuestCount(1, 3), 1);
  EXPECT_EQ(quest->GetQuestCount(0, 3), QuestManager::kClaimed) << "a claimed daily quest stays claimed";
  EXPECT_NE(platform::CapturedLog().find("QUEST_REPEAT_COUNT_04"), std::string::npos);
}
