// The skill book and skill values in the real play scene: the value and description table,
// cooldowns, needs, learning and raising, dots, code 605, stored lists (short, damaged, not
// numbers), quick-slot fixtures, presets, the auto switch, and a restart bringing it all back.
#include "battle/QuickSlotSkillManager.h"
#include "economy/MissionManager.h"
#include "economy/RewardManager.h"
#include "growth/InventoryManager.h"
#include "growth_fixture.h"
#include "platform/Format.h"

namespace {
void Levels(int type, int n, int level) {
  (type == 0 ? UISkillManager::iActiveSkill_Level : UISkillManager::iPassiveSkill_Level)[static_cast<size_t>(n)] = level;
}
void Copies(int item, int n) { InventoryManager::itemdata_Weapon[static_cast<size_t>(item)].iAmount = n; }
}  // namespace

TEST_F(GrowthScene, SkillValuesAndDescriptions) {
  Start();
  struct Case { int type, n, level, ability; float value; };
  const Case values[] = {
      {0, 1, 0, 0, 140}, {0, 1, 1, 0, 140}, {0, 1, 1, 1, 2}, {0, 1, 50, 0, 826},
      {0, 7, 50, 0, 10}, {0, 7, 50, 1, 2.48f}, {0, 7, 50, 2, 119}, {0, 7, 50, 3, 149},
      {1, 2, 10, 0, 100}, {1, 2, 10, 1, 2}, {1, 2, 11, 0, 10}, {1, 2, 11, 1, 3}, {1, 6, 50, 1, 7},
      {1, 8, 1, 0, 0.3f}, {1, 8, 50, 0, 5.2f}, {0, 11, 1, 0, 0}, {2, 1, 1, 0, 0}, {0, 9, 1, 1, 180},
  };
  for (const Case& c : values) {
    if (c.n <= 10 && c.type <= 1) Levels(c.type, c.n, c.level);
    EXPECT_NEAR(UISkillManager::fSkillAbilityStat(c.type, c.n, c.ability), c.value, 1e-4) << c.type << " " << c.n << " " << c.level;
  }
  struct Text { int type, n, level; const char* text; };
  const Text texts[] = {
      {0, 1, 1, "봉을 강하게 휘둘러 공격력의 140%<color=#40FF48>(+14%)</color> 피해를 입히며, 2% 확률로 방어파괴 발동"},
      {0, 7, 50, "10초 동안 몸이 거대해지며, 신체 능력 또한 상승한다. ( 공격력 2.48배, 이동속도 119%, 공격속도 149% )"},
      {0, 9, 1, "큰 폭발을 일으켜 6초 동안 공격력의 180%<color=#40FF48>(+18%)</color> 연속피해를 입히며 죽음에 이르게한다"},
      {1, 1, 3, "- 방어파괴 발동확률 2% 증가\n- 천뢰격참 스킬 쿨타임 0.3% 감소"},
      {1, 2, 11, "- 10% 확률로 추가 감전 ( 현재 + 3회 )\n- 뇌전 스킬 쿨타임 1.1% 감소"},
      {1, 8, 1, "- 혈풍광무 지속시간 0.3초 증가\n- 혈풍광무 스킬 쿨타임 0.1% 감소"},
      {2, 1, 1, ""},
      {0, 0, 1, ""},
  };
  for (const Text& t : texts) {
    if (t.n >= 1 && t.type <= 1) Levels(t.type, t.n, t.level);
    EXPECT_EQ(UISkillManager::sSkillDescription(t.type, t.n), t.text) << t.type << " " << t.n;
    EXPECT_EQ(UISkillManager::sSkillDescriptionreturnval, t.text);
  }
  // Cooldown: passive 10 at 50, stat cut at its cap of 20 %, no artifact: 37 - 37 x 0.15.
  Levels(1, 10, 50);
  UpgradeManager::InitUpgradeLevel(1, 6, 999);
  EXPECT_FLOAT_EQ(UpgradeManager::UpgradeValue(16), 20);
  EXPECT_NEAR(UISkillManager::fSkillCoolTime(10), 31.45f, 1e-4);
  Levels(1, 1, 3);
  UpgradeManager::ResetStatics();
  EXPECT_FLOAT_EQ(UISkillManager::fSkillCoolTime(1), 9 - 9 * (0.3f * 0.6f * 0.01f));
  EXPECT_EQ(UISkillManager::fQuickSlotSkillCoolTime(3), 0);  // an empty slot
}

TEST_F(GrowthScene, LearnRaiseNeedsAndDots) {
  Start();
  MissionManager::iTutorialIndex = 4;
  MissionManager::iTutorialCount.assign(14, 0);
  // Learning without a book: the text toast, nothing counted.
  skill->SkillDetailPopUpSet(0, 1, false);
  ClearToast();
  skill->SkillLearnBtn();
  EXPECT_EQ(Toast(), "스킬북이 필요합니다");
  EXPECT_EQ(MissionManager::iTutorialCount[4], 0);
  // With one book: learned, the skill-learned popup, guide step 4 counted.
  ASSERT_TRUE(UISkillManager::GetSkillAmount(0, 1, 1));
  skill->SkillLearnBtn();
  EXPECT_EQ(UISkillManager::iActiveSkill_Level[1], 1);
  EXPECT_EQ(UISkillManager::iActiveSkill_Amount[1], 0);
  EXPECT_EQ(MissionManager::iTutorialCount[4], 1);
  EXPECT_TRUE(Shown("PopupCanvas/RewardSkillPopUp"));
  EXPECT_FALSE(Shown("PopupCanvas/SkillDetailPopUp/Panel/Body/Icon/EnchantEffect"));
  EXPECT_EQ(Label("PopupCanvas/SkillScreen/ActiveGrid/Active1/Level"), "Lv.1");
  EXPECT_EQ(Label("PopupCanvas/SkillScreen/ActiveGrid/Active1/AmountBar/Amount"), "0/2");

  struct Need { int level, books, copies; };
  for (Need n : {Need{0, 1, 0}, {1, 2, 1}, {9, 10, 1}, {10, 11, 2}, {49, 50, 5}}) {
    Levels(0, 3, n.level);
    EXPECT_EQ(UISkillManager::iSkillUpgradeNeedAmount(0, 0, 3), n.books) << n.level;
    EXPECT_EQ(UISkillManager::iSkillUpgradeNeedAmount(1, 0, 3), n.copies) << n.level;
  }
  // Raising from 49 takes one book and five copies; at 50 toast 12.
  Levels(0, 3, 49);
  UISkillManager::iActiveSkill_Amount[3] = 50;
  Copies(8, 6);
  skill->SkillDetailPopUpSet(0, 3, false);
  skill->SkillUpgradeBtn();
  EXPECT_EQ(UISkillManager::iActiveSkill_Level[3], 50);
  EXPECT_EQ(UISkillManager::iActiveSkill_Amount[3], 49);
  EXPECT_EQ(InventoryManager::itemdata_Weapon[8].iAmount, 1);
  EXPECT_EQ(DataManager::ACTIVE_SKILL_LEVEL.get(), "0,1,0,50,0,0,0,0,0,0,0");
  skill->SkillUpgradeBtn();
  EXPECT_EQ(Toast(), "최고 레벨입니다");
  // Short of copies: toast 7, nothing taken.
  Levels(0, 5, 10);
  UISkillManager::iActiveSkill_Amount[5] = 20;
  Copies(12, 1);
  skill->SkillDetailPopUpSet(0, 5, false);
  skill->SkillUpgradeBtn();
  EXPECT_EQ(Toast(), "강화 재료가 부족합니다");
  EXPECT_EQ(UISkillManager::iActiveSkill_Amount[5], 20);

  // Dots: 3 books on a level-2 passive with one copy light the cell and the screen; the raise
  // (2 books, need 4) puts both out.
  Levels(1, 2, 2);
  UISkillManager::iPassiveSkill_Amount[2] = 3;
  Copies(7, 1);
  skill->SkillInfoSet(1, 2);
  EXPECT_TRUE(Shown("PopupCanvas/SkillScreen/PassiveGrid/Passive2/Notice") ||
              host.Find("PopupCanvas/SkillScreen/PassiveGrid/Passive2/Notice")->activeSelf());
  EXPECT_TRUE(skill->obj_Notice->activeSelf());
  skill->SkillDetailPopUpSet(1, 2, false);
  skill->SkillUpgradeBtn();
  EXPECT_EQ(UISkillManager::iPassiveSkill_Level[2], 3);
  EXPECT_FALSE(host.Find("PopupCanvas/SkillScreen/PassiveGrid/Passive2/Notice")->activeSelf());
  EXPECT_EQ(UISkillManager::iSkillEnchantNoticeFlag, 0);
  EXPECT_FALSE(skill->obj_Notice->activeSelf());
}

TEST_F(GrowthScene, RewardCodeSixOFiveAddsPassiveThreeBooks) {
  Start();
  auto* reward = engine::FindObjectOfType<RewardManager>(true);
  reward->RewardPopUpSet(605, "3", 1);
  EXPECT_EQ(UISkillManager::iPassiveSkill_Amount[3], 3);
  EXPECT_EQ(DataManager::PASSIVE_SKILL_AMOUNT.get(), "0,0,0,3,0,0,0,0,0,0,0");
  EXPECT_EQ(Label("PopupCanvas/SkillScreen/PassiveGrid/Passive3/AmountBar/Amount"), "3/1");
}

TEST_F(GrowthScene, StoredSkillLists) {
  DataManager::ACTIVE_SKILL_LEVEL = "5,1,2";                     // three entries
  DataManager::PASSIVE_SKILL_LEVEL = "0,1,x,0,0,0,0,0,0,0,0";     // not a number
  DataManager::ACTIVE_SKILL_AMOUNT = "0,4,0,0,0,0,0,0,0,0,0,9,9";  // surplus ignored
  DataManager::PASSIVE_SKILL_AMOUNT = "0,7,0,0,0,0,0,0,0,0,0";
  platform::Prefs().SetString("PASSIVE_SKILL_AMOUNT", "0,70,0,0,0,0,0,0,0,0,0");  // edited behind its check
  Start();
  EXPECT_EQ(UISkillManager::iActiveSkill_Level, (UISkillManager::Table{5, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(UISkillManager::iActiveSkill_Amount[1], 4);
  EXPECT_EQ(UISkillManager::iPassiveSkill_Level, UISkillManager::Table{});
  EXPECT_EQ(UISkillManager::iPassiveSkill_Amount, UISkillManager::Table{});
  // The damaged lists are not saved over in this run; books for them are refused.
  Levels(1, 1, 0);
  UISkillManager::iPassiveSkill_Amount[1] = 1;
  skill->SkillDetailPopUpSet(1, 1, false);
  skill->SkillLearnBtn();
  EXPECT_EQ(DataManager::PASSIVE_SKILL_LEVEL.get(), "0,1,x,0,0,0,0,0,0,0,0");
  EXPECT_FALSE(UISkillManager::GetSkillAmount(1, 2, 3));
  EXPECT_EQ(platform::Prefs().GetString("PASSIVE_SKILL_AMOUNT", ""), "0,70,0,0,0,0,0,0,0,0,0");
  // The intact ones save normally.
  ASSERT_TRUE(UISkillManager::GetSkillAmount(0, 2, 1));
  EXPECT_EQ(DataManager::ACTIVE_SKILL_AMOUNT.get(), "0,4,1,0,0,0,0,0,0,0,0");
}

TEST_F(GrowthScene, NewPlayerListsAreStoredAsZeros) {
  Start();
  for (const TextProperty* p : {&DataManager::ACTIVE_SKILL_LEVEL, &DataManager::ACTIVE_SKILL_AMOUNT,
                                &DataManager::PASSIVE_SKILL_LEVEL, &DataManager::PASSIVE_SKILL_AMOUNT})
    EXPECT_EQ(p->get(), "0,0,0,0,0,0,0,0,0,0,0") << p->key;
  EXPECT_TRUE(Shown("PopupCanvas/SkillScreen/ActiveGrid/Active1/Block") ||
              host.Find("PopupCanvas/SkillScreen/ActiveGrid/Active1/Block")->activeSelf());
  EXPECT_EQ(Label("PopupCanvas/SkillScreen/ActiveGrid/Active1/AmountBar/Amount"), "0/1");
}

TEST_F(GrowthScene, QuickSlotFixturesPresetsAndAuto) {
  DataManager::QUICK_SKILL_INDEX_01_01 = 3;
  DataManager::QUICK_SKILL_INDEX_01_02 = 42;  // not a skill: empty
  DataManager::QUICK_SKILL_INDEX_02_01 = -1;  // likewise
  DataManager::QUICK_SKILL_OPEN_INDEX = 9;    // clamped to 5
  DataManager::SKILL_FREE_SET_INDEX = 7;      // clamped to 2
  DataManager::ACTIVE_SKILL_LEVEL = "0,0,0,4,0,0,0,0,0,0,0";
  Start();
  EXPECT_EQ(QuickSlotSkillManager::iQuickSlotOpenIndex, 5);
  EXPECT_EQ(QuickSlotSkillManager::iSkillFreeSetIndex, 2);
  EXPECT_EQ(QuickSlotSkillManager::iQuickSlotSkillIndex[0][1], 0);
  EXPECT_EQ(QuickSlotSkillManager::iQuickSlotSkillIndex[1][0], 0);
  EXPECT_EQ(UISkillManager::iActiveSkill_Equiped[0][3], 1);
  for (int s = 0; s < 6; ++s) EXPECT_EQ(SkillManager::fSkillDelayTimer[static_cast<size_t>(s)], 0);  // ready at start-up

  // Set 0 holds skill 3: its cell and popup show it equipped; set 1 does not.
  skill->SkillFreeSetBtn(0);
  EXPECT_EQ(DataManager::SKILL_FREE_SET_INDEX.get(), 0);
  EXPECT_TRUE(skill->SkillInfo_Active[3]->obj_Equiped->activeSelf());
  EXPECT_FLOAT_EQ(SkillManager::fSkillDelayTimer[0], SkillManager::fSkillCoolTime[0]);  // the button: full cooldown
  EXPECT_FLOAT_EQ(SkillManager::fSkillCoolTime[0], UISkillManager::fSkillCoolTime(3));
  skill->SkillDetailPopUpSet(0, 3, false);
  EXPECT_TRUE(skill->SkillInfo_DetailPopUp->obj_ReleaseBtn->activeSelf());
  EXPECT_FALSE(skill->SkillInfo_DetailPopUp->obj_EquipBtn->activeSelf());
  skill->SkillFreeSetBtn(1);
  EXPECT_FALSE(skill->SkillInfo_Active[3]->obj_Equiped->activeSelf());
  EXPECT_TRUE(skill->SkillInfo_DetailPopUp->obj_EquipBtn->activeSelf());
  EXPECT_TRUE(skill->obj_SkillFreeSetBtnEnableImage[1]->activeSelf());
  EXPECT_FALSE(skill->obj_SkillFreeSetBtnEnableImage[0]->activeSelf());
  // Release on set 0 empties the slot and stores it; the equip mode goes on.
  skill->SkillFreeSetBtn(0);
  skill->SkillReleaseBtn();
  EXPECT_EQ(DataManager::QUICK_SKILL_INDEX_01_01.get(), 0);
  EXPECT_EQ(UISkillManager::iActiveSkill_Equiped[0][3], 0);
  EXPECT_TRUE(UISkillManager::bQuickSkillEquipFlag);
  skill->CloseSkill();  // not open: nothing
  skill->OpenSkill();
  skill->CloseSkill();
  EXPECT_FALSE(UISkillManager::bQuickSkillEquipFlag);

  skill->SkillAutoEnableBtn();
  EXPECT_TRUE(UISkillManager::bSKillAutoEnable);
  EXPECT_EQ(DataManager::SKILL_AUTO.get(), 1);
  EXPECT_TRUE(skill->obj_SkillAutoEnable->activeSelf());
}

// Quit and restart: every level, copy, point, skill list, preset and the auto switch return.
TEST_F(GrowthScene, RestartBringsEverythingBack) {
  Start();
  Gold(1000000);
  UpgradeManager::iStatPoint = 3;
  upgrade->SetLevelUp(GoldRow(0));
  upgrade->SetLevelUp(StatRow(2));
  ArtifactManager::SetArtifactCount(3, 2);
  artifact->ButtonClick(ArtifactRow(3));
  UISkillManager::GetSkillAmount(0, 2, 2);
  skill->SkillDetailPopUpSet(0, 2, false);
  skill->SkillLearnBtn();
  skill->SkillFreeSetBtn(2);
  skill->SkillAutoEnableBtn();
  const auto gold = UpgradeManager::m_iEnchantUpgradeLevel;
  const auto stat = UpgradeManager::m_iStatUpgradeLevel;
  const auto levels = ArtifactManager::m_iSetArtifactLevel, copies = ArtifactManager::m_iSetArtifactCount;
  const auto active = UISkillManager::iActiveSkill_Level, books = UISkillManager::iActiveSkill_Amount;

  // A new run: the statics start over and everything comes from the store.
  host.LoadScene(1);
  UpgradeManager::ResetStatics();
  ArtifactManager::ResetStatics();
  UISkillManager::ResetStatics();
  QuickSlotSkillManager::iSkillFreeSetIndex = 0;
  host.Step();
  Start();
  EXPECT_EQ(UpgradeManager::m_iEnchantUpgradeLevel, gold);
  EXPECT_EQ(UpgradeManager::m_iStatUpgradeLevel, stat);
  EXPECT_EQ(UpgradeManager::iStatPoint, 2);
  EXPECT_EQ(ArtifactManager::m_iSetArtifactLevel, levels);
  EXPECT_EQ(ArtifactManager::m_iSetArtifactCount, copies);
  EXPECT_EQ(UISkillManager::iActiveSkill_Level, active);
  EXPECT_EQ(UISkillManager::iActiveSkill_Amount, books);
  EXPECT_EQ(QuickSlotSkillManager::iSkillFreeSetIndex, 2);
  EXPECT_TRUE(UISkillManager::bSKillAutoEnable);
  EXPECT_EQ(UpgradeManager::UpgradeDamage(0), platform::BigInteger(20));
  EXPECT_EQ(Label(std::string(kArtifact) + "3/Title"), "Lv.1 날렵한 신발");
}
