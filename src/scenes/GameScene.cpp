// Scene 2 "Game": the play scene, composed from each feature's screen builder in drawing
// order (main canvas, the battle world, then popups); the composition links them last, once
// every object exists.
#include "battle/BuffManager.h"
#include "battle/DungeonManager.h"
#include "battle/QuickSlotSkillManager.h"
#include "battle/SkillBarScreen.h"
#include "battle/SkillManager.h"
#include "battle/StageManager.h"
#include "economy/PassScreen.h"
#include "economy/PassSystemManager.h"
#include "economy/RewardManager.h"
#include "economy/RewardScreen.h"
#include "economy/QuestManager.h"
#include "economy/MissionManager.h"
#include "economy/QuestScreen.h"
#include "growth/ArtifactManager.h"
#include "growth/GrowthScreens.h"
#include "economy/ShopManager.h"
#include "economy/SummonManager.h"
#include "economy/ProbabilityTableManager.h"
#include "economy/ShopScreen.h"
#include "economy/SummonScreen.h"
#include "growth/InventoryManager.h"
#include "growth/UISkillManager.h"
#include "growth/UpgradeManager.h"
#include "growth/InventoryScreen.h"
#include "growth/GrowthScreens.h"
#include "growth/CharacterLevelRewardManager.h"
#include "growth/CollectionManager.h"
#include "growth/CostumeManager.h"
#include "growth/DragonAltarManager.h"
#include "growth/PromotionManager.h"
#include "data/SaveDataManager.h"
#include "mainscreen/OptionScreen.h"
#include "ui/BatterySafeModeManager.h"
#include "ui/OptionManager.h"
#include "engine/UI.h"
#include "online/ChatManager.h"
#include "online/OnlineScreens.h"
#include "online/PostManager.h"
#include "online/RankManager.h"
#include "scenes/PlayScene.h"
#include "scenes/Scenes.h"
#include "ui/CommonPopUpManager.h"
#include "ui/SmallWidgets.h"
#include "ui/Style.h"
#include "mainscreen/UICharacterManager.h"
#include "mainscreen/UIManager.h"
#include "ui/Widgets.h"

namespace {

// CanvasSizeMaker is added here and not to the popup canvas below.
engine::GameObject* MainCanvas() {
  engine::GameObject* canvas = engine::CreateCanvas("GameCanvas", Style::kOrderMain);
  CanvasSizeMaker::AddTo(canvas);
  return canvas;
}

// A canvas of its own, with its own sorting order, keeps popups apart from the main screen's
// children.
engine::GameObject* PopupCanvas() { return engine::CreateCanvas("PopupCanvas", Style::kOrderPopup); }

}  // namespace

// Both lambdas capture the local canvases by reference, so they are valid only while this function
// runs: BuildPlayScene has to call them before it returns, and setup must not be kept for later
// use.
void BuildGameScene() {
  EnsurePersistentServices();
  // Looked up by name first, so entering the scene again while the sheet still exists adds no
  // second one.
  if (!engine::FindObject("PurchaseSheetCanvas")) BuildPurchaseSheet();
  engine::GameObject* main = MainCanvas();
  engine::GameObject* popups = PopupCanvas();
  PlaySceneSetup setup;
  setup.poolSize = 40;  // the adventure creates 40 enemies at once
  // The main screen comes first because its result feeds the rest: screen.character is passed to
  // the upgrade and artifact builders, which receive no canvas. The two Put calls hand its parts
  // to the scene, and the overlays later fetch UIManager and UICharacterManager through s.get.
  setup.screens = [&](PlayScene& s) {
    MainScreen screen = BuildMainScreen(main, popups, s.get<StageManager>(), s.get<PromotionManager>());
    s.Put(screen.ui);
    s.Put(screen.character);
    BuildQuickSlotBar(main, s.get<QuickSlotSkillManager>(), s.get<SkillManager>());
    BuildBuffPopup(main, popups, s.get<BuffManager>());
    BuildMissionBanner(s.get<MissionManager>());
    BuildUpgradeScreen(s.get<UpgradeManager>(), screen.character);
    BuildArtifactScreen(s.get<ArtifactManager>(), screen.character);
  };
  // Nearly all of these go on the one popup canvas, where a later sibling draws over an earlier
  // one, so the order of calls decides what covers what. For example, the reward popup is built
  // after the shop, pass and dungeon screens and so appears over all three. Moving a line here
  // changes the layering.
  setup.overlays = [&](PlayScene& s) {
    BuildOnlineScreens(main, popups, s.get<RankManager>(), s.get<ChatManager>(), s.get<PostManager>());
    // Under the inventory's better-item popup, which may open while the summon screen is shown.
    BuildSummonScreen(s.get<SummonManager>(), s.get<ProbabilityTableManager>(), popups);
    BuildInventoryScreen(s.get<InventoryManager>(), popups);
    BuildSkillScreen(s.get<UISkillManager>(), s.get<UIManager>(), main, popups);
    BuildQuickSlotEquipLayer(popups, s.get<QuickSlotSkillManager>());  // the bar's place above the skill screen
    BuildQuestScreen(s.get<QuestManager>(), s.get<UIManager>(), popups);
    BuildShopScreen(s.get<ShopManager>(), popups);  // under the reward popup its purchases open
    BuildOptionScreen(s.get<OptionManager>(), s.get<UIManager>(), popups);
    BuildReloadPopup(s.get<SaveDataManager>(), popups);
    BuildPassScreen(s.get<PassSystemManager>(), s.get<UIManager>(), popups);  // under the reward popup of its claims
    s.Put(BuildBatterySaverScreen(s.get<UIManager>(), s.get<StageManager>(), popups));
    BuildDungeonScreen(s.get<DungeonManager>(), main, popups);  // under the reward popup its sweeps open
    BuildDungeonsTwoPopups(s.get<DungeonManager>(), popups);
    BuildRewardScreen(s.get<RewardManager>(), popups);
    BuildOfflineRewardScreen(s.get<RewardManager>(), popups);
    // The promotion screen sits in a slot of the character screen, so that slot must exist. A size
    // above 2 means indices 0 to 2 are valid, which covers kPromotionTab only while it is at most
    // 2. With no character manager or fewer slots, this screen alone is skipped and the others are
    // still built.
    if (auto* cm = s.get<UICharacterManager>(); cm && cm->obj_LeftSlot.size() > 2)
      BuildPromotionScreen(s.get<PromotionManager>(), cm->obj_LeftSlot[UICharacterManager::kPromotionTab], nullptr,
                           popups);
    BuildDragonAltarScreen(s.get<DragonAltarManager>(), popups);
    BuildCollectionScreen(s.get<CollectionManager>(), popups);
    BuildCostumeScreen(s.get<CostumeManager>(), popups);
    BuildLevelRewardScreen(s.get<CharacterLevelRewardManager>(), popups);
    // The panels are found by path under the popup canvas, so both chips have to wait until the
    // shop and collection screens are built, and renaming either panel's path would break the
    // lookup.
    AddBalanceChip(s.get<UIManager>(), popups->Find("ShopPopUp/Panel"), Currency::Mileage);
    AddBalanceChip(s.get<UIManager>(), popups->Find("Collection/Panel"), Currency::Medal);
    // Built last, so the common popup lies over the other screens on this canvas.
    s.Put(BuildCommonPopUp(popups));
  };
  // Until this call the lambdas are only stored; the canvases exist, but their screens do not.
  BuildPlayScene(setup);
}
