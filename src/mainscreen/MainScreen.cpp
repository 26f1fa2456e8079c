// The main screen of the play scene, for a phone held upright: the top bar (level, nickname,
// experience, currency chips), the battle view's top in the middle (the world shows through), the
// character panel above the menu bar, the menu bar with its red dots and the extra menu.
// Entries whose screens are not built yet answer with the not-offered toast.
#include <string>

#include "battle/StageManager.h"
#include "ui/Style.h"
#include "mainscreen/UICharacterManager.h"
#include "mainscreen/UIManager.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;
using Widgets::ButtonKind;

namespace {

constexpr float kDot = 22;

// A red dot at the top right of `parent` (w wide); starts hidden.
GameObject* RedDot(GameObject* parent, int index, float w) {
  engine::Image* dot = Widgets::Panel(parent, "Notice" + std::to_string(index), Rect{w - kDot - 2, 2, kDot, kDot},
                                      Style::kRedDot, false);
  dot->sprite = "reddot";
  dot->cornerRadius = kDot / 2;
  dot->raycastTarget = false;
  dot->gameObject->SetActive(false);
  return dot->gameObject;
}

// An icon with its amount, as on the top bar.
engine::Text* Chip(GameObject* parent, const std::string& name, const std::string& icon, Rect r, engine::Color color) {
  engine::Image* back = Widgets::Panel(parent, name, r, Style::kInset, false);
  back->cornerRadius = r.h / 2;
  back->raycastTarget = false;
  Widgets::Icon(back->gameObject, "Icon", "icon_" + icon, Rect{4, 2, r.h - 4, r.h - 4});
  return Widgets::Label(back->gameObject, "Amount", "0", Rect{r.h + 4, 0, r.w - r.h - 14, r.h}, Style::kFontSmall,
                        color, engine::TextAnchor::MiddleRight, true);
}

void BuildTopBar(UIManager* ui, GameObject* canvas) {
  GameObject* top = Widgets::Panel(canvas, "TopBar", Rect{0, Style::kTopBarY, Style::kCanvasW, Style::kTopBarH},
                                   Style::kPanel)->gameObject;
  const float m = Style::kMargin;
  ui->text_UserLevel.push_back(Widgets::Label(top, "Level", "Lv.1", Rect{m, 14, 120, 44}, Style::kFontHeading,
                                              Style::kGold, engine::TextAnchor::MiddleLeft, true));
  // A player's own nickname: shown as typed, never as markup.
  ui->text_UserNickName = Widgets::Label(top, "NickName", "", Rect{m + 124, 14, 240, 44}, Style::kFontBody,
                                         Style::kText, engine::TextAnchor::MiddleLeft);

  const float cw = 150, ch = 40, cx = Style::kCanvasW - m - 2 * cw - 8;
  ui->text_gold.push_back(Chip(top, "Gold", "gold", Rect{cx, 10, cw, ch}, Style::kGold));
  ui->text_ruby.push_back(Chip(top, "Ruby", "ruby", Rect{cx + cw + 8, 10, cw, ch}, Style::kRuby));
  ui->text_sapphire.push_back(Chip(top, "Sapphire", "sapphire", Rect{cx, 56, cw, ch}, Style::kSapphire));
  ui->text_enchantstone.push_back(
      Chip(top, "EnchantStone", "enchantstone", Rect{cx + cw + 8, 56, cw, ch}, Style::kEnchantStone));

  engine::Image* bar = Widgets::Panel(top, "ExpBar", Rect{m, 112, Style::kCanvasW - 2 * m, 14}, Style::kInset, false);
  bar->cornerRadius = 7;
  GameObject* fillObj = Widgets::FillNode(bar->gameObject, "Fill");
  ui->image_UserExp = fillObj->AddComponent<engine::Image>();
  ui->image_UserExp->type = engine::ImageType::Filled;
  ui->image_UserExp->color = Style::kConfirm;
  ui->image_UserExp->cornerRadius = 7;
  ui->image_UserExp->fillAmount = 0;
  ui->image_UserExp->raycastTarget = false;
  ui->text_UserExp = Widgets::Label(top, "ExpText", "0.00%", Rect{m, 98, Style::kCanvasW - 2 * m, 42},
                                    Style::kFontSmall, Style::kText, engine::TextAnchor::MiddleCenter, true);
}

// A row of tab buttons over pages; `pages` receives the page objects (first one shown).
std::vector<GameObject*> Tabs(GameObject* parent, const std::string& name, const std::vector<std::string>& labels,
                              Rect buttons, Rect pageRect, bool vertical, const std::function<void(int)>& onTab,
                              std::vector<engine::Button*>* outButtons = nullptr) {
  std::vector<GameObject*> pages;
  const int n = static_cast<int>(labels.size());
  for (int i = 0; i < n; ++i) {
    float step = vertical ? buttons.h / n : buttons.w / n;
    Rect r = vertical ? Rect{buttons.x, buttons.y + i * step, buttons.w, step - 6}
                      : Rect{buttons.x + i * step, buttons.y, step - 6, buttons.h};
    engine::Button* b = Widgets::MakeButton(parent, name + "Btn" + std::to_string(i), labels[static_cast<size_t>(i)], r,
                                            ButtonKind::Small, [onTab, i] { onTab(i); });
    if (outButtons) outButtons->push_back(b);
    GameObject* page = Widgets::Node(parent, name + "Page" + std::to_string(i), pageRect);
    Widgets::Label(page, "Text", UIManager::kDevelopText, Rect{0, 0, pageRect.w, pageRect.h}, Style::kFontBody,
                   Style::kTextSecondary);
    page->SetActive(i == 0);
    pages.push_back(page);
  }
  return pages;
}

UICharacterManager* BuildCharacterPanel(UIManager* ui, GameObject* canvas) {
  engine::Image* panel = Widgets::Panel(canvas, "CharacterPanel",
                                        Rect{0, Style::kPanelAreaY, Style::kCanvasW, Style::kPanelAreaH}, Style::kPanel);
  GameObject* p = panel->gameObject;
  auto* cm = p->AddComponent<UICharacterManager>();
  const float w = Style::kCanvasW, h = Style::kPanelAreaH, g = Style::kGap;

  std::vector<engine::Button*> top;
  cm->obj_slot = Tabs(p, "Tab", {"성장", "유물"}, Rect{g, g, w - 2 * g, 52}, Rect{0, 70, w, h - 70}, false,
                      [cm](int i) { cm->tabBtn(i); }, &top);
  ui->obj_MenuNotice[14] = RedDot(top[0]->gameObject, 14, (w - 2 * g) / 2 - 6);
  ui->obj_MenuNotice[15] = RedDot(top[1]->gameObject, 15, (w - 2 * g) / 2 - 6);

  // The growth page: gold track, stat track and promotion in its left column.
  GameObject* growth = cm->obj_slot[0];
  growth->child(0)->SetActive(false);  // its pages carry the text instead
  std::vector<engine::Button*> left;
  cm->obj_LeftSlot = Tabs(growth, "Left", {"골드", "스탯", "승급"}, Rect{g, 0, 120, h - 70 - g},
                          Rect{140, 0, w - 140 - g, h - 70 - g}, true, [cm](int i) { cm->LefttabBtn(i); }, &left);
  ui->obj_MenuNotice[8] = RedDot(left[1]->gameObject, 8, 120);
  ui->obj_MenuNotice[16] = RedDot(left[2]->gameObject, 16, 120);
  return cm;
}

// The extra menu the "메뉴" button opens: the screens reached less often, and the three
// currencies the top bar leaves out.
void BuildExtraMenu(UIManager* ui, GameObject* canvas) {
  const float w = 480, h = 300, x = Style::kCanvasW - w - Style::kGap, y = Style::kMenuBarY - h - Style::kGap;
  GameObject* menu = Widgets::Panel(canvas, "ExtraMenu", Rect{x, y, w, h}, Style::kPanel)->gameObject;
  ui->obj_MenuBar = menu;

  const float cw = (w - 4 * Style::kGap) / 3;
  ui->text_dragoncrystal.push_back(Chip(menu, "DragonCrystal", "dragoncrystal", Rect{Style::kGap, 12, cw, 36}, Style::kDragonCrystal));
  ui->text_mileage.push_back(Chip(menu, "Mileage", "mileage", Rect{2 * Style::kGap + cw, 12, cw, 36}, Style::kMileage));
  ui->text_medal.push_back(Chip(menu, "Medal", "medal", Rect{3 * Style::kGap + 2 * cw, 12, cw, 36}, Style::kMedal));

  struct Entry { const char* name; const char* label; int dot; };
  const Entry entries[] = {{"PostBtn", "우편", 0},       {"PassBtn", "패스", 2},      {"CollectionBtn", "컬렉션", 10},
                           {"CostumeBtn", "코스튬", 13}, {"LevelRewardBtn", "레벨보상", 17}, {"DragonAltarBtn", "용의 제단", -1},
                           {"RankBtn", "랭킹", -1},     {"ChatBtn", "채팅", -1},     {"OptionBtn", "옵션", -1},
                           {"BatterySafeBtn", "절전", -1}};
  const int cols = 5;
  const float bw = (w - (cols + 1) * Style::kGap) / cols, bh = 100;
  for (int i = 0; i < static_cast<int>(std::size(entries)); ++i) {
    const Entry& e = entries[i];
    Rect r{Style::kGap + (i % cols) * (bw + Style::kGap), 64 + (i / cols) * (bh + Style::kGap), bw, bh};
    bool altar = std::string(e.name) == "DragonAltarBtn";
    auto fn = altar ? std::function<void()>([ui] { ui->DragonAltarMenuBtn(); })
                    : std::function<void()>([ui] { ui->DevelopTaost(); });
    engine::Button* b = Widgets::MakeButton(menu, e.name, e.label, r, ButtonKind::Small, fn);
    Widgets::ButtonLabel(b)->fontSize = Style::kFontSmall;
    if (e.dot >= 0) ui->obj_MenuNotice[static_cast<size_t>(e.dot)] = RedDot(b->gameObject, e.dot, bw);
    if (altar) {
      engine::Image* lock = Widgets::Panel(b->gameObject, "Lock", Rect{0, 0, bw, bh}, engine::Color(0, 0, 0, 0.55f), false);
      lock->cornerRadius = Style::kButtonRadius;
      lock->raycastTarget = false;
      ui->obj_DragonAtlarMenuBtnLock = lock->gameObject;
    }
  }
  menu->SetActive(false);
}

void BuildMenuBar(UIManager* ui, GameObject* canvas, UICharacterManager* character) {
  GameObject* bar = Widgets::Panel(canvas, "MenuBar", Rect{0, Style::kMenuBarY, Style::kCanvasW, Style::kMenuBarH},
                                   Style::kInset)->gameObject;
  const char* labels[8] = {"캐릭터", "스킬", "장비", "소환", "상점", "던전", "퀘스트", "메뉴"};
  const char* names[8] = {"CharacterBtn", "SkillBtn", "EquipBtn", "SummonBtn", "ShopBtn", "DungeonBtn", "QuestBtn", "MenuBtn"};
  const float bw = Style::kCanvasW / 8;
  GameObject* panel = character->gameObject;
  for (int i = 0; i < 8; ++i) {
    std::function<void()> fn = [ui] { ui->DevelopTaost(); };
    if (i == 0) fn = [panel] { panel->SetActive(!panel->activeSelf()); };
    if (i == 2) fn = [ui] { ui->InventoryMenuBtn(); };
    if (i == 7) fn = [ui] { ui->MainMenuBtn(); };
    engine::Button* b = Widgets::MakeButton(bar, names[i], "", Rect{i * bw + 3, 6, bw - 6, Style::kMenuBarH - 12},
                                            ButtonKind::Plain, fn);
    engine::Text* t = Widgets::ButtonLabel(b);
    t->text = labels[i];
    t->fontSize = Style::kFontSmall - 2;
    t->alignment = engine::TextAnchor::LowerCenter;
    Widgets::Icon(b->gameObject, "Icon", "menu_" + std::to_string(i), Rect{(bw - 6 - 44) / 2, 6, 44, 44});
    if (i == 0) ui->obj_MenuNotice[9] = RedDot(b->gameObject, 9, bw - 6);
    if (i == 6) ui->obj_MenuNotice[1] = RedDot(b->gameObject, 1, bw - 6);
  }
}

// Dots on screens that are not built yet wait here, hidden; those screens take them over.
void BuildPendingDots(UIManager* ui, GameObject* canvas) {
  GameObject* holder = Widgets::Node(canvas, "PendingNotices", Rect{0, 0, 0, 0});
  for (size_t i = 0; i < ui->obj_MenuNotice.size(); ++i)
    if (!ui->obj_MenuNotice[i]) ui->obj_MenuNotice[i] = RedDot(holder, static_cast<int>(i), kDot);
  holder->SetActive(false);
}

// The enchant-stone counter the inventory shows over its detail popup; hidden until then. Its
// own canvas keeps it above every popup, whichever screen builds its popup later.
void BuildEnchantStoneCounter(UIManager* ui) {
  GameObject* canvas = engine::CreateCanvas("CounterCanvas", Style::kOrderPopupCounter);
  const float cw = 200, ch = 44;
  engine::Text* amount = Chip(canvas, "EnchantStoneCounter", "enchantstone",
                              Rect{Style::kCanvasW - Style::kMargin - cw, Style::kFullPopupY + Style::kGap, cw, ch},
                              Style::kEnchantStone);
  ui->text_enchantstone.push_back(amount);
  ui->obj_EnchantStone = amount->gameObject->parent();
  ui->obj_EnchantStone->SetActive(false);
}

// The battle view's top (stage label, boss button, gauge); the world itself is built by the
// scene from the same managers.
void BuildBattleTop(GameObject* canvas, GameObject* popups, StageManager* stage) {
  BuildStageScreen(stage, canvas, popups);
}

}  // namespace

MainScreen BuildMainScreen(GameObject* canvas, GameObject* popups, StageManager* stage) {
  auto* ui = canvas->AddComponent<UIManager>();
  BuildBattleTop(canvas, popups, stage);
  BuildTopBar(ui, canvas);
  UICharacterManager* character = BuildCharacterPanel(ui, canvas);
  BuildMenuBar(ui, canvas, character);
  BuildExtraMenu(ui, canvas);
  BuildPendingDots(ui, canvas);
  BuildEnchantStoneCounter(ui);
  return {ui, character};
}
