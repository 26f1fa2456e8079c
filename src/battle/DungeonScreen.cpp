// The dungeon screen: a full popup with two tabs. "모험" shows the ten forest maps (selection
// mark, clear flag, level lock) and the ticket label; a map opens the stage popup (difficulty,
// arrows, reward preview, battle and sweep). "던전" shows one card per dungeon with its lock
// cover, best score, ticket or ad label and entry button. The shared reward popup lies above
// the screen; the notice banners sit on the battle view.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/DungeonManager.h"
#include "engine/SpriteNames.h"
#include "battle/DungeonView.h"
#include "ui/AnswerPopup.h"
#include "ui/Layout.h"
#include "ui/RewardGrid.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;
using Widgets::ButtonKind;

namespace {

constexpr float kScreenW = 680, kScreenH = 1040;
// Ten maps in two columns make five rows, 660 units before gaps, so each unit added to the cell
// height adds five to the grid.
constexpr float kMapCellW = 300, kMapCellH = 132;
constexpr float kCardH = 170;
constexpr float kSlot = 120;
constexpr float kHand = 48;

// A small label object (a caption of one mode) inside `parent`.
GameObject* Caption(GameObject* parent, const std::string& name, const std::string& text, Rect r,
                    engine::Color color = Style::kText, int size = Style::kFontSmall) {
  // Returns the object rather than the text, because the callers switch captions on and off and
  // leave their wording alone.
  return Widgets::Label(parent, name, text, r, size, color, engine::TextAnchor::MiddleCenter, true)->gameObject;
}

// A hand pointer: an arrow over the top right of its target, hidden until a notice shows it.
GameObject* HandPoint(GameObject* target, int index) {
  Rect r = Layout::Place(Layout::Area(target), kHand, kHand, 1, 0);
  engine::Image* img = Widgets::Icon(target, "HandPoint" + std::to_string(index), "icon_arrow_up", r);
  img->color = Style::kGold;
  // The pointer lies over its target, so it must let presses through to the button below.
  img->raycastTarget = false;
  img->gameObject->SetActive(false);
  return img->gameObject;
}

// One reward slot: the cell (the icon's parent), the icon, a small second icon and the amount.
StageGetItemInfo Slot(GameObject* parent, const std::string& name, Rect r, const std::string& icon) {
  StageGetItemInfo s;
  engine::Image* cell = Widgets::Panel(parent, name, r, Style::kInset);
  GameObject* c = cell->gameObject;
  Rect a = Layout::Inset(Layout::Area(c), 8);
  // CutTop takes the icon strip off `a`, and what remains is the room for the amount. Cutting
  // after the label was placed would lay the number over the icon.
  Rect iconRect = Layout::CutTop(a, Style::kIconList, 4);
  s.image_icon = Widgets::Icon(c, "Icon", icon, Layout::Center(iconRect, Style::kIconList, Style::kIconList));
  // The small icon is placed in the corner of the same centred square as the main one, so the two
  // stay together if the cell grows.
  Rect small = Layout::Place(Layout::Center(iconRect, Style::kIconList, Style::kIconList), 34, 34, 1, 1);
  s.image_icon_02 = Widgets::Icon(c, "Icon02", "", small);
  s.image_icon_02->gameObject->SetActive(false);
  s.text_amount = Widgets::FitAmount(
      Widgets::Label(c, "Amount", "", a, Style::kFontSmall, Style::kText, engine::TextAnchor::MiddleCenter, true));
  return s;
}

// The ticket label of one ticket index: ticket mode "n/m" with the ticket icon, ad mode "광고 n/m".
void TicketLabels(DungeonManager* m, GameObject* parent, int ticket, Rect r) {
  // Both labels are built on the same rectangle and registered under the same ticket index, so
  // exactly one of the pair should be active at a time. Ticket mode is the one shown at first.
  const auto k = static_cast<size_t>(ticket);
  GameObject* t = Widgets::Node(parent, "TicketText" + std::to_string(ticket), r);
  Rect a = Layout::Area(t);
  Widgets::Icon(t, "Icon", engine::sprites::TicketName(ticket), Layout::Place(a, 36, 36, 0, 0.5f));
  // 44 is the 36 wide icon plus a gap of 8; the ad label below uses the same offset so the count
  // does not jump when the mode changes.
  Rect text{a.x + 44, a.y, a.w - 44, a.h};
  m->text_DungeonTicket[k] = Widgets::FitAmount(
      Widgets::Label(t, "Count", "0/0", text, Style::kFontSmall, Style::kText, engine::TextAnchor::MiddleLeft, true));
  m->obj_DungeonTicketText[k] = t;
  GameObject* ad = Widgets::Node(parent, "AdsTicketText" + std::to_string(ticket), r);
  Rect b = Layout::Area(ad);
  Widgets::Icon(ad, "Icon", "icon_ad", Layout::Place(b, 36, 36, 0, 0.5f));
  m->text_DungeonAdsEnter[k] = Widgets::FitAmount(Widgets::Label(ad, "Count", "0/0", Rect{b.x + 44, b.y, b.w - 44, b.h},
                                                                 Style::kFontSmall, Style::kSapphire,
                                                                 engine::TextAnchor::MiddleLeft, true));
  m->obj_DungeonAdsTicketText[k] = ad;
  ad->SetActive(false);
}

// An entry button whose caption shows the mode: "입장" with tickets, "광고 입장" without.
engine::Button* EntryButton(DungeonManager* m, GameObject* parent, const std::string& name, Rect r, int ticket,
                            bool sweep, std::function<void()> fn) {
  // The button gets no caption of its own. Two captions lie on the same area inside it, and the
  // mode is changed by switching their objects.
  engine::Button* b = Widgets::MakeButton(parent, name, "", r, sweep ? ButtonKind::Small : ButtonKind::Primary, std::move(fn));
  Rect a = Layout::Area(b->gameObject);
  GameObject* on = Caption(b->gameObject, "EnterText", sweep ? "소탕" : "입장", a);
  GameObject* ad = Caption(b->gameObject, "AdsEnterText", sweep ? "광고 소탕" : "광고 입장", a);
  ad->SetActive(false);
  // A ticket of -1 means the dungeon has none. Its captions are not registered with the manager
  // and stay as built; as an array index the -1 would turn into a huge number. The sweep flag
  // picks a separate pair of arrays, so a sweep and a battle button can share one ticket index.
  if (ticket >= 0) {
    const auto k = static_cast<size_t>(ticket);
    (sweep ? m->obj_DungeonSweepEnterText : m->obj_DungeonEnterText)[k] = on;
    (sweep ? m->obj_DungeonSweepAdsEnterText : m->obj_DungeonAdsEnterText)[k] = ad;
  }
  return b;
}

void BuildAdventureTab(DungeonManager* m, GameObject* page) {
  Rect area = Layout::Area(page);
  // The heading strip is cut first, then split from its left and right ends for the title and the
  // tickets; the grid gets the height that is left.
  Rect head = Layout::CutTop(area, 48);
  Widgets::Label(page, "Title", "검은숲", Layout::CutLeft(head, 200), Style::kFontHeading, Style::kText,
                 engine::TextAnchor::MiddleLeft, true);
  TicketLabels(m, page, 0, Layout::CutRight(head, 200));
  std::vector<Rect> cells = Layout::Grid(area, 2, DungeonManager::kMaps, {kMapCellW, kMapCellH});
  for (int i = 0; i < DungeonManager::kMaps; ++i) {
    const auto k = static_cast<size_t>(i);
    // The map number is captured by value, so each button keeps its own after the loop moves on.
    // The manager is captured as a plain pointer, here and in the other handlers, so it must
    // outlive these widgets.
    engine::Button* b = Widgets::MakeButton(page, "MapBtn" + std::to_string(i), "", cells[k], ButtonKind::Plain,
                                            [m, i] { m->AdventureMapStageBtn(i); });
    GameObject* cell = b->gameObject;
    Rect a = Layout::Inset(Layout::Area(cell), Style::kGap);
    // A clear panel with just a gold edge, so the mark frames the cell without hiding its text. It
    // takes no presses, as it covers the whole button.
    engine::Image* sel = Widgets::Panel(cell, "Select", Layout::Area(cell), engine::Color(0, 0, 0, 0), true);
    sel->raycastTarget = false;
    sel->outlineColor = Style::kGold;
    sel->outlineWidth = 4;
    m->obj_AdventureStageSelectImage[k] = sel->gameObject;
    sel->gameObject->SetActive(false);
    Widgets::Label(cell, "Name", "검은숲 " + std::to_string(i + 1), Layout::CutTop(a, 44, 4), Style::kFontBody,
                   Style::kText, engine::TextAnchor::MiddleLeft, true);
    Widgets::Label(cell, "Level", "Lv." + std::to_string(DungeonManager::iAdventureEnterLevelLimit[k]) + " 입장",
                   Layout::CutTop(a, 32, 0), Style::kFontSmall, Style::kText, engine::TextAnchor::MiddleLeft);
    // The first flag sprite is read while building, so sprt_Flag has to be filled before this
    // runs.
    engine::Image* flag = Widgets::Icon(cell, "Flag", m->sprt_Flag[0],
                                        Layout::Place(Layout::Inset(Layout::Area(cell), Style::kGap), 48, 48, 1, 0));
    flag->raycastTarget = false;
    m->image_AdventureFlag[k] = flag;
    m->obj_AdventureMapFlag[k] = flag->gameObject;
    flag->gameObject->SetActive(false);
    // The level lock hides the map: its name and the level that opens it, dimmed.
    engine::Image* lock = Widgets::Panel(cell, "Lock", Layout::Area(cell), Style::kInset, false);
    lock->cornerRadius = Style::kButtonRadius;
    // The lock hides the map but lets the press through, so a locked cell still calls
    // AdventureMapStageBtn and the level rule has to be checked there.
    lock->raycastTarget = false;
    Rect la = Layout::Inset(Layout::Area(lock->gameObject), Style::kGap);
    Widgets::Icon(lock->gameObject, "Icon", "icon_lock", Layout::Place(Layout::CutLeft(la, 52), 48, 48, 0, 0.5f));
    Widgets::Label(lock->gameObject, "Name", "검은숲 " + std::to_string(i + 1), Layout::CutTop(la, 44, 4), Style::kFontBody,
                   Style::kTextDisabled, engine::TextAnchor::MiddleLeft, true);
    Widgets::Label(lock->gameObject, "Level", "Lv." + std::to_string(DungeonManager::iAdventureEnterLevelLimit[k]) + " 달성 시 오픈",
                   Layout::CutTop(la, 32, 0), Style::kFontSmall, Style::kTextSecondary, engine::TextAnchor::MiddleLeft);
    m->obj_AdventureLevelLockImage[k] = lock->gameObject;
    // Maps use the hand pointers from 4 on, map 0 at 4 and map 9 at 13; the slots 0 to 3 belong to
    // the dungeon cards. The array needs 4 + kMaps places.
    m->obj_TutorialHandPoint[static_cast<size_t>(4 + i)] = HandPoint(cell, 4 + i);
  }
}

void BuildDungeonTab(DungeonManager* m, GameObject* page) {
  // Battle, lock and ticket are three separate numberings: the mountain is battle 3, lock 2 and
  // ticket 3, while the nest is battle 1, lock 3 and ticket 1. The order of the rows is the order
  // on screen. A new card needs a free lock index in every array used below, and -1 as ticket if
  // it takes none.
  struct Card { const char* name; int battle; int lock; int ticket; const char* icon; };
  const Card cards[4] = {{"용왕의 방", 2, 0, 2, "ticket_2"},
                         {"수련장", 4, 1, -1, "icon_sword"},
                         {"오행산 파괴", 3, 2, 3, "ticket_3"},
                         {"용의 둥지", 1, 3, 1, "ticket_1"}};
  Rect area = Layout::Area(page);
  for (const Card& c : cards) {
    const auto lock = static_cast<size_t>(c.lock);
    Rect r = Layout::CutTop(area, kCardH);
    engine::Image* bg = Widgets::Panel(page, "DungeonCard" + std::to_string(c.battle), r, Style::kInset);
    GameObject* card = bg->gameObject;
    Rect a = Layout::Inset(Layout::Area(card), Style::kMargin, Style::kGap);
    Widgets::Icon(card, "Icon", c.icon, Layout::Place(Layout::CutLeft(a, Style::kIconDetail), Style::kIconDetail,
                                                      Style::kIconDetail, 0, 0.5f));
    Rect right = Layout::CutRight(a, 170);
    // The icon and the button column are already cut away, so the text lines stack in the space
    // between them.
    Rect info = a;
    Widgets::Label(card, "Name", c.name, Layout::CutTop(info, 40, 4), Style::kFontBody, Style::kText,
                   engine::TextAnchor::MiddleLeft, true);
    engine::Image* plate = Widgets::Panel(card, "BestScore", Layout::CutTop(info, 36, 4), Style::kPanel, false);
    m->text_DungeonBestScore[lock] = Widgets::FitAmount(Widgets::Label(plate->gameObject, "Text", "",
                                                                       Layout::Area(plate->gameObject), Style::kFontSmall,
                                                                       Style::kGold));
    m->obj_DungeonBsetScoreBG[lock] = plate->gameObject;
    // The plate starts hidden. BestScoreLabel writes the text and does not show the plate, so that
    // has to be done separately.
    plate->gameObject->SetActive(false);
    if (c.ticket >= 0) TicketLabels(m, card, c.ticket, Layout::CutTop(info, 36, 0));
    // The number is copied out because `c` refers to the local card table, which is gone by the
    // time the button is pressed.
    const int battle = c.battle;
    engine::Button* enter = EntryButton(m, card, "EnterBtn", Layout::Center(right, 170, Style::kButtonHeight), c.ticket,
                                        false, [m, battle] { m->DungeonEnterBtn(battle); });
    if (c.ticket < 0) {
      // A ticketless entry is fixed in the plain mode. The children are looked up by name, so
      // these strings must match the ones given in EntryButton.
      enter->gameObject->Find("EnterText")->SetActive(true);
      enter->gameObject->Find("AdsEnterText")->SetActive(false);
    }
    // The lock cover hides the card: its name and what opens it, dimmed.
    engine::Image* cover = Widgets::Panel(card, "Lock", Layout::Area(card), Style::kInset, false);
    cover->cornerRadius = Style::kPanelRadius;
    // The limit is written into the text once, while building, so a later change to the table
    // would not show on the cover.
    const std::string need = std::to_string(DungeonManager::iDungeonEnterStageLimit[lock]) + " 스테이지 클리어 후 오픈";
    Rect coverArea = Layout::Inset(Layout::Area(cover->gameObject), Style::kMargin, Style::kGap);
    Widgets::Icon(cover->gameObject, "Icon", "icon_lock", Layout::Place(Layout::CutLeft(coverArea, 64), 56, 56, 0, 0.5f));
    Widgets::Label(cover->gameObject, "Name", c.name, Layout::CutTop(coverArea, 44, 4), Style::kFontBody, Style::kTextDisabled,
                   engine::TextAnchor::MiddleLeft, true);
    Widgets::Label(cover->gameObject, "Text", need, Layout::CutTop(coverArea, 36, 0), Style::kFontSmall, Style::kTextSecondary,
                   engine::TextAnchor::MiddleLeft);
    // The cover refuses entry the way the gate does: its press is the entry button's.
    auto* coverBtn = cover->gameObject->AddComponent<engine::Button>();
    coverBtn->onClick.Add([m, battle] { m->DungeonEnterBtn(battle); });
    m->obj_DungeonBtnLock[lock] = cover->gameObject;
    // Made after the cover, so the pointer is drawn over it. The slot is the lock index, 0 to 3,
    // ahead of the map pointers that start at 4.
    m->obj_TutorialHandPoint[lock] = HandPoint(card, c.lock);
  }
}

void BuildStagePopup(DungeonManager* m, GameObject* screen) {
  const float w = 640, h = 640;
  Widgets::PopupFrame f = Widgets::MakePopup(screen, "AdventurePopUp", "검은숲 1", w, h);
  m->obj_AdventurePopUp = f.root;
  m->text_AdventureStageTitle = f.title;
  GameObject* body = f.body;
  Rect area = Layout::Area(body);

  Rect head = Layout::CutTop(area, Style::kSmallButtonHeight);
  m->obj_AdventureStageBtn[0] = Widgets::MakeButton(body, "PrevBtn", "<", Layout::CutLeft(head, 80), ButtonKind::Small,
                                                    [m] { m->AdventureStageBtn(-1); })->gameObject;
  m->obj_AdventureStageBtn[1] = Widgets::MakeButton(body, "NextBtn", ">", Layout::CutRight(head, 80), ButtonKind::Small,
                                                    [m] { m->AdventureStageBtn(1); })->gameObject;
  // By now both arrows have taken their 80 units off `head`, so the difficulty is centred between
  // them.
  m->text_AdventureStageDifficulty = Widgets::Label(body, "Difficulty", "[EASY]", head, Style::kFontHeading,
                                                    DungeonManager::color_AdventureDifficulty[0],
                                                    engine::TextAnchor::MiddleCenter, true);

  std::vector<Rect> diff = Layout::Row(Layout::CutTop(area, Style::kTabHeight), 4, 8);
  auto* look = body->AddComponent<Widgets::TabLook>();  // the difficulty shown wears the selected-tab look
  // The row above is cut into four cells and `diff` is indexed by difficulty, so kDifficulties
  // must not exceed 4 unless the row grows with it.
  for (int d = 0; d < DungeonManager::kDifficulties; ++d) {
    const auto k = static_cast<size_t>(d);
    engine::Button* b = Widgets::MakeButton(body, "DifficultyBtn" + std::to_string(d), DungeonManager::sAdventureDifficultyName[k],
                                            diff[k], ButtonKind::Small, [m, d] { m->AdventureDifficultyBtn(d); });
    // The difficulty's colour is the tab's edge; its name stays white so it reads on the fill.
    engine::Image* outline = Widgets::Panel(b->gameObject, "OutLine", Layout::Area(b->gameObject), engine::Color(0, 0, 0, 0), true);
    outline->outlineColor = DungeonManager::color_AdventureDifficulty[k];
    outline->raycastTarget = false;
    // Difficulty 0 starts as the selected one, in line with the "[EASY]" text and colour given to
    // the label above.
    outline->gameObject->SetActive(d == 0);
    m->obj_AdventureDifficultyBtnOutLine[k] = outline->gameObject;
    // TabLook gets the same kind of pair as for the screen's own tabs: a button and the object
    // that is active while that button is the selected one.
    look->Add(b, outline->gameObject);
    engine::Image* cover = Widgets::Panel(b->gameObject, "Disable", Layout::Area(b->gameObject), engine::Color(0, 0, 0, 0.65f), false);
    cover->cornerRadius = Style::kButtonRadius;
    // The dimming cover does not catch presses, so a closed difficulty still reaches
    // AdventureDifficultyBtn, which has to decide what to do.
    cover->raycastTarget = false;
    cover->gameObject->SetAsFirstSibling();  // dims the tab under its name
    m->obj_AdventureDifficultyDisableBtn[k] = cover->gameObject;
  }

  Widgets::Label(body, "RewardTitle", "클리어 보상", Layout::CutTop(area, 40), Style::kFontBody, Style::kTextSecondary);
  std::vector<Rect> slots = Layout::Row(Layout::CutTop(area, kSlot + 20), 4, Style::kGap);
  const char* icons[4] = {"", "", "icon_enchantstone", "icon_gold"};
  for (int i = 0; i < 4; ++i)
    m->info_AdventureReward[static_cast<size_t>(i)] = Slot(body, "RewardSlot" + std::to_string(i), slots[static_cast<size_t>(i)], icons[i]);

  // The buttons are cut from the bottom before the free-entry line, which puts that line directly
  // above them.
  Rect buttons = Layout::CutBottom(area, Style::kButtonHeight);
  m->obj_AdventureBattleFreeText = Caption(body, "FreeText", "첫 클리어 무료 입장", Layout::CutBottom(area, 36, 8), Style::kConfirmBright);
  std::vector<Rect> row = Layout::Row(buttons, 2);
  EntryButton(m, body, "SweepBtn", row[0], 0, true, [m] { m->AdventureSweepBtn(); });
  // Sweep and battle both use ticket 0, and the sweep flag keeps their captions in different
  // arrays. Battle 0 is the forest, entered through the same DungeonEnterBtn as the cards' battles
  // 1 to 4.
  EntryButton(m, body, "BattleBtn", row[1], 0, false, [m] { m->DungeonEnterBtn(0); });
  f.root->SetActive(false);
}

// A result cell in the one reward look: the frame, the picture centred in it (the cell is the
// icon's parent), a small second picture at its corner and the amount under the frame.
StageGetItemInfo ResultCell(GameObject* content, int i) {
  const Widgets::RewardCell c = Widgets::MakeRewardCell(content, "Slot" + std::to_string(i));
  StageGetItemInfo s;
  s.image_bg = c.frame;
  s.image_icon = c.icon;
  s.text_amount = c.amount;
  // The frame is written as a rectangle from 0, 0 because the small icon is a child of the cell
  // and is placed in the cell's own coordinates.
  const Rect icon = Layout::Center(Rect{0, 0, Style::kRewardFrame, Style::kRewardFrame}, Style::kIconList, Style::kIconList);
  s.image_icon_02 = Widgets::Icon(c.cell, "Icon02", "", Layout::Place(icon, 34, 34, 1, 1));
  s.image_icon_02->gameObject->SetActive(false);
  return s;
}

// The buttons under the grid: 확인 centred when it is the only one; a retry or next-stage
// button takes the left of a pair.
class ResultButtons : public engine::Component {
 public:
  // Must be set before the first update, as it is used without a check; BuildDungeonRewardPopup
  // fills all four fields right after adding the component.
  GameObject* confirm = nullptr;
  std::vector<GameObject*> others;
  Rect paired, alone;
  // Runs late in every frame, after ordinary updates, so whoever switches a button on or off need
  // not tell this class.
  void LateUpdate() override {
    bool pair = false;
    // Looks at each button's own switch, not at whether its parents are shown. One active button
    // is enough to use the paired place.
    for (GameObject* o : others) pair = pair || o->activeSelf();
    const Rect r = pair ? paired : alone;
    confirm->rect->SetRect(r.x, r.y, r.w, r.h);
  }
};

}  // namespace

// The popup hangs under `popups` and not under the dungeon screen, so a result can be shown while
// that screen is closed. The manager is used without a check; BuildDungeonScreen makes that check
// before calling.
void BuildDungeonRewardPopup(DungeonManager* m, GameObject* popups) {
  const float w = Style::kRewardPopupW, h = Style::kRewardPopupH;
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "AdventureRewardPopUp", "", w, h);
  Widgets::RaiseWhenShown(f.root);
  m->obj_AdventureRewardPopUp = f.root;
  m->text_AdventureRewardPopUpTitle = f.title;
  f.title->richText = true;
  GameObject* body = f.body;
  Rect area = Layout::Area(body);
  // The button strip is cut off first, and the grid takes the rest of the body.
  Rect buttons = Layout::CutBottom(area, Style::kButtonHeight);
  Widgets::RewardGrid* grid = Widgets::MakeRewardGrid(body, area);
  GameObject* content = grid->content;
  // These eight cells are the slots 0 to 7 that ShowRewardSlots picks from by number, so their
  // count and order have to stay in step with its icon table.
  for (int i = 0; i < 8; ++i) m->info_GetAdventureReward[static_cast<size_t>(i)] = ResultCell(content, i);
  // Cells the grid asks for itself get the same look but are not entered in the manager's array.
  grid->makeCell = [content](int i) { return dungeon_view::SlotObject(ResultCell(content, i)); };
  std::vector<Rect> row = Layout::Row(buttons, 2);
  m->obj_AdventureRewardRetryBtn = Widgets::MakeButton(body, "RetryBtn", "다시 도전", row[0], ButtonKind::Plain,
                                                       [m] { m->AdventureRewardRetryBtn(); })->gameObject;
  // Shares the left half with the retry button, so the two must not be shown together;
  // RewardPopUpButtons keeps retry hidden. It starts the next fight directly, since the level was
  // already raised when the reward was paid.
  m->obj_TrainingNextStageBtn = Widgets::MakeButton(body, "NextStageBtn", "다음 단계", row[0], ButtonKind::Plain,
                                                    [m] { m->TrainingGroundBattleBtn(); })->gameObject;
  m->obj_TrainingNextStageBtn->SetActive(false);
  GameObject* root = f.root;
  // The root pointer is copied into the handler because the frame `f` ends with this function.
  engine::Button* ok = Widgets::MakeButton(body, "ConfirmBtn", "확인", row[1], ButtonKind::Confirm, [root] { root->SetActive(false); });
  auto* look = body->AddComponent<ResultButtons>();
  look->confirm = ok->gameObject;
  look->others = {m->obj_AdventureRewardRetryBtn, m->obj_TrainingNextStageBtn};
  look->paired = row[1];
  // Centred in the whole button strip, not in its right half, for results where confirm stands
  // alone.
  look->alone = Layout::Center(buttons, Style::kRewardConfirmW, Style::kButtonHeight);
  f.root->SetActive(false);
}

namespace {

// Banners on the battle view's lower left: press opens the notice's target, X drops it.
void BuildBanners(DungeonManager* m, GameObject* main) {
  // Stacked in the right lane above the mini-chat line, never reaching it.
  const float bw = Style::kLaneRightW, bh = Style::kNoticeBannerH;
  // Two banners with a gap of 8 under each are counted back from the chat line, so the lower one
  // ends 8 units above it. The 2 here and the loop count belong together: a third banner needs
  // both changed, or it would reach past the line.
  const float y0 = Style::kChatLineY - 2 * (bh + 8);
  for (int i = 0; i < 2; ++i) {
    Rect r{Style::kLaneRightX, y0 + i * (bh + 8), bw, bh};
    engine::Button* b = Widgets::MakeButton(main, "ObjPool" + std::to_string(i), "", r, ButtonKind::Plain,
                                            [m, i] { m->ObjPoolActiveBtn(i); });
    Rect a = Layout::Area(b->gameObject);
    // The square for the X is cut off before the text is placed, so a long notice does not run
    // under it.
    Rect x = Layout::CutRight(a, bh, 0);
    engine::Text* t = Widgets::Label(b->gameObject, "Text", "", Layout::Inset(a, Style::kGap, 0), Style::kFontSmall,
                                     Style::kGold, engine::TextAnchor::MiddleLeft, true);
    Widgets::MakeButton(b->gameObject, "HideBtn", "X", Layout::Center(x, 48, 48), ButtonKind::Small,
                        [m, i] { m->ObjPoolHideBtn(i); });
    // The handlers pass `i`, so banner `i` must sit at position `i` in both lists. They have to be
    // empty beforehand; a second build would append its banners at 2 and 3 while their buttons
    // still answer for 0 and 1.
    m->obj_ObjPool.push_back(b->gameObject);
    m->text_ObjPool.push_back(t);
    b->gameObject->SetActive(false);
  }
}

}  // namespace

void BuildDungeonScreen(DungeonManager* m, GameObject* main, GameObject* popups) {
  // The manager and the popup parent are required, and without them nothing is built. The battle
  // view is optional: without it the banners are left out.
  if (!m || !popups) return;
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "DungeonScreen", "던전", kScreenW, kScreenH);
  GameObject* screen = f.root;
  Rect body = Layout::Area(f.body);
  std::vector<Rect> tabs = Layout::Row(Layout::CutTop(body, Style::kTabHeight), 2, 8);
  auto* look = f.body->AddComponent<Widgets::TabLook>();
  const char* names[2] = {"모험", "던전"};
  for (int t = 0; t < 2; ++t) {
    // Both pages get the same rectangle, the space under the tab row, so they lie on each other
    // and one is active at a time.
    GameObject* page = Widgets::Node(f.body, "TabSlot" + std::to_string(t), body);
    engine::Button* tab = Widgets::MakeButton(f.body, "TabBtn" + std::to_string(t), names[t], tabs[static_cast<size_t>(t)],
                                              ButtonKind::Plain, [m, t] { m->TabSlotBtn(t); });
    look->Add(tab, page);
    m->obj_TabSlot[static_cast<size_t>(t)] = page;
    if (t == 0) BuildAdventureTab(m, page);
    else BuildDungeonTab(m, page);
    // The forest tab is open first; the other page is built in full but hidden.
    page->SetActive(t == 0);
  }
  // Made as a child of the screen and after its pages, so it lies over them and goes away when the
  // screen is hidden.
  BuildStagePopup(m, screen);
  m->obj_DungeonScreen = screen;
  screen->SetActive(false);
  // Added while the screen is switched off, so the view has its manager before the screen is first
  // shown.
  screen->AddComponent<DungeonScreenView>()->manager = m;
  // Comes after the screen under the same parent, which places a result above an open dungeon
  // screen.
  BuildDungeonRewardPopup(m, popups);
  if (main) BuildBanners(m, main);
}
