// The skill runtime and the quick-slot bar in the headless battle scene: cooldown drawing, held
// cooldowns, the use gates, the auto-use stops, skills 2, 7, 8 and 9, the stops, the title reset,
// slot opening by level and by rubies, equipping and the stored-slot checks.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

#include "battle/BossController.h"
#include "battle/CharacterController.h"
#include "battle/EnemyContainer.h"
#include "battle/EnemyController.h"
#include "battle/QuickSlotSkillManager.h"
#include "battle/SkillManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/GuardedStore.h"
#include "economy/MissionManager.h"
#include "engine/HeadlessHost.h"
#include "growth/UISkillManager.h"
#include "ui/CommonPopUpManager.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/Statics.h"
#include "scenes/PlayScene.h"
#include "ui/GlobalToast.h"
#include "ui/OptionManager.h"

namespace {

// The override keeps a running sum for each type and index pair, so a test can check what the
// skill code reported. Because val is added, a total equals the number of reports only when each
// one passes 1. Reading a pair that was never reported inserts it with 0, which is what the
// refused-use check relies on.
struct CountingMission : MissionManager {
  std::map<std::pair<int, int>, int> counts;
  void MissionCondtionApply(int type, int index, int val) override { counts[{type, index}] += val; }
};

// The skill, slot and cooldown state under test sits in static members, which outlive a scene, so
// SetUp clears them before each test. A test then calls Start, which stores the slots, builds the
// scene and runs the loader. After that it drives SkillAttack or the buttons directly and moves
// time with Step or StepSeconds. The pointers set in Build are null before Start, so a test must
// not touch them earlier.
class SkillScene : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    host = std::make_unique<engine::HeadlessHost>();
    platform::Settings::Reset();
    // A fresh in-memory store means slots saved by one test are not there for the next.
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::ClearScript();
    platform::Random::Seed(777);
    // DataManager is named as the exception here, so the fields the tests depend on are written by
    // hand: the level below, the open index and the auto flag in Start.
    platform::ResetAllStaticsBut({"DataManager"});
    CharacterController::fCharacterMoveDistance = 999;
    engine::Time::timeScale = 1;
    DataManager::PLAYER_LEVEL = 1;
    toast = BuildGlobalToast();
  }

  void Build() {
    engine::BuildScope scope;
    PlaySceneSetup setup;
    // The managers listed in Only are the real ones. MissionManager is replaced by the counting
    // version, which is what makes the static_cast to CountingMission below valid; change the two
    // together.
    setup.Only<CharacterInfo, StageManager, EnemyContainer, DungeonManager, InventoryManager, SkillManager,
               QuickSlotSkillManager, UISkillManager, CharacterController, EnemyController, BossController>()
        .StandIn<MissionManager, CountingMission>()
        .StandIn<CommonPopUpManager, CommonPopUpManager>();
    scene = BuildPlayScene(setup);
    player = scene.get<CharacterInfo>();
    player->current_level = 1;
    skills = scene.get<SkillManager>();
    slots = scene.get<QuickSlotSkillManager>();
    book = scene.get<UISkillManager>();
    container = scene.get<EnemyContainer>();
    missions = static_cast<CountingMission*>(scene.get<MissionManager>());
    hero = scene.world.hero;
    // The bar's six buttons with their cooldown parts.
    for (int i = 0; i < 6; ++i) {
      // The six buttons fill indexes 0 to 5 and are wired by hand. They must be in the array
      // before Start runs the loader, and each needs both manager pointers because the tests tap
      // some of them through SkillBtn.
      auto* o = engine::GameObject::Create("Slot" + std::to_string(i));
      auto* b = o->AddComponent<QuickSlotSkillInfo>();
      b->_QuickSlotSkillManager = slots;
      b->_SkillManager = skills;
      b->image_SkillDelay = engine::GameObject::Create("Fill", o)->AddComponent<engine::Image>();
      b->text_SkillDelay = engine::GameObject::Create("Sec", o)->AddComponent<engine::Text>();
      b->obj_SkillBtn = engine::GameObject::Create("Btn", o);
      b->obj_SkillSlotLock = engine::GameObject::Create("Lock", o);
      b->obj_SkillSlotAddBtn = engine::GameObject::Create("Add", o);
      slots->QuickSlotSkillInfo_[static_cast<size_t>(i)] = b;
    }
  }

  // Stored slots of set 0, then the scene and its loader.
  void Start(std::initializer_list<int> set0, int open, bool autoUse = false) {
    int k = 0;
    for (int s : set0) GuardedStore::SetInt(QuickSlotSkillManager::SlotKey(0, k++), s);
    DataManager::QUICK_SKILL_OPEN_INDEX = open;
    DataManager::SKILL_AUTO = autoUse ? 1 : 0;
    Build();
    book->AwakeInit_UISkillManagerData();
  }

  void Step(int n = 1) { host->Step(n, kDt); }
  void StepSeconds(float s) { host->StepSeconds(s, kDt); }
  // Places the enemy at the hero's height, so the distance between them is just the given x
  // offset. It takes the last list entry, which relies on EnemyCreate having appended the new
  // enemy there. The scene keeps the enemy; the caller only borrows the pointer.
  EnemyController* SpawnAhead(float ahead) {
    container->EnemyCreate(0);
    EnemyController* e = container->list_Enemy.back();
    engine::Vec2 h = hero->trs_Character->position();
    e->trs_Enemy->SetPosition({h.x + ahead, h.y});
    return e;
  }
  QuickSlotSkillInfo* Slot(int i) { return slots->QuickSlotSkillInfo_[static_cast<size_t>(i)]; }

  // The host is the only one of these objects the fixture owns through a smart pointer. The raw
  // pointers are borrowed and are set again whenever SetUp and Build run.
  std::unique_ptr<engine::HeadlessHost> host;
  GlobalToast* toast = nullptr;
  PlayScene scene;
  CharacterInfo* player = nullptr;
  SkillManager* skills = nullptr;
  QuickSlotSkillManager* slots = nullptr;
  UISkillManager* book = nullptr;
  EnemyContainer* container = nullptr;
  CountingMission* missions = nullptr;
  CharacterController* hero = nullptr;
};

TEST_F(SkillScene, CooldownTextAndFill) {
  Start({2}, 0);
  struct Case { float length, left, fill; const char* text; };
  // The fill is time left over length, held at 0 from below: 1.4 of 10 gives 0.14. The text is the
  // rounded number of seconds, so 1.6 reads "2", but under one second it is blank, so 0.9 does not
  // read "1". A length of 0 gives an empty fill instead of a division by zero.
  const Case cases[] = {{10, 1.4f, 0.14f, "1"}, {10, 1.6f, 0.16f, "2"}, {10, 0.9f, 0.09f, ""},
                        {10, 0, 0, ""}, {10, -0.01f, 0, ""}, {0, 5, 0, ""}};
  for (const Case& c : cases) {
    SkillManager::fSkillCoolTime[0] = c.length;
    SkillManager::fSkillDelayTimer[0] = c.left;
    // The drawing is called directly with no frame in between, so the timer still holds exactly
    // the value of the case.
    skills->CoolTimeUISet(0);
    EXPECT_NEAR(Slot(0)->image_SkillDelay->fillAmount, c.fill, 1e-5f) << c.left;
    EXPECT_EQ(Slot(0)->text_SkillDelay->text(), c.text) << c.left;
  }
}

TEST_F(SkillScene, LoaderMakesOpenSlotsReadyWithTheirLengths) {
  Start({2, 9, 0}, 2);
  EXPECT_FLOAT_EQ(SkillManager::fSkillCoolTime[0], 10);
  EXPECT_FLOAT_EQ(SkillManager::fSkillCoolTime[1], 30);
  // An open slot with no skill has a length of 0, so nothing is left to count down.
  EXPECT_EQ(SkillManager::fSkillCoolTime[2], 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SkillManager::fSkillDelayTimer[static_cast<size_t>(i)], 0);
  EXPECT_EQ(UISkillManager::iActiveSkill_Equiped[0][9], 1);
}

TEST_F(SkillScene, StoredSlotsOutsideTheTablesAreRead) {
  // The key counts set and slot from 1, so these two entries are slots 1 and 2 of set 0.
  // Start({3}, 9) writes only slot 0 and leaves them in place.
  GuardedStore::SetInt("QUICK_SKILL_INDEX_01_02", 12);
  GuardedStore::SetInt("QUICK_SKILL_INDEX_01_03", -1);
  DataManager::SKILL_FREE_SET_INDEX = 4;
  Start({3}, 9);
  // The stored open index 9 is held to 5, the last of the six buttons.
  EXPECT_EQ(QuickSlotSkillManager::iQuickSlotOpenIndex, 5);
  EXPECT_EQ(QuickSlotSkillManager::iSkillFreeSetIndex, 2);  // held to the last set, as the skill book loads it
  EXPECT_EQ(QuickSlotSkillManager::iEquipedSkillIndex(2, 0), 0);
  EXPECT_EQ(QuickSlotSkillManager::iEquipedSkillIndex(1), 0);
  EXPECT_EQ(QuickSlotSkillManager::iEquipedSkillIndex(2), 0);
  // Slot 7 does not exist; asking for it answers 0, the value of an empty slot.
  EXPECT_EQ(QuickSlotSkillManager::iEquipedSkillIndex(7), 0);
}

TEST_F(SkillScene, HeldCooldownWhileSkillNineRunsAndCountdownForSkillTwo) {
  Start({9, 2}, 1);
  SpawnAhead(1.0f);
  Step(2);
  // An assert, because the uses below mean nothing if attacks are not yet awake after two frames.
  ASSERT_TRUE(SkillManager::bAwakeSkillAttack);
  skills->SkillAttack(0, 9, false);
  skills->SkillAttack(1, 2, false);
  ASSERT_TRUE(SkillManager::bSkill_AttackTrigger[9]);
  // Read after the use, so the check measures how far the timer fell and does not depend on the
  // length of skill 2's cooldown.
  const float left2 = SkillManager::fSkillDelayTimer[1];
  StepSeconds(2);
  EXPECT_FLOAT_EQ(SkillManager::fSkillDelayTimer[0], 30) << "skill 9 holds its slot";
  EXPECT_EQ(Slot(0)->image_SkillDelay->fillAmount, 1);
  // The tolerance of 0.05 s is three frames at 60 fps.
  EXPECT_NEAR(SkillManager::fSkillDelayTimer[1], left2 - 2, 0.05f);
  StepSeconds(6.5f);  // skill 9 lasts 6.3 s with an unlearned passive
  EXPECT_FALSE(SkillManager::bSkill_AttackTrigger[9]);
  EXPECT_LT(SkillManager::fSkillDelayTimer[0], 30);
}

TEST_F(SkillScene, UseGates) {
  // No enemy is spawned, so the skill that needs a target is refused for its distance and the one
  // that does not goes through.
  Start({2, 4, 8, 1}, 3);
  Step(1);
  // By hand, skill 2 needs a target in reach; skill 4 does not.
  skills->SkillAttack(0, 2, false);
  EXPECT_EQ(toast->Text_Toast->text(), "대상이 너무 멀리 있습니다");
  EXPECT_EQ(SkillManager::fSkillDelayTimer[0], 0);
  // A refused use is not reported to the missions; the accepted one below brings the same counter
  // to 1.
  EXPECT_EQ(missions->counts[std::make_pair(1, 6)], 0);
  skills->SkillAttack(1, 4, false);
  EXPECT_TRUE(SkillManager::bSwingAttackSkillTrigger);
  EXPECT_GT(SkillManager::fSkillDelayTimer[1], 0);
  EXPECT_EQ(missions->counts[std::make_pair(1, 6)], 1);
  // A swing skill holds: 8 and 1 are refused, no cooldown starts.
  skills->SkillAttack(2, 8, false);
  skills->SkillAttack(3, 1, false);
  EXPECT_EQ(SkillManager::fSkillDelayTimer[2], 0);
  EXPECT_EQ(SkillManager::fSkillDelayTimer[3], 0);
  EXPECT_FALSE(SkillManager::bSkillAttack_08_Flag);
  // A cooling slot is refused.
  SkillManager::bSwingAttackSkillTrigger = false;
  // The swing flag was cleared by hand so that only the cooldown is left to refuse the use. No
  // frame runs between the two reads, so the timer can be compared exactly.
  const float left = SkillManager::fSkillDelayTimer[1];
  skills->SkillAttack(1, 4, false);
  EXPECT_EQ(SkillManager::fSkillDelayTimer[1], left);
}

TEST_F(SkillScene, BalloonShowsTheLatestNameForAFullSecond) {
  Start({7, 9}, 1);
  auto* balloon = engine::GameObject::Create("Balloon");
  // The balloon is made by the test and must be assigned before the first skill use that should
  // show it.
  skills->obj_SkillBalloon = balloon;
  skills->text_SkillBalloon = engine::GameObject::Create("Text", balloon)->AddComponent<engine::Text>();
  skills->SkillAttack(0, 7, false);
  StepSeconds(0.5f);
  skills->SkillAttack(1, 9, false);
  EXPECT_EQ(skills->text_SkillBalloon->text(), "사자후!");
  // This is 1.4 s after skill 7 but only 0.9 s after skill 9, so the balloon is still up only if
  // the second use restarted its second.
  StepSeconds(0.9f);
  EXPECT_TRUE(balloon->activeSelf());
  StepSeconds(0.2f);
  EXPECT_FALSE(balloon->activeSelf());
}

// Skill 2 tapped out of reach just after skill 1: the toast answers, no cooldown starts, and
// skill 1's balloon goes rather than reading as skill 2's.
TEST_F(SkillScene, ARefusedTapDoesNotShowTheLastSkillsName) {
  Start({1, 2}, 1);
  auto* balloon = engine::GameObject::Create("Balloon");
  skills->obj_SkillBalloon = balloon;
  skills->text_SkillBalloon = engine::GameObject::Create("Text", balloon)->AddComponent<engine::Text>();
  Step(1);
  skills->SkillAttack(0, 1, false);
  EXPECT_TRUE(balloon->activeSelf());
  // Well inside the second the balloon stays up, so its disappearance below comes from the refused
  // tap and not from its own time running out.
  StepSeconds(0.3f);
  skills->SkillAttack(1, 2, false);
  EXPECT_EQ(toast->Text_Toast->text(), "대상이 너무 멀리 있습니다");
  EXPECT_EQ(SkillManager::fSkillDelayTimer[1], 0);
  EXPECT_GT(SkillManager::fSkillDelayTimer[0], 0);
  EXPECT_FALSE(balloon->activeSelf());
}

TEST_F(SkillScene, AutoUseStopsWhileADeadBossIsUpOrADungeonIsLeft) {
  Start({9, 2}, 1, true);
  // An enemy in reach leaves the stops as the only reason for skill 9 not to be used.
  SpawnAhead(1.0f);
  Step(2);
  // A boss fight whose boss has died: nothing is used, and the later slot does not count.
  SkillManager::fSkillDelayTimer[1] = 5;
  StageManager::bNormalBossChallengeFlag = true;
  StageManager::iBossChallengeType = 0;
  BossController* boss = scene.world.boss;
  container->BossController_ = boss;
  boss->gameObject->SetActive(true);
  boss->bBossDie = true;
  Step(10);
  EXPECT_FALSE(SkillManager::bSkill_AttackTrigger[9]);
  // Ten frames would take about 0.17 s off a running timer, so exactly 5 shows the stop also holds
  // the cooldown.
  EXPECT_FLOAT_EQ(SkillManager::fSkillDelayTimer[1], 5);
  // Each stop is lifted before the next is set, so they are tested one at a time. bBossDie stays
  // true from here on, and the last check shows it stops nothing without the challenge flag.
  StageManager::bNormalBossChallengeFlag = false;
  // Leaving the adventure dungeon: challenge still set, escape already clear.
  StageManager::bAdventureChallengeFlag = true;
  StageManager::bAdventureEscape = false;
  Step(10);
  EXPECT_FALSE(SkillManager::bSkill_AttackTrigger[9]);
  StageManager::bAdventureChallengeFlag = false;
  Step(1);
  EXPECT_TRUE(SkillManager::bSkill_AttackTrigger[9]) << "used by itself once nothing stops it";
}

TEST_F(SkillScene, SkillSevenSetsItsFactorsForItsTime) {
  UISkillManager::iActiveSkill_Level[7] = 1;
  UISkillManager::iPassiveSkill_Level[7] = 1;
  Start({7}, 0);
  skills->SkillAttack(0, 7, false);
  EXPECT_FLOAT_EQ(SkillManager::fSkill_07_DamagePer, 1.5f);
  EXPECT_FLOAT_EQ(SkillManager::fSkill_07_MoveSpeedPer, 1.7f);
  EXPECT_FLOAT_EQ(SkillManager::fSkill_07_AttackSpeedPer, 2.0f);
  // The flag is still set at 10.4 s and clear at 10.6 s, which brackets the duration at passive
  // level 1 without depending on the exact frame.
  StepSeconds(10.4f);
  EXPECT_TRUE(SkillManager::bSkillAttack_07_Flag);
  StepSeconds(0.2f);
  EXPECT_FALSE(SkillManager::bSkillAttack_07_Flag);
  // The resting values differ: the damage factor goes back to 0, the two speed factors to 1.
  EXPECT_EQ(SkillManager::fSkill_07_DamagePer, 0);
  EXPECT_EQ(SkillManager::fSkill_07_MoveSpeedPer, 1);
  EXPECT_EQ(SkillManager::fSkill_07_AttackSpeedPer, 1);
}

TEST_F(SkillScene, SkillEightRunsItsTimeAndEndsInTheIdlePose) {
  UISkillManager::iPassiveSkill_Level[8] = 1;
  Start({8}, 0);
  skills->SkillAttack(0, 8, false);
  EXPECT_TRUE(SkillManager::bSkillAttack_08_Flag);
  StepSeconds(7.2f);
  EXPECT_TRUE(SkillManager::bSkillAttack_08_Flag);
  StepSeconds(0.2f);
  EXPECT_FALSE(SkillManager::bSkillAttack_08_Flag);
  // The swing flag must be cleared along with the skill, since while it is set other skills such
  // as 1 and 8 are refused.
  EXPECT_FALSE(SkillManager::bSwingAttackSkillTrigger);
  ASSERT_NE(hero->anim_Character, nullptr);
  EXPECT_EQ(hero->anim_Character->CurrentState(), "idle");
}

TEST_F(SkillScene, SkillNineHitsEveryEnemyInReachEveryFifthOfASecond) {
  Start({9}, 0);
  EnemyController* a = SpawnAhead(3.0f);
  EnemyController* b = SpawnAhead(5.0f);
  Step(2);
  ASSERT_GE(container->list_TargetEnemy.size(), 2u);
  // Health this large keeps both enemies alive through the second, so they stay targets and each
  // hit shows as a drop.
  a->biEnemyHP = a->biEnemyHPorg = platform::BigInteger::Parse("1000000000000");
  b->biEnemyHP = b->biEnemyHPorg = platform::BigInteger::Parse("1000000000000");
  int hitsA = 0, hitsB = 0;
  skills->SkillAttack(0, 9, false);
  // Health is compared across single frames, so a skill tick and a sword swing landing in the same
  // frame count once. The far enemy takes only the ticks, which makes its count exact: five fifths
  // of a second in 60 frames.
  for (int i = 0; i < 60; ++i) {  // one second
    const platform::BigInteger ha = a->biEnemyHP, hb = b->biEnemyHP;
    Step(1);
    if (a->biEnemyHP < ha) ++hitsA;
    if (b->biEnemyHP < hb) ++hitsB;
  }
  EXPECT_EQ(hitsB, 5) << "a tick each time 0.2 s have gathered";
  EXPECT_GE(hitsA, 5) << "the hero's own swings hit the near one too";
}

TEST_F(SkillScene, TheTitleResetPutsTheFactorsBack) {
  Start({7, 3}, 1);
  skills->SkillAttack(0, 7, false);
  skills->SkillAttack(1, 3, false);
  Step(1);
  // Asserted first, because the checks after the reset would pass for nothing if the factors had
  // never left their resting values.
  ASSERT_NE(SkillManager::fSkill_07_DamagePer, 0);
  ASSERT_EQ(SkillManager::fSkill_03_MoveSpdPer, 2);
  platform::ResetTransientStatics();
  EXPECT_EQ(SkillManager::fSkill_03_MoveSpdPer, 1);
  EXPECT_EQ(SkillManager::fSkill_07_DamagePer, 0);
  EXPECT_EQ(SkillManager::fSkill_07_MoveSpeedPer, 1);
  EXPECT_EQ(SkillManager::fSkill_07_AttackSpeedPer, 1);
}

TEST_F(SkillScene, ShakeOptionOffShakesNothing) {
  Start({1}, 0);
  // The option is stored inverted: 1 turns shaking off and 0 turns it on.
  OptionManager::shake_chk = 1;
  skills->PlayShake(9);
  EXPECT_EQ(skills->PlayShake_magnitude, 0);
  OptionManager::shake_chk = 0;
  skills->PlayShake(9);
  EXPECT_FLOAT_EQ(skills->PlayShake_magnitude, 1.5f);
  // Skill 7 has no shake, and it also clears the 1.5 left by skill 9 instead of keeping it.
  skills->PlayShake(7);
  EXPECT_EQ(skills->PlayShake_magnitude, 0);
}

// ---- the bar -----------------------------------------------------------------------------------

TEST_F(SkillScene, SlotsOpenByLevel) {
  struct Case { int from, open, to, expected; };
  // The open index follows the level reached, not the number of level-ups: 150 gives 3 from either
  // 1 or 2. A slot already open is never taken back, as 10 to 70 keeps 2, and 99999 stops at the
  // last index, 5.
  const Case cases[] = {{1, 0, 40, 1}, {60, 1, 150, 3}, {10, 2, 70, 2}, {10, 2, 150, 3}, {300, 4, 99999, 5}};
  for (const Case& c : cases) {
    // gtest runs SetUp once per test, so the loop calls it again to give each row its own host,
    // store and statics.
    SetUp();
    Start({}, c.open);
    // The starting level is written straight to the field, so only the CurrentLevel call below can
    // open slots.
    player->current_level = c.from;
    player->CurrentLevel(c.to);
    EXPECT_EQ(QuickSlotSkillManager::iQuickSlotOpenIndex, c.expected) << c.from << "->" << c.to;
    EXPECT_EQ(DataManager::QUICK_SKILL_OPEN_INDEX.get(), c.expected);
  }
}

TEST_F(SkillScene, BuyingASlotWithRubies) {
  Start({}, 0);
  // Only the slot right after the last open one offers the purchase; those beyond it show the
  // lock.
  EXPECT_TRUE(Slot(1)->obj_SkillSlotAddBtn->activeSelf());
  EXPECT_TRUE(Slot(2)->obj_SkillSlotLock->activeSelf());
  // One ruby short of the price of 200. CurrentRuby with an argument sets the balance and does not
  // add to it.
  player->CurrentRuby(platform::BigInteger(199));
  slots->SkillQuickSlotAddTry(1);
  EXPECT_EQ(toast->Text_Toast->text(), "루비가 부족합니다");
  EXPECT_EQ(QuickSlotSkillManager::iQuickSlotOpenIndex, 0);
  player->CurrentRuby(platform::BigInteger(200));
  slots->SkillQuickSlotAddTry(1);
  EXPECT_EQ(player->CurrentRuby(), platform::BigInteger(0));
  EXPECT_EQ(QuickSlotSkillManager::iQuickSlotOpenIndex, 1);
  EXPECT_TRUE(Slot(1)->obj_SkillBtn->activeSelf());
  EXPECT_TRUE(Slot(2)->obj_SkillSlotAddBtn->activeSelf());
  // A buy confirmed for a slot that is already open charges nothing.
  player->CurrentRuby(platform::BigInteger(1000));
  slots->SkillQuickSlotAddTry(1);
  EXPECT_EQ(player->CurrentRuby(), platform::BigInteger(1000));
  EXPECT_EQ(QuickSlotSkillManager::iQuickSlotOpenIndex, 1);
}

TEST_F(SkillScene, EquippingMovesADuplicateAndRestartsTheCooldown) {
  Start({3, 0, 0}, 2);
  UISkillManager::iCurrentSelectSkillIndex = 3;
  // With this flag set, tapping a slot equips the selected skill there instead of using the slot's
  // own skill.
  UISkillManager::bQuickSkillEquipFlag = true;
  Slot(2)->SkillBtn();
  EXPECT_EQ(QuickSlotSkillManager::iEquipedSkillIndex(0), 0);
  EXPECT_EQ(QuickSlotSkillManager::iEquipedSkillIndex(2), 3);
  EXPECT_EQ(GuardedStore::GetInt("QUICK_SKILL_INDEX_01_03"), 3);
  // The move has to reach the store for both slots, or the skill would be in two places after the
  // next load.
  EXPECT_EQ(GuardedStore::GetInt("QUICK_SKILL_INDEX_01_01"), 0);
  EXPECT_FLOAT_EQ(SkillManager::fSkillDelayTimer[2], 7);
  EXPECT_EQ(SkillManager::fSkillCoolTime[0], 0);
  EXPECT_FALSE(UISkillManager::bQuickSkillEquipFlag) << "a slot chosen ends equip mode";
  // Into the slot that already holds it: the full cooldown again.
  SkillManager::fSkillDelayTimer[2] = 1;
  // The first equip cleared the flag, so it is set again. The timer was put at 1 to tell a restart
  // to 7 from a cooldown that simply went on.
  UISkillManager::bQuickSkillEquipFlag = true;
  Slot(2)->SkillBtn();
  EXPECT_FLOAT_EQ(SkillManager::fSkillDelayTimer[2], 7);
}

TEST_F(SkillScene, ATapUsesTheSkillOnlyWithAutoUseOff) {
  Start({9}, 0, true);
  // No frame runs in this test, so auto-use has no chance to fire and the trigger reflects the
  // taps alone.
  Slot(0)->SkillBtn();
  EXPECT_FALSE(SkillManager::bSkill_AttackTrigger[9]);
  slots->SkillAutoBtn();
  EXPECT_EQ(DataManager::SKILL_AUTO.get(), 0);
  Slot(0)->SkillBtn();
  EXPECT_TRUE(SkillManager::bSkill_AttackTrigger[9]);
}

}  // namespace
