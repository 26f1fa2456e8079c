// The growth screens in the window: screenshots of the 골드, 스탯 and 유물 pages, the skill
// screen and its popup, and click-throughs by SDL events: 캐릭터 -> 골드 -> hold the attack row
// (gold label, stored key), and 스킬 -> cell -> learn.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/GameWindowFixture.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Utility.h"
#include "engine/Engine.h"
#include "growth/ArtifactManager.h"
#include "growth/UISkillManager.h"
#include "growth/UpgradeManager.h"
#include "mainscreen/UIManager.h"
#include "support/LayoutAssert.h"

class GrowthWindow : public testing_support::GameWindowFixture {
 protected:
  engine::Text* TextAt(const char* path) {
    engine::GameObject* o = engine::FindObject(path);
    return o ? o->GetComponent<engine::Text>() : nullptr;
  }
  bool Shown(const char* path) {
    engine::GameObject* o = engine::FindObject(path);
    return o && o->activeInHierarchy();
  }
  void Mouse(Uint32 type, const char* path) {
    engine::GameObject* o = engine::FindObject(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path;
    engine::Vec2 c = app_.CanvasToWindow(o->rect->WorldRect().Center());
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(c.x);
    e.button.y = static_cast<int>(c.y);
    e.button.windowID = SDL_GetWindowID(app_.window());
    SDL_PushEvent(&e);
    Frames(1);
  }
};

constexpr const char* kGoldPage = "GameCanvas/CharacterPanel/TabPage0/LeftPage0";
constexpr const char* kAttackRow = "GameCanvas/CharacterPanel/TabPage0/LeftPage0/List/Content/Gold0";

TEST_F(GrowthWindow, HoldTheGoldAttackRowAndSeeThePages) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  CharacterInfo::instance->CurrentGold(platform::BigInteger(100000));
  UpgradeManager::iStatPoint = 6;
  // Copies as the summon adds them: set, then the row redrawn.
  auto* artifact = engine::FindObjectOfType<ArtifactManager>(true);
  ASSERT_TRUE(artifact);
  ArtifactManager::SetArtifactCount(0, 3);
  ArtifactManager::SetArtifactCount(2, 1);
  for (ArtifactList* row : artifact->artifactLists) row->SetList();

  // The panel is shown from the start; the first press closes it, the second opens it.
  ASSERT_TRUE(Shown(kGoldPage));
  Click("GameCanvas/MenuBar/CharacterBtn");
  EXPECT_FALSE(Shown(kGoldPage));
  Click("GameCanvas/MenuBar/CharacterBtn");
  ASSERT_TRUE(Shown(kGoldPage));
  EXPECT_EQ(UIManager::iPopUpActiveCount, 1);
  EXPECT_EQ(TextAt((std::string(kAttackRow) + "/Title").c_str())->text, "Lv.1 공격력 증가");
  EXPECT_EQ(TextAt((std::string(kAttackRow) + "/Detail").c_str())->text, "10 ▶ 20");
  EXPECT_EQ(TextAt((std::string(kAttackRow) + "/BuyBtn/Text").c_str())->text, Utility::GetUnitText("20"));
  Save("harudan-growth-gold.png");

  // Held for 2 s: the first repeat 0.525 s after the press, then one every 0.025 s; the
  // release that ends the hold buys nothing more.
  const std::string buy = std::string(kAttackRow) + "/BuyBtn";
  Mouse(SDL_MOUSEBUTTONDOWN, buy.c_str());
  Frames(119);
  Mouse(SDL_MOUSEBUTTONUP, buy.c_str());
  const int bought = DataManager::UPGRADE_ENCHANT_LEVEL_01.get();
  EXPECT_GT(bought, 30);
  EXPECT_EQ(bought, UpgradeManager::m_iEnchantUpgradeLevel[0]);
  ASSERT_TRUE(TextAt("GameCanvas/TopBar/Gold/Amount"));
  EXPECT_EQ(TextAt("GameCanvas/TopBar/Gold/Amount")->text, Utility::GetUnitText(CharacterInfo::instance->CurrentGold()));
  EXPECT_EQ(DataManager::PLAYER_GOLD.get(), CharacterInfo::instance->CurrentGold().ToString());
  EXPECT_LT(CharacterInfo::instance->CurrentGold(), platform::BigInteger(100000));
  EXPECT_EQ(UpgradeManager::UpgradeDamage(0), platform::BigInteger(10 * (bought + 1)));
  Frames(10);

  Click("GameCanvas/CharacterPanel/TabPage0/LeftBtn1");
  ASSERT_TRUE(Shown("GameCanvas/CharacterPanel/TabPage0/LeftPage1"));
  Click("GameCanvas/CharacterPanel/TabPage0/LeftPage1/List/Content/Stat0/BuyBtn");
  EXPECT_EQ(DataManager::UPGRADE_STAT_LEVEL_01.get(), 1);
  EXPECT_EQ(TextAt("GameCanvas/CharacterPanel/TabPage0/LeftPage1/StatPoint")->text, "5");
  EXPECT_TRUE(Shown("GameCanvas/CharacterPanel/TabPage0/LeftPage1/List/Content/Stat0/AllUpBtn"));
  Save("harudan-growth-stat.png");

  Click("GameCanvas/CharacterPanel/TabBtn1");
  ASSERT_TRUE(Shown("GameCanvas/CharacterPanel/TabPage1"));
  const char* row0 = "GameCanvas/CharacterPanel/TabPage1/List/Content/Artifact0";
  EXPECT_EQ(TextAt((std::string(row0) + "/Amount").c_str())->text, "3/1");
  Click((std::string(row0) + "/LevelUpBtn").c_str());
  EXPECT_EQ(DataManager::ARTIFACT_LEVEL_01.get(), 1);
  EXPECT_EQ(TextAt((std::string(row0) + "/Title").c_str())->text, "Lv.1 용맹의 증표");
  EXPECT_EQ(TextAt((std::string(row0) + "/Detail").c_str())->text, "300% ▶ 600%");
  Frames(3);
  Save("harudan-growth-artifact.png");

  Click("GameCanvas/MenuBar/CharacterBtn");
  EXPECT_FALSE(Shown("GameCanvas/CharacterPanel"));
  EXPECT_EQ(UIManager::iPopUpActiveCount, 0);
}

TEST_F(GrowthWindow, LearnASkillFromTheSkillScreen) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  UISkillManager::GetSkillAmount(0, 1, 3);
  UISkillManager::GetSkillAmount(1, 3, 2);

  Click("GameCanvas/MenuBar/SkillBtn");
  ASSERT_TRUE(Shown("PopupCanvas/SkillScreen"));
  EXPECT_EQ(UIManager::iPopUpActiveCount, 1);
  EXPECT_TRUE(Shown("PopupCanvas/SkillScreen/ActiveGrid/Active1/Block"));
  EXPECT_EQ(TextAt("PopupCanvas/SkillScreen/ActiveGrid/Active1/AmountBar/Amount")->text, "3/1");
  EXPECT_TRUE(Shown("PopupCanvas/SkillScreen/FreeSetBtn0/Chosen"));
  Save("harudan-skill-screen.png");

  Click("PopupCanvas/SkillScreen/ActiveGrid/Active1");
  ASSERT_TRUE(Shown("PopupCanvas/SkillDetailPopUp"));
  EXPECT_EQ(TextAt("PopupCanvas/SkillDetailPopUp/Panel/Body/Name")->text, "천뢰격참");
  EXPECT_TRUE(Shown("PopupCanvas/SkillDetailPopUp/Panel/Body/LearnBtn"));
  EXPECT_FALSE(Shown("PopupCanvas/SkillDetailPopUp/Panel/Body/UpgradeBtn"));
  Save("harudan-skill-popup-unlearned.png");

  Click("PopupCanvas/SkillDetailPopUp/Panel/Body/LearnBtn");
  EXPECT_EQ(DataManager::ACTIVE_SKILL_LEVEL.get(), "0,1,0,0,0,0,0,0,0,0,0");
  EXPECT_EQ(DataManager::ACTIVE_SKILL_AMOUNT.get(), "0,2,0,0,0,0,0,0,0,0,0");
  EXPECT_EQ(TextAt("PopupCanvas/SkillDetailPopUp/Panel/Body/Level")->text, "LV.1");
  EXPECT_TRUE(Shown("PopupCanvas/SkillDetailPopUp/Panel/Body/UpgradeBtn"));
  EXPECT_TRUE(Shown("PopupCanvas/SkillDetailPopUp/Panel/Body/EquipBtn"));
  EXPECT_TRUE(Shown("PopupCanvas/RewardSkillPopUp"));  // the skill-learned popup
  Click("PopupCanvas/RewardSkillPopUp/Panel/Close");
  Frames(3);
  Save("harudan-skill-popup.png");

  Click("PopupCanvas/SkillDetailPopUp/Panel/Close");
  Click("PopupCanvas/SkillScreen/Close");
  EXPECT_FALSE(Shown("PopupCanvas/SkillScreen"));
  EXPECT_EQ(UIManager::iPopUpActiveCount, 0);
}

// The panel area never goes blank: 캐릭터 over the open menu brings the character panel up,
// and a screen opened from the menu closes onto a panel even when the character panel had
// been put away.
TEST_F(GrowthWindow, ThePanelAreaAlwaysShowsAPanel) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  const char* panel = "GameCanvas/CharacterPanel";
  const char* menu = "GameCanvas/ExtraMenu";
  ASSERT_TRUE(Shown(panel));
  Click("GameCanvas/MenuBar/MenuBtn");
  ASSERT_TRUE(Shown(menu));
  Click("GameCanvas/MenuBar/CharacterBtn");
  EXPECT_TRUE(Shown(panel));
  EXPECT_FALSE(Shown(menu));
  Save("harudan-panel-after-character.png");
  // The panel put away, then a screen from the menu: closing it shows the panel.
  Click("GameCanvas/MenuBar/CharacterBtn");
  ASSERT_FALSE(Shown(panel));
  Click("GameCanvas/MenuBar/MenuBtn");
  Click("GameCanvas/ExtraMenu/OptionBtn");
  ASSERT_TRUE(Shown("PopupCanvas/OptionPopUp"));
  Click("PopupCanvas/OptionPopUp/Panel/Close");
  Frames(3);
  EXPECT_TRUE(Shown(panel) || Shown(menu));
  EXPECT_TRUE(Shown(panel));
  Save("harudan-panel-after-option.png");
}

// Late prices on the 골드 page: "5280만 9500" and longer stay on one line beside their coin.
TEST_F(GrowthWindow, LatePricesOnTheGoldPage) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  auto* up = engine::FindObjectOfType<UpgradeManager>(true);
  ASSERT_TRUE(up);
  up->EnchantAmountIndexBtn(2);
  for (int i = 0; i < 7; ++i)
    UpgradeManager::m_iEnchantUpgradeLevel[static_cast<size_t>(i)] = UpgradeManager::iUpgradeMaxLevel(0, i) * 3 / 5;
  for (UpgradeList* r : up->list_Enchant) r->SetList();
  Frames(3);
  ASSERT_TRUE(Shown(kGoldPage));
  EXPECT_NE(TextAt((std::string(kAttackRow) + "/BuyBtn/Text").c_str())->text.find(' '), std::string::npos);
  EXPECT_LAYOUT_OK(engine::FindObject(kGoldPage));
  Save("harudan-growth-gold-late.png");
}
