// Public chat on the scripted service: joining, the poll, the ring, rank tags and colours, the
// send limit, the join time-out, the own leave, and bodies other clients wrote.
#include "PlayOnlineFixture.h"

#include "support/LayoutAssert.h"

using platform::Json;
using platform::MakeChatMessage;
using platform::ServiceOp;
using testing_support::PlayOnlineTest;

namespace {

std::string Body(const std::string& text, int64_t rank, int64_t item = 0) {
  ChatData d;
  d.sChat = text;
  d.sDamage = "1";
  d.iRanking = rank;
  d.iItemID = item;
  return d.ToJson();
}

constexpr const char* kPopup = "PopupCanvas/ChatPopUp";

}  // namespace

TEST_F(PlayOnlineTest, ChatBodyIsTheRecordInFieldOrder) {
  ChatData d;
  d.sChat = "안녕 \"하세요\"";
  d.sDamage = "4321";
  d.iItemID = 0;
  d.iRanking = 7;
  EXPECT_EQ(d.ToJson(), R"({"sChat":"안녕 \"하세요\"","sNick":"","sDamage":"4321","iItemID":0,"iRanking":7})");
  EXPECT_EQ(ChatManager::GetStringByte("가a"), 4);
}

TEST_F(PlayOnlineTest, ChatJoinPollSendAndShowOwnLine) {
  Build();
  Step();
  chat->ChatPopUpActive();
  EXPECT_EQ(Calls(ServiceOp::BoardScoreUpdate) >= 1, true);  // the stage score is refreshed first
  EXPECT_TRUE(Shown(kPopup));
  EXPECT_TRUE(chat->bChatConnectedPoll);
  // The join is answered by the poll that ChatConnectTry runs once.
  EXPECT_TRUE(chat->bChatConnected);
  EXPECT_FALSE(chat->obj_ChatConnectingText->activeSelf());
  EXPECT_EQ(Calls(ServiceOp::ChatFilterOn), 1);

  // Polls run every 0.2 s of game time.
  int polls = Calls(ServiceOp::ChatPoll);
  host->StepSeconds(1.0f);
  EXPECT_NEAR(Calls(ServiceOp::ChatPoll) - polls, 5, 1);

  // Send by typing and pressing the button; the echo comes back with the next poll.
  chat->input_PublicChat->SetText("안녕하세요");
  ASSERT_TRUE(host->Click(std::string(kPopup) + "/Panel/Body/SendBtn"));
  Step();
  ASSERT_EQ(online.service->ChatSent().size(), 1u);
  EXPECT_EQ(chat->input_PublicChat->text, "");
  host->StepSeconds(0.3f);
  ChatSlot* row = chat->_ChatSlot[0];
  EXPECT_TRUE(row->gameObject->activeSelf());
  EXPECT_EQ(row->text_ChatContent->text(), "안녕하세요");
  EXPECT_EQ(row->text_UserName->alignment, engine::TextAnchor::MiddleRight);  // own line
  EXPECT_EQ(chat->text_miniChat->text().rfind(" : 안녕하세요"), chat->text_miniChat->text().size() - std::string(" : 안녕하세요").size());
  EXPECT_LAYOUT_OK(host->Find(kPopup));
}

TEST_F(PlayOnlineTest, ChatRankTagsAndColours) {
  Build();
  struct Case {
    int64_t rank;
    const char* tag;
    int colour;  // index of color_RankText, -1 white with the gradient
  };
  const Case cases[] = {{1, "[1위] ", -1},    {3, "[3위] ", -1},     {4, "[4위] ", 0},      {7, "[7위] ", 0},
                        {10, "[10위] ", 0},   {11, "[11위] ", 1},    {30, "[30위] ", 1},    {31, "[31위] ", 2},
                        {100, "[100위] ", 2}, {101, "[101위] ", 3},  {9999, "[9999위] ", 3}, {10000, "[순위 밖] ", 3},
                        {0, "[순위 밖] ", 3}, {-1, "[순위 밖] ", 3}, {1000000000000, "[순위 밖] ", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    chat->PopulatePublicChat("남", Body("hi", c.rank));
    ChatSlot* row = chat->_ChatSlot[static_cast<size_t>((chat->iChatSlotCnt + kChatRingRows - 1) % kChatRingRows)];
    EXPECT_EQ(row->text_UserName->text(), std::string(c.tag) + "남");
    EXPECT_EQ(chat->text_miniChat->text(), std::string(c.tag) + "남 : hi");
    engine::Color want = c.colour < 0 ? engine::Color(1, 1, 1, 1) : ChatManager::color_RankText[static_cast<size_t>(c.colour)];
    EXPECT_EQ(row->text_UserName->color, want);
    EXPECT_EQ(row->gradient_UserName->gradient, c.colour < 0);
    EXPECT_EQ(row->text_UserName->alignment, engine::TextAnchor::MiddleLeft);
  }
}

TEST_F(PlayOnlineTest, ChatRingReusesTheOldestRowAtTheBottomAndMythicLines) {
  Build();
  chat->_ChatSlot.resize(3);  // a ring of three rows
  for (int i = 0; i < 3; ++i) chat->PopulatePublicChat("p", Body("m" + std::to_string(i), 50));
  EXPECT_EQ(chat->iChatSlotCnt, 0);
  chat->PopulatePublicChat("p", Body("m3", 50));
  EXPECT_EQ(chat->_ChatSlot[0]->text_ChatContent->text(), "m3");
  // Moved to the bottom, after the rows of m1 and m2.
  engine::GameObject* list = chat->_ChatSlot[0]->gameObject->parent();
  EXPECT_EQ(chat->_ChatSlot[0]->gameObject->GetSiblingIndex(), static_cast<int>(list->childCount()) - 1);
  EXPECT_LT(chat->_ChatSlot[2]->gameObject->GetSiblingIndex(), chat->_ChatSlot[0]->gameObject->GetSiblingIndex());
  EXPECT_LT(chat->_ChatSlot[1]->gameObject->GetSiblingIndex(), chat->_ChatSlot[2]->gameObject->GetSiblingIndex());
  EXPECT_EQ(chat->iChatSlotCnt, 1);

  // iItemID 5: the announcement; name and mini-chat stay.
  std::string mini = chat->text_miniChat->text();
  chat->PopulatePublicChat("용사", Body("x", 3, 5));
  EXPECT_EQ(chat->_ChatSlot[1]->text_ChatContent->text(), "용사님께서 신화 무기 획득");
  EXPECT_EQ(chat->text_miniChat->text(), mini);
}

TEST_F(PlayOnlineTest, ChatMalformedBodiesAreShownLiterallyOrDropped) {
  Build();
  // Markup is shown as typed.
  chat->PopulatePublicChat("<b>bold</b>", Body("<color=red>빨강</color>", 5));
  EXPECT_EQ(chat->_ChatSlot[0]->text_ChatContent->text(), "<color=red>빨강</color>");
  EXPECT_FALSE(chat->_ChatSlot[0]->text_ChatContent->richText);
  EXPECT_FALSE(chat->_ChatSlot[0]->text_UserName->richText);
  EXPECT_FALSE(chat->text_miniChat->richText);
  // A huge text is cut to the send limit.
  chat->PopulatePublicChat("p", Body(std::string(100000, 'a'), 5));
  EXPECT_EQ(chat->_ChatSlot[1]->text_ChatContent->text().size(), 256u);
  // Not a body: dropped with a log line, the ring does not move.
  int at = chat->iChatSlotCnt;
  for (const char* bad : {"garbage", "[1,2]", "", "{\"sChat\":"}) chat->PopulatePublicChat("p", bad);
  EXPECT_EQ(chat->iChatSlotCnt, at);
  EXPECT_NE(platform::CapturedLog().find("PopulatePublicChat"), std::string::npos);
  // Wrong types read as empty / 0; nothing of the last message survives.
  chat->PopulatePublicChat("p", Body("keep", 7, 5));
  chat->PopulatePublicChat("q", R"({"sChat":5,"iRanking":"7","iItemID":1.5})");
  EXPECT_EQ(chat->ReceiveChatData.sChat, "");
  EXPECT_EQ(chat->ReceiveChatData.iRanking, 0);
  EXPECT_EQ(chat->ReceiveChatData.iItemID, 0);
  EXPECT_EQ(chat->text_miniChat->text(), "[순위 밖] q : ");
  // Recent messages: shown from the last item to the first.
  platform::ChatRecentEvent recent;
  recent.messages = {{"new", Body("newest", 0)}, {"old", Body("oldest", 0)}};
  chat->OnRecentChatLogs(recent);
  EXPECT_EQ(chat->text_miniChat->text(), "[순위 밖] new : newest");
}

TEST_F(PlayOnlineTest, ChatLimitNotInitialisedAndTheMessageBeforeTheJoin) {
  Build();
  Step();
  online.service->SetChatEcho(false);  // the join is answered only when the test says so
  chat->ChatConnectTry();
  EXPECT_FALSE(chat->bChatConnected);
  chat->input_PublicChat->SetText("먼저 보낸 말");
  chat->PuplicChatEnterBtn();
  EXPECT_TRUE(online.service->ChatSent().empty());
  ASSERT_TRUE(chat->PendingMessage());
  online.service->PushChatEvent(platform::MakeChatJoin(true, "나"));
  host->StepSeconds(0.3f);
  EXPECT_TRUE(chat->bChatConnected);
  ASSERT_EQ(online.service->ChatSent().size(), 1u);
  EXPECT_NE(online.service->ChatSent()[0].find("먼저 보낸 말"), std::string::npos);

  // 300 units: not sent, the input stays.
  chat->input_PublicChat->SetText(std::string(300, 'x'));
  chat->PublicChat(0);
  EXPECT_EQ(online.service->ChatSent().size(), 1u);
  EXPECT_EQ(chat->input_PublicChat->text.size(), 300u);
  EXPECT_NE(platform::CapturedLog().find(ChatManager::MessageLengthExceedMsg), std::string::npos);
  // Empty input and an uninitialised client send nothing.
  chat->input_PublicChat->SetText("");
  chat->PublicChat(0);
  online.service->SetInitialised(false);
  chat->input_PublicChat->SetText("hi");
  chat->PublicChat(0);
  EXPECT_EQ(online.service->ChatSent().size(), 1u);
  EXPECT_EQ(chat->input_PublicChat->text, "hi");
}

TEST_F(PlayOnlineTest, ChatJoinTimesOutAfterTenUnscaledSecondsAndTheOwnLeave) {
  Build();
  Step();
  online.service->SetChatEcho(false);
  engine::Time::timeScale = 0.5f;  // the time-out counts unscaled time
  chat->ChatConnectTry();
  chat->input_PublicChat->SetText("기다리는 말");
  chat->PublicChat(0);
  ASSERT_TRUE(chat->PendingMessage());
  host->StepSeconds(9.8f);
  EXPECT_TRUE(chat->bChatConnectedPoll);
  host->StepSeconds(0.4f);
  EXPECT_FALSE(chat->bChatConnectedPoll);
  EXPECT_FALSE(chat->PendingMessage());  // dropped with the time-out
  EXPECT_TRUE(chat->obj_ChatConnectingText->activeSelf());
  EXPECT_EQ(chat->text_ChatConnecting->text(), ChatManager::kConnectingText);
  int polls = Calls(ServiceOp::ChatPoll);
  host->StepSeconds(1.0f);
  EXPECT_EQ(Calls(ServiceOp::ChatPoll), polls);
  engine::Time::timeScale = 1;

  // A new request starts again; then the own leave.
  online.service->SetChatEcho(true);
  chat->ChatConnectTry();
  ASSERT_TRUE(chat->bChatConnected);
  online.service->PushChatEvent(platform::MakeChatLeave(false, "남"));  // another member: ignored
  online.service->PushChatEvent(platform::MakeChatLeave(true, "나"));
  host->StepSeconds(0.3f);
  EXPECT_FALSE(chat->bChatConnected);
  EXPECT_FALSE(chat->bChatConnectedPoll);
  EXPECT_EQ(chat->text_miniChat->text(), ChatManager::kMiniChatIdle);
  EXPECT_EQ(chat->text_ChatConnecting->text(), ChatManager::kDisconnectedText);
  EXPECT_NE(platform::CapturedLog().find("OnLeaveChannel"), std::string::npos);
  // A join error is only logged.
  online.service->PushChatEvent(platform::MakeChatJoin(true, "나", "full"));
  online.service->ChatPoll();
  EXPECT_FALSE(chat->bChatConnected);
  EXPECT_NE(platform::CapturedLog().find("OnJoinChannel: full"), std::string::npos);
}

TEST_F(PlayOnlineTest, ChatFailedOrEmptyChannelListStopsAndTheButtonsTryAgain) {
  Build();
  Step();
  online.service->SetChatChannels(Json::array());
  chat->ChatPopUpActive();
  EXPECT_FALSE(chat->bChatConnectedPoll);
  EXPECT_NE(platform::CapturedLog().find("ChatConnectTry: no chat channel"), std::string::npos);
  online.service->QueueFailure(ServiceOp::ChatChannelList, "500", "down");
  chat->input_PublicChat->SetText("hi");
  chat->PuplicChatEnterBtn();
  EXPECT_FALSE(chat->bChatConnectedPoll);
  EXPECT_TRUE(online.service->ChatSent().empty());
  EXPECT_EQ(Calls(ServiceOp::ChatChannelList), 2);
  online.service->SetChatChannels(Json::array({Json{{"serverAddress", "local"}, {"serverPort", 4000}, {"inDate", "c"}}}));
  chat->ChatPopUpActive();
  EXPECT_TRUE(chat->bChatConnected);
}

// A short chat reads bottom-up: the first line sits at the bottom of the list and each new line
// goes under the last; once the lines fill the list, the newest stays at its bottom.
TEST_F(PlayOnlineTest, ChatLinesStartAtTheBottomWhileTheListIsShort) {
  Build();
  chat->obj_ChatPopUp->SetActive(true);
  Step();
  engine::GameObject* view = chat->scroll_ChatList->gameObject;
  const engine::Rect box = view->rect->WorldRect();
  auto rowRect = [&](int i) {
    engine::ApplyLayouts();
    return chat->_ChatSlot[static_cast<size_t>(i)]->gameObject->rect->WorldRect();
  };
  auto bottom = [](const engine::Rect& r) { return r.y + r.h; };

  chat->PopulatePublicChat("p", Body("first", 50));
  Step();
  EXPECT_NEAR(bottom(rowRect(0)), bottom(box), 1.0f) << "one line sits at the bottom";
  EXPECT_GT(rowRect(0).y, box.y + box.h / 2);

  chat->PopulatePublicChat("p", Body("second", 50));
  Step();
  EXPECT_NEAR(bottom(rowRect(1)), bottom(box), 1.0f) << "the newest line is the bottom one";
  EXPECT_LT(rowRect(0).y, rowRect(1).y) << "the older line moved up above it";
  EXPECT_GE(rowRect(0).y, box.y);
  EXPECT_LAYOUT_OK(host->Find(kPopup));

  // Past a full list: still the newest at the bottom, the oldest scrolled out above.
  for (int i = 2; i < kChatRingRows; ++i) chat->PopulatePublicChat("p", Body("m" + std::to_string(i), 50));
  Step();
  const int newest = kChatRingRows - 1;
  EXPECT_NEAR(bottom(rowRect(newest)), bottom(box), 1.0f);
  EXPECT_LT(rowRect(0).y, box.y);
  // And the ring's reuse keeps it so.
  chat->PopulatePublicChat("p", Body("again", 50));
  Step();
  EXPECT_NEAR(bottom(rowRect(0)), bottom(box), 1.0f);
}
