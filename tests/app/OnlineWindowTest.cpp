// The online screens in a real window, driven by SDL events: both ranking tabs and a profile,
// a chat line typed and sent with the mini-chat under it, one mail and then all claimed into
// the reward popup, and a notice.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameWindowFixture.h"
#include "engine/Engine.h"
#include "online/ChatManager.h"
#include "online/PostManager.h"
#include "online/RankManager.h"
#include "platform/Settings.h"
#include "support/LayoutAssert.h"
#include "ui/Style.h"

namespace {

using platform::Json;

bool Shown(const char* path) {
  engine::GameObject* o = engine::FindObject(path);
  return o && o->activeInHierarchy();
}

Json Entry(const std::string& nick, int rank, int score, const char* info) {
  return Json{{"nickname", {{"S", nick}}}, {"rank", {{"N", std::to_string(rank)}}},
              {"score", {{"N", std::to_string(score)}}}, {"info", {{"S", info}}}};
}

class OnlineWindow : public testing_support::GameWindowFixture {
 protected:
  void SetUp() override {
    GameWindowFixture::SetUp();
    if (IsSkipped()) return;
    Open();
    const platform::SettingsData& s = platform::Settings::Get();
    online_.service->SetBoard(s.stageLeaderboardId, Json::array({Entry("용사왕", 1, 120, R"({"t":["90000","7","2"]})"),
                                                                 Entry("<b>초보</b>", 2, 41, R"({"t":["100","1","0"]})"),
                                                                 Entry("하루", 3, 12, "garbage")}));
    online_.service->SetBoard(s.damageLeaderboardId, Json::array({Entry("용사왕", 1, 98765, R"({"t":["90000","7","2"]})"),
                                                                  Entry("하루", 2, 4321, "")}));
    online_.service->SetChatChannels(Json::array({Json{{"serverAddress", "local"}, {"serverPort", 1}, {"inDate", "c1"}}}));
    const int64_t now = online_.service->ServerNow();
    online_.service->AddMail("출석 보상", "오늘도 감사합니다", "102", "300", now + 2 * 86400 + 3600);
    online_.service->AddMail("점검 보상", "점검에 협조해 주셔서 감사합니다", "101,104", "50000,20", now + 3 * 3600);
  }
};

}  // namespace

TEST_F(OnlineWindow, RankingTabsProfileChatMailAndNotice) {
  ToGame();
  Click("GameCanvas/MenuBar/MenuBtn");

  // Ranking: the button's load opens the popup on the stage tab.
  Click("GameCanvas/ExtraMenu/RankBtn");
  Frames(5);
  ASSERT_TRUE(Shown("PopupCanvas/RankingPopUp"));
  Save("harudan-ranking-stage.png");
  Click("PopupCanvas/RankingPopUp/Panel/Body/TabBtn0");
  Frames(5);
  EXPECT_EQ(RankManager::iRankTabIndex, 0);
  Save("harudan-ranking-damage.png");
  Click("PopupCanvas/RankingPopUp/Panel/Body/RankList/Content/Row0");
  Frames(5);
  ASSERT_TRUE(Shown("PopupCanvas/RankProfilePopUp"));
  Save("harudan-ranking-profile.png");
  Click("PopupCanvas/RankProfilePopUp/Panel/Close");
  Click("PopupCanvas/RankingPopUp/Panel/Close");
  EXPECT_FALSE(Shown("PopupCanvas/RankingPopUp"));

  // Chat: type a line, send it, the echo shows in the list and the mini-chat.
  Click("GameCanvas/ExtraMenu/ChatBtn");
  ASSERT_TRUE(Shown("PopupCanvas/ChatPopUp"));
  Click("PopupCanvas/ChatPopUp/Panel/Body/InputField_Chat");
  TypeText("안녕하세요 여러분");
  Click("PopupCanvas/ChatPopUp/Panel/Body/SendBtn");
  Play(0.5f);
  Frames(5);
  auto* chat = engine::FindObjectOfType<ChatManager>(true);
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->_ChatSlot[0]->text_ChatContent->text(), "안녕하세요 여러분");
  Save("harudan-chat.png");
  Click("PopupCanvas/ChatPopUp/Panel/Close");
  Frames(5);
  Save("harudan-mini-chat.png");

  // Mail: claim the first, then all, each into the reward popup.
  Click("GameCanvas/ExtraMenu/PostBtn");
  ASSERT_TRUE(Shown("PopupCanvas/PostPopUp"));
  Frames(5);
  Save("harudan-mailbox.png");
  auto* post = engine::FindObjectOfType<PostManager>(true);
  ASSERT_NE(post, nullptr);
  ASSERT_GE(post->_PostList.size(), 2u);
  Click((post->_PostList[0]->gameObject->Path() + "/Panel/ReceiveBtn").c_str());
  Frames(5);
  EXPECT_TRUE(Shown("PopupCanvas/RewardPopUp"));
  Save("harudan-mail-claim-one.png");
  Click("PopupCanvas/RewardPopUp/Panel/Body/ConfirmBtn");
  Frames(5);
  Click("PopupCanvas/PostPopUp/Panel/Body/PostAllReceiveBtn");
  Frames(5);
  EXPECT_TRUE(Shown("PopupCanvas/RewardPopUp"));
  Save("harudan-mail-claim-all.png");
  Click("PopupCanvas/RewardPopUp/Panel/Body/ConfirmBtn");
  Frames(5);
  EXPECT_TRUE(post->obj_EmptyText->activeSelf());

  Click("PopupCanvas/PostPopUp/Panel/Body/NoticeBtn1");
  Frames(5);
  ASSERT_TRUE(Shown("PopupCanvas/NoticeInfo"));
  Save("harudan-notice.png");
}

// A short chat in the window reads bottom-up: another player's line, then the own one under it,
// both at the bottom of the list with the empty space above them.
TEST_F(OnlineWindow, AShortChatSitsAtTheBottomOfTheList) {
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  Click("GameCanvas/MenuBar/MenuBtn");
  Click("GameCanvas/ExtraMenu/ChatBtn");
  ASSERT_TRUE(Shown("PopupCanvas/ChatPopUp"));
  ChatData other;
  other.sChat = "보스 같이 잡으실 분?";
  other.iRanking = 7;
  online_.service->PushChatEvent(platform::MakeChatMessage("용사왕", other.ToJson()));
  Play(0.3f);
  Click("PopupCanvas/ChatPopUp/Panel/Body/InputField_Chat");
  TypeText("저요!");
  Click("PopupCanvas/ChatPopUp/Panel/Body/SendBtn");
  Play(0.5f);
  Frames(5);
  auto* chat = engine::FindObjectOfType<ChatManager>(true);
  ASSERT_NE(chat, nullptr);
  const engine::Rect view = chat->scroll_ChatList->gameObject->rect->WorldRect();
  const engine::Rect first = chat->_ChatSlot[0]->gameObject->rect->WorldRect();
  const engine::Rect own = chat->_ChatSlot[1]->gameObject->rect->WorldRect();
  EXPECT_EQ(chat->_ChatSlot[1]->text_ChatContent->text(), "저요!");
  EXPECT_NEAR(own.y + own.h, view.y + view.h, 1.0f);
  EXPECT_LT(first.y, own.y);
  EXPECT_GT(first.y, view.y + view.h / 2);
  Save("harudan-chat-short.png");
}

namespace {

engine::Rect RectOf(const std::string& path) {
  engine::GameObject* o = engine::FindObject(path);
  return o ? o->rect->WorldRect() : engine::Rect{};
}

}  // namespace

// A mail of 24 rewards: every one has its slot, the grid scrolls with the wheel until the 24th
// is in view; claim-all then shows every reward it granted; a lone reward sits in the middle.
TEST_F(OnlineWindow, TheRewardPopupShowsTwentyFourRewardsAndScrollsToTheLast) {
  std::string codes, amounts;
  for (int i = 0; i < 24; ++i) {
    codes += (i ? "," : "") + std::to_string(i % 3 == 0 ? 200 + i : i % 3 == 1 ? 101 : 600 + (i % 20));
    amounts += (i ? "," : "") + std::to_string(1000 * (i + 1));
  }
  const int64_t now = online_.service->ServerNow();
  online_.service->AddMail("대량 보상", "24개의 보상", codes, amounts, now + 86400);
  ToGame();
  Click("GameCanvas/MenuBar/MenuBtn");
  Click("GameCanvas/ExtraMenu/PostBtn");
  Frames(5);
  auto* post = engine::FindObjectOfType<PostManager>(true);
  ASSERT_NE(post, nullptr);
  PostSlot* big = nullptr;
  for (PostSlot* row : post->_PostList)
    if (row->gameObject->activeSelf() && row->text_title && row->text_title->text() == "대량 보상") big = row;
  ASSERT_NE(big, nullptr);
  const int grantsLeft = static_cast<int>(PostManager::kNewbieCodes.size()) + 2;  // gift and the two-item mail
  // Mail rows share one name: press a row's own button where it is drawn.
  auto receive = [&](PostSlot* row) {
    engine::GameObject* button = row->gameObject->Find("Panel/ReceiveBtn");
    ASSERT_NE(button, nullptr);
    ClickObject(button);
    Frames(5);
  };
  auto titled = [&](const char* title) -> PostSlot* {
    for (PostSlot* row : post->_PostList)
      if (row->gameObject->activeSelf() && row->text_title && row->text_title->text() == title) return row;
    return nullptr;
  };
  receive(big);
  const std::string popup = "PopupCanvas/RewardPopUp", content = popup + "/Panel/Body/Slots/Content";
  ASSERT_TRUE(Shown(popup.c_str()));
  EXPECT_TRUE(DrawnOnTop(popup.c_str())) << "the mail's reward over the mailbox";
  int shown = 0;
  for (engine::GameObject* c : engine::FindObject(content)->children()) shown += c->activeSelf();
  EXPECT_EQ(shown, 24);
  EXPECT_LAYOUT_OK(engine::FindObject(popup));
  Save("harudan-reward-24-top.png");
  const engine::Rect view = RectOf(popup + "/Panel/Body/Slots");
  const std::string last = content + "/Reward23";
  EXPECT_GT(RectOf(last).y + RectOf(last).h, view.y + view.h) << "the 24th starts below the view";
  EXPECT_TRUE(WheelIntoView(engine::FindObject(popup + "/Panel/Body/Slots"), engine::FindObject(last)));
  const engine::Rect r23 = RectOf(last);
  EXPECT_GE(r23.y, view.y - 0.5f);
  EXPECT_LE(r23.y + r23.h, view.y + view.h + 0.5f) << "the 24th reward is reachable";
  ASSERT_NE(engine::FindObject(last + "/Amount"), nullptr);
  EXPECT_EQ(engine::FindObject(last + "/Amount")->GetComponent<engine::Text>()->text(), "2만 4000");
  EXPECT_LAYOUT_OK(engine::FindObject(popup));
  Save("harudan-reward-24-bottom.png");
  Click((popup + "/Panel/Body/ConfirmBtn").c_str());
  Frames(5);

  // A short row of rewards sits in the middle of the popup.
  auto centredRow = [&](int expect) {
    int n = 0;
    float left = 1e9f, right = -1e9f;
    for (engine::GameObject* c : engine::FindObject(content)->children())
      if (c->activeSelf()) {
        ++n;
        left = std::min(left, c->rect->WorldRect().x);
        right = std::max(right, c->rect->WorldRect().x + c->rect->WorldRect().w);
      }
    EXPECT_EQ(n, expect);
    const engine::Rect panel = RectOf(popup + "/Panel");
    EXPECT_NEAR((left + right) / 2, panel.x + panel.w / 2, 1.0f) << "a short row is centred";
  };
  // The new weapons offer themselves one after another; close each offer.
  for (int i = 0; i < 30 && Shown("PopupCanvas/BetterEquipPopUp"); ++i) {
    Click("PopupCanvas/BetterEquipPopUp/Panel/Close");
    Frames(3);
  }
  ASSERT_FALSE(Shown("PopupCanvas/BetterEquipPopUp"));
  PostSlot* one = titled("출석 보상");
  ASSERT_NE(one, nullptr);
  receive(one);
  ASSERT_TRUE(Shown(popup.c_str()));
  centredRow(1);
  EXPECT_LAYOUT_OK(engine::FindObject(popup));
  Save("harudan-reward-one-centred.png");
  Click((popup + "/Panel/Body/ConfirmBtn").c_str());
  Frames(5);
  // Claim-all: the gift and the last mail, every reward shown in one row.
  Click("PopupCanvas/PostPopUp/Panel/Body/PostAllReceiveBtn");
  Frames(5);
  ASSERT_TRUE(Shown(popup.c_str()));
  EXPECT_TRUE(DrawnOnTop(popup.c_str())) << "claim-all's reward over the mailbox";
  centredRow(grantsLeft);
  EXPECT_LAYOUT_OK(engine::FindObject(popup));
  Save("harudan-reward-claim-all.png");
  Click((popup + "/Panel/Body/ConfirmBtn").c_str());
  Frames(5);
  // The box is empty now: 모두 받기 looks disabled.
  EXPECT_TRUE(post->obj_EmptyText->activeSelf());
  auto* all = engine::FindObject("PopupCanvas/PostPopUp/Panel/Body/PostAllReceiveBtn");
  EXPECT_EQ(all->GetComponent<engine::Image>()->color, Style::kDisabledFill);
  Save("harudan-mailbox-empty.png");
}
