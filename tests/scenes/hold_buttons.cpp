// The buttons that repeat while held, pressed and released as a player does in the play scene:
// each acts once for a plain click, repeats while held, and the release that ends a hold acts
// no more (the engine still sends its click).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/DungeonManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "engine/HeadlessHost.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "growth/ArtifactManager.h"
#include "growth/InventoryManager.h"
#include "growth/PromotionManager.h"
#include "growth/UpgradeManager.h"
#include "online/SignInSupport.h"
#include "platform/BigInteger.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "scenes/Scenes.h"

namespace {

using platform::BigInteger;

class HoldButtons;

// One held button: how its screen is reached, its path, and the value its action changes.
struct HoldCase {
  const char* name;
  std::function<void(HoldButtons&)> open;
  const char* button;
  std::function<std::string()> value;
};

class HoldButtons : public ::testing::TestWithParam<HoldCase> {
 public:
  void SetUp() override {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    DataManager::PROMOTION_GRADE_INDEX = 3;            // three promotion slots open
    DataManager::DRAGON_ALTAR_DRAGON_STONE_EXP = 9750;  // three altar stages
    platform::Random::Seed(3);  // 17 rerolls of either screen roll no top option to ask about
    engine::SceneManager::ClearRegistry();
    RegisterGameScenes();
    testing_support::InstallScriptedOnline();
    ASSERT_TRUE(testing_support::StartPlayScene(host));
    player = CharacterInfo::instance;
    ASSERT_NE(player, nullptr);
    player->CurrentGold(BigInteger(1000000000000LL));
    player->CurrentSappahire(BigInteger(1000000));
    player->CurrentDragonCrystal(BigInteger(100000000));
    player->CurrentEnchantStone(BigInteger(100000000));
  }
  // A click that opens a screen, and the screen's opening.
  void Open(const char* path) {
    ASSERT_TRUE(host.Click(path)) << path;
    host.StepSeconds(0.3f);
  }

  engine::HeadlessHost host;
  CharacterInfo* player = nullptr;
};

// Counts the frames in which `value` changed: one action a frame at the most.
struct Counter {
  std::function<std::string()> value;
  std::string last;
  int count = 0;
  void Start() { last = value(), count = 0; }
  void Sample() {
    std::string now = value();
    if (now != last) ++count;
    last = now;
  }
};

void OpenAltar(HoldButtons& f) {
  DungeonManager::iDragonDungeonClearStage = 1;
  f.Open("GameCanvas/MenuBar/MenuBtn");
  f.Open("GameCanvas/ExtraMenu/DragonAltarBtn");
}

const HoldCase kCases[] = {
    {"UpgradeRow", [](HoldButtons&) {}, "GameCanvas/CharacterPanel/TabPage0/LeftPage0/List/Content/Gold0/BuyBtn",
     [] { return std::to_string(UpgradeManager::m_iEnchantUpgradeLevel[0]); }},
    {"ArtifactRow",
     [](HoldButtons& f) {
       ArtifactManager::SetArtifactCount(0, 100000);
       for (ArtifactList* row : engine::FindObjectOfType<ArtifactManager>(true)->artifactLists) row->SetList();
       f.Open("GameCanvas/CharacterPanel/TabBtn1");
     },
     "GameCanvas/CharacterPanel/TabPage1/List/Content/Artifact0/LevelUpBtn",
     [] { return std::to_string(DataManager::ARTIFACT_LEVEL_01.get()); }},
    {"PromotionReroll",
     [](HoldButtons& f) {
       engine::FindObjectOfType<PromotionManager>(true)->PromotionOptionPopUpBtn();
       f.host.Step();
     },
     "PopupCanvas/PromotionOptionPopUp/Panel/Body/OptionChangeBtn",
     [] { return CharacterInfo::instance->CurrentSappahire().ToString(); }},
    {"AltarReroll", OpenAltar, "PopupCanvas/DragonAltar/Panel/Body/OptionChangeBtn",
     [] { return CharacterInfo::instance->CurrentSappahire().ToString(); }},
    {"AltarMerge", OpenAltar, "PopupCanvas/DragonAltar/Panel/Body/MergeBtn",
     [] { return CharacterInfo::instance->CurrentDragonCrystal().ToString(); }},
    {"InventoryEnchant",
     [](HoldButtons& f) {
       f.Open("GameCanvas/MenuBar/EquipBtn");
       f.Open("PopupCanvas/InventoryScreen/TabPage0/InventorySlot0/Cell0");
     },
     "PopupCanvas/InventoryDetailPopUp/Panel/Body/EnchantBtn",
     [] { return std::to_string(InventoryManager::itemdata_Weapon.at(0).iUpgrade); }},
};

}  // namespace

TEST_P(HoldButtons, AReleaseThatEndsAHoldIsNotAClick) {
  const HoldCase& c = GetParam();
  c.open(*this);
  ASSERT_FALSE(HasFatalFailure());
  engine::GameObject* button = host.Find(c.button);
  ASSERT_TRUE(button && button->activeInHierarchy()) << c.button;
  const engine::Vec2 at = button->rect->WorldRect().Center();
  engine::GameObject* ask = host.Find("PopupCanvas/CommonPopUp");
  Counter n;
  n.value = c.value;
  n.Start();
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) host.Step(), n.Sample();
  };

  // A plain click acts once.
  host.ClickAt(at);
  frames(60);
  EXPECT_EQ(n.count, 1);

  // Held: 15 more while held; the release there adds none.
  host.PressAt(at);
  for (int i = 0; i < 600 && n.count < 16; ++i) frames(1);
  ASSERT_FALSE(ask && ask->activeInHierarchy()) << "a top option was rolled; the question stops a reroll";
  ASSERT_EQ(n.count, 16);
  host.ReleaseAt(at);
  frames(60);
  EXPECT_EQ(n.count, 16);

  // The next plain click acts again.
  host.ClickAt(at);
  frames(60);
  EXPECT_EQ(n.count, 17);
}

INSTANTIATE_TEST_SUITE_P(EveryHeldButton, HoldButtons, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HoldCase>& i) { return std::string(i.param.name); });
