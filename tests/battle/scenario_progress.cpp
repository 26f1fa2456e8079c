// End to end: a new player's seeded run of several minutes with the automatic boss on.
#include <cmath>

#include "scenario_fixture.h"
#include "data/Serialization.h"
#include "data/Utility.h"
#include "ui/UIPoolManager.h"

namespace {

using platform::BigInteger;

// The reward formulas with a new player's necklace (gold) and ring (experience), 7 % each:
// x 0.35 -> F0(102.45) = 102 %, written out here on their own.
BigInteger GoldOf(int s) { return BigInteger((s * 13 + 20) * 102 / 100); }
BigInteger ExpOf(int s) {
  float v = std::ceil(Utility::Powf(static_cast<float>(s) * 1.06f, 1.015f) + 2.0f);
  return BigInteger(static_cast<int>(v) * 102 / 100);
}

struct RunState {
  int stage, clear, level;
  std::string gold, exp;
  int kills;
  bool operator==(const RunState&) const = default;
};

}  // namespace

class ScenarioProgress : public BattleScene {
 protected:
  RunState Snapshot() const {
    int kills = 0;
    for (auto& [s, k] : missions->killsAtStage) kills += k;
    return {StageManager::iStageIndex, StageManager::iStageClearIndex, player->current_level,
            player->current_gold.ToString(), player->current_exp.ToString(), kills};
  }
  void RunMinutes(float minutes) { StepSeconds(minutes * 60.0f); }
};

TEST_F(ScenarioProgress, NewPlayerAdvancesAndPaysByTheFormulas) {
  NewPlayerItems();
  RunMinutes(4);
  // Drops reach the inventory; none of them owns a ring or necklace above the first yet, so the
  // gold and experience bonuses stay those of item 0.
  ASSERT_EQ(InventoryManager::iGetTopRingIndex, 0);
  ASSERT_EQ(InventoryManager::iGetTopNeckIndex, 0);
  ASSERT_GE(StageManager::iStageIndex, 4) << "several stages in four minutes";
  EXPECT_EQ(StageManager::iStageClearIndex, StageManager::iStageIndex);
  EXPECT_EQ(static_cast<int>(missions->bossClearStages.size()), StageManager::iStageIndex);

  // Gold: every normal kill pays its stage's gold, every boss eight times that.
  BigInteger gold, exp;
  for (auto& [index, kills] : missions->killsAtStage) {
    gold += GoldOf(index + 1) * BigInteger(kills);
    exp += ExpOf(index + 1) * BigInteger(kills);
  }
  for (int index : missions->bossClearStages) {
    gold += GoldOf(index + 1) * BigInteger(8);
    exp += ExpOf(index + 1) * BigInteger(8);
  }
  EXPECT_EQ(player->current_gold, gold);

  // Experience: the same total, raised through the level curve one level at a time.
  int level = 1;
  while (exp >= CharacterInfo::LevelUpExp(level)) exp -= CharacterInfo::LevelUpExp(level++);
  EXPECT_GT(level, 1);
  EXPECT_EQ(player->current_level, level);
  EXPECT_EQ(player->current_exp, exp);

  // The stored values are the ones in memory.
  EXPECT_EQ(DataManager::PLAYER_GOLD.get(), player->current_gold.ToString());
  EXPECT_EQ(DataManager::PLAYER_EXP.get(), player->current_exp.ToString());
  EXPECT_EQ(DataManager::PLAYER_LEVEL.get(), player->current_level);
  EXPECT_EQ(DataManager::NORMAL_STAGE_INDEX.get(), StageManager::iStageIndex);
  EXPECT_EQ(DataManager::NORMAL_STAGE_CLEAR_INDEX.get(), StageManager::iStageClearIndex);

  // Nothing leaked: every living enemy holds exactly one pool place.
  EXPECT_EQ(container->iEnemyCreateCnt, container->AliveCount());
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(ScenarioProgress, SameSeedSameRun) {
  RunMinutes(2.5f);
  RunState first = Snapshot();
  float heroX = hero->trs_Character->localPosition().x;
  Start(12345, true);
  RunMinutes(2.5f);
  EXPECT_EQ(Snapshot(), first);
  EXPECT_EQ(hero->trs_Character->localPosition().x, heroX);
  Start(999, true);
  RunMinutes(2.5f);
  EXPECT_NE(hero->trs_Character->localPosition().x, heroX) << "another seed, another run";
}

TEST_F(ScenarioProgress, WithoutAutoTheStageStaysAndTheGaugeFills) {
  Start(12345, false);
  RunMinutes(1);
  EXPECT_EQ(StageManager::iStageIndex, 0);
  EXPECT_GE(container->iEnemyKillCnt(), stage->StageClearKill(0));
  EXPECT_FALSE(StageManager::bNormalBossChallengeFlag);
  EXPECT_GT(player->current_gold, BigInteger(0));
}

// With the feedback pools of the play scene, every hit floats its number over the enemy.
TEST_F(ScenarioProgress, HitsFloatTheirDamageNumbers) {
  UIPoolManager* pools = BuildUIPoolManager();
  Step();
  ASSERT_EQ(UIPoolManager::instance, pools);
  StageManager::iStageIndex = 9;  // a normal hit of 200 against defence 105
  CharacterController::fCharacterMoveDistance = 0;
  EnemyController* e = SpawnAhead(2);
  Step();
  e->TakeDamage(0, 0, true, 0, 0);
  bool shown = false;
  for (const UITextPool& t : pools->damageRing._UITextPool)
    if (t.obj_Pool && t.obj_Pool->activeSelf() && t.text_Pool && t.text_Pool->text() == Utility::GetUnitText(platform::BigInteger(95))) shown = true;
  EXPECT_TRUE(shown);
}

// Drops of a seeded run land in the item lists; each stored list is its 24 records, and a
// restart from the store loads the same records.
TEST_F(ScenarioProgress, DropsAreStoredAsTheRecordsAndLoadBack) {
  NewPlayerItems();
  RunMinutes(4);
  const std::vector<ITEM_DATA>* lists[3] = {&InventoryManager::itemdata_Weapon, &InventoryManager::itemdata_Ring,
                                            &InventoryManager::itemdata_Necklase};
  int copies = 0;
  for (const auto* l : lists)
    for (const ITEM_DATA& r : *l) copies += r.iAmount;
  ASSERT_GT(copies, 3) << "some items dropped";
  const TextProperty* keys[3] = {&DataManager::WEAPON_DATA, &DataManager::RING_DATA, &DataManager::NECKLASE_DATA};
  std::array<std::vector<ITEM_DATA>, 3> before;
  for (int k = 0; k < 3; ++k) {
    before[static_cast<size_t>(k)] = *lists[k];
    Msg<int> m;
    ASSERT_TRUE(Msg<int>::Parse(keys[k]->get(), m));
    ASSERT_EQ(m.d.size(), 24u);
    for (size_t i = 0; i < 24; ++i) {
      const ITEM_DATA& r = (*lists[k])[i];
      EXPECT_EQ(m.d[i].t, (std::vector<int>{r.iIndex, r.iGet, r.iAmount, r.iUpgrade})) << k << " " << i;
    }
  }
  InventoryManager::ResetStatics();
  DataManager::weapon_data = DataManager::WEAPON_DATA.get();
  DataManager::ring_data = DataManager::RING_DATA.get();
  DataManager::necklase_data = DataManager::NECKLASE_DATA.get();
  inventory->AwakeInit_InventoryData();
  for (int k = 0; k < 3; ++k)
    for (size_t i = 0; i < 24; ++i) {
      const ITEM_DATA& a = before[static_cast<size_t>(k)][i];
      const ITEM_DATA& b = (*lists[k])[i];
      EXPECT_EQ(std::tie(a.iIndex, a.iGet, a.iAmount, a.iUpgrade, a.iType), std::tie(b.iIndex, b.iGet, b.iAmount, b.iUpgrade, b.iType));
    }
}
