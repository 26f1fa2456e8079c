// UICharacterManager: the tabs of the character panel (its page row and its left column).
// Tab buttons hide every page of their row and show the chosen one. MainScreen.cpp builds the
// pages and assigns obj_slot / obj_LeftSlot; the growth screens build into those pages.
#pragma once
#include <vector>

#include "engine/Object.h"

class UpgradeManager;
class ArtifactManager;
class PromotionManager;

class UICharacterManager : public engine::Component {
 public:
  UpgradeManager* _UpgradeManager = nullptr;
  ArtifactManager* _ArtifactManager = nullptr;
  PromotionManager* _PromotionManager = nullptr;
  static constexpr int kGrowthTab = 0;     // page of obj_slot holding the left column
  static constexpr int kPromotionTab = 2;  // page of obj_LeftSlot: the promotion screen
  std::vector<engine::GameObject*> obj_slot;
  std::vector<engine::GameObject*> obj_LeftSlot;
  int iTabIndex = 0;
  int iLeftTabIndex = 0;

  void tabBtn(int index);
  void LefttabBtn(int index);
  // The panel shown with the growth screens' opening steps (the menu bar's 캐릭터). Nothing
  // puts it away: the panel area would be left blank.
  void PanelOpen();

 private:
  void ShowPage(std::vector<engine::GameObject*>& pages, int index);
  // The promotion screen's opening steps, each time its page comes into view.
  void PromotionPageShown();
};
