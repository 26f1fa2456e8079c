// Feedback pools: ring reuse and restart, hit-type colours, sparks, and the item-get feed.
#include <gtest/gtest.h>

#include "data/Utility.h"
#include "engine/HeadlessHost.h"
#include "growth/InventoryManager.h"
#include "support/LayoutAssert.h"
#include "ui/OptionManager.h"
#include "ui/Style.h"
#include "ui/UIPoolManager.h"

namespace {

using engine::Color;
using engine::Vec2;
using platform::BigInteger;

// Drives the damage numbers, hit sparks and item-get feed through the pool manager's calls, then
// reads the ring entries, indices and scene objects they changed. Nothing moves, fades or ends
// until the host is stepped, so several calls made without a step land in the same instant. Each
// pool hands out its entries in a fixed circle through an index to the next one, and the expected
// entry numbers follow from that. Each test gets a new host and manager, while the option flags
// are static and have to be reset.
class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 0 leaves the feedback on and 1 turns it off. The flags outlive a test, and one below ends
    // with effect_chk at 1, which would hide the sparks of a test run after it.
    OptionManager::damage_chk = 0;
    OptionManager::effect_chk = 0;
    pm = BuildUIPoolManager();
    // A manager built while another is the instance stays inert, so a failure here stops the test
    // before its body runs.
    ASSERT_EQ(UIPoolManager::instance, pm);
    feed = pm->_UIItemGetPoolManager;
  }
  UITextPool& Damage(int i) { return pm->damageRing._UITextPool[i]; }
  engine::GameObject* Rise(int i) { return Damage(i).obj_Pool->Find("Rise"); }
  UIItemGetObjectPool& Line(int i) { return feed->_ItemGetObjectPool[i]; }
  float FeedScaleY() const { return feed->gameObject->transform.localScale().y; }
  // Leaves experience and item amount at zero, so the line can only be a gold line.
  void Gold(int amount) { pm->ItemGetObjectPool(0, 0, 0, BigInteger(0), BigInteger(amount), BigInteger(0)); }

  engine::HeadlessHost host;
  UIPoolManager* pm = nullptr;
  UIItemGetObjectPoolManager* feed = nullptr;
};

TEST_F(PoolTest, DamageRingReusesItsOldestEntryAndRestartsIt) {
  const int n = static_cast<int>(pm->damageRing._UITextPool.size());
  ASSERT_EQ(n, 20);
  // Twenty requests fill the ring exactly and bring the index from 19 back to 0, so the next
  // request meets the oldest entry while it is still showing.
  for (int i = 0; i < n; ++i) pm->PoolingDamageText(0, std::to_string(i), Vec2(2, 1), 0.7f, false);
  EXPECT_EQ(pm->damageRing.iPoolIndex, 0);
  host.StepSeconds(0.5f);
  ASSERT_NE(Rise(0)->transform.localPosition(), Vec2(0, 0)) << "entry 0 is rising";

  pm->PoolingDamageText(1, "crit", Vec2(5, 2), 0.7f, false);
  EXPECT_EQ(Damage(0).text_Pool->text(), "crit");
  EXPECT_EQ(Rise(0)->transform.localPosition(), Vec2(0, 0)) << "restarted from the start";
  EXPECT_FLOAT_EQ(Damage(0).v2_WorldPos.x, 5.0f);
  EXPECT_FLOAT_EQ(Damage(0).v2_WorldPos.y, 2.0f + 0.7f);
  EXPECT_EQ(pm->damageRing.iPoolIndex, 1);

  // Entry 1 has now run 0.5 + 0.4 = 0.9 s, but entry 0 only 0.4 s since its restart.
  host.StepSeconds(0.4f);  // entry 1 ends (0.9 s), the restarted entry 0 does not
  EXPECT_FALSE(Damage(1).obj_Pool->activeSelf());
  EXPECT_TRUE(Damage(0).obj_Pool->activeSelf());
}

TEST_F(PoolTest, DamageColoursAndDragonAngerIconByHitType) {
  struct Case { int type; Color top, bottom; bool icon; };
  const Case cases[] = {{0, {1, 1, 1, 1}, {1, 1, 1, 1}, false},
                        {1, {1, 0, 0, 1}, {1, 0, 0, 1}, false},
                        {2, {1, 0.8235294f, 0, 1}, {1, 0.8235294f, 0, 1}, false},
                        {3, {1, 1, 0, 1}, {1, 0, 0, 1}, true},
                        {1, {1, 0, 0, 1}, {1, 0, 0, 1}, false}};  // hides the icon again
  for (const Case& c : cases) {
    // Reusing one entry exposes any colour or icon left over from the previous row.
    pm->damageRing.iPoolIndex = 0;  // always the same entry
    pm->PoolingDamageText(c.type, "9", Vec2(0, 0), 0.7f, false);
    engine::Text* t = Damage(0).gColor_Pool;
    // Flat colours use the gradient too, with equal ends; only type 3 runs from yellow to red.
    EXPECT_TRUE(t->gradient);
    EXPECT_EQ(t->gradientTop, c.top) << c.type;
    EXPECT_EQ(t->gradientBottom, c.bottom) << c.type;
    EXPECT_EQ(Damage(0).obj_DragonAngerImage->activeSelf(), c.icon) << c.type;
  }
}

TEST_F(PoolTest, DamageOptionOffStillShowsSparks) {
  OptionManager::damage_chk = 1;
  pm->PoolingDamageText(0, "1", Vec2(3, 0), 0.7f, true);
  EXPECT_FALSE(Damage(0).obj_Pool->activeSelf());
  EXPECT_TRUE(pm->obj_NormalHitEffect[0]->activeSelf());
  EXPECT_EQ(pm->obj_NormalHitEffect[0]->transform.position(), Vec2(3, 0)) << "no height offset for sparks";

  OptionManager::effect_chk = 1;
  OptionManager::damage_chk = 0;
  // The suppressed number did not use up a ring entry, so this one still lands in entry 0. The
  // spark index did move on, which is why entry 1 is the one checked for staying hidden.
  pm->PoolingDamageText(0, "1", Vec2(3, 0), 0.7f, true);
  EXPECT_TRUE(Damage(0).obj_Pool->activeSelf());
  EXPECT_FALSE(pm->obj_NormalHitEffect[1]->activeSelf());
}

TEST_F(PoolTest, SparkStillShownIsSkippedButTheIndexAdvances) {
  const int n = static_cast<int>(pm->obj_NormalHitEffect.size());
  for (int i = 0; i < n; ++i) pm->EffectPooling(Vec2(static_cast<float>(i), 0));
  // All sparks are live and the index is back at 0, so this request is dropped and entry 0 keeps
  // its place.
  pm->EffectPooling(Vec2(99, 0));
  EXPECT_EQ(pm->obj_NormalHitEffect[0]->transform.position(), Vec2(0, 0));
  EXPECT_EQ(pm->iNormalHitIndex, 1);
  host.StepSeconds(0.3f);  // sparks have ended
  // Goes to entry 1, not 0, because the dropped request used up its turn.
  pm->EffectPooling(Vec2(7, 7));
  EXPECT_TRUE(pm->obj_NormalHitEffect[1]->activeSelf());
  EXPECT_EQ(pm->obj_NormalHitEffect[1]->transform.position(), Vec2(7, 7));
}

TEST_F(PoolTest, PoolingStopHidesOnlyDamageNumbers) {
  pm->PoolingDamageText(0, "1", Vec2(0, 0), 0.7f, true);
  pm->UIPoolingText("+1", Vec2(0, 0), 0.7f, Color(0, 1, 0, 1));
  Gold(10);
  pm->PoolingStop();
  EXPECT_FALSE(Damage(0).obj_Pool->activeSelf());
  EXPECT_TRUE(pm->textRing._UITextPool[0].obj_Pool->activeSelf());
  EXPECT_EQ(pm->textRing._UITextPool[0].text_Pool->color, Color(0, 1, 0, 1));
  EXPECT_TRUE(pm->obj_NormalHitEffect[0]->activeSelf());
  EXPECT_TRUE(Line(0).obj->activeSelf());
}

TEST_F(PoolTest, FeedLineKindsPickOneIconAndText) {
  pm->ItemGetObjectPool(0, 0, 0, BigInteger(0), BigInteger(0), BigInteger(0));
  EXPECT_EQ(feed->iObjectIndex, 0) << "nothing gained: no line";
  EXPECT_FALSE(Line(0).obj->activeSelf());

  struct Case { int type, index, amount, exp, gold, stone, icon; };
  // The rows also fix the order of choice: experience beats gold and stone, gold beats stone, and
  // an item with a nonzero amount beats stone.
  const Case cases[] = {{0, 0, 0, 12345, 99, 5, 1},  // experience first
                        {0, 0, 0, 0, 20000, 5, 2},
                        {1, 14, 1, 0, 0, 5, 0},
                        {0, 0, 0, 0, 0, 7, 3}};
  for (const Case& c : cases) {
    pm->ItemGetObjectPool(c.type, c.index, c.amount, BigInteger(c.exp), BigInteger(c.gold), BigInteger(c.stone));
    // The index names the next line to fill, so the latest is one behind it. Adding the length
    // first keeps the result in range: index 0 gives (0 + 6 - 1) % 6 = 5.
    UIItemGetObjectPool& line = Line((feed->iObjectIndex + feed->iObjectLength - 1) % feed->iObjectLength);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(line.obj_Item[k]->activeSelf(), k == c.icon) << c.icon << "/" << k;
    if (c.icon == 0) {
      // Table and index are fixed to the single item row above; a second item row would need
      // c.type and c.index here.
      EXPECT_EQ(line.text_description->text(), InventoryManager::sEquipName[1][14]);
      EXPECT_EQ(line.text_description->color, InventoryManager::color_Grade[InventoryManager::iGrade[14]]);
    } else {
      int v = c.icon == 1 ? c.exp : c.icon == 2 ? c.gold : c.stone;
      EXPECT_EQ(line.text_description->text(), Utility::GetUnitText(BigInteger(v)));
      EXPECT_EQ(line.text_description->color, Color::White());
    }
  }
}

TEST_F(PoolTest, FeedStacksSixLinesNewestAtTheBottom) {
  ASSERT_EQ(feed->iObjectLength, 6);
  for (int i = 1; i <= 7; ++i) Gold(i);
  // Line 0 took the 7th gain; lines 6 back to 1 are older by one place each.
  EXPECT_EQ(Line(0).text_description->text(), Utility::GetUnitText(BigInteger(7)));
  for (int k = 0; k < 6; ++k) {
    int i = (0 - k + 6) % 6;
    EXPECT_EQ(Line(i).obj->transform.localPosition(), Line(i).v3_ObjectPoolPosition[k]) << k;
  }
  EXPECT_EQ(Line(0).v3_ObjectPoolPosition[1], Vec2(0, -30));  // 30 up on the y-down canvas
  EXPECT_EQ(feed->iObjectIndex, 1);

  host.StepSeconds(2.2f);  // every line has faded and hidden itself
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(Line(i).obj->activeSelf());
    EXPECT_EQ(Line(i).obj->transform.localPosition(), Vec2(0, 0));
  }
}

TEST_F(PoolTest, FeedGrowsInOverThreeFramesAndRestartsOnlyWhenDone) {
  ASSERT_EQ(FeedScaleY(), 1.0f);
  Gold(1);
  // The call itself takes the first step of 0.4; later frames add the same, capped at 1.
  EXPECT_FLOAT_EQ(FeedScaleY(), 0.4f);
  host.Step();
  EXPECT_FLOAT_EQ(FeedScaleY(), 0.8f);
  Gold(2);  // mid grow-in: continues from where it is
  // 0.8 + 0.4 is capped at 1.0; a restart would have shown 0.4.
  EXPECT_FLOAT_EQ(FeedScaleY(), 1.0f);
  host.Step(2);
  EXPECT_EQ(FeedScaleY(), 1.0f);
  Gold(3);  // finished: starts over from 0
  EXPECT_FLOAT_EQ(FeedScaleY(), 0.4f);
  host.Step();
  EXPECT_FLOAT_EQ(FeedScaleY(), 0.8f);
  host.Step();
  EXPECT_EQ(FeedScaleY(), 1.0f);
  EXPECT_EQ(feed->gameObject->transform.localScale().x, 1.0f);
}

TEST_F(PoolTest, ItemOutsideTheTablesAddsNoLine) {
  // The amount is 1 in both calls, so they are turned down for their index or type and not as an
  // empty gain.
  pm->ItemGetObjectPool(0, 24, 1, BigInteger(0), BigInteger(0), BigInteger(0));
  pm->ItemGetObjectPool(3, 0, 1, BigInteger(0), BigInteger(0), BigInteger(0));
  EXPECT_EQ(feed->iObjectIndex, 0);
  EXPECT_FALSE(Line(0).obj->activeSelf());
}

// Critical hits, deadly blows and dragon anger are larger than a plain hit; a plain text
// taken after them is back at the normal size.
TEST_F(PoolTest, StrongerHitsShowLargerNumbers) {
  struct Case { int type; int size; };
  const Case cases[] = {{0, Style::kFontDamage}, {1, Style::kFontDamageStrong}, {2, Style::kFontDamageStrong},
                        {3, Style::kFontDamageStrong}, {0, Style::kFontDamage}};
  for (const Case& c : cases) {
    pm->PoolingDamageText(c.type, "12만", Vec2(300, 500), 0.7f, false);
    EXPECT_EQ(Damage(pm->damageRing.iPoolIndex - 1).text_Pool->fontSize, c.size) << c.type;
  }
  pm->PoolingText("MISS", Vec2(300, 500), 0.7f);
  // Plain texts draw from the damage ring as well. Only six entries are used here, so index - 1
  // cannot fall below 0.
  EXPECT_EQ(Damage(pm->damageRing.iPoolIndex - 1).text_Pool->fontSize, Style::kFontDamage);
  host.Step();
  EXPECT_LAYOUT_OK(pm->gameObject);
}

// A number over a tall enemy used to rise into the kill gauge at the top of the battle view.
TEST_F(PoolTest, NumbersNeverRiseIntoTheBattleTop) {
  const float battleTop = Style::kBattleY + Style::kBattleTopH;
  for (float y : {0.0f, 200.0f, 320.0f, 600.0f}) {
    // With a zero height offset the number starts from y itself.
    pm->PoolingDamageText(1, "9999만", Vec2(360, y), 0, false);
    engine::Text* t = Damage(pm->damageRing.iPoolIndex - 1).text_Pool;
    for (int f = 0; f < 50; ++f) {
      host.Step();
      // The entry hides itself when its time is up, and from then on there is no drawn text to
      // measure.
      if (!t->gameObject->activeInHierarchy()) break;
      // y grows downwards, so the top edge of the ink must not be smaller than battleTop.
      EXPECT_GE(LayoutCheck::InkRect(*t).y, battleTop) << "from " << y << " at frame " << f;
    }
  }
}

// An item line's icon takes its line's height; at its natural size it covered three lines.
TEST_F(PoolTest, FeedLinesKeepTheirIconsInTheirLine) {
  Gold(1200);
  pm->ItemGetObjectPool(0, 5, 1, BigInteger(0), BigInteger(0), BigInteger(0));
  pm->ItemGetObjectPool(1, 7, 1, BigInteger(0), BigInteger(0), BigInteger(0));
  pm->ItemGetObjectPool(0, 0, 0, BigInteger(345), BigInteger(0), BigInteger(0));
  // Lets the feed's grow-in finish, so the rectangles are measured at full scale.
  host.StepSeconds(0.2f);
  for (int i = 0; i < 4; ++i) {
    engine::Rect line = Line(i).obj->rect->WorldRect();
    for (engine::GameObject* icon : Line(i).obj_Item) {
      if (!icon->activeSelf()) continue;
      engine::Rect r = icon->rect->WorldRect();
      EXPECT_LE(r.h, line.h) << i;
      // Height alone would let an icon of the right size sit partly in a neighbouring line, so
      // both edges are checked.
      EXPECT_GE(r.y, line.y) << i;
      EXPECT_LE(r.y + r.h, line.y + line.h) << i;
    }
  }
  EXPECT_LAYOUT_OK(feed->gameObject);
}

TEST_F(PoolTest, LaterCopyIsInert) {
  UIPoolManager* second = BuildUIPoolManager();
  EXPECT_EQ(UIPoolManager::instance, pm);
  // The copy is not marked to survive a scene load, so it goes away with its scene while the first
  // manager stays the instance.
  EXPECT_FALSE(second->gameObject->dontDestroyOnLoad());
}

}  // namespace
