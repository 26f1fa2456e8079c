/*
 * Swaps the pages of the character panel's two tab rows, and after each swap or panel opening runs
 * the promotion screen's opening steps if the two stored indices and the active panel put that
 * page in view.
 */
#include "mainscreen/UICharacterManager.h"

#include "growth/ArtifactManager.h"
#include "growth/PromotionManager.h"
#include "growth/UpgradeManager.h"

void UICharacterManager::ShowPage(std::vector<engine::GameObject*>& pages, int index) {
  if (_UpgradeManager->obj_UpgradeEffect && _UpgradeManager->obj_UpgradeEffect->activeSelf())
    _UpgradeManager->obj_UpgradeEffect->SetActive(false);
  if (_ArtifactManager) _ArtifactManager->CloseArtifact();  // absent in tab-only fixtures
  // Everything is hidden first, so an index outside the list leaves the row blank.
  for (engine::GameObject* p : pages)
    if (p && p->activeSelf()) p->SetActive(false);
  if (index >= 0 && index < static_cast<int>(pages.size()) && pages[static_cast<size_t>(index)])
    pages[static_cast<size_t>(index)]->SetActive(true);
}

void UICharacterManager::tabBtn(int index) {
  ShowPage(obj_slot, index);
  // Stored before the call below, which reads it.
  iTabIndex = index;
  PromotionPageShown();
}

void UICharacterManager::LefttabBtn(int index) {
  ShowPage(obj_LeftSlot, index);
  iLeftTabIndex = index;
  PromotionPageShown();
}

void UICharacterManager::PromotionPageShown() {
  if (!_PromotionManager || !gameObject->activeInHierarchy()) return;
  if (iTabIndex != kGrowthTab || iLeftTabIndex != kPromotionTab) return;
  _PromotionManager->PromotionScreenOpen();
}

void UICharacterManager::PanelOpen() {
  // Shown first, because PromotionPageShown returns while the panel is inactive.
  if (!gameObject->activeSelf()) gameObject->SetActive(true);
  _UpgradeManager->OpenUpgrade();
  PromotionPageShown();
}
