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
#include "battle/StageManager.h"
#include "support/LayoutAssert.h"
#include "ui/LayoutCheck.h"
#include "ui/Style.h"

#include <string>
#include <vector>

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

  // The panel is shown from the start and a press keeps it (the panel area is never blank).
  ASSERT_TRUE(Shown(kGoldPage));
  Click("GameCanvas/MenuBar/CharacterBtn");
  ASSERT_TRUE(Shown(kGoldPage));
  EXPECT_EQ(UIManager::iPopUpActiveCount, 1);
  EXPECT_EQ(TextAt((std::string(kAttackRow) + "/Title").c_str())->text(), "Lv.1 공격력 증가");
  EXPECT_EQ(TextAt((std::string(kAttackRow) + "/Detail").c_str())->text(), "10 ▶ 20");
  EXPECT_EQ(TextAt((std::string(kAttackRow) + "/BuyBtn/Text").c_str())->text(), Utility::GetUnitText("20"));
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
  EXPECT_EQ(TextAt("GameCanvas/TopBar/Gold/Amount")->text(), Utility::GetUnitText(CharacterInfo::instance->CurrentGold()));
  EXPECT_EQ(DataManager::PLAYER_GOLD.get(), CharacterInfo::instance->CurrentGold().ToString());
  EXPECT_LT(CharacterInfo::instance->CurrentGold(), platform::BigInteger(100000));
  EXPECT_EQ(UpgradeManager::UpgradeDamage(0), platform::BigInteger(10 * (bought + 1)));
  Frames(10);

  Click("GameCanvas/CharacterPanel/TabPage0/LeftBtn1");
  ASSERT_TRUE(Shown("GameCanvas/CharacterPanel/TabPage0/LeftPage1"));
  Click("GameCanvas/CharacterPanel/TabPage0/LeftPage1/List/Content/Stat0/BuyBtn");
  EXPECT_EQ(DataManager::UPGRADE_STAT_LEVEL_01.get(), 1);
  EXPECT_EQ(TextAt("GameCanvas/CharacterPanel/TabPage0/LeftPage1/StatPoint")->text(), "5");
  EXPECT_TRUE(Shown("GameCanvas/CharacterPanel/TabPage0/LeftPage1/List/Content/Stat0/AllUpBtn"));
  Save("harudan-growth-stat.png");

  Click("GameCanvas/CharacterPanel/TabBtn1");
  ASSERT_TRUE(Shown("GameCanvas/CharacterPanel/TabPage1"));
  const char* row0 = "GameCanvas/CharacterPanel/TabPage1/List/Content/Artifact0";
  EXPECT_EQ(TextAt((std::string(row0) + "/Amount").c_str())->text(), "3/1");
  Click((std::string(row0) + "/LevelUpBtn").c_str());
  EXPECT_EQ(DataManager::ARTIFACT_LEVEL_01.get(), 1);
  EXPECT_EQ(TextAt((std::string(row0) + "/Title").c_str())->text(), "Lv.1 용맹의 증표");
  EXPECT_EQ(TextAt((std::string(row0) + "/Detail").c_str())->text(), "300% ▶ 600%");
  Frames(3);
  Save("harudan-growth-artifact.png");

  Click("GameCanvas/MenuBar/CharacterBtn");
  EXPECT_TRUE(Shown("GameCanvas/CharacterPanel"));
  EXPECT_EQ(UIManager::iPopUpActiveCount, 1);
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
  EXPECT_EQ(TextAt("PopupCanvas/SkillScreen/ActiveGrid/Active1/AmountBar/Amount")->text(), "3/1");
  EXPECT_TRUE(Shown("PopupCanvas/SkillScreen/FreeSetBtn0/Chosen"));
  Save("harudan-skill-screen.png");

  Click("PopupCanvas/SkillScreen/ActiveGrid/Active1");
  ASSERT_TRUE(Shown("PopupCanvas/SkillDetailPopUp"));
  EXPECT_EQ(TextAt("PopupCanvas/SkillDetailPopUp/Panel/Body/Name")->text(), "천뢰격참");
  EXPECT_TRUE(Shown("PopupCanvas/SkillDetailPopUp/Panel/Body/LearnBtn"));
  EXPECT_FALSE(Shown("PopupCanvas/SkillDetailPopUp/Panel/Body/UpgradeBtn"));
  Save("harudan-skill-popup-unlearned.png");

  Click("PopupCanvas/SkillDetailPopUp/Panel/Body/LearnBtn");
  EXPECT_EQ(DataManager::ACTIVE_SKILL_LEVEL.get(), "0,1,0,0,0,0,0,0,0,0,0");
  EXPECT_EQ(DataManager::ACTIVE_SKILL_AMOUNT.get(), "0,2,0,0,0,0,0,0,0,0,0");
  EXPECT_EQ(TextAt("PopupCanvas/SkillDetailPopUp/Panel/Body/Level")->text(), "LV.1");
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

// What the panel area shows at its centre, as drawn: the character panel or the extra menu
// (or a popup over both), never the bare background.
namespace {
std::string PanelAreaShows() {
  const engine::GameObject* top = LayoutCheck::TopmostAt({Style::kCanvasW / 2, Style::kPanelAreaY + Style::kPanelAreaH / 2});
  for (const engine::GameObject* o = top; o; o = o->parent())
    if (o->name == "CharacterPanel" || o->name == "ExtraMenu" || o->name == "PopupCanvas") return o->name;
  return top ? "nothing but " + top->Path() : "nothing";
}
bool PanelShown(const std::string& shows) { return shows == "CharacterPanel" || shows == "ExtraMenu"; }
}  // namespace

// Every order of 캐릭터, 메뉴 and a menu screen opened and closed, in play and during a
// promotion trial: the panel area always shows the character panel or the menu, and during
// the trial the promotion page says why it is hidden.
TEST_F(GrowthWindow, ThePanelAreaAlwaysShowsAPanel) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  CharacterInfo::instance->CurrentLevel(40);
  struct Step {
    const char* what;
    std::vector<const char*> clicks;
  };
  const Step steps[] = {
      {"캐릭터 on the open panel", {"GameCanvas/MenuBar/CharacterBtn"}},
      {"캐릭터 again", {"GameCanvas/MenuBar/CharacterBtn"}},
      {"메뉴", {"GameCanvas/MenuBar/MenuBtn"}},
      {"캐릭터 over the menu", {"GameCanvas/MenuBar/CharacterBtn"}},
      {"스킬 opened and closed", {"GameCanvas/MenuBar/SkillBtn", "PopupCanvas/SkillScreen/Close"}},
      {"메뉴, 캐릭터, then 옵션 from the menu, closed",
       {"GameCanvas/MenuBar/MenuBtn", "GameCanvas/MenuBar/CharacterBtn", "GameCanvas/MenuBar/MenuBtn",
        "GameCanvas/ExtraMenu/OptionBtn", "PopupCanvas/OptionPopUp/Panel/Close"}},
      {"메뉴 closed by 메뉴", {"GameCanvas/MenuBar/MenuBtn", "GameCanvas/MenuBar/MenuBtn"}},
      {"장비 opened and closed", {"GameCanvas/MenuBar/EquipBtn", "PopupCanvas/InventoryScreen/Close"}},
  };
  auto walk = [&](const std::string& when) {
    for (const Step& s : steps) {
      for (const char* c : s.clicks) {
        Click(c);
        Frames(3);
      }
      const std::string shows = PanelAreaShows();
      EXPECT_TRUE(PanelShown(shows)) << when << ": after " << s.what << " the panel area shows " << shows;
    }
  };
  walk("in play");
  Save("harudan-panel-in-play.png");

  // A promotion trial: its page gives way to a caption while the boss fight runs.
  if (!Shown("GameCanvas/CharacterPanel")) Click("GameCanvas/MenuBar/CharacterBtn");
  Click("GameCanvas/CharacterPanel/TabBtn0");
  Click("GameCanvas/CharacterPanel/TabPage0/LeftBtn2");
  Click("GameCanvas/CharacterPanel/TabPage0/LeftPage2/Trial0/ChallengeBtn");
  Play(0.3f);
  ASSERT_TRUE(StageManager::bPromotionBossChallengeFlag);
  EXPECT_TRUE(PanelShown(PanelAreaShows())) << "trial started: " << PanelAreaShows();
  EXPECT_TRUE(Shown("GameCanvas/CharacterPanel/TabPage0/TrialCaption"));
  Save("harudan-panel-trial.png");
  walk("during the trial");
  // Lost at its time limit: the stage comes back and so does the page.
  for (int i = 0; i < 150 && StageManager::bPromotionBossChallengeFlag; ++i) Play(0.1f);
  ASSERT_FALSE(StageManager::bPromotionBossChallengeFlag);
  Click("GameCanvas/CharacterPanel/TabBtn0");
  Click("GameCanvas/CharacterPanel/TabPage0/LeftBtn2");
  EXPECT_TRUE(Shown("GameCanvas/CharacterPanel/TabPage0/LeftPage2"));
  EXPECT_FALSE(Shown("GameCanvas/CharacterPanel/TabPage0/TrialCaption"));
  Save("harudan-panel-trial-after.png");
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
  EXPECT_NE(TextAt((std::string(kAttackRow) + "/BuyBtn/Text").c_str())->text().find(' '), std::string::npos);
  EXPECT_LAYOUT_OK(engine::FindObject(kGoldPage));
  Save("harudan-growth-gold-late.png");
}
