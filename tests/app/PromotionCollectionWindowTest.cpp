// The growth screens in the window: screenshots of the promotion page and popup, the altar,
// the collection book and medal shop, the costumes and the milestones, with clicks by SDL
// events (a collection claim and a milestone claim show the reward popup, a costume is worn,
// a merge at the altar).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/GameWindowFixture.h"
#include "battle/CharacterController.h"
#include "battle/DungeonManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "economy/RewardManager.h"
#include "engine/Engine.h"
#include "growth/CharacterLevelRewardManager.h"
#include "growth/CollectionManager.h"
#include "growth/CostumeManager.h"
#include "growth/DragonAltarManager.h"
#include "growth/PromotionManager.h"
#include "battle/StageManager.h"
#include "support/LayoutAssert.h"
#include "ui/LayoutCheck.h"
#include "ui/Style.h"

class GrowthIIWindow : public testing_support::GameWindowFixture {
 protected:
  bool Shown(const char* path) {
    engine::GameObject* o = engine::FindObject(path);
    return o && o->activeInHierarchy();
  }
  bool RewardShown() {
    auto* r = engine::FindObjectOfType<RewardManager>(true);
    return r && r->obj_RewarPopUp && r->obj_RewarPopUp->activeInHierarchy();
  }
  using GameWindowFixture::Click;
  // A click by SDL events at the centre of an object found by reference.
  void Click(engine::GameObject* o) {
    ASSERT_TRUE(o && o->activeInHierarchy());
    engine::Vec2 c = app_.CanvasToWindow(o->rect->WorldRect().Center());
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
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
  }
  // Pixels near the hero's body, as drawn, within `tolerance` of `rgb` (summed channel gap).
  int HeroPixelsLike(uint32_t rgb, int tolerance = 60) {
    auto* hero = engine::FindObjectOfType<CharacterController>(true);
    if (!hero || !hero->sprtrender_CharacterCostume_Body || !engine::Camera::main) return -1;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> shot(app_.Capture(), &SDL_FreeSurface);
    if (!shot) return -1;
    const engine::Vec2 at = engine::Camera::main->WorldToCanvas(hero->sprtrender_CharacterCostume_Body->gameObject->transform.position());
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    int n = 0;
    for (float y = at.y - 60; y < at.y + 60; y += 2)
      for (float x = at.x - 60; x < at.x + 60; x += 2) {
        engine::Vec2 w = app_.CanvasToWindow({x, y});
        const int px = static_cast<int>(w.x), py = static_cast<int>(w.y);
        if (px < 0 || py < 0 || px >= shot->w || py >= shot->h) continue;
        auto* p = static_cast<Uint8*>(shot->pixels) + py * shot->pitch + px * 4;  // RGBA bytes
        n += std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) < tolerance;
      }
    return n;
  }
  // A price's currency icon: shown, at the left of the amount's ink and not over it.
  void ExpectPriceIcon(const std::string& price, const char* sprite) {
    engine::GameObject* label = engine::FindObject(price);
    engine::GameObject* icon = engine::FindObject(price + "Icon");
    ASSERT_TRUE(label && icon) << price;
    EXPECT_TRUE(icon->activeInHierarchy()) << price;
    EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite, sprite) << price;
    const engine::Rect ink = LayoutCheck::InkRect(*label->GetComponent<engine::Text>());
    const engine::Rect at = icon->rect->WorldRect();
    EXPECT_LE(at.x + at.w, ink.x + 0.5f) << price << ": the icon covers its amount";
    EXPECT_LT(ink.x - (at.x + at.w), 24.0f) << price << ": the icon is far from its amount";
  }
  void CloseReward() {
    if (auto* r = engine::FindObjectOfType<RewardManager>(true)) r->RewardPopUpClose();
    Frames(2);
  }
};

TEST_F(GrowthIIWindow, ScreensAndClickThroughs) {
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  CharacterInfo* player = CharacterInfo::instance;

  // Promotion page, then one grade won and the option popup.
  Click("GameCanvas/CharacterPanel/TabPage0/LeftBtn2");
  Frames(20);
  Save("harudan-promotion.png");
  auto* promotion = engine::FindObjectOfType<PromotionManager>(true);
  promotion->ChallengeSuccess();
  Play(1.25f);
  Frames(2);
  Save("harudan-promotion-won.png");  // the success notice over the growth panel come back
  {
    // Every line of the notice floats over the battle world: each carries its outline.
    auto* stage = engine::FindObjectOfType<StageManager>(true);
    ASSERT_TRUE(stage && stage->obj_PromotionNotice->activeInHierarchy());
    std::vector<engine::Text*> lines;
    stage->obj_PromotionNotice->GetComponentsInChildren<engine::Text>(lines);
    ASSERT_EQ(lines.size(), 3u);
    for (engine::Text* t : lines) EXPECT_GT(t->outlineColor.a, 0.f) << t->gameObject->Path() << " \"" << t->text() << "\"";
  }
  Play(1.2f);
  Click("GameCanvas/CharacterPanel/TabPage0/LeftPage2/OptionBtn");
  Frames(10);
  ASSERT_TRUE(Shown("PopupCanvas/PromotionOptionPopUp"));
  Save("harudan-promotion-option.png");
  EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/PromotionOptionPopUp"));
  ExpectPriceIcon("PopupCanvas/PromotionOptionPopUp/Panel/Body/Price", "icon_sapphire");
  Click("PopupCanvas/PromotionOptionPopUp/Panel/Close");

  // Altar: merge by a click.
  DungeonManager::iDragonDungeonClearStage = 1;
  player->CurrentDragonCrystal(platform::BigInteger(1000));
  Click("GameCanvas/MenuBar/MenuBtn");
  Click("GameCanvas/ExtraMenu/DragonAltarBtn");
  ASSERT_TRUE(Shown("PopupCanvas/DragonAltar"));
  Click("PopupCanvas/DragonAltar/Panel/Body/MergeBtn");
  Frames(20);
  EXPECT_EQ(player->CurrentDragonCrystal(), platform::BigInteger(900));
  Save("harudan-altar.png");
  EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/DragonAltar"));
  ExpectPriceIcon("PopupCanvas/DragonAltar/Panel/Body/MergePrice", "icon_dragoncrystal");
  ExpectPriceIcon("PopupCanvas/DragonAltar/Panel/Body/Price", "icon_sapphire");
  {
    // Gauge numbers over their coloured fills carry the dark outline.
    auto* gauge = engine::FindObjectOfType<DragonAltarManager>(true)->text_StoneGauge;
    EXPECT_GE(LayoutCheck::ContrastRatio(gauge->outlineColor, Style::kDragonCrystal), Style::kContrastBody);
  }
  // The young dragon takes over at the third stage and breathes fire; then the elder.
  auto* altar = engine::FindObjectOfType<DragonAltarManager>(true);
  auto breathing = [&](int figure) {
    auto* img = altar->obj_Dragon[static_cast<size_t>(figure)]->GetComponent<engine::Image>();
    Play(1.8f);  // the change's wait, undrawn
    for (int i = 0; i < 90 && img->sprite != "altar_dragon_" + std::to_string(figure) + "_att"; ++i) Play(0.02f);
    Frames(1);
    return altar->obj_Dragon[static_cast<size_t>(figure)]->activeInHierarchy() &&
           img->sprite == "altar_dragon_" + std::to_string(figure) + "_att";
  };
  altar->iDragonStoneExp(9700);
  player->CurrentDragonCrystal(platform::BigInteger(400));
  Click("PopupCanvas/DragonAltar/Panel/Body/MergeBtn");
  EXPECT_TRUE(breathing(1));
  Save("harudan-altar-young.png");
  altar->iDragonStoneExp(177750);
  altar->DragonAltarInfoSet(false);
  EXPECT_TRUE(breathing(2));
  altar->iDragonAltar_Option_Index[1] = 10;  // a dragon's-anger row, drawn in its gradient
  altar->iDragonAltar_Option_Grade[1] = 2;
  altar->DragonAltarOptionInfoSet(1);
  Frames(2);
  Save("harudan-altar-elder.png");
  Click("PopupCanvas/DragonAltar/Panel/Close");

  // Collection: a claim shows the reward popup; then the medal shop.
  for (int k = 0; k < 3; ++k) CollectionManager::CollectionAmountData(k, 0, 1);
  Click("GameCanvas/MenuBar/MenuBtn");
  Click("GameCanvas/ExtraMenu/CollectionBtn");
  ASSERT_TRUE(Shown("PopupCanvas/Collection"));
  Frames(5);
  Save("harudan-collection.png");
  {
    // The claimable row's 받기 keeps its colours; the others and 레벨업 below its cost show the
    // one disabled look (they are not claimable yet), readable.
    auto* book = engine::FindObjectOfType<CollectionManager>(true);
    auto fillOf = [](engine::Text* label) { return label->gameObject->parent()->GetComponent<engine::Image>()->color; };
    EXPECT_EQ(fillOf(book->_CollectionInfo[0]->text_RewardBtn), Style::kAccent);
    EXPECT_EQ(fillOf(book->_CollectionInfo[1]->text_RewardBtn), Style::kDisabledFill);
    EXPECT_EQ(book->_CollectionInfo[1]->text_RewardBtn->color, Style::kDisabledText);
    EXPECT_EQ(fillOf(book->text_LevelUpBtn), Style::kDisabledFill);
    EXPECT_GE(LayoutCheck::ContrastRatio(book->text_Exp->outlineColor, Style::kMedal), Style::kContrastBody);
    // The experience bar's track shows on its panel, empty as it is.
    const engine::GameObject* track = book->image_ExpFill->gameObject->parent();
    EXPECT_FALSE(track->GetComponent<engine::Image>()->color == track->parent()->GetComponent<engine::Image>()->color);
    // The level-up's "+100" says what it pays.
    ExpectPriceIcon("PopupCanvas/Collection/Panel/Body/Page0/Level/Reward", "icon_ruby");
    EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/Collection"));
  }
  auto* collection = engine::FindObjectOfType<CollectionManager>(true);
  Click(collection->_CollectionInfo[0]->text_RewardBtn->gameObject->parent());
  Frames(5);
  EXPECT_TRUE(RewardShown());
  EXPECT_EQ(CollectionManager::iCollectionRewardStep[0], 1);
  Save("harudan-collection-claim.png");
  CloseReward();
  CollectionManager::iCollectionExp = 80;
  Click("PopupCanvas/Collection/Panel/Body/Page0/Level/LevelUpBtn");
  Frames(5);
  EXPECT_TRUE(Shown("PopupCanvas/Collection/Panel/Body/Page0/Level/LevelUpNotice"));
  Save("harudan-collection-levelup.png");
  Click("PopupCanvas/Collection/Panel/Body/Tab1");
  Frames(5);
  Save("harudan-medal-shop.png");
  Click("PopupCanvas/Collection/Panel/Close");

  // Costumes: wear costume 2, then look at the hero in the battle view: his green tunic shows.
  constexpr uint32_t kCostume2Body = 0x3CCF7A;
  Frames(2);
  const int greenBefore = HeroPixelsLike(kCostume2Body);
  ASSERT_GE(greenBefore, 0);
  CollectionManager::CostumeGet(1, true, nullptr);
  Click("GameCanvas/MenuBar/MenuBtn");
  Click("GameCanvas/ExtraMenu/CostumeBtn");
  Click("PopupCanvas/Costume/Panel/Body/Cell1");
  ASSERT_TRUE(Shown("PopupCanvas/Costume/Panel/Body/Detail"));
  Click("PopupCanvas/Costume/Panel/Body/Detail/Buttons/EquipBtn");
  EXPECT_EQ(CharacterController::iCharacterCostumeIndex, 2);
  EXPECT_EQ(DataManager::COSTUME_EQUIP_INDEX.get(), 2);
  Frames(10);
  Save("harudan-costume.png");
  Click("PopupCanvas/Costume/Panel/Close");
  Frames(2);
  const int greenAfter = HeroPixelsLike(kCostume2Body);
  EXPECT_GT(greenAfter, greenBefore + 40) << "the hero is not drawn in costume 2";
  Save("harudan-costume-worn.png");

  // Milestones: claim the first.
  player->CurrentLevel(100);
  Click("GameCanvas/MenuBar/MenuBtn");
  Click("GameCanvas/ExtraMenu/LevelRewardBtn");
  ASSERT_TRUE(Shown("PopupCanvas/LevelReward"));
  Frames(5);
  Save("harudan-level-reward.png");
  auto* milestones = engine::FindObjectOfType<CharacterLevelRewardManager>(true);
  {
    // The claim that is ready looks like a button on its row: its edge stands out from the
    // row's inset at the 3:1 of a control, and its veil is off.
    CharacterLevelRewardInfo* ready = milestones->_LevelRewarInfo[0];
    auto* button = ready->text_RewardAmount->gameObject->parent()->GetComponent<engine::Image>();
    EXPECT_EQ(ready->image_RewardBtn->color.a, 0.f);
    EXPECT_EQ(button->outlineWidth, Style::kEdgeWidth);
    EXPECT_GE(LayoutCheck::ContrastRatio(button->outlineColor, Style::kInset), Style::kContrastLarge);
    EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/LevelReward"));
  }
  Click(milestones->_LevelRewarInfo[0]->text_RewardAmount->gameObject->parent());
  Frames(5);
  EXPECT_TRUE(RewardShown());
  EXPECT_TRUE(DrawnOnTop("PopupCanvas/RewardPopUp")) << "the milestone's reward over the level rewards";
  EXPECT_EQ(CharacterLevelRewardManager::iRewardLevelStat, 1000);
  Save("harudan-level-reward-claim.png");
}
