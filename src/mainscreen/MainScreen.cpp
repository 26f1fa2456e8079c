// The main screen of the play scene, for a phone held upright: the top bar (level, nickname,
// experience, currency chips), the battle view's top in the middle (the world shows through), the
// character panel above the menu bar, the menu bar with its red dots and the extra menu.
// An entry whose screen is not in the scene answers with the not-offered toast.
#include <algorithm>
#include <string>

#include "battle/StageManager.h"
#include "engine/SpriteNames.h"
#include "growth/PromotionManager.h"
#include "data/Currency.h"
#include "data/Kinds.h"
#include "ui/Layout.h"
#include "ui/Style.h"
#include "mainscreen/UICharacterManager.h"
#include "mainscreen/UIManager.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;
using Widgets::ButtonKind;

namespace {

// A red dot at the top right of `parent`; starts hidden.
GameObject* MakeRedDot(GameObject* parent, int index) {
  const float d = Style::kRedDotSize;
  engine::Image* dot = Widgets::Panel(parent, "Notice" + std::to_string(index),
                                      Layout::Place(Layout::Inset(Layout::Area(parent), 2), d, d, 1, 0),
                                      Style::kRedDot, false);
  dot->sprite = "reddot";
  dot->cornerRadius = d / 2;
  dot->raycastTarget = false;
  dot->gameObject->SetActive(false);
  return dot->gameObject;
}

// A menu-bar button's dot: on its icon's top right, clear of the window edge.
GameObject* MakeMenuBarDot(GameObject* button, int index, float icon) {
  GameObject* dot = MakeRedDot(button, index);
  const float d = Style::kRedDotSize, w = button->rect->Size().x;
  dot->rect->SetRect(w / 2 + icon / 2 - d + 4, 2, d, d);
  return dot;
}

// An icon with its amount, as on the top bar.
engine::Text* Chip(GameObject* parent, Currency c, Rect r) {
  const CurrencyInfo& info = CurrencyOf(c);
  engine::Image* back = Widgets::Panel(parent, info.objectName, r, Style::kInset, false);
  back->cornerRadius = r.h / 2;
  back->raycastTarget = false;
  Rect a = Layout::Inset(Layout::Area(back->gameObject), 4, 2);
  Rect icon = Layout::CutLeft(a, a.h, 10);  // a clear gap between the coin and its amount
  Layout::CutRight(a, 6, 0);
  Widgets::Icon(back->gameObject, "Icon", info.sprite, icon);
  engine::Text* amount = Widgets::Label(back->gameObject, "Amount", "0", a, Style::kFontSmall,
                                        Style::kCurrency[static_cast<int>(c)], engine::TextAnchor::MiddleRight, true);
  return Widgets::FitAmount(amount);  // the largest amounts take a smaller size
}

void AddChip(UIManager* ui, GameObject* parent, Currency c, Rect r) { ui->CurrencyLabels(c).push_back(Chip(parent, c, r)); }

void BuildTopBar(UIManager* ui, GameObject* canvas, engine::Image*& profileEmblem) {
  GameObject* top = Widgets::Panel(canvas, "TopBar", Layout::Band(Style::kTopBarY, Style::kTopBarH), Style::kPanel)->gameObject;
  Rect a = Layout::Inset(Layout::Area(top), Style::kMargin, 10);
  Rect expRow = Layout::CutBottom(a, 42, 0);
  const float cw = 200, chipGap = 8;
  Rect chips = Layout::CutRight(a, 2 * cw + chipGap);
  // Level over nickname at the left; the chips two by two at the right.
  ui->text_UserLevel.push_back(Widgets::Label(top, "Level", "Lv.1", Layout::CutTop(a, 40, 4), Style::kFontHeading,
                                              Style::kGold, engine::TextAnchor::MiddleLeft, true));
  // A player's own nickname: shown as typed, never as markup. Once a promotion grade is won
  // its emblem takes the row's start and the label moves right (kNickNameGradeX); the label
  // is narrow enough to end before the chips there too.
  Rect nick = Layout::CutTop(a, 36, 0);
  nick.w = std::min(nick.w, nick.x + nick.w - PromotionManager::kNickNameGradeX);
  // Small type: eight characters fit beside the emblem.
  ui->text_UserNickName = Widgets::Label(top, "NickName", "", nick, Style::kFontSmall, Style::kText,
                                         engine::TextAnchor::MiddleLeft);
  // The emblem, centred in the room the moved label leaves. Grades 1-6 draw their picture at
  // its native 48x48; the top grade (7) is drawn 16x16 although its 48x48 picture exists (the
  // promotion rule sizes natively only below the picture count); centred, both sizes sit alike.
  profileEmblem = Widgets::Icon(top, "PromotionGrade", "", {0, 0, 48, 48});
  profileEmblem->gameObject->rect->SetCentered((nick.x + PromotionManager::kNickNameGradeX) / 2 - 3, nick.y + nick.h / 2, 48, 48);
  profileEmblem->gameObject->SetActive(false);

  // Gold and ruby over sapphire and enchant stone; the rest show on the screens that spend them.
  const Currency shown[4] = {Currency::Gold, Currency::Ruby, Currency::Sapphire, Currency::EnchantStone};
  std::vector<Rect> cells = Layout::Grid(chips, 2, 4, {cw, Style::kChipHeight}, chipGap);
  for (int i = 0; i < 4; ++i) AddChip(ui, top, shown[i], cells[static_cast<size_t>(i)]);

  // The percentage is drawn inside the bar, so the bar is as tall as its text.
  const float barH = 24;
  const Rect barR = Layout::Center(expRow, expRow.w, barH);
  engine::Image* bar = Widgets::Panel(top, "ExpBar", barR, Style::kInset, false);
  bar->cornerRadius = barH / 2;
  GameObject* fillObj = Widgets::FillNode(bar->gameObject, "Fill");
  ui->image_UserExp = fillObj->AddComponent<engine::Image>();
  ui->image_UserExp->type = engine::ImageType::Filled;
  ui->image_UserExp->color = Style::kConfirm;
  ui->image_UserExp->cornerRadius = barH / 2;
  ui->image_UserExp->fillAmount = 0;
  ui->image_UserExp->raycastTarget = false;
  ui->text_UserExp = Widgets::Label(top, "ExpText", "0.00%", barR, Style::kFontSmall - 4, Style::kText,
                                    engine::TextAnchor::MiddleCenter, true);
}

// A row (or column) of tab buttons over pages; `pages` receives the page objects (first one
// shown). The tab whose page is shown has the selected look.
std::vector<GameObject*> Tabs(GameObject* parent, const std::string& name, const std::vector<std::string>& labels,
                              Rect buttons, Rect pageRect, bool vertical, const std::function<void(int)>& onTab,
                              std::vector<engine::Button*>* outButtons = nullptr) {
  std::vector<GameObject*> pages;
  const int n = static_cast<int>(labels.size());
  const float gap = 6;
  std::vector<Rect> cells = vertical ? Layout::Column(buttons, n, gap) : Layout::Row(buttons, n, gap);
  auto* look = parent->AddComponent<Widgets::TabLook>();
  for (int i = 0; i < n; ++i) {
    engine::Button* b = Widgets::MakeButton(parent, name + "Btn" + std::to_string(i), labels[static_cast<size_t>(i)],
                                            cells[static_cast<size_t>(i)], ButtonKind::Small, [onTab, i] { onTab(i); });
    if (outButtons) outButtons->push_back(b);
    GameObject* page = Widgets::Node(parent, name + "Page" + std::to_string(i), pageRect);
    Widgets::Label(page, "Text", UIManager::kDevelopText, Layout::Area(page), Style::kFontBody, Style::kTextSecondary);
    page->SetActive(i == 0);
    pages.push_back(page);
    look->Add(b, page);
  }
  look->Refresh();
  return pages;
}

UICharacterManager* BuildCharacterPanel(UIManager* ui, GameObject* canvas) {
  engine::Image* panel = Widgets::Panel(canvas, "CharacterPanel", Layout::Band(Style::kPanelAreaY, Style::kPanelAreaH),
                                        Style::kPanel);
  GameObject* p = panel->gameObject;
  auto* cm = p->AddComponent<UICharacterManager>();
  Rect a = Layout::Inset(Layout::Area(p), Style::kGap);
  Rect tabs = Layout::CutTop(a, Style::kTabHeight);
  Rect pages = Layout::Area(p);
  Layout::CutTop(pages, tabs.y + tabs.h, Style::kGap);

  std::vector<engine::Button*> top;
  cm->obj_slot = Tabs(p, "Tab", {"성장", "유물"}, tabs, pages, false, [cm](int i) { cm->tabBtn(i); }, &top);
  ui->obj_MenuNotice[RedDot::kGrowth] = MakeRedDot(top[0]->gameObject, RedDot::kGrowth);
  ui->obj_MenuNotice[RedDot::kArtifact] = MakeRedDot(top[1]->gameObject, RedDot::kArtifact);

  // The growth page: gold track, stat track and promotion in its left column.
  GameObject* growth = cm->obj_slot[0];
  growth->child(0)->SetActive(false);  // its pages carry the text instead
  Rect g = Layout::Area(growth);
  Layout::CutBottom(g, 0, Style::kGap);
  Rect inner = Layout::Inset(g, Style::kGap, 0);
  Rect column = Layout::CutLeft(inner, 120, 0);
  Rect leftPages = g;
  Layout::CutLeft(leftPages, column.x + column.w + 8, 0);
  Layout::CutRight(leftPages, 0, Style::kGap);
  std::vector<engine::Button*> left;
  cm->obj_LeftSlot = Tabs(growth, "Left", {"골드", "스탯", "승급"}, column, leftPages, true,
                          [cm](int i) { cm->LefttabBtn(i); }, &left);
  ui->obj_MenuNotice[RedDot::kStatPoint] = MakeRedDot(left[1]->gameObject, RedDot::kStatPoint);
  ui->obj_MenuNotice[RedDot::kPromotionOption] = MakeRedDot(left[2]->gameObject, RedDot::kPromotionOption);
  return cm;
}

// The extra menu the "메뉴" button opens: the screens reached less often, and the three
// currencies the top bar leaves out.
// The panel area is never left empty: an entry that puts the menu away for its screen leaves
// the character panel under it, so closing that screen shows the panel.
void KeepAPanel(UIManager* ui, UICharacterManager* character) {
  if (ui->obj_MenuBar && !ui->obj_MenuBar->activeSelf() && !character->gameObject->activeSelf()) character->PanelOpen();
}

void BuildExtraMenu(UIManager* ui, GameObject* canvas, UICharacterManager* character) {
  const float h = 300;
  Rect box = Layout::Inset(Layout::Band(Style::kMenuBarY - h - Style::kGap, h), Style::kGap, 0);
  GameObject* menu = Widgets::Panel(canvas, "ExtraMenu", box, Style::kPanel)->gameObject;
  ui->obj_MenuBar = menu;

  Rect a = Layout::Inset(Layout::Area(menu), Style::kGap);
  std::vector<Rect> chips = Layout::Row(Layout::CutTop(a, 36, 16), 3);
  const Currency shown[3] = {Currency::DragonCrystal, Currency::Mileage, Currency::Medal};
  for (int i = 0; i < 3; ++i) AddChip(ui, menu, shown[i], chips[static_cast<size_t>(i)]);

  // Mail, ranking and chat are bound by the online screens, which own them.
  struct Entry { const char* name; const char* label; int dot; void (UIManager::*open)(); };
  const Entry entries[] = {{"PostBtn", "우편", RedDot::kPost, nullptr},
                           {"PassBtn", "패스", RedDot::kPass, &UIManager::PassMenuBtn},
                           {"CollectionBtn", "컬렉션", RedDot::kCollection, &UIManager::CollectionMenuBtn},
                           {"CostumeBtn", "코스튬", RedDot::kCostume, &UIManager::CostumeMenuBtn},
                           {"LevelRewardBtn", "레벨보상", RedDot::kLevelReward, &UIManager::LevelRewardMenuBtn},
                           {"DragonAltarBtn", "용의 제단", -1, &UIManager::DragonAltarMenuBtn},
                           {"RankBtn", "랭킹", -1, nullptr},
                           {"ChatBtn", "채팅", -1, nullptr},
                           {"OptionBtn", "옵션", -1, &UIManager::OptionMenuBtn},
                           {"BatterySafeBtn", "절전", -1, &UIManager::BatterySafeMenuBtn}};
  const int cols = 5, count = static_cast<int>(std::size(entries));
  const float bw = (a.w - (cols - 1) * Style::kGap) / cols, bh = 100;
  std::vector<Rect> cells = Layout::Grid(a, cols, count, {bw, bh});
  for (int i = 0; i < count; ++i) {
    const Entry& e = entries[i];
    const std::string name = e.name;
    bool altar = name == "DragonAltarBtn";
    std::function<void()> fn;
    if (e.open)
      fn = [ui, character, open = e.open] {
        (ui->*open)();
        KeepAPanel(ui, character);
      };
    engine::Button* b = Widgets::MakeButton(menu, e.name, e.label, cells[static_cast<size_t>(i)], ButtonKind::Small, fn);
    Widgets::ButtonLabel(b)->fontSize = Style::kFontSmall;
    if (e.dot >= 0) ui->obj_MenuNotice[static_cast<size_t>(e.dot)] = MakeRedDot(b->gameObject, e.dot);
    if (altar) {
      engine::Image* lock = Widgets::Panel(b->gameObject, "Lock", Layout::Area(b->gameObject),
                                           engine::Color(0, 0, 0, 0.55f), false);
      lock->cornerRadius = Style::kButtonRadius;
      lock->raycastTarget = false;
      lock->gameObject->SetAsFirstSibling();
      Widgets::FollowVeil(b, lock);
      ui->obj_DragonAtlarMenuBtnLock = lock->gameObject;
    }
  }
  menu->SetActive(false);
}

void BuildMenuBar(UIManager* ui, GameObject* canvas, UICharacterManager* character) {
  GameObject* bar = Widgets::Panel(canvas, "MenuBar", Layout::Band(Style::kMenuBarY, Style::kMenuBarH),
                                   Style::kInset)->gameObject;
  const char* labels[8] = {"캐릭터", "스킬", "장비", "소환", "상점", "던전", "퀘스트", "메뉴"};
  const char* names[8] = {"CharacterBtn", "SkillBtn", "EquipBtn", "SummonBtn", "ShopBtn", "DungeonBtn", "QuestBtn", "MenuBtn"};
  std::vector<Rect> cells = Layout::Row(Layout::Inset(Layout::Area(bar), 3, 6), 8, 6);
  const float icon = 44;
  void (UIManager::*const open[8])() = {nullptr,
                                        &UIManager::SkillMenuBtn,
                                        &UIManager::InventoryMenuBtn,
                                        &UIManager::SummonMenuBtn,
                                        &UIManager::ShopMenuBtn,
                                        &UIManager::DungeonMenuBtn,
                                        &UIManager::QuestMenuBtn,
                                        &UIManager::MainMenuBtn};
  for (int i = 0; i < 8; ++i) {
    // 캐릭터 brings the panel up, over the open menu too; it never puts the panel away, which
    // would leave the panel area blank.
    std::function<void()> fn = i == 0 ? std::function<void()>([ui, character] {
      if (ui->obj_MenuBar && ui->obj_MenuBar->activeSelf()) ui->obj_MenuBar->SetActive(false);
      character->PanelOpen();
    })
                                      : [ui, o = open[i]] { (ui->*o)(); };
    engine::Button* b = Widgets::MakeButton(bar, names[i], "", cells[static_cast<size_t>(i)], ButtonKind::Plain, fn);
    engine::Text* t = Widgets::ButtonLabel(b);
    t->SetText(labels[i]);
    t->fontSize = Style::kFontSmall - 2;
    t->alignment = engine::TextAnchor::LowerCenter;
    Widgets::Icon(b->gameObject, "Icon", engine::sprites::MenuName(i),
                  Layout::Place(Layout::Inset(Layout::Area(b->gameObject), 0, 6), icon, icon, 0.5f, 0));
    if (i == 0) ui->obj_MenuNotice[RedDot::kCharacter] = MakeMenuBarDot(b->gameObject, RedDot::kCharacter, icon);
    if (i == 6) ui->obj_MenuNotice[RedDot::kQuest] = MakeMenuBarDot(b->gameObject, RedDot::kQuest, icon);
  }
}

// Dots of the screens built after the main screen wait here, hidden; those screens take them over.
void BuildPendingDots(UIManager* ui, GameObject* canvas) {
  GameObject* holder = Widgets::FillNode(canvas, "PendingNotices");
  for (size_t i = 0; i < ui->obj_MenuNotice.size(); ++i)
    if (!ui->obj_MenuNotice[i]) ui->obj_MenuNotice[i] = MakeRedDot(holder, static_cast<int>(i));
  holder->SetActive(false);
}

// The 메뉴 button's own dot: lit while a dot inside the closed extra menu is lit, so mail or a
// pass reward is seen without opening it. It is not one of the numbered dots.
void BuildMenuSummaryDot(UIManager* ui, GameObject* canvas) {
  GameObject* menuBtn = canvas->Find("MenuBar/MenuBtn");
  if (!menuBtn) return;
  auto* summary = menuBtn->AddComponent<Widgets::SummaryDot>();
  summary->dot = MakeMenuBarDot(menuBtn, RedDot::kCount, 44);
  summary->dot->name = "MenuNotice";
  for (int i : {RedDot::kPost, RedDot::kPass, RedDot::kCollection, RedDot::kCostume, RedDot::kLevelReward})
    summary->sources.push_back(ui->obj_MenuNotice[static_cast<size_t>(i)]);
}

// The enchant-stone counter the inventory shows over its detail popup; hidden until then. Its
// own canvas keeps it above every popup, whichever screen builds its popup later.
void BuildEnchantStoneCounter(UIManager* ui) {
  GameObject* canvas = engine::CreateCanvas("CounterCanvas", Style::kOrderPopupCounter);
  const float cw = 200, ch = 44;
  Rect row = Layout::Inset(Layout::Band(Style::kFullPopupY + Style::kGap, ch), Style::kMargin, 0);
  engine::Text* amount = Chip(canvas, Currency::EnchantStone, Layout::Place(row, cw, ch, 1, 0));
  amount->gameObject->parent()->name = "EnchantStoneCounter";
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

void AddBalanceChip(UIManager* ui, GameObject* popupPanel, Currency c) {
  if (!ui || !popupPanel) return;
  const float w = 200;
  AddChip(ui, popupPanel, c, Rect{Style::kMargin, Style::kMargin + (Layout::kPopupTitleH - Style::kChipHeight) / 2, w,
                                  Style::kChipHeight});
}

MainScreen BuildMainScreen(GameObject* canvas, GameObject* popups, StageManager* stage, PromotionManager* promotion) {
  auto* ui = canvas->AddComponent<UIManager>();
  BuildBattleTop(canvas, popups, stage);
  engine::Image* profileEmblem = nullptr;
  BuildTopBar(ui, canvas, profileEmblem);
  UICharacterManager* character = BuildCharacterPanel(ui, canvas);
  // The profile shows the promotion grade; a won trial brings the growth panel back.
  if (promotion) {
    promotion->image_ProfilePromotionGrade = profileEmblem;
    promotion->trs_NickName = ui->text_UserNickName->gameObject;
  }
  if (stage) stage->obj_GrowthScreen = character->gameObject;
  BuildMenuBar(ui, canvas, character);
  BuildExtraMenu(ui, canvas, character);
  BuildPendingDots(ui, canvas);
  BuildMenuSummaryDot(ui, canvas);
  BuildEnchantStoneCounter(ui);
  return {ui, character};
}
