// The character panel's 유물 page: one row per artifact in index order, with its picture,
// title, ability and values, the copies label and the level-up button, held to repeat.
#include <string>

#include "growth/ArtifactManager.h"
#include "growth/GrowthScreens.h"
#include "growth/GrowthWidgets.h"
#include "mainscreen/UICharacterManager.h"

using engine::GameObject;
using engine::Rect;
using Widgets::ButtonKind;

// Has to run before AwakeInit_ArtifactData, which numbers and draws the rows found in
// artifactLists. A second call would append the rows again.
void BuildArtifactScreen(ArtifactManager* artifact, UICharacterManager* character) {
  GameObject* page = character->obj_slot[1];
  if (page->childCount() > 0) page->child(0)->SetActive(false);
  // Update checks this page to end a hold once it is hidden.
  artifact->obj_Artifact = page;
  const float m = Style::kGap, w = page->rect->sizeDelta().x - 2 * m, h = page->rect->sizeDelta().y - m;
  Layout::ScrollList list = Layout::MakeScrollList(page, "List", Rect{m, 0, w, h});
  constexpr float kButtonW = 150, ic = Style::kIconList;
  for (int i = 0; i < ArtifactManager::kCount; ++i) {
    GameObject* o = growth::ListRow(list, "Artifact" + std::to_string(i));
    auto* row = o->AddComponent<ArtifactList>();
    row->index = i;
    row->_artifactManager = artifact;
    engine::Image* img = Widgets::Icon(o, "Icon", ArtifactManager::sprt_Artifact(i), Rect{m, (Style::kRowHeight - ic) / 2, ic, ic});
    // The level-up effect is hung on this anchor, so it plays over the icon of the row.
    row->trs_EffectParent = growth::Centred(img->gameObject, "EffectAnchor", ic);
    // The text column takes what is left between icon and button, ending one gap before the
    // button.
    const float tx = m + ic + m, tw = w - tx - kButtonW - 2 * m;
    row->text_Title = Widgets::Label(o, "Title", ArtifactManager::sArtifactName[static_cast<size_t>(i)], Rect{tx, 10, tw, 36},
                                     Style::kFontBody, Style::kText, engine::TextAnchor::MiddleLeft, true);
    Widgets::Label(o, "Ability", ArtifactManager::sArtifactAbilityName[static_cast<size_t>(i)], Rect{tx, 48, tw, 26},
                   Style::kFontSmall, Style::kTextSecondary, engine::TextAnchor::MiddleLeft);
    row->text_detail = Widgets::Label(o, "Detail", "", Rect{tx, 76, tw, 28}, Style::kFontSmall, Style::kText,
                                      engine::TextAnchor::MiddleLeft, true);
    engine::Button* b = Widgets::MakeButton(o, "LevelUpBtn", "레벨업", Rect{w - kButtonW - m, 10, kButtonW, Style::kSmallButtonHeight},
                                            ButtonKind::Small, {}, 0);
    Widgets::ButtonLabel(b)->fontSize = Style::kFontSmall;
    // The handlers keep plain pointers to the manager and the row, so both must outlive the
    // button.
    b->onDown.Add([artifact, row] { artifact->ButtonDown(row); });
    b->onUp.Add([artifact] { artifact->ButtonUp(); });
    b->onClick.Add([artifact, row] { artifact->ButtonClick(row); });
    row->obj_notice = growth::Dot(b->gameObject, "Notice", kButtonW);
    // "0/1" in red is a placeholder until SetList writes the real copies.
    row->text_amount = Widgets::FitAmount(Widgets::Label(o, "Amount", "0/1", Rect{w - kButtonW - m, 70, kButtonW, 30},
                                                         Style::kFontSmall, ArtifactList::color_Active[1],
                                                         engine::TextAnchor::MiddleCenter, true));
    // The position in this list becomes the row's index in AwakeInit_ArtifactData, so the rows
    // must be appended in artifact order.
    artifact->artifactLists.push_back(row);
  }
  // One effect serves the whole page; SetArtifactLevelUp moves it from row to row.
  artifact->obj_EnchantEffect = growth::LevelUpEffect(page, "EnchantEffect", 120);
}
