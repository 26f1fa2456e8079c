// The online screens in a real window, driven by SDL events: both ranking tabs and a profile,
// a chat line typed and sent with the mini-chat under it, one mail and then all claimed into
// the reward popup, and a notice.
#include <gtest/gtest.h>

#include "app/GameWindowFixture.h"
#include "engine/Engine.h"
#include "online/ChatManager.h"
#include "online/PostManager.h"
#include "online/RankManager.h"
#include "platform/Settings.h"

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
  EXPECT_EQ(chat->_ChatSlot[0]->text_ChatContent->text, "안녕하세요 여러분");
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
  EXPECT_EQ(chat->_ChatSlot[1]->text_ChatContent->text, "저요!");
  EXPECT_NEAR(own.y + own.h, view.y + view.h, 1.0f);
  EXPECT_LT(first.y, own.y);
  EXPECT_GT(first.y, view.y + view.h / 2);
  Save("harudan-chat-short.png");
}
