// Public chat: one channel of the group "Server_01".
//
// ChatConnectTry asks for the channel list and joins its first channel; while bChatConnectedPoll
// is set, Update polls the service every fPollDelayTime of game time; a join without its own
// join event within 10 s of unscaled time stops polling. Events arrive only inside the poll.
// Messages are the JSON of a ChatData; received ones go into a ring of ChatSlot rows (the oldest
// reused, moved to the bottom) and the one-line mini-chat, tagged with the sender's stage rank.
//
// Bodies come from other players: each is parsed into a cleared record, the text bounded to the
// send limit, rank and item range-checked, shown with markup off; unparsable bodies are
// dropped with a log line. A message sent before the own join waits for the join (dropped at
// the 10 s time-out); a failed or empty channel list stops polling with a log line.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/GameService.h"

class RankManager;

struct ChatData {
  std::string sChat;
  std::string sNick;
  std::string sDamage;
  int64_t iItemID = 0;
  int64_t iRanking = 0;

  std::string ToJson() const;  // members in field order
  // Parses a received body; nullopt when it is not a JSON object. Fields of the wrong type read
  // as empty / 0, the text is cut to the send limit, rank and item outside their range read 0.
  static std::optional<ChatData> Parse(std::string_view text);
};

class ChatSlot : public engine::Component {
 public:
  engine::Text* text_UserName = nullptr;
  engine::Text* gradient_UserName = nullptr;  // the name's text whose gradient is switched
  engine::Text* text_ChatContent = nullptr;
};

class ChatManager : public engine::Component {
 public:
  RankManager* _RankManager = nullptr;

  bool bChatConnected = false;
  bool bChatConnectedPoll = false;
  float fPollTime = 0;
  float fPollDelayTime = 0.2f;
  float fPollConnectTime = 0;
  int iChatSlotCnt = 0;
  ChatData SendChatData, ReceiveChatData;
  static inline const std::array<engine::Color, 4> color_RankText{
      engine::Color(1.0039216f, 0.9254902f, 0, 1), engine::Color(1, 0, 0.8235294f, 1),
      engine::Color(0, 1, 0.28235295f, 1), engine::Color(1, 1, 1, 1)};

  std::vector<ChatSlot*> _ChatSlot;
  engine::GameObject* obj_ChatPopUp = nullptr;
  engine::GameObject* obj_ChatConnectingText = nullptr;
  engine::Text* text_ChatConnecting = nullptr;
  engine::InputField* input_PublicChat = nullptr;
  engine::Text* text_miniChat = nullptr;
  engine::ScrollRect* scroll_ChatList = nullptr;  // the rows' list (kept at the newest line)

  static constexpr const char* MessageNullMsg = "메세지를 입력해주세요.";
  static constexpr const char* MessageLengthExceedMsg = "입력 제한 글자수를 초과하였습니다.";
  static constexpr const char* kConnectingText = "채팅에 연결 중입니다...";
  static constexpr const char* kDisconnectedText = "채팅 서버와 연결이 끊어졌습니다 [ 재연결해 주시기 바랍니다 ]";
  static constexpr const char* kMiniChatIdle = "채팅을 입력해주세요";
  static constexpr const char* kMythicText = "님께서 신화 무기 획득";
  static constexpr const char* kChannelGroup = "Server_01";
  static constexpr int kSendLimitBytes = 512;  // UTF-16 bytes of the serialised body
  static constexpr float kJoinTimeOut = 10.0f;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;  // places the list once after the lines a frame brought
  void OnDestroy() override;

  virtual void ChatConnectTry();
  virtual void ChatLeaveTry();

  // Buttons.
  void ChatPopUpActive();
  void PuplicChatEnterBtn();
  void PublicChat(int itemId);

  void PopulatePublicChat(const std::string& nick, const std::string& message);
  // The lines sit at the bottom of the list while they do not fill it (the newest last), and
  // the list shows the newest once they do.
  void KeepNewestLineInView();
  static int GetStringByte(std::string_view text);

  // Event handlers (the service calls them from inside ChatPoll).
  void OnJoinChannel(const platform::ChatJoinEvent& e);
  void OnLeaveChannel(const platform::ChatLeaveEvent& e);
  void OnChatMessage(const platform::ChatMessageEvent& e);
  void OnRecentChatLogs(const platform::ChatRecentEvent& e);
  void OnException(const platform::ChatExceptionEvent& e);

  // The message waiting for the own join, if any.
  const std::optional<std::string>& PendingMessage() const { return pending_; }

 protected:
  virtual std::string NormalDamageNow();

 private:
  void Send(const std::string& body);
  std::optional<std::string> pending_;
  bool bLinesMoved_ = false;
};
