// Every skill in the real Game scene (title, Game Start, the battle world as the program builds
// it) cast at a full wave: its effect shows and its hits land (enemies lose hit points or die).
// The hero's own swings are silenced (his attack clip keeps its motion but loses its hit
// event), so every hit point lost comes from the skill; skill 7 is a self buff and deals no
// hits of its own: it raises the damage of the hero's next swing instead.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "battle/CharacterCloneManager.h"
#include "battle/CharacterController.h"
#include "battle/CombatFormulas.h"
#include "battle/EnemyContainer.h"
#include "battle/EnemyController.h"
#include "battle/HeroAnimTable.h"
#include "battle/QuickSlotSkillManager.h"
#include "battle/SkillManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "online/SignInSupport.h"
#include "platform/BigInteger.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "scenes/Scenes.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFarStage = 150;  // the wave stays: hits take little from each enemy

class SkillEffectsInPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(21);
    engine::SceneManager::ClearRegistry();
    RegisterGameScenes();
    testing_support::InstallScriptedOnline();
    DataManager::NORMAL_STAGE_INDEX = kFarStage;
    DataManager::NORMAL_STAGE_CLEAR_INDEX = kFarStage;
    DataManager::BOSS_AUTO = 0;
    DataManager::ACTIVE_SKILL_LEVEL = "0,1,1,1,1,1,1,1,1,1,1";
  }
  void TearDown() override { engine::SceneManager::ClearRegistry(); }

  void ToGame() {
    host.LoadScene(1);
    host.Step();
    ASSERT_TRUE(testing_support::SignInToGameStart(host));
    ASSERT_TRUE(host.Click("IntroCanvas/GameStartBtn"));
    ASSERT_TRUE(host.StepUntil([] { return engine::SceneManager::GetActiveScene().buildIndex == 2; }, 10, kDt));
    skills = engine::FindObjectOfType<SkillManager>();
    slots = engine::FindObjectOfType<QuickSlotSkillManager>();
    container = engine::FindObjectOfType<EnemyContainer>();
    hero = engine::FindObjectOfType<CharacterController>();
    ASSERT_TRUE(skills && slots && container && hero);
    // The hero's swings keep their motion and sound but hit nothing.
    static std::map<std::string, engine::AnimStateDef> silent = [] {
      std::map<std::string, engine::AnimStateDef> m;
      engine::AnimStateDef attack = *HeroAnimTable::Hero().Find("attack");
      std::erase_if(attack.events, [](const engine::AnimEventDef& e) { return e.name == "CharacterAttackMiddle"; });
      m["attack"] = attack;
      return m;
    }();
    hero->anim_Character->SetOverride(&silent);
    host.StepSeconds(20, kDt);  // the wave arrives and stands before the hero
    ASSERT_GE(container->AliveCount(), 10);
  }

  // Hit points lost by the pool since `before` was taken, plus one per enemy that died.
  struct Snapshot {
    std::map<EnemyController*, platform::BigInteger> hp;
  };
  Snapshot Take() const {
    Snapshot s;
    for (EnemyController* e : container->_EnemyController)
      if (e && e->gameObject->activeInHierarchy() && !e->bEnemyDie) s.hp[e] = e->biEnemyHP;
    return s;
  }
  platform::BigInteger LostSince(const Snapshot& s) const {
    platform::BigInteger lost(0);
    for (const auto& [e, hp] : s.hp) {
      if (e->bEnemyDie || !e->gameObject->activeInHierarchy()) lost += hp + platform::BigInteger(1);
      else if (e->biEnemyHP < hp) lost += hp - e->biEnemyHP;
    }
    return lost;
  }

  // Slot 0 holds `skill`, ready.
  void Ready(int skill) {
    slots->SkillQuickSlotIndexSet(QuickSlotSkillManager::iSkillFreeSetIndex, 0, skill);
    SkillManager::fSkillDelayTimer[0] = 0;
  }

  engine::HeadlessHost host;
  SkillManager* skills = nullptr;
  QuickSlotSkillManager* slots = nullptr;
  EnemyContainer* container = nullptr;
  CharacterController* hero = nullptr;
};

TEST_F(SkillEffectsInPlay, EverySkillCastAtAWaveShowsItsEffectAndHits) {
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(skills->obj_SkillEffect.size(), 11u);
  ASSERT_GE(skills->_CharacterCloneManager.size(), 9u);
  {
    // Without skills the silenced hero takes nothing from the wave.
    Snapshot quiet = Take();
    host.StepSeconds(2, kDt);
    EXPECT_EQ(LostSince(quiet).ToString(), "0");
  }
  struct Case {
    int skill;
    float window;  // seconds from the cast by which hits have landed
  };
  const Case cases[] = {{1, 0.8f}, {2, 1.5f}, {3, 0.8f}, {4, 0.9f}, {5, 1.5f},
                        {6, 3.5f}, {8, 1.2f}, {9, 1.0f}, {10, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("skill " + std::to_string(c.skill));
    Ready(c.skill);
    Snapshot before = Take();
    ASSERT_FALSE(before.hp.empty());
    skills->SkillAttack(0, c.skill, false);
    EXPECT_TRUE(SkillManager::bSkill_AttackTrigger[static_cast<size_t>(c.skill)]);
    host.StepSeconds(0.25f, kDt);
    EXPECT_TRUE(skills->obj_SkillEffect[static_cast<size_t>(c.skill)]->activeInHierarchy()) << "its effect shows";
    if (c.skill == 6) {
      int shown = 0;
      for (CharacterCloneManager* clone : skills->_CharacterCloneManager) shown += clone->gameObject->activeInHierarchy();
      EXPECT_GE(shown, 1);
    }
    host.StepSeconds(c.window - 0.25f, kDt);
    if (c.skill == 10) {
      EXPECT_TRUE(skills->obj_Skill_10_Attack_Collider->activeInHierarchy());
    }
    const platform::BigInteger lost = LostSince(before);
    EXPECT_TRUE(lost > platform::BigInteger(0)) << "its hits landed: " << lost.ToString();
    skills->SkillAllStopClear();
    host.StepSeconds(0.5f, kDt);
    EXPECT_FALSE(SkillManager::bSkill_AttackTrigger[static_cast<size_t>(c.skill)]);
  }
  // Skill 7: the hero grows and his swing hits harder while it runs.
  CharacterInfo& info = *CharacterInfo::instance;
  const platform::BigInteger plain = CombatFormulas::HitDamage(info, 0, 0);
  Ready(7);
  skills->SkillAttack(0, 7, false);
  host.StepSeconds(0.6f, kDt);
  EXPECT_TRUE(skills->obj_SkillEffect[7]->activeInHierarchy());
  EXPECT_NEAR(hero->trs_Character->localScale().x, 1.5f, 1e-3f);
  EXPECT_GT(CombatFormulas::HitDamage(info, 0, 0), plain);
  skills->SkillAllStopClear();
  host.Step();
  EXPECT_FLOAT_EQ(hero->trs_Character->localScale().x, 1.0f);
  EXPECT_EQ(CombatFormulas::HitDamage(info, 0, 0), plain);
}

// The scene shifts back when the hero has run far: skill 2's projectile in flight and skill 5's
// strikes shift with it, so the projectile still reaches its targets and the skill ends in time.
TEST_F(SkillEffectsInPlay, WorldSpaceEffectsShiftWithTheSceneRebase) {
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  constexpr float kShift = 300;
  auto rebase = [&] {
    hero->fCharacterOrgPos_X = hero->trs_Character->localPosition().x - kShift;
    hero->AllPositionReset(0);
  };
  Ready(2);
  skills->SkillAttack(0, 2, false);
  host.Step();
  ASSERT_TRUE(skills->obj_Skill_02_Effect->activeSelf());
  auto fromHero = [&](engine::GameObject* o) { return o->transform.position() - hero->trs_Character->position(); };
  const engine::Vec2 gap = fromHero(skills->obj_Skill_02_Effect);
  rebase();
  EXPECT_NEAR(hero->trs_Character->position().x, hero->fCharacterOrgPos_X, 1e-3f);
  const engine::Vec2 after = fromHero(skills->obj_Skill_02_Effect);
  EXPECT_NEAR(after.x, gap.x, 1e-2f);
  EXPECT_NEAR(after.y, gap.y, 1e-2f);
  host.StepSeconds(3, kDt);
  EXPECT_FALSE(SkillManager::bSkill_AttackTrigger[2]) << "the projectile went on to its targets";
  skills->SkillAllStopClear();
  host.StepSeconds(0.5f, kDt);

  Ready(5);
  skills->SkillAttack(0, 5, false);
  host.StepSeconds(0.3f, kDt);
  engine::GameObject* strike = nullptr;
  for (auto* o : skills->obj_Skill_05_EffectPool)
    if (o->activeSelf()) strike = o;
  ASSERT_NE(strike, nullptr);
  const engine::Vec2 strikeGap = fromHero(strike);
  rebase();
  EXPECT_NEAR(fromHero(strike).x, strikeGap.x, 1e-2f);
  skills->SkillAllStopClear();
}

// Skill 6's clones wear the hero's costume: changed, every clone's body changes with it.
TEST_F(SkillEffectsInPlay, ClonesWearTheHerosCostume) {
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  for (int costume : {3, 0, 7}) {
    hero->CharacterCostumeEquip(costume);
    for (CharacterCloneManager* clone : skills->_CharacterCloneManager) {
      ASSERT_NE(clone->sprtrender_CostumeBody, nullptr);
      EXPECT_EQ(clone->sprtrender_CostumeBody->sprite, "hero_" + std::to_string(costume));
      EXPECT_EQ(clone->sprtrender_CostumeBody->sprite, hero->sprtrender_CharacterCostume_Body->sprite);
    }
  }
}

}  // namespace
