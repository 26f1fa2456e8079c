// Ranking, chat, mailbox and notice screens. Texts from other players and the service are
// labels with markup off (Widgets::Label's default).
#include "online/OnlineScreens.h"

#include <string>

#include "engine/UI.h"
#include "online/ChatManager.h"
#include "online/PostManager.h"
#include "online/RankManager.h"
#include "ui/Layout.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;
using engine::TextAnchor;
using Widgets::ButtonKind;

namespace {

// The ranking, chat and mailbox popups share this width: the canvas less one margin on each side.
constexpr float kPopupW = Style::kCanvasW - 2 * Style::kMargin;
constexpr float kRankRowH = 80;
constexpr float kChatRowH = 96;
// The index matches RankSlot's obj_RankingImage: gold, silver and bronze tints over one shared
// medal icon.
constexpr engine::Color kMedal[3] = {engine::Color::Hex(0xFFC93C), engine::Color::Hex(0xC8CCD8), engine::Color::Hex(0xD08A4E)};

// Binds a main-screen button the main screen leaves to the screen that owns it.
void BindMenuButton(GameObject* main, const char* path, std::function<void()> fn) {
  // A null `main`, a path that finds nothing or an object with no Button binds nothing and logs
  // nothing. A changed path in the main screen therefore shows up as a menu button that does not
  // react.
  GameObject* o = main ? main->Find(path) : nullptr;
  engine::Button* b = o ? o->GetComponent<engine::Button>() : nullptr;
  if (b) b->onClick += std::move(fn);
}

// One leaderboard row: medals or rank, nickname, score; pressing it opens the profile.
RankSlot* BuildRankRow(GameObject* parent, const std::string& name, Rect r, RankSlot::SLOT_TYPE type) {
  // The whole row is a button, so a press anywhere on it reaches ProfileBtn. The texts start empty
  // and the medals hidden; the caller keeps the returned slot, through which the row is filled
  // later.
  engine::Button* b = Widgets::MakeButton(parent, name, "", r, ButtonKind::Plain);
  // The row draws its own three texts, so the button's built-in label is switched off.
  Widgets::ButtonLabel(b)->gameObject->SetActive(false);
  b->gameObject->GetComponent<engine::Image>()->color = Style::kInset;
  auto* slot = b->gameObject->AddComponent<RankSlot>();
  slot->_slot_type = type;
  // The raw pointer is fine to capture because the slot is a component of the same object as the
  // button that holds the handler.
  b->onClick += [slot] { slot->ProfileBtn(); };
  // Each cut takes its strip off `a`: 110 at the left for the rank, 200 at the right for the
  // score, and what is left becomes the nickname. The column heads in BuildRanking repeat 110 and
  // 200, so change both places together.
  Rect a = Layout::Inset(Layout::Area(b->gameObject), Style::kGap, 0);
  Rect rank = Layout::CutLeft(a, 110);
  Rect score = Layout::CutRight(a, 200);
  // The three medals lie on top of each other in the rank cell, which the rank text shares. All
  // start hidden, since any two of them shown together would overlap.
  for (int i = 0; i < 3; ++i) {
    engine::Image* m = Widgets::Icon(b->gameObject, "Medal" + std::to_string(i), "icon_medal",
                                     Layout::Center(rank, Style::kIconList * 0.75f, Style::kIconList * 0.75f));
    m->color = kMedal[i];
    m->gameObject->SetActive(false);
    slot->obj_RankingImage[static_cast<size_t>(i)] = m->gameObject;
  }
  slot->text_Ranking = Widgets::Label(b->gameObject, "Ranking", "", rank, Style::kFontBody, Style::kText,
                                      TextAnchor::MiddleCenter, true);
  slot->text_NickName = Widgets::Label(b->gameObject, "NickName", "", a, Style::kFontBody, Style::kText,
                                       TextAnchor::MiddleLeft);
  slot->text_Scrore = Widgets::Label(b->gameObject, "Score", "", score, Style::kFontBody, Style::kGold,
                                     TextAnchor::MiddleRight, true);
  return slot;
}

// Strips are cut from `area` in a fixed order: tabs, column heads, then the player's own row at
// the bottom. The scroll list gets the remainder, so a new strip has to be cut before the list is
// made.
void BuildRanking(GameObject* popups, RankManager* rm) {
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "RankingPopUp", "랭킹", kPopupW, Style::kFullPopupH);
  rm->obj_RankingPopUp = f.root;
  Rect area = Layout::Area(f.body);

  Rect tabs = Layout::CutTop(area, Style::kTabHeight);
  std::vector<Rect> cells = Layout::Row(tabs, 2, 6);
  auto* look = f.body->AddComponent<Widgets::TabLook>();
  for (int i = 0; i < 2; ++i) {
    Rect c = cells[static_cast<size_t>(i)];
    // The tab index ties together sRankingScoreTitle, obj_tabEnableButton and the argument of
    // tabBtn, so the three must keep the same order. `i` is captured by value because the handler
    // runs long after the loop has ended.
    engine::Button* b = Widgets::MakeButton(f.body, "TabBtn" + std::to_string(i), RankManager::sRankingScoreTitle[static_cast<size_t>(i)],
                                            c, ButtonKind::Small, [rm, i] { rm->tabBtn(i); });
    // The lit-tab mark: a bar under the tab; TabLook colours the tab whose mark shows.
    GameObject* lit = Widgets::Panel(f.body, "TabOn" + std::to_string(i), Rect{c.x, c.y + c.h + 2, c.w, 4}, Style::kAccent, false)->gameObject;
    // The tab lit at the start follows the static iRankTabIndex instead of being fixed at the
    // first one.
    lit->SetActive(i == RankManager::iRankTabIndex);
    rm->obj_tabEnableButton[static_cast<size_t>(i)] = lit;
    look->Add(b, lit);
  }

  // The rows are inset by kGap before they cut 110 and 200, so the heads add that gap to their own
  // widths to stand over the same columns.
  Rect head = Layout::CutTop(area, 36);
  Rect hrank = Layout::CutLeft(head, 110 + Style::kGap, 0);
  Rect hscore = Layout::CutRight(head, 200 + Style::kGap, 0);
  Widgets::Label(f.body, "HeadRank", "순위", hrank, Style::kFontSmall, Style::kTextSecondary);
  Widgets::Label(f.body, "HeadName", "닉네임", Layout::Inset(head, Style::kGap, 0), Style::kFontSmall, Style::kTextSecondary,
                 TextAnchor::MiddleLeft);
  rm->text_RankingScoreTitle = Widgets::Label(f.body, "ScoreTitle", RankManager::sRankingScoreTitle[1],
                                              Layout::Inset(hscore, Style::kGap, 0), Style::kFontSmall,
                                              Style::kTextSecondary, TextAnchor::MiddleRight);

  // Cutting the player's own row off before the list is made keeps it fixed below the scrolling
  // rows. The strip is 88 high: 8 of space, then the 80 of the row itself, which is why the row
  // starts at own.y + 8.
  Rect own = Layout::CutBottom(area, kRankRowH + 8);
  Layout::ScrollList list = Layout::MakeScrollList(f.body, "RankList", area, 8);
  // The width comes from the list's content object, not from `area`, so the rows fit whatever room
  // the list really gives them.
  const float rowW = Layout::Area(list.content).w;
  // All rows are built up front, and a row's position in _RankSlot is its position in the list.
  // They share one rect at 0, 0, which leaves the stacking to the list.
  for (int i = 0; i < kRankRowSlots; ++i)
    rm->_RankSlot.push_back(BuildRankRow(list.content, "Row" + std::to_string(i), Rect{0, 0, rowW, kRankRowH},
                                         RankSlot::SLOT_TYPE::STAGE));
  // The player's own row is a child of the popup body and is kept out of _RankSlot, so a loop over
  // the ranking rows does not touch it. Its type is NONE and its background differs from the list
  // rows.
  rm->_MyRankSlot = BuildRankRow(f.body, "MyRankSlot", Rect{own.x, own.y + 8, own.w, kRankRowH}, RankSlot::SLOT_TYPE::NONE);
  rm->_MyRankSlot->gameObject->GetComponent<engine::Image>()->color = Style::kPanelEdge;

  // The profile popup over the ranking.
  Widgets::PopupFrame p = Widgets::MakePopup(popups, "RankProfilePopUp", "프로필", 560, 320);
  // The profile component sits on the popup's own root, so the object it shows and hides is the
  // one it belongs to.
  auto* profile = p.root->AddComponent<RankProfileManager>();
  profile->obj_ProfilePopUp = p.root;
  // The two stat lines split the body evenly and start empty; their index is the index in
  // text_Stat.
  std::vector<Rect> lines = Layout::Column(Layout::Area(p.body), 2);
  for (int i = 0; i < 2; ++i)
    profile->text_Stat[static_cast<size_t>(i)] = Widgets::Label(p.body, "Stat" + std::to_string(i), "", lines[static_cast<size_t>(i)],
                                                               Style::kFontBody, Style::kText, TextAnchor::MiddleLeft);
  rm->_RankProfileManager = profile;
}

// Turns an empty list row into a chat line: the name strip is cut from the top first, and the
// message takes the height that remains, starting at its upper left so that a long text can run on
// downwards.
ChatSlot* BuildChatRow(GameObject* row) {
  auto* slot = row->AddComponent<ChatSlot>();
  Rect a = Layout::Inset(Layout::Area(row), Style::kGap, 4);
  Rect name = Layout::CutTop(a, 30, 2);
  slot->text_UserName = Widgets::Label(row, "UserName", "", name, Style::kFontSmall, Style::kText, TextAnchor::MiddleLeft, true);
  // gradient_UserName points to the same label as text_UserName, so a change made through either
  // one shows on the same name.
  slot->text_UserName->gradientTop = Style::kGold;
  slot->text_UserName->gradientBottom = Style::kMileage;
  slot->gradient_UserName = slot->text_UserName;
  slot->text_ChatContent = Widgets::Label(row, "ChatContent", "", a, Style::kFontSmall, Style::kText, TextAnchor::UpperLeft);
  // Rows are built before there is a message for them, so each one stays hidden until it is put to
  // use.
  row->SetActive(false);
  return slot;
}

// Builds two separate things: the chat popup under `popups`, and the mini-chat line under `main`,
// which can stay in view while the popup is closed. Within the popup the connection text is cut
// from the top and the input from the bottom; the message log fills the space between.
void BuildChat(GameObject* main, GameObject* popups, ChatManager* cm) {
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "ChatPopUp", "채팅", kPopupW, Style::kFullPopupH);
  cm->obj_ChatPopUp = f.root;
  Rect area = Layout::Area(f.body);
  Rect connecting = Layout::CutTop(area, 36);
  cm->text_ChatConnecting = Widgets::Label(f.body, "ConnectingText", ChatManager::kConnectingText, connecting,
                                           Style::kFontSmall, Style::kTextSecondary);
  cm->obj_ChatConnectingText = cm->text_ChatConnecting->gameObject;

  // Input and send pinned at the bottom; the messages above them, newest at the bottom.
  Rect bottom = Layout::CutBottom(area, Style::kButtonHeight);
  // The send button is cut off `bottom` before the input panel is made from it, so the two share
  // the strip without overlapping.
  Rect send = Layout::CutRight(bottom, 150);
  engine::Image* bg = Widgets::Panel(f.body, "InputField_Chat", bottom, Style::kInset);
  auto* field = bg->gameObject->AddComponent<engine::InputField>();
  field->characterLimit = 300;  // room past the limit, so the send check can refuse it
  // This rect is relative to the input panel. Half a margin at the left and a width one whole
  // margin smaller leave the same space on both sides; the text and the placeholder share it, so
  // they start at the same point.
  Rect inner{Style::kMargin * 0.5f, 0, bottom.w - Style::kMargin, bottom.h};
  field->textComponent = Widgets::Label(bg->gameObject, "Text", "", inner, Style::kFontBody, Style::kText, TextAnchor::MiddleLeft);
  // The input stays on one line, as its panel is only one button high.
  field->textComponent->wrap = false;
  field->placeholder = Widgets::Label(bg->gameObject, "Placeholder", ChatManager::MessageNullMsg, inner, Style::kFontBody,
                                      Style::kTextDisabled, TextAnchor::MiddleLeft);
  cm->input_PublicChat = field;
  Widgets::MakeButton(f.body, "SendBtn", "전송", send, ButtonKind::Primary, [cm] { cm->PuplicChatEnterBtn(); });

  engine::Image* log = Widgets::Panel(f.body, "ChatLog", area, Style::kInset);
  // The list is placed in the log panel's own coordinates, so its room is measured from the panel
  // and not from `area`, which belongs to the popup body.
  Layout::ScrollList list = Layout::MakeScrollList(log->gameObject, "Messages", Layout::Inset(Layout::Area(log->gameObject), 6), 6);
  cm->scroll_ChatList = list.scroll;
  // A fixed pool of kChatRingRows rows; BuildChatRow leaves each one hidden, so the log starts out
  // empty.
  for (int i = 0; i < kChatRingRows; ++i)
    cm->_ChatSlot.push_back(BuildChatRow(Layout::AddRow(list, "ChatSlot" + std::to_string(i), kChatRowH)));
  cm->KeepNewestLineInView();  // bottom-up from the first line

  // The mini-chat line at the bottom of the battle view's right lane: a passing line like the
  // item feed (so it may cross floating feedback), clear of the feed and the notice banners.
  engine::Image* mini = Widgets::Panel(main, "MiniChat",
                                       Rect{Style::kLaneRightX, Style::kChatLineY, Style::kLaneRightW, Style::kChatLineH},
                                       engine::Color(0, 0, 0, 0.45f), false);
  mini->gameObject->AddComponent<Layout::Floating>();
  cm->text_miniChat = Widgets::Label(mini->gameObject, "Text", ChatManager::kMiniChatIdle,
                                     Layout::Inset(Layout::Area(mini->gameObject), Style::kGap, 0), Style::kFontSmall,
                                     Style::kText, TextAnchor::MiddleLeft);
  // Without this a long message would break into further lines and run out of the strip, which is
  // kChatLineH high.
  cm->text_miniChat->wrap = false;
}

// Serves both the newbie gift and the service's mail; `newbie` changes nothing but the icon. The
// PostSlot sits on the row itself while the visible parts hang under an inner panel, so switching
// the row off hides everything at once.
PostSlot* BuildPostRow(GameObject* row, bool newbie) {
  engine::Image* panel = Widgets::Panel(row, "Panel", Layout::Area(row), Style::kInset);
  GameObject* p = panel->gameObject;
  auto* slot = row->AddComponent<PostSlot>();
  Rect a = Layout::Inset(Layout::Area(p), Style::kGap, 8);
  Rect icon = Layout::CutLeft(a, Style::kIconList);
  slot->image_icon = Widgets::Icon(p, "Icon", newbie ? "icon_gift" : "icon_mail", Layout::Center(icon, Style::kIconList, Style::kIconList));
  Rect button = Layout::CutRight(a, 150);
  // PostReceiveBtn does nothing while the slot's _PostManager is null. It is not set here but by
  // PostManager::PostGetList, which also gives the row its slot index.
  Widgets::MakeButton(p, "ReceiveBtn", "받기", Layout::Center(button, 150, Style::kSmallButtonHeight), ButtonKind::Confirm,
                      [slot] { slot->PostReceiveBtn(); });
  std::vector<Rect> lines = Layout::Column(a, 3, 2);
  slot->text_title = Widgets::Label(p, "Title", "", lines[0], Style::kFontSmall, Style::kText, TextAnchor::MiddleLeft, true);
  slot->text_description = Widgets::Label(p, "Description", "", lines[1], Style::kFontSmall - 2, Style::kTextSecondary,
                                          TextAnchor::MiddleLeft);
  slot->text_expirationDate = Widgets::Label(p, "ExpirationDate", "", lines[2], Style::kFontSmall - 2, Style::kMileage,
                                             TextAnchor::MiddleLeft);
  return slot;
}

// Builds the mailbox and the notice panel together because the notice buttons sit in the mailbox.
// The NoticeManager is returned so that BuildOnlineScreens can hand it to its caller.
NoticeManager* BuildPost(GameObject* popups, PostManager* pm) {
  Widgets::PopupFrame f = Widgets::MakePopup(popups, "PostPopUp", "우편함", kPopupW, Style::kFullPopupH, false);
  pm->obj_PostPopUp = f.root;
  // Closing has to go through PostPopUpClose, which takes back the one that PostPopUpOpen added to
  // the active popup count. Merely hiding the root would leave that count too high.
  Widgets::MakeButton(f.panel, "Close", "X", Layout::Popup(kPopupW, Style::kFullPopupH).close, ButtonKind::Plain,
                      [pm] { pm->PostPopUpClose(); });
  Rect area = Layout::Area(f.body);
  Rect notices = Layout::CutTop(area, Style::kSmallButtonHeight);
  Rect bottom = Layout::CutBottom(area, Style::kButtonHeight);
  // The button is kept in the manager because EmptyBox enables and disables it as the box fills
  // and empties.
  pm->allReceiveButton_ = Widgets::MakeButton(f.body, "PostAllReceiveBtn", "모두 받기", Layout::Center(bottom, 300, Style::kButtonHeight), ButtonKind::Confirm,
                      [pm] { pm->PostAllReceiveBtn(); });

  // Mail rows: the newbie gift first, then the service's mail, rows made on demand.
  Layout::ScrollList list = Layout::MakeScrollList(f.body, "PostList", area);
  // The gift row is added first, so it stays above the mail. It is not part of _PostList, and it
  // stays hidden until PostGetList finds the gift unclaimed.
  GameObject* newbie = Layout::AddRow(list, "NewbiePost", Style::kRowHeight);
  pm->_NewBiePostSlot = BuildPostRow(newbie, true);
  pm->_NewBiePostSlot->text_title->SetText("신규 유저 환영 선물");
  pm->_NewBiePostSlot->text_description->SetText("하루단 키우기에 오신 것을 환영합니다!");
  newbie->SetActive(false);
  pm->trs_ListParent = list.content;
  const float rowW = Layout::Area(list.content).w;
  // Runs later, from PostGetList, when the scope opened by BuildOnlineScreens has ended, so it
  // opens one of its own. `rowW` is captured by value because the local is gone by then.
  pm->_PostSlotPrefab = [rowW](GameObject* parent) {
    engine::BuildScope scope;
    GameObject* row = engine::CreateUIObject("PostSlot", parent);
    row->rect->SetRect(0, 0, rowW, Style::kRowHeight);
    return BuildPostRow(row, false);
  };
  engine::Text* empty = Widgets::Label(f.body, "EmptyText", "우편함이 비어 있습니다", Layout::Center(area, area.w, 60),
                                       Style::kFontBody, Style::kTextSecondary);
  pm->obj_EmptyText = empty->gameObject;
  empty->gameObject->SetActive(false);

  // The notice panel and the mailbox's two notice buttons.
  Widgets::PopupFrame n = Widgets::MakePopup(popups, "NoticeInfo", "공지사항", 620, 760);
  auto* nm = n.root->AddComponent<NoticeManager>();
  nm->g_NoticeInfo = n.root;
  Rect na = Layout::Area(n.body);
  // Title and coupon each cut a strip of 44 off `na`; the detail text takes what is left, so it
  // has to be made last.
  nm->text_noticeInfoTitle = Widgets::Label(n.body, "Title", "", Layout::CutTop(na, 44), Style::kFontHeading, Style::kText,
                                            TextAnchor::MiddleCenter, true, true);
  nm->text_noticeInfoCoupon = Widgets::Label(n.body, "Coupon", "", Layout::CutBottom(na, 44), Style::kFontBody, Style::kGold,
                                             TextAnchor::MiddleCenter, true, true);
  nm->text_noticeInfoDetail = Widgets::Label(n.body, "Detail", "", na, Style::kFontSmall, Style::kText, TextAnchor::UpperLeft,
                                             false, true);
  std::vector<Rect> nb = Layout::Row(notices, 2);
  // The position in this list is the number passed to ShowNotice, which picks the text to show;
  // keep both in the same order.
  const char* labels[2] = {"정식 출시 공지", "v1.0.4 업데이트"};
  for (int i = 0; i < 2; ++i)
    Widgets::MakeButton(f.body, "NoticeBtn" + std::to_string(i), labels[i], nb[static_cast<size_t>(i)], ButtonKind::Small,
                        [nm, i] { nm->ShowNotice(i); });
  return nm;
}

}  // namespace

// A null manager skips its screens and its menu button, and without `post` the returned notice
// stays null. Each builder runs before its button is bound, so the manager's scene fields are set
// by the time a press arrives. The handlers keep the raw manager pointers, so the managers must
// live as long as the buttons.
OnlineScreens BuildOnlineScreens(GameObject* main, GameObject* popups, RankManager* rank, ChatManager* chat, PostManager* post) {
  engine::BuildScope scope;
  OnlineScreens out;
  if (rank) {
    BuildRanking(popups, rank);
    BindMenuButton(main, "ExtraMenu/RankBtn", [rank] { rank->RankingPopUpBtn(); });
  }
  if (chat) {
    BuildChat(main, popups, chat);
    BindMenuButton(main, "ExtraMenu/ChatBtn", [chat] { chat->ChatPopUpActive(); });
  }
  if (post) {
    out.notice = BuildPost(popups, post);
    BindMenuButton(main, "ExtraMenu/PostBtn", [post] { post->PostPopUpOpen(); });
  }
  return out;
}
