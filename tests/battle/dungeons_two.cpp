// The dragon king's room, the training ground, the dragon's nest and the five-elements
// mountain: the memo lists against an independent computation, then scenarios of each
// dungeon's edge cases and of the mends, played headless.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "battle/RockPieceController.h"
#include "dungeons_two_fixture.h"

using platform::BigInteger;

namespace {

// "F0" done another way: the value rounded to `digits` significant digits, halves away from
// zero, in long double arithmetic, then written out as a whole number.
BigInteger IndependentF0(double v, int digits) {
  const long double x = v;
  const int e = static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(x)))));
  const int shift = e - (digits - 1);
  if (shift <= 0) {
    const long double scale = std::pow(10.0L, -shift);
    const long double r = std::roundl(std::roundl(x * scale) / scale);
    return BigInteger(static_cast<long long>(r));
  }
  const long double mant = std::roundl(x / std::pow(10.0L, shift));
  return BigInteger(static_cast<long long>(mant)) * BigInteger::Pow(BigInteger(10), static_cast<unsigned>(shift));
}

BigInteger Big(const char* s) { return BigInteger::Parse(s); }

}  // namespace

// ---- Memo lists.

TEST(DungeonFormulas, RoomHitPointsTruncateAndFallBelowTheFloatProduct) {
  __int128 v = 80000;
  for (int i = 0; i < 60; ++i) {
    if (i > 0) v = v * 205 / 100;
    const BigInteger got = DungeonManager::bi_DragonKingsRoomBossHP(i);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    if (v < (static_cast<__int128>(1) << 62)) {
      EXPECT_EQ(got, Big(buf)) << i;
    }
    // From the fifth stage on the dropped remainders show against 80,000 x 2.05^i.
    const double product = 80000.0 * std::pow(2.05, i);
    if (i >= 4 && i < 40) {
      EXPECT_LT(got.ToDouble(), product) << i;
    }
  }
  EXPECT_EQ(DungeonManager::bi_DragonKingsRoomBossHP(0), BigInteger(80000));
  EXPECT_EQ(DungeonManager::bi_DragonKingsRoomBossHP(4), BigInteger(1412880));
}

TEST(DungeonFormulas, FloatStepListsMatchAnIndependentRounding) {
  struct Case {
    const char* name;
    long seed;
    float factor;
    BigInteger (*f)(int);
  };
  const Case cases[] = {{"room defence", 3000, 1.7f, &DungeonManager::bi_DragonKingsRoomBossDefence},
                        {"mountain", 380000, 1.39f, &DungeonManager::bi_MontainDestroyHP}};
  for (const Case& c : cases) {
    BigInteger v(c.seed);
    for (int i = 0; i < 120; ++i) {
      if (i > 0) v = IndependentF0(static_cast<double>(static_cast<float>(v.ToDouble()) * c.factor), 7);
      ASSERT_EQ(c.f(i).ToString(), v.ToString()) << c.name << " index " << i;
    }
  }
  EXPECT_EQ(DungeonManager::bi_DragonKingsRoomBossDefence(1), BigInteger(5100));
  EXPECT_EQ(DungeonManager::bi_DragonKingsRoomBossDefence(2), BigInteger(8670));
  EXPECT_EQ(DungeonManager::bi_MontainDestroyHP(1), BigInteger(528200));
}

// Room defence leaves the float range at index 153, the mountain at 231: the growth goes on in
// whole numbers instead of reading as 0.
TEST(DungeonFormulas, FloatListsGrowExactlyPastTheFloatRange) {
  struct Case {
    int from;
    long num, den;
    BigInteger (*f)(int);
  };
  const Case cases[] = {{170, 17, 10, &DungeonManager::bi_DragonKingsRoomBossDefence},
                        {250, 139, 100, &DungeonManager::bi_MontainDestroyHP}};
  for (const Case& c : cases) {
    for (int i = c.from; i < c.from + 5; ++i) {
      BigInteger prev = c.f(i - 1), next = c.f(i);
      EXPECT_EQ(next, prev * BigInteger(c.num) / BigInteger(c.den)) << i;
      EXPECT_GT(next, prev);
    }
  }
}

TEST(DungeonFormulas, TrainingLevelsAndRewards) {
  EXPECT_EQ(DungeonManager::bi_TrainingGroundBossHP(0), BigInteger(400000000));
  EXPECT_EQ(DungeonManager::bi_TrainingGroundBossHP(1), BigInteger(740000000));
  EXPECT_EQ(DungeonManager::bi_TrainingGroundBossHP(2), BigInteger(1369000000));
  EXPECT_EQ(DungeonManager::bi_TrainingGroundBossHP(3), BigInteger(2532650000LL));
  DungeonManager dm;
  for (int t = 0; t < 4; ++t) EXPECT_EQ(dm.bi_TraniningGroundGetRuby(t), BigInteger(600 + 100 * t));
  EXPECT_EQ(dm.bi_DragonBossReward(1), BigInteger(128));
  EXPECT_EQ(dm.bi_DragonBossReward(10), BigInteger(200));
  EXPECT_EQ(dm.bi_DragonBossReward(7), BigInteger(176));
  EXPECT_EQ(dm.bi_DragonBossReward(2000000000), Big("16000000120")) << "a large best score cannot overflow";
  EXPECT_EQ(dm.bi_MountainDestroydGetSapphire(12), BigInteger(58));
  EXPECT_EQ(dm.bi_MountainDestroydGetSapphire(3), BigInteger(22));
}

TEST(DungeonFormulas, NestLevelsAddEachTermToThePreviousLevel) {
  EXPECT_EQ(DungeonManager::bi_DragonBossHP(0), BigInteger(30000000));
  BigInteger h(30000000);
  const double e = static_cast<double>(2.58f);
  ASSERT_EQ(e, 2.5799999237060547);
  for (int i = 1; i <= 3000; ++i) {
    h += IndependentF0(std::pow(390.0 * (i + 1), e), 15);
    ASSERT_EQ(DungeonManager::bi_DragonBossHP(i).ToString(), h.ToString()) << i;
  }
  // Past the memo list's cap the walk gives the same sums, and the list stays at its cap.
  const int far = DungeonManager::kDragonMemoCap + 20;
  for (int i = 3001; i <= far; ++i) h += IndependentF0(std::pow(390.0 * (i + 1), e), 15);
  EXPECT_EQ(DungeonManager::bi_DragonBossHP(far), h);
  EXPECT_EQ(DungeonManager::bi_DragonBossHP(1000), DungeonManager::bi_dragonbosshp[1000]);
  EXPECT_LE(DungeonManager::bi_dragonbosshp.size(), static_cast<size_t>(DungeonManager::kDragonMemoCap));
}

TEST(DungeonFormulas, BadIndexesAreBounded) {
  EXPECT_EQ(DungeonManager::bi_DragonKingsRoomBossHP(-5), BigInteger(80000));
  EXPECT_EQ(DungeonManager::bi_MontainDestroyHP(-1), BigInteger(380000));
  EXPECT_EQ(DungeonManager::bi_DragonBossHP(-1), BigInteger(30000000));
  DungeonManager::bi_TrainingGroundBossHP(1 << 30);
  EXPECT_EQ(DungeonManager::bi_traininggroundbosshp.size(), static_cast<size_t>(DungeonManager::kMaxLadderStage) + 1);
}

// ---- Stored values.

TEST(DungeonsTwoStore, DamagedValuesReadBounded) {
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  DataManager::DRAGONKINGSROOM_CLEAR_STAGE = 4;
  DataManager::DRAGONKINGSROOM_SELECT_STAGE = 9;  // above the cleared stage
  DataManager::TRAININGGROUND_DUNGEON_CLEAR_STAGE = -3;
  DataManager::DRAGON_DUNGEON_CLEAR_STAGE = -1;
  DataManager::MOUNTAINDESTROYD_CLEAR_STAGE = 2000000000;  // no play reaches it
  DataManager::MOUNTAINDESTROYD_GET_REWARD = -7;
  DungeonManager::LoadDungeonsTwoData();
  EXPECT_EQ(DungeonManager::iDragonKingsRoomClearStage, 4);
  EXPECT_EQ(DungeonManager::iDragonKingsRoomSelectStage, 4);
  EXPECT_EQ(DungeonManager::iTrainingGroundClearStage, 0);
  EXPECT_EQ(DungeonManager::iDragonDungeonClearStage, 0);
  EXPECT_EQ(DungeonManager::iMountainDestroydClearStage, DungeonManager::kMaxLadderStage);
  EXPECT_EQ(DungeonManager::iMountainRewardGetIndex, 0);
  EXPECT_EQ(DataManager::MOUNTAINDESTROYD_CLEAR_STAGE.get(), 2000000000) << "the save itself is not rewritten";
}
