// The hero: waves, reach and the attack clip, swings against the attack list, rebase,
// costumes and weapons, the skill-use test, camera follow.
#include "battle/HeroAnimTable.h"
#include "engine/SpriteNames.h"
#include "scenario_fixture.h"

using engine::Vec2;

// Runs on the shared battle scene with a fixed seed and the automatic boss off, so a boss fight
// begins only when a test starts one.
class HeroTest : public BattleScene {
 protected:
  void SetUp() override { Start(7, false); }
  // Makes `e` a registered target standing `dist` units straight ahead of the hero.
  void TargetAt(EnemyController* e, float dist) {
    // The flag and the list describe the same registration, so both are set together, and the
    // search keeps an enemy that is already registered from being listed twice.
    e->bTargetListEnemy = true;
    if (std::find(container->list_TargetEnemy.begin(), container->list_TargetEnemy.end(), e) ==
        container->list_TargetEnemy.end())
      container->list_TargetEnemy.push_back(e);
    Vec2 h = hero->trs_Character->position();
    e->trs_Enemy->SetPosition({h.x + dist, h.y});
  }
  int Active() const { return container->AliveCount(); }
};

// The fixture primes the walked distance with 999, which is why the very first step brings a wave.
// Spawning sets the counter back to 0, and the next wave waits for 20 more units.
TEST_F(HeroTest, FirstStepSpawnsAWaveAndTheNextAfterTwentyUnits) {
  Step();
  EXPECT_EQ(Active(), 15);
  EXPECT_EQ(CharacterController::fCharacterMoveDistance, 0.0f);
  // The first wave is removed so that the later counts see only a new one.
  container->EnemyClear();
  hero->trs_Character->SetLocalPosition(Vec2(hero->trs_Character->localPosition().x + 19.5f, hero->trs_Character->localPosition().y));
  Step();
  EXPECT_EQ(Active(), 0) << "19.5 units walked: no wave yet";
  // The total walked is now 20.5 units plus the hero's own steps, past the mark of 20.
  hero->trs_Character->SetLocalPosition(Vec2(hero->trs_Character->localPosition().x + 1, hero->trs_Character->localPosition().y));
  Step(2);
  EXPECT_EQ(Active(), 15);
}

// The walked distance is still primed with 999 here, so a wave would be due at once; the challenge
// flag alone holds it back. The same flag stops the move back to the origin, although the hero is
// past 1000.
TEST_F(HeroTest, NoWaveAndNoRebaseDuringAChallenge) {
  StageManager::bAdventureChallengeFlag = true;
  hero->trs_Character->SetLocalPosition(Vec2(1001, hero->trs_Character->localPosition().y));
  Step(3);
  EXPECT_EQ(Active(), 0);
  EXPECT_GT(hero->trs_Character->localPosition().x, 1000.0f);
}

TEST_F(HeroTest, AttackStartsInsideReach) {
  struct Case {
    float attackPer, dist;
    bool attacks;
  };
  // Without bonuses the reach is 3.1 (attack below 4.6); multipliers 3.1 apart leave 1.5.
  const Case cases[] = {{1, 4.5f, true}, {1, 4.7f, false}, {4.1f, 1.4f, true}, {4.1f, 1.6f, false}};
  for (const Case& c : cases) {
    // Every case gets a new scene, so an attack clip started by one case cannot count for the
    // next. The multiplier is set after this call because the restart resets the battle statics.
    Start(7, false);
    // Clears the primed 999; otherwise the step would spawn a wave whose enemies could disturb the
    // measured distance. Other tests here do the same.
    CharacterController::fCharacterMoveDistance = 0;
    SkillManager::fSkill_07_AttackSpeedPer = c.attackPer;
    EnemyController* e = SpawnAhead(30);
    TargetAt(e, c.dist);
    Step();
    EXPECT_EQ(hero->anim_Character->IsInState("attack"), c.attacks) << c.attackPer << " at " << c.dist;
    SkillManager::fSkill_07_AttackSpeedPer = 1;
  }
}

// Each of the three flags must block the attack on its own, so they are raised one at a time with
// a target well inside reach.
TEST_F(HeroTest, AttackNotStartedWhileASkillHoldsTheHero) {
  CharacterController::fCharacterMoveDistance = 0;
  TargetAt(SpawnAhead(30), 2);
  for (bool* flag : {&SkillManager::bSkillAttack_08_Flag, &SkillManager::bSkill_10_AttackTrigger,
                     &SkillManager::bSwingAttackSkillTrigger}) {
    *flag = true;
    Step();
    EXPECT_FALSE(hero->anim_Character->IsInState("attack"));
    *flag = false;
  }
  // With all flags down, the same target triggers the attack, which proves that nothing else was
  // holding the hero.
  Step();
  EXPECT_TRUE(hero->anim_Character->IsInState("attack"));
}

// A new hero's hit of 200 against defence 105 leaves 95. The stage index is set before the spawn,
// since the enemy's values depend on the stage.
TEST_F(HeroTest, AttackClipHitsAtItsEventTime) {
  StageManager::iStageIndex = 9;  // defence 105: a normal hit takes 95
  CharacterController::fCharacterMoveDistance = 0;
  EnemyController* e = SpawnAhead(2);
  Step();  // the enemy registers; the hero starts the clip next frame
  ASSERT_TRUE(e->bAttackListEnemy);
  const platform::BigInteger full = e->biEnemyHPorg;
  Step();
  ASSERT_TRUE(hero->anim_Character->IsInState("attack"));
  const float hitAt = HeroAnimTable::EventTime("attack", "CharacterAttackMiddle");
  // Stops two frames before the event, when no damage may have landed; the three frames that
  // follow carry the clip one frame past it. The margins absorb the rounding of the event time to
  // whole frames.
  StepSeconds(hitAt - 2 * kDt);
  EXPECT_EQ(e->biEnemyHP, full);
  StepSeconds(3 * kDt);
  EXPECT_EQ(e->biEnemyHP, full - platform::BigInteger(95));
}

// The middle enemy has 1 hit point and leaves the attack list while the swing is still working
// through it. Its neighbours on both sides must each be hit exactly once, so the removal may not
// skip or repeat an entry.
TEST_F(HeroTest, SwingHitsEveryEnemyOfTheAttackListWhenOneDies) {
  StageManager::iStageIndex = 9;
  CharacterController::fCharacterMoveDistance = 0;
  EnemyController* a = SpawnAhead(1.0f, -1);
  EnemyController* b = SpawnAhead(1.2f, 0);
  EnemyController* c = SpawnAhead(1.4f, 1);
  Step();
  ASSERT_EQ(container->list_AttackEnemy.size(), 3u);
  b->biEnemyHP = platform::BigInteger(1);
  const platform::BigInteger hpA = a->biEnemyHP, hpC = c->biEnemyHP;
  hero->NormalEnemyAttack(0);
  EXPECT_TRUE(b->bEnemyDie);
  EXPECT_EQ(a->biEnemyHP, hpA - platform::BigInteger(95));
  EXPECT_EQ(c->biEnemyHP, hpC - platform::BigInteger(95));
  EXPECT_EQ(container->list_AttackEnemy.size(), 2u);
}

// The enemy is registered for attack before the fight begins and stands in reach, so only the boss
// fight can keep the swing away from it.
TEST_F(HeroTest, InABossFightASwingHitsOnlyTheBoss) {
  CharacterController::fCharacterMoveDistance = 0;
  EnemyController* e = SpawnAhead(1.5f);
  Step();
  ASSERT_TRUE(e->bAttackListEnemy);
  StageManager::bNormalBossChallengeFlag = StageManager::bNormalBossEffectFlag = true;
  StageManager::iBossChallengeType = 0;
  // Set before the boss is created: by the stage formulas, stage 10 gives it 2456 hit points,
  // while stage 1 gives 0.
  StageManager::iStageIndex = 9;
  container->BossCreate(0);
  boss->trs_Boss->SetPosition(hero->trs_Character->position() + Vec2(2, 0));
  Step();
  // Both values are taken after the step, so any difference comes from the swing called next.
  const platform::BigInteger enemyHp = e->biEnemyHP, bossHp = boss->biBossHP;
  hero->CharacterAttackMiddle(0);
  EXPECT_EQ(e->biEnemyHP, enemyHp);
  EXPECT_LT(boss->biBossHP, bossHp);
}

// Past 1000 units the hero goes back to the starting x and the enemies shift by the same distance,
// keeping their spacing: an enemy at 1012.5 less 1000.5 ends at 12.
TEST_F(HeroTest, RebaseMovesTheWholeSceneBack) {
  CharacterController::fCharacterMoveDistance = 0;
  hero->fCreateXAxis = 1000;
  hero->trs_Character->SetLocalPosition(Vec2(1000.5f, hero->trs_Character->localPosition().y));
  EnemyController* e = SpawnAhead(12);
  const float tileX = hero->fMapOrgPos_X[0];
  hero->trs_StageMap[0]->SetLocalPosition(Vec2(990, hero->trs_StageMap[0]->localPosition().y));
  Step();
  // The tolerance leaves room for the walking done within the same step.
  EXPECT_NEAR(hero->trs_Character->localPosition().x, hero->fCharacterOrgPos_X, 0.25f);
  EXPECT_FLOAT_EQ(hero->fAllPositionReset_X_Distance, 1000.5f);
  EXPECT_NEAR(e->trs_Enemy->position().x, 12.0f, 0.1f);
  // A map tile returns to its stored starting x; it is not shifted like the enemies, which would
  // put it at -10.5.
  EXPECT_EQ(hero->trs_StageMap[0]->localPosition().x, tileX);
  // The jump back must not count as walked distance, or it would bring a wave at once.
  EXPECT_EQ(CharacterController::fCharacterMoveDistance, 0.0f);
}

// The costumes are put on one after another on the same hero, so a costume without offsets also
// has to clear those of the one before it. Index 9 follows costume 2 for that reason.
TEST_F(HeroTest, CostumeEquipPlacesBodyArmAndWeaponPivot) {
  struct Case {
    int costume;
    Vec2 body, arm, pivot;
  };
  const Case cases[] = {{0, {0, 0}, {0, 0}, {0, 0}},
                        {4, {-0.074f, -0.091f}, {-0.1186f, -0.091f}, {0, 0.025f}},
                        {2, {-0.077f, -0.042f}, {-0.077f, -0.042f}, {0, 0}},
                        {9, {0, 0}, {0, 0}, {0, 0}}};  // a damaged stored index falls back to 0
  auto* view = hero->obj_WeaponParent->GetComponentInChildren<WeaponInfo>(true);
  ASSERT_NE(view, nullptr);
  for (const Case& c : cases) {
    hero->CharacterCostumeEquip(c.costume);
    EXPECT_EQ(hero->trs_CharacterCostume_Body->localPosition(), c.body) << c.costume;
    EXPECT_EQ(hero->trs_CharacterCostume_Arm->localPosition(), c.arm) << c.costume;
    EXPECT_EQ(view->trs_CostumePivot->localPosition(), c.pivot) << c.costume;
    // The stored index must match the one in use, also after the fallback, so that the damaged
    // value does not stay in the store.
    EXPECT_EQ(DataManager::COSTUME_EQUIP_INDEX.get(), CharacterController::iCharacterCostumeIndex);
  }
}

// The weapon grows by 1 % of its original size per index. Going back to 0 must restore the exact
// scale, which would fail if each change multiplied the current one.
TEST_F(HeroTest, WeaponScaleGrowsWithTheWeaponIndex) {
  auto* view = hero->obj_WeaponParent->GetComponentInChildren<WeaponInfo>(true);
  const Vec2 org = view->trs_Weapon->localScale();
  view->weaponChange(20);
  EXPECT_FLOAT_EQ(view->trs_Weapon->localScale().x, org.x * 1.2f);
  view->weaponChange(0);
  EXPECT_EQ(view->trs_Weapon->localScale(), org);
}

// Every picture of the world is one the catalogue draws (an unknown name draws a placeholder),
// and the hand holds the equipped weapon's own picture.
TEST_F(HeroTest, WorldDrawsCataloguePicturesAndTheEquippedWeapon) {
  // The hero, the boss and the pooled enemies are searched from their own objects in addition to
  // the world root.
  std::vector<engine::GameObject*> roots{world.root, hero->gameObject, boss->gameObject};
  for (auto* e : world.enemies) roots.push_back(e->gameObject);
  for (auto* root : roots) {
    std::vector<engine::SpriteRenderer*> renderers;
    root->GetComponentsInChildren(renderers, true);
    for (auto* r : renderers)
      EXPECT_TRUE(r->sprite.empty() || engine::sprites::Known(r->sprite)) << r->gameObject->name << ": " << r->sprite;
  }
  auto* view = hero->obj_WeaponParent->GetComponentInChildren<WeaponInfo>(true);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->sprt_weapon->sprite, "weapon_0");
  EXPECT_TRUE(view->sprt_weapon->gameObject->activeInHierarchy());

  // A player who equipped weapon 7 sees it from the first frame, already 7 % larger.
  DataManager::equip_weapon_index = 7;
  // The equipped index is read while the scene is built, hence the restart. The value survives it
  // because the statics reset spares DataManager.
  Start(7, false);
  view = hero->obj_WeaponParent->GetComponentInChildren<WeaponInfo>(true);
  EXPECT_EQ(view->sprt_weapon->sprite, "weapon_7");
  EXPECT_FLOAT_EQ(view->trs_Weapon->localScale().x, 1.07f);
  view->weaponChange(20);
  EXPECT_EQ(view->sprt_weapon->sprite, "weapon_20");
  // 1.2 and not 1.07 x 1.2 = 1.284: the scale starts from the original size even when the scene
  // opened with a larger weapon.
  EXPECT_FLOAT_EQ(view->trs_Weapon->localScale().x, 1.2f);
  // A damaged stored index shows the first weapon.
  DataManager::equip_weapon_index = 99;
  Start(7, false);
  view = hero->obj_WeaponParent->GetComponentInChildren<WeaponInfo>(true);
  EXPECT_EQ(view->sprt_weapon->sprite, "weapon_0");
  // DataManager is spared by the reset between tests, so the damaged index has to be put back by
  // hand.
  DataManager::equip_weapon_index = 0;
}

TEST_F(HeroTest, SkillUseTestByFamily) {
  CharacterController::fCharacterMoveDistance = 0;
  // Wave step, nobody to fight: only the skills that need no target.
  for (int s = 1; s <= 10; ++s)
    EXPECT_EQ(hero->bSkillAttackDistanceFlag(s), s == 3 || s == 6 || s == 7 || s == 9 || s == 10) << s;
  // A single registered enemy two units ahead is enough to allow all ten skills.
  TargetAt(SpawnAhead(30), 2);
  Step();
  for (int s = 1; s <= 10; ++s) EXPECT_TRUE(hero->bSkillAttackDistanceFlag(s)) << s;
  // Boss step with the boss out of reach: skills 2 and 5 need only a living boss.
  StageManager::bNormalBossChallengeFlag = StageManager::bNormalBossEffectFlag = true;
  container->BossCreate(0);
  // The distance is written directly and no step runs before the checks, so the answers depend on
  // exactly this value.
  hero->fTargetDistance = 10;
  for (int s : {2, 5}) EXPECT_TRUE(hero->bSkillAttackDistanceFlag(s)) << s;
  for (int s : {1, 4, 8}) EXPECT_FALSE(hero->bSkillAttackDistanceFlag(s)) << s;
  hero->fTargetDistance = 1;
  EXPECT_TRUE(hero->bSkillAttackDistanceFlag(4));
  // The distance is still 1, so only the boss's death can turn both skills off.
  boss->bBossDie = true;
  EXPECT_FALSE(hero->bSkillAttackDistanceFlag(4));
  EXPECT_FALSE(hero->bSkillAttackDistanceFlag(2));
}

// The camera stays on the hero's x. In battery saving the clouds hold their exact position while
// time goes on, and afterwards they drift towards smaller x again.
TEST_F(HeroTest, CameraFollowsTheHeroAndMapsScrollUnlessSaving) {
  CharacterController::fCharacterMoveDistance = 0;
  StepSeconds(1);
  EXPECT_FLOAT_EQ(world.camera->trs_CameraGroup->position().x, hero->trs_Character->position().x);
  EXPECT_GT(hero->trs_Character->position().x, 10.0f);
  const float cloud = hero->trs_CloudMap_01[0]->position().x;
  BatterySafeModeManager::bBatterySafeMode = true;
  StepSeconds(0.5f);
  EXPECT_EQ(hero->trs_CloudMap_01[0]->position().x, cloud);
  BatterySafeModeManager::bBatterySafeMode = false;
  StepSeconds(0.5f);
  EXPECT_LT(hero->trs_CloudMap_01[0]->position().x, cloud);
}

TEST_F(HeroTest, SkillEndEventFreesTheSwingAndStopsTheSkillLater) {
  auto* info = hero->gameObject->GetComponent<CharacterAnimInfo>();
  SkillManager::bSwingAttackSkillTrigger = true;
  SkillManager::bSkill_AttackTrigger[4] = true;
  // The number after the colon names the skill that ends. The swing is freed within this call,
  // while the skill's own trigger stays up for about two seconds, which the checks at 1.9 and 2.1
  // seconds enclose.
  info->OnAnimEvent(engine::AnimIdOf("CharacterAttackSkillEnd:4"));
  EXPECT_FALSE(SkillManager::bSwingAttackSkillTrigger);
  StepSeconds(1.9f);
  EXPECT_TRUE(SkillManager::bSkill_AttackTrigger[4]);
  StepSeconds(0.2f);
  EXPECT_FALSE(SkillManager::bSkill_AttackTrigger[4]);
}

// The swing test sees the attack and the swing skills' own states (skill 4 plays "skill_04"),
// so a fight that starts mid-swing stops the swing and puts the hero back to idle.
TEST_F(HeroTest, AFightStartingMidSwingPutsTheHeroBackToIdle) {
  for (std::string state : {"attack", "skill_01", "skill_04"}) {
    Start(7, false);
    hero->anim_Character->Play(state);
    // Only the swing skills raise this trigger; the plain attack is recognised by its animation
    // state alone.
    SkillManager::bSwingAttackSkillTrigger = state != "attack";
    EXPECT_TRUE(hero->bCharacterAnimationSwingAttackFlag()) << state;
    // Fills the kill gauge to what stage index 0 needs, so that the challenge button is able to
    // start the fight.
    container->iEnemyKillCnt(stage->StageClearKill(0));
    stage->BossChallengeBtn();
    ASSERT_TRUE(StageManager::bNormalBossChallengeFlag);
    EXPECT_TRUE(hero->anim_Character->IsInState("idle")) << state;
    EXPECT_FALSE(SkillManager::bSwingAttackSkillTrigger) << state;
  }
  for (std::string state : {"idle", "skill_08"}) {
    hero->anim_Character->Play(state);
    EXPECT_FALSE(hero->bCharacterAnimationSwingAttackFlag()) << state;
  }
}

// An event name may carry a number after a colon; without one the argument becomes -1, which also
// replaces the 4 left by the call before.
TEST(HeroAnimTable, EventsSplitAndStatesExist) {
  int arg = 0;
  EXPECT_EQ(HeroAnimTable::SplitEvent("CharacterAttackSkillEnd:4", arg), "CharacterAttackSkillEnd");
  EXPECT_EQ(arg, 4);
  EXPECT_EQ(HeroAnimTable::SplitEvent("CharacterAttackMiddle", arg), "CharacterAttackMiddle");
  EXPECT_EQ(arg, -1);
  for (const char* s : {"idle", "attack", "skill_01", "skill_04", "skill_08"})
    EXPECT_GT(HeroAnimTable::ClipLength(s), 0.0f) << s;
  float swing = HeroAnimTable::EventTime("attack", "CharacterAttackSwing");
  float hit = HeroAnimTable::EventTime("attack", "CharacterAttackMiddle");
  // The swing event has to come before the hit, and the hit before the clip ends, or the attack
  // would finish without dealing damage.
  EXPECT_TRUE(swing >= 0 && swing < hit && hit < HeroAnimTable::ClipLength("attack"));
  for (int c = 0; c < HeroAnimTable::kCostumeCount; ++c) EXPECT_NE(HeroAnimTable::CostumeOverride(c), nullptr);
  EXPECT_EQ(HeroAnimTable::CostumeOverride(8), nullptr);
}
