/*
 * Tests how CharacterInfo turns experience into levels, what each level sets off, and how
 * currencies are stored and announced. Recording subclasses of the managers write a line to one
 * shared log, and some then run the real method, so a test can compare the exact order of effects
 * across managers. The fixture wires these recorders into one record and clears the log. GainCalls
 * and AlwaysCalls build the expected lines, the first for a level gained and the second for the
 * part that also runs without a gain. The remaining tests cover the level cap, the shared instance
 * and a record without managers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreFixture.h"
#include "battle/DungeonManager.h"
#include "battle/QuickSlotSkillManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "economy/PassSystemManager.h"
#include "economy/QuestManager.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "growth/CharacterLevelRewardManager.h"
#include "growth/UpgradeManager.h"
#include "mainscreen/UIManager.h"

using platform::BigInteger;

namespace {

// One log serves all recorders, so the order of calls between different managers can be compared.
// It outlives a single test, which is why SetUp empties it.
std::vector<std::string> g_calls;

struct TraceMission : MissionManager {
  void MissionCondtionApply(int type, int index, int val) override {
    g_calls.push_back("mission " + std::to_string(type) + "," + std::to_string(index) + "," + std::to_string(val));
    // The line is logged before the real method runs, so anything that method triggers appears
    // after it. The real call is needed because a test reads the tutorial count it changes.
    MissionManager::MissionCondtionApply(type, index, val);
  }
};
struct TraceDungeon : DungeonManager {
  void ObjPoolIndexSort(int index) override {
    g_calls.push_back("notice " + std::to_string(index));
    // The real method still runs, as the tests also check which indexes it leaves in the dungeon's
    // list.
    DungeonManager::ObjPoolIndexSort(index);
  }
};
// Counts the level-up notice's re-show.
struct NoticeProbe : engine::Component {
  void OnEnable() override { g_calls.push_back("levelup"); }
};
struct TraceUI : UIManager {
  // Has to be set before the first notice, since the override reads the stat point label through
  // it. The fixture does this in SetUp.
  UpgradeManager* upgrade = nullptr;
  void NoticeSet(int index, bool enable) override {
    // The stat points are added (and shown) before the red dot.
    g_calls.push_back("dot " + std::to_string(index) + (enable ? " on" : " off") + " sp " +
                      std::to_string(UpgradeManager::iStatPoint) + " label " + upgrade->text_StatPoint->text());
    UIManager::NoticeSet(index, enable);
  }
};
struct TraceQuest : QuestManager {
  void IncreaseCount(int type, int index, int count) override {
    g_calls.push_back("quest " + std::to_string(type) + "," + std::to_string(index) + "," + std::to_string(count));
    QuestManager::IncreaseCount(type, index, count);
  }
};
// Records the call without running the real slot setup. The line holds both the live and the
// stored slot count, so a call made before the count is saved shows up as two different numbers.
struct TraceQuickSlot : QuickSlotSkillManager {
  void SkillQuickSlotInit() override {
    g_calls.push_back("slots " + std::to_string(iQuickSlotOpenIndex) + " stored " +
                      std::to_string(DataManager::QUICK_SKILL_OPEN_INDEX.get()));
  }
};
// Logs in place of the real notice. Reading the store and the bonus at the time of the call tests
// the order, which a check after the gain could not.
struct TracePass : PassSystemManager {
  void LevelPassNotice() override {
    // Level stored and the level-reward bonus recomputed before the pass notice.
    g_calls.push_back("pass stored " + std::to_string(DataManager::PLAYER_LEVEL.get()) + " bonus " +
                      std::to_string(CharacterLevelRewardManager::iRewardLevelStat));
  }
};

// Holds a complete set of managers for one CharacterInfo. The record gets plain pointers to the
// fixture's own members, so these must outlive it.
class CharacterInfoTest : public MemoryStoreTest {
 protected:
  void SetUp() override {
    MemoryStoreTest::SetUp();
    g_calls.clear();
    notice = engine::GameObject::Create("LevelUpNotice");
    notice->AddComponent<NoticeProbe>();
    // Cleared a second time because adding the probe can enable it and log a "levelup" that
    // belongs to no level gain.
    g_calls.clear();
    stage.obj_LevelUpNotice = notice;
    upgrade.text_StatPoint = &statLabel;
    ui.upgrade = &upgrade;
    // All forty reward entries are 1, so the bonus expected by AlwaysCalls depends on the level
    // alone.
    rewards.iRewardGet = std::vector<int>(40, 1);
    ci._MissionManager = &mission;
    ci._DungeonManager = &dungeon;
    ci._StageManager = &stage;
    ci._UpgradeManager = &upgrade;
    ci._UIManager = &ui;
    ci._QuestManager = &quest;
    ci._UIQuickSlotManager = &slots;
    ci._LevelRewardManager = &rewards;
    ci._PassSystemManager = &pass;
    // Both listeners log the value held when the event fires, which shows that the record was
    // updated before it told anyone.
    ci.onLevelApply.Add([this] { g_calls.push_back("onLevel " + std::to_string(ci.current_level)); });
    ci.onExpApply.Add([this] { g_calls.push_back("onExp " + ci.current_exp.ToString()); });
  }

  // The calls one level gain to n makes, in order.
  std::vector<std::string> GainCalls(int n, int statPoints, bool mission, int adventureNotice, int slotsOpened) {
    // The arguments switch optional lines on: a notice of 0 or less and a slot count below 0 mean
    // that no such line is expected. The order of the pushes is the order under test.
    std::vector<std::string> v;
    if (mission) v.push_back("mission 0,2," + std::to_string(n));
    if (adventureNotice > 0) v.push_back("notice " + std::to_string(adventureNotice));
    v.push_back("levelup");
    // From level 10001 the red dot line drops out, though the points are still added. The label
    // uses the grouped form, so 1244 points read 1,244.
    if (n <= 10000) v.push_back("dot 8 on sp " + std::to_string(statPoints) + " label " + Utility::SetComma(statPoints));
    v.push_back("quest 1,1,1");
    // The same number stands twice because the live slot count and the stored one must already
    // agree when the slots are set up.
    if (slotsOpened >= 0) v.push_back("slots " + std::to_string(slotsOpened) + " stored " + std::to_string(slotsOpened));
    auto always = AlwaysCalls(n);
    v.insert(v.end(), always.begin(), always.end());
    return v;
  }
  std::vector<std::string> AlwaysCalls(int n) {
    int bonus = 0;
    // Entry k adds 10 * k * its level value once that level is reached. The loop starts at 1 and
    // stops at the first value above n, so it relies on the values rising.
    for (int k = 1; k <= 40 && CharacterLevelRewardManager::iRewardLevelValue[k] <= n; ++k)
      bonus += 10 * k * CharacterLevelRewardManager::iRewardLevelValue[k];
    return {"pass stored " + std::to_string(n) + " bonus " + std::to_string(bonus), "onLevel " + std::to_string(n)};
  }

  // Members are destroyed in reverse order, so the host, declared first, outlives the managers,
  // and the record, declared last, goes before the managers it points to.
  engine::HeadlessHost host;
  engine::GameObject* notice = nullptr;
  engine::Text statLabel;
  TraceMission mission;
  TraceDungeon dungeon;
  StageManager stage;
  UpgradeManager upgrade;
  TraceUI ui;
  TraceQuest quest;
  TraceQuickSlot slots;
  CharacterLevelRewardManager rewards;
  TracePass pass;
  CharacterInfo ci;
};

}  // namespace

TEST(CharacterInfoLevelCurve, Thresholds) {
  struct Case { int level; const char* exp; };
  // Each level is paired with the experience needed to leave it: 17 takes level 1 to 2, and 20
  // takes level 2 to 3. The tests below build their gains from these numbers.
  const Case cases[] = {{0, "15"}, {1, "17"}, {2, "20"}, {3, "26"}, {10, "136"}, {49, "4587"}, {99, "24146"}};
  for (const auto& c : cases) EXPECT_EQ(CharacterInfo::LevelUpExp(c.level).ToString(), c.exp) << c.level;
  EXPECT_GE(CharacterInfo::bi_levelupexp.size(), 100u);
  // Thresholds grow with the level.
  for (int l = 1; l < 2000; ++l) ASSERT_GE(CharacterInfo::LevelUpExp(l), CharacterInfo::LevelUpExp(l - 1)) << l;
}

TEST_F(CharacterInfoTest, GainOfTwoLevelsRunsEachEffectOncePerLevelInOrder) {
  ci.current_level = 1;
  // 37 is 17 + 20, exactly the price of levels 2 and 3, so two gains happen in one call and
  // nothing is left over.
  ci.CurrentExp(BigInteger(37));
  std::vector<std::string> expected = GainCalls(2, 3, true, 0, -1);
  // Three stat points come with each level, so the second gain must already show 6. A version that
  // added both lots at once would log 6 twice.
  auto third = GainCalls(3, 6, true, 0, -1);
  expected.insert(expected.end(), third.begin(), third.end());
  // The experience event comes once, after both levels, and not once per level.
  expected.push_back("onExp 0");
  EXPECT_EQ(g_calls, expected);
  EXPECT_EQ(ci.current_level, 3);
  EXPECT_EQ(ci.CurrentExp(), BigInteger(0));
  EXPECT_EQ(UpgradeManager::iStatPoint, 6);
  EXPECT_EQ(DataManager::UPGRADE_STAT_POINT.get(), 6);
  EXPECT_EQ(DataManager::PLAYER_LEVEL.get(), 3);
  EXPECT_EQ(DataManager::PLAYER_EXP.get(), "0");
  EXPECT_EQ(quest.GetQuestCount(1, 1), 2);
  EXPECT_EQ(DataManager::QUEST_REPEAT_COUNT_02.get(), 2);
  // The tutorial count holds the level reached, 3, while the repeat quest above counts the gains,
  // 2.
  EXPECT_EQ(MissionManager::iTutorialCount[2], 3);
}

TEST_F(CharacterInfoTest, LongGainOpensMapsAndQuickSlotsAtTheirLevels) {
  MissionManager::iTutorialIndex = 5;  // past the level step: no guide count
  // Starting at 998 makes the first gain reach 1001, so the label has to use its thousands
  // separator from then on.
  UpgradeManager::iStatPoint = 998;
  ci.current_level = 19;
  BigInteger gain;
  // The loop adds the thresholds of levels 19 to 100, which pays for 82 gains and ends at level
  // 101. The 5 added after it must survive as the remainder.
  for (int l = 19; l < 101; ++l) gain += CharacterInfo::LevelUpExp(l);
  gain += BigInteger(5);
  ci.CurrentExp(gain);

  std::vector<std::string> expected;
  int sp = 998;
  for (int n = 20; n <= 101; ++n) {
    sp += 3;
    // A map notice is due at exactly levels 20, 40 and 70. Quick slots open at 40 and 70, so those
    // two levels expect both lines.
    int map = n == 20 ? 5 : n == 40 ? 6 : n == 70 ? 7 : 0;
    int opened = n == 40 ? 1 : n == 70 ? 2 : -1;
    auto calls = GainCalls(n, sp, false, map, opened);
    expected.insert(expected.end(), calls.begin(), calls.end());
  }
  expected.push_back("onExp 5");
  EXPECT_EQ(g_calls, expected);
  // 998 + 82 * 3 = 1244.
  EXPECT_EQ(statLabel.text(), "1,244");
  EXPECT_EQ(dungeon.list_ObjPoolIndex, (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(QuickSlotSkillManager::iQuickSlotOpenIndex, 2);
  EXPECT_EQ(CharacterLevelRewardManager::iRewardLevelStat, 1000);
  EXPECT_EQ(ci.current_level, 101);
  EXPECT_EQ(DataManager::PLAYER_EXP.get(), "5");
}

TEST_F(CharacterInfoTest, JumpOverSeveralSlotThresholdsOpensThemAtOnce) {
  QuickSlotSkillManager::iQuickSlotOpenIndex = 0;
  ci.current_level = 10;
  // One call jumps 150 levels. The stat points follow the size of the jump, 150 * 3 = 450, and the
  // slots go straight from 0 to 3.
  ci.CurrentLevel(160);
  EXPECT_EQ(QuickSlotSkillManager::iQuickSlotOpenIndex, 3);
  EXPECT_EQ(UpgradeManager::iStatPoint, 450);
  // Slots bought ahead of the level stay open.
  QuickSlotSkillManager::iQuickSlotOpenIndex = 5;
  ci.CurrentLevel(400);
  // The level may raise the number of open slots but must not lower it, or slots already paid for
  // would close.
  EXPECT_EQ(QuickSlotSkillManager::iQuickSlotOpenIndex, 5);
}

TEST_F(CharacterInfoTest, SameOrLowerLevelRunsOnlyTheAlwaysPart) {
  ci.current_level = 30;
  ci.CurrentLevel(30);
  // A lower level is accepted and stored, yet it takes back no stat points and logs no level-up,
  // dot or quest line.
  ci.CurrentLevel(12);
  std::vector<std::string> expected = AlwaysCalls(30);
  auto lower = AlwaysCalls(12);
  expected.insert(expected.end(), lower.begin(), lower.end());
  EXPECT_EQ(g_calls, expected);
  EXPECT_EQ(UpgradeManager::iStatPoint, 0);
  EXPECT_EQ(DataManager::PLAYER_LEVEL.get(), 12);
}

TEST_F(CharacterInfoTest, AboveLevelTenThousandNoRedDot) {
  ci.current_level = 10000;
  ci.CurrentLevel(10001);
  EXPECT_EQ(g_calls, GainCalls(10001, 3, true, 0, 5));  // every quick slot opens too
  // Writing the field directly skips the setter, so the level moves back without running any
  // effects.
  ci.current_level = 9999;
  g_calls.clear();
  ci.CurrentLevel(10000);
  // The points read 6 because the 3 from the first gain are still there, and no slot line is
  // expected since the first gain already opened them all.
  EXPECT_EQ(g_calls, GainCalls(10000, 6, true, 0, -1));
}

TEST_F(CharacterInfoTest, ExactThresholdLeavesZeroAndLevelTwentyOneQueuesNothing) {
  ci.current_level = 1;
  // Exactly the threshold of level 1, so reaching it is enough and passing it isn't needed.
  ci.CurrentExp(BigInteger(17));
  EXPECT_EQ(ci.current_level, 2);
  EXPECT_EQ(ci.CurrentExp(), BigInteger(0));
  ci.current_level = 20;
  ci.CurrentLevel(21);
  // Level 20 queues a map, but here the record is placed on 20 by hand and gains only 21, which
  // must not queue that map late.
  EXPECT_TRUE(dungeon.list_ObjPoolIndex.empty());
}

TEST_F(CharacterInfoTest, AtTheCapExperienceIsOnlyStored) {
  ci.current_level = 99999;
  ci.current_exp = BigInteger(7);
  ci.CurrentExp(BigInteger::Parse("123456789012345678901234567890"));
  EXPECT_EQ(ci.CurrentExp(), BigInteger(7));
  // At the cap the value passed in goes to the store while the one in memory stays at 7, so the
  // two differ on purpose here. No event is logged either.
  EXPECT_EQ(DataManager::PLAYER_EXP.get(), "123456789012345678901234567890");
  EXPECT_TRUE(g_calls.empty());
  // The bar reads full at the cap whatever experience is held, here 7.
  EXPECT_EQ(ci.CurrentExpFill(), 1.0f);
  // The cap also stops a gain that would pass it.
  ci.current_level = 99998;
  // Three thresholds' worth pays for the one level left. The other two stay as experience instead
  // of being spent past 99999.
  ci.CurrentExp(CharacterInfo::LevelUpExp(99998) * BigInteger(3));
  EXPECT_EQ(ci.current_level, 99999);
  EXPECT_EQ(ci.CurrentExp(), CharacterInfo::LevelUpExp(99998) * BigInteger(2));
}

TEST_F(CharacterInfoTest, ExperienceFill) {
  ci.current_level = 0;
  ci.CurrentExp(BigInteger(3));
  // 3 of the 15 needed at level 0 gives 0.2.
  EXPECT_FLOAT_EQ(ci.CurrentExpFill(), 0.2f);
  ci.current_level = 99;
  ci.current_exp = BigInteger(12073);
  EXPECT_FLOAT_EQ(ci.CurrentExpFill(), 12073.0f / 24146.0f);
}

TEST_F(CharacterInfoTest, EachCurrencySetterStoresAndFiresItsOwnEvent) {
  using Getter = const BigInteger& (CharacterInfo::*)() const;
  using Setter = void (CharacterInfo::*)(const BigInteger&);
  // Getter and setter share one name, so the typed fields are what picks the right overload for
  // each row.
  struct Case {
    const char* key;
    Getter get;
    Setter set;
    OnGoldApply CharacterInfo::*event;
  };
  const Case cases[] = {
      {"PLAYER_GOLD", &CharacterInfo::CurrentGold, &CharacterInfo::CurrentGold, &CharacterInfo::onGoldApply},
      {"PLAYER_RUBY", &CharacterInfo::CurrentRuby, &CharacterInfo::CurrentRuby, &CharacterInfo::onRubyApply},
      {"PLAYER_DRAGONCRYSTAL", &CharacterInfo::CurrentDragonCrystal, &CharacterInfo::CurrentDragonCrystal,
       &CharacterInfo::onDragonCrystalApply},
      {"PLAYER_SAPPHIRE", &CharacterInfo::CurrentSappahire, &CharacterInfo::CurrentSappahire,
       &CharacterInfo::onSappahireApply},
      {"PLAYER_ENCHANTSTONE", &CharacterInfo::CurrentEnchantStone, &CharacterInfo::CurrentEnchantStone,
       &CharacterInfo::onEnchantStoneApply},
      {"PLAYER_MILEAGE", &CharacterInfo::CurrentMileage, &CharacterInfo::CurrentMileage, &CharacterInfo::onMileageApply},
      {"PLAYER_MEDAL", &CharacterInfo::CurrentMedal, &CharacterInfo::CurrentMedal, &CharacterInfo::onMedalApply},
  };
  std::vector<std::string> fired;
  // All events get their listener before any setter runs, so a setter that fires another
  // currency's event leaves the wrong key in the list.
  for (const auto& c : cases) (ci.*c.event).Add([&fired, key = c.key] { fired.push_back(key); });
  // Larger than a 64-bit integer can hold, so any step through a built-in number type would change
  // the digits.
  BigInteger big = BigInteger::Parse("98765432109876543210");
  for (const auto& c : cases) {
    fired.clear();
    (ci.*c.set)((ci.*c.get)() + big);
    EXPECT_EQ((ci.*c.get)(), big) << c.key;
    EXPECT_EQ(GuardedStore::GetString(c.key), "98765432109876543210") << c.key;
    EXPECT_EQ(fired, std::vector<std::string>{c.key});
    // An unchanged value is written and announced again; a negative one keeps its sign.
    (ci.*c.set)(BigInteger(-5));
    EXPECT_EQ(GuardedStore::GetString(c.key), "-5") << c.key;
    EXPECT_EQ(fired.size(), 2u) << c.key;
  }
  // None of the currency changes may reach the level-up managers or the level and experience
  // events.
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(CharacterInfoTest, FirstRecordRegistersAsTheInstance) {
  CharacterInfo second;
  ci.Awake();
  second.Awake();
  EXPECT_EQ(CharacterInfo::instance, &ci);
  // Destroying a record that isn't the registered one must leave the instance alone. Only the
  // registered record clears it, as the last lines show.
  second.OnDestroy();
  EXPECT_EQ(CharacterInfo::instance, &ci);
  ci.OnDestroy();
  EXPECT_EQ(CharacterInfo::instance, nullptr);
}

TEST(CharacterInfoAlone, MissingManagersAreSkipped) {
  // This test runs without the fixture, so it has to install its own memory store before the
  // record writes its level.
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  CharacterInfo ci;
  ci.current_level = 1;
  ci.CurrentExp(BigInteger(1000));
  EXPECT_GT(ci.current_level, 10);
  // The points are static and don't need an UpgradeManager object, so each level gained still adds
  // 3 with no manager attached.
  EXPECT_EQ(UpgradeManager::iStatPoint, 3 * (ci.current_level - 1));
  EXPECT_EQ(DataManager::PLAYER_LEVEL.get(), ci.current_level);
}
