// Readable in every state, in the window: each screen and popup a player opens, with each of
// its tabs selected in turn, passes the contrast rule of the layout check, once on a fresh
// save (claims, level-ups and purchases disabled) and once on a rich one (the same buttons
// enabled). Other rules of the check are proved by the screens' own tests. The walk comes in
// parts that each start from the game just reached, so they run side by side.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/GameWindowFixture.h"
#include "data/Currency.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "mainscreen/UIManager.h"
#include "platform/PurchaseStores.h"
#include "platform/RewardedAds.h"
#include "platform/TempDir.h"
#include "scenes/IntroManager.h"
#include "support/LayoutAssert.h"
#include "ui/AdOverlay.h"

namespace {

using engine::GameObject;

constexpr int64_t kNow = 1798372800;  // 2026-12-27 12:00 UTC

// Buttons with a selected look: the tab rows ("TabBtn0", "LeftBtn1", the collection's
// "Tab1"), the adventure's difficulties, the presets and the options' ON/OFF pairs.
bool IsTab(const GameObject* o) {
  const std::string& n = o->name;
  auto digitAt = [&n](size_t i) { return n.size() > i && std::isdigit(static_cast<unsigned char>(n[i])); };
  return n.rfind("TabBtn", 0) == 0 || n.rfind("LeftBtn", 0) == 0 || n.rfind("DifficultyBtn", 0) == 0 ||
         n.rfind("Preset", 0) == 0 || n.rfind("FreeSetBtn", 0) == 0 || n == "OnBtn" || n == "OffBtn" || (n.rfind("Tab", 0) == 0 && n.size() <= 5 && digitAt(3));
}

void CollectTabs(GameObject* o, std::vector<GameObject*>& out) {
  if (!o->activeInHierarchy()) return;
  if (o->GetComponent<engine::Button>() && IsTab(o)) out.push_back(o);
  for (GameObject* c : o->children()) CollectTabs(c, out);
}

// True when a click at the object's centre reaches it (nothing drawn over it there).
bool Reachable(const GameObject* o) {
  if (!o || !o->activeInHierarchy() || !o->rect) return false;
  for (const GameObject* t = LayoutCheck::TopmostAt(o->rect->WorldRect().Center()); t; t = t->parent())
    if (t == o) return true;
  return false;
}

// A returning player far into the game: every claim, level-up and purchase can be made.
void RichSave() {
  DataManager::NEW_PLAYER = 1;
  DataManager::PLAYER_LEVEL = 300;
  for (const CurrencyInfo& c : Currencies()) *c.stored = "99999999999";
  DataManager::PLAYER_EXP = "0";
  for (const TextProperty* p : {&DataManager::WEAPON_DATA, &DataManager::RING_DATA, &DataManager::NECKLASE_DATA})
    *p = IntroManager::kStartItemText;
  DataManager::NORMAL_STAGE_CLEAR_INDEX = 600;
  DataManager::NORMAL_STAGE_INDEX = 600;
  DataManager::WEAPON_SUMMON_EXP = 100000;
  DataManager::RING_SUMMON_EXP = 100000;
  DataManager::NECKLASE_SUMMON_EXP = 100000;
  DataManager::ACTIVE_SKILL_AMOUNT = "0,20,20,20,20,20,20,20,20,20,20";
  DataManager::PASSIVE_SKILL_AMOUNT = "0,20,20,20,20,20,20,20,20,20,20";
  DataManager::ARTIFACT_COUNT_01 = 20;
  DataManager::COLLECTION_WEAPON_AMOUNT_01 = 20;  // the first row's three items: its 받기 enabled
  DataManager::COLLECTION_RING_AMOUNT_01 = 1;
  DataManager::COLLECTION_NECK_AMOUNT_01 = 1;
  DataManager::COLLECTION_EXP = 100000;
  DataManager::DRAGON_DUNGEON_CLEAR_STAGE = 3;
  DataManager::MOUNTAINDESTROYD_CLEAR_STAGE = 20;
  DataManager::MOUNTAINDESTROYD_GET_REWARD = 0;
  DataManager::SHOP_PASS_BUY_COUNT_01 = 1;
  DataManager::DRAGON_ALTAR_DRAGON_STONE_EXP = 900;  // the gauge filled under its label
}

}  // namespace

class ContrastWindow : public testing_support::GameWindowFixture {
 protected:
  void SetUp() override {
    GameWindowFixture::SetUp();
    if (IsSkipped()) return;
    online_.service->SetServerTime(kNow);
    // The ad overlay and the purchase sheet are states too.
    platform::SetAds(ui_ads::MakeDesktopRewardedAds());
    platform::SetPurchases(std::make_unique<platform::LocalTestStore>(dir_.File("test_store.json")));
  }
  void TearDown() override {
    GameWindowFixture::TearDown();
    platform::SetAds(nullptr);
    platform::SetPurchases(nullptr);
  }
  void ExpectReadable(const std::string& state) {
    Frames(3);
    const bool toast = Visible("GlobalToast/Toast");
    if (toast) Frames(30);  // a toast read once it has faded in
    SCOPED_TRACE(save_ + ": " + state);
    EXPECT_CONTRAST_OK();
    if (std::getenv("HARUDAN_SCREENSHOT_DIR")) {  // every state kept for a look
      char name[160];
      std::snprintf(name, sizeof name, "harudan-contrast-%s-%03d.png",
                    testing::UnitTest::GetInstance()->current_test_info()->name(), ++shots_);
      Save(name);
      std::printf("%s: %s\n", name, state.c_str());
    }
    // Gone before the next state, which would otherwise catch it mid-fade.
    for (int i = 0; toast && i < 60 && Visible("GlobalToast/Toast"); ++i) Play(0.1f);
  }
  // The shown UI, then again with each reachable tab selected in turn (tabs a page brings
  // into view are selected in the next round).
  void CheckWithTabs(const std::string& screen) {
    ExpectReadable(screen);
    std::set<GameObject*> seen;
    for (bool any = true; any;) {
      any = false;
      std::vector<GameObject*> tabs;
      for (GameObject* root : engine::RootObjects()) CollectTabs(root, tabs);
      for (GameObject* t : tabs) {
        if (seen.count(t) || !Reachable(t)) continue;
        seen.insert(t);
        any = true;
        ClickObject(t);
        ExpectReadable(screen + " with " + t->Path());
      }
    }
  }
  // Closes the popup drawn on top at the canvas centre through its own close button.
  bool CloseTop() {
    const GameObject* top = LayoutCheck::TopmostAt({360, 640});
    for (const GameObject* o = top; o; o = o->parent()) {
      if (o->name.find("Canvas") != std::string::npos && !o->parent()) break;
      for (const char* c : {"Panel/Close", "Close", "Panel/CloseBtn", "Panel/CancelBtn"})
        if (GameObject* b = const_cast<GameObject*>(o)->Find(c); Reachable(b)) {
          ClickObject(b);
          Frames(3);
          return true;
        }
    }
    return false;
  }
  void CloseAll() {
    for (int i = 0; i < 6 && CloseTop(); ++i) {
    }
    engine::FindObjectOfType<UIManager>(true)->CloseOtherMenuScreens(nullptr);
    Frames(3);
  }
  // Each press sequence of `popups` (paths pressed in order, the last one opening a popup of
  // the screen): checked open with its tabs, closed again.
  using Presses = std::vector<std::vector<const char*>>;
  void CheckPopups(const std::string& screen, const Presses& popups) {
    for (const auto& presses : popups) {
      const GameObject* before = LayoutCheck::TopmostAt({360, 640});
      bool pressed = true;
      for (const char* p : presses) {
        GameObject* b = engine::FindObject(p);
        if (!Reachable(b)) {
          const GameObject* top = b && b->rect ? LayoutCheck::TopmostAt(b->rect->WorldRect().Center()) : nullptr;
          ADD_FAILURE() << save_ << ": " << screen << ": " << p << " cannot be pressed"
                        << (top ? ", under " + top->Path() : std::string());
          pressed = false;
          break;
        }
        ClickObject(b);
        Frames(3);
      }
      if (!pressed) continue;
      CheckWithTabs(screen + " / " + presses.back());
      for (int i = 0; i < 4 && LayoutCheck::TopmostAt({360, 640}) != before && CloseTop(); ++i) {
      }
    }
  }

  // The game reached on the save, its offline reward taken.
  void Start() {
    Open();
    ToGame();
    ASSERT_FALSE(HasFatalFailure());
    Play(0.5f);
    if (Visible("PopupCanvas/OffLineRewardPopUp")) Click("PopupCanvas/OffLineRewardPopUp/Panel/Body/ConfirmBtn");
  }
  struct Screen {
    const char* button;
    Presses popups;
  };

  void MainScreen() {
    CheckPopups("main screen", {{"GameCanvas/StageTop/StageLabel"},
                                {"GameCanvas/BuffIcon0"},
                                {"GameCanvas/BuffIcon0", "PopupCanvas/BuffPopUp/Panel/Body/Buff0/AdsBtn"},
                                {"GameCanvas/CharacterPanel/TabPage0/LeftBtn2",
                                 "GameCanvas/CharacterPanel/TabPage0/LeftPage2/OptionBtn"}});
    CheckWithTabs("main screen");
  }
  // The menu bar's screens from `first` up to (not including) `last`.
  void MenuBarScreens(size_t first, size_t last) {
    static const Screen bar[] = {
        {"GameCanvas/MenuBar/SkillBtn",
         {{"PopupCanvas/SkillScreen/ActiveGrid/Active1"}, {"PopupCanvas/SkillScreen/PassiveGrid/Passive1"}}},
        {"GameCanvas/MenuBar/EquipBtn", {{"PopupCanvas/InventoryScreen/TabPage0/InventorySlot0/Cell0"}}},
        {"GameCanvas/MenuBar/SummonBtn",
         {{"PopupCanvas/SummonPopUp/Panel/Body/Tab0/Kind0/BoardBtn"}, {"PopupCanvas/SummonPopUp/Panel/Body/Tab0/Kind0/OddsBtn"}}},
        {"GameCanvas/MenuBar/ShopBtn",
         {{"PopupCanvas/ShopPopUp/Panel/Body/Tab0/Content/Product2/BuyBtn"},
          {"PopupCanvas/ShopPopUp/Panel/Body/Tab0/Content/Product2/BuyBtn", "PopupCanvas/CommonPopUp/Panel/Body/Confirm_0"}}},
        {"GameCanvas/MenuBar/DungeonBtn", {{"PopupCanvas/DungeonScreen/Panel/Body/TabSlot0/MapBtn0"}}},
        {"GameCanvas/MenuBar/QuestBtn", {}},
    };
    for (size_t i = first; i < last && i < std::size(bar); ++i) {
      Click(bar[i].button);
      CheckPopups(bar[i].button, bar[i].popups);
      CheckWithTabs(bar[i].button);
      CloseAll();
    }
  }
  // The stage popups of the dungeon cards that open one (the training ground enters at once).
  void DungeonCards() {
    Click("GameCanvas/MenuBar/DungeonBtn");
    Click("PopupCanvas/DungeonScreen/Panel/Body/TabBtn1");
    for (int card = 1; card <= 3; ++card) {
      const std::string enter = "PopupCanvas/DungeonScreen/Panel/Body/TabSlot1/DungeonCard" + std::to_string(card) + "/EnterBtn";
      if (!Reachable(engine::FindObject(enter.c_str()))) continue;
      Click(enter.c_str());
      CheckWithTabs("dungeon card " + std::to_string(card));
      CloseTop();
      if (!Visible("PopupCanvas/DungeonScreen")) {
        Click("GameCanvas/MenuBar/DungeonBtn");
        Click("PopupCanvas/DungeonScreen/Panel/Body/TabBtn1");
      }
    }
    CloseAll();
  }
  // The extra menu's screens from `first` up to (not including) `last`.
  void ExtraMenuScreens(size_t first, size_t last) {
    static const Screen extra[] = {
        {"GameCanvas/ExtraMenu/PostBtn", {}},
        {"GameCanvas/ExtraMenu/PassBtn", {}},
        {"GameCanvas/ExtraMenu/CollectionBtn", {}},
        {"GameCanvas/ExtraMenu/CostumeBtn", {{"PopupCanvas/Costume/Panel/Body/Cell1"}}},
        {"GameCanvas/ExtraMenu/LevelRewardBtn", {}},
        {"GameCanvas/ExtraMenu/DragonAltarBtn", {}},
        {"GameCanvas/ExtraMenu/RankBtn", {}},
        {"GameCanvas/ExtraMenu/ChatBtn", {}},
        {"GameCanvas/ExtraMenu/OptionBtn", {}},
    };
    for (size_t i = first; i < last && i < std::size(extra); ++i) {
      if (!Visible("GameCanvas/ExtraMenu")) Click("GameCanvas/MenuBar/MenuBtn");
      ExpectReadable("extra menu");
      Click(extra[i].button);
      CheckPopups(extra[i].button, extra[i].popups);
      CheckWithTabs(extra[i].button);
      CloseAll();
    }
  }
  // One part of the walk, on the fresh or the rich save.
  enum class Part { kMainScreen, kSkillEquipSummon, kShopDungeonQuest, kPostPassCollectionCostume, kRestOfExtraMenu };
  void Walk(bool rich, Part part) {
    save_ = rich ? "rich save" : "fresh save";
    if (rich) RichSave();
    Start();
    ASSERT_FALSE(HasFatalFailure());
    switch (part) {
      case Part::kMainScreen: MainScreen(); break;
      case Part::kSkillEquipSummon: MenuBarScreens(0, 3); break;
      case Part::kShopDungeonQuest:
        MenuBarScreens(3, 6);
        DungeonCards();
        break;
      case Part::kPostPassCollectionCostume: ExtraMenuScreens(0, 4); break;
      case Part::kRestOfExtraMenu: ExtraMenuScreens(4, 9); break;
    }
  }

  std::string save_;
  int shots_ = 0;
  testutil::TempDir dir_;
};

TEST_F(ContrastWindow, MainScreenOnAFreshSave) { Walk(false, Part::kMainScreen); }
TEST_F(ContrastWindow, SkillEquipAndSummonScreensOnAFreshSave) { Walk(false, Part::kSkillEquipSummon); }
TEST_F(ContrastWindow, ShopDungeonAndQuestScreensOnAFreshSave) { Walk(false, Part::kShopDungeonQuest); }
TEST_F(ContrastWindow, PostPassCollectionAndCostumeScreensOnAFreshSave) { Walk(false, Part::kPostPassCollectionCostume); }
TEST_F(ContrastWindow, LevelRewardAltarRankChatAndOptionScreensOnAFreshSave) { Walk(false, Part::kRestOfExtraMenu); }
TEST_F(ContrastWindow, MainScreenOnARichSave) { Walk(true, Part::kMainScreen); }
TEST_F(ContrastWindow, SkillEquipAndSummonScreensOnARichSave) { Walk(true, Part::kSkillEquipSummon); }
TEST_F(ContrastWindow, ShopDungeonAndQuestScreensOnARichSave) { Walk(true, Part::kShopDungeonQuest); }
TEST_F(ContrastWindow, PostPassCollectionAndCostumeScreensOnARichSave) { Walk(true, Part::kPostPassCollectionCostume); }
TEST_F(ContrastWindow, LevelRewardAltarRankChatAndOptionScreensOnARichSave) { Walk(true, Part::kRestOfExtraMenu); }
