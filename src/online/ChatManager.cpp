// Public chat; see the header for the states and what is trusted.
#include "online/ChatManager.h"

#include <algorithm>

#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "online/RankManager.h"
#include "platform/Format.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "ui/ViewSteps.h"

using platform::Json;
using platform::Service;

namespace {

constexpr auto kPublic = platform::ChatChannelType::Public;

// The longest prefix of `text` of at most `units` UTF-16 code units, cut between characters.
std::string CutToUnits(const std::string& text, int units) {
  // The lead byte gives a character's length; four-byte characters count as two units, as in
  // UTF-16, and a stray byte counts as one. With a limit of 2, "a" followed by an emoji would need
  // 3 units, so only "a" is returned.
  if (platform::Utf16Length(text) <= units) return text;
  size_t i = 0;
  int used = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    int u = len == 4 ? 2 : 1;
    if (used + u > units || i + len > text.size()) break;
    used += u;
    i += len;
  }
  return text.substr(0, i);
}

// A missing key, a value that is not an integer and an unsigned value above INT64_MAX all give 0,
// so callers treat 0 as "not given".
int64_t IntField(const Json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return 0;
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return 0;
  return it->get<int64_t>();
}

std::string TextField(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

using view::Show;

}  // namespace

std::string ChatData::ToJson() const {
  // nlohmann sorts object members; the body keeps field order, so it is written by hand.
  return "{\"sChat\":" + Json(sChat).dump(-1, ' ', false, Json::error_handler_t::replace) +
         ",\"sNick\":" + Json(sNick).dump(-1, ' ', false, Json::error_handler_t::replace) +
         ",\"sDamage\":" + Json(sDamage).dump(-1, ' ', false, Json::error_handler_t::replace) +
         ",\"iItemID\":" + std::to_string(iItemID) + ",\"iRanking\":" + std::to_string(iRanking) + "}";
}

// Treats the body as another client's input: only a body that is not a JSON object is refused,
// while a bad field falls back to empty or 0.
std::optional<ChatData> ChatData::Parse(std::string_view text) {
  std::optional<Json> j = platform::ParseJson(text);
  if (!j || !j->is_object()) return std::nullopt;
  ChatData d;
  // Half the byte limit, because GetStringByte counts two bytes for each UTF-16 unit and
  // CutToUnits takes units.
  d.sChat = CutToUnits(TextField(*j, "sChat"), ChatManager::kSendLimitBytes / 2);
  d.sNick = CutToUnits(TextField(*j, "sNick"), 64);
  d.sDamage = CutToUnits(TextField(*j, "sDamage"), 64);
  d.iItemID = IntField(*j, "iItemID");
  if (d.iItemID < 0 || d.iItemID > 1000) d.iItemID = 0;
  d.iRanking = IntField(*j, "iRanking");
  if (d.iRanking < 0 || d.iRanking > 1000000000) d.iRanking = 0;
  return d;
}

// Counts UTF-16 size, not the UTF-8 length of the string: three Hangul syllables give 6, although
// they take 9 bytes here.
int ChatManager::GetStringByte(std::string_view text) { return 2 * platform::Utf16Length(text); }

void ChatManager::Awake() {
  // The handlers capture this, so OnDestroy has to replace them with empty ones before the object
  // goes away.
  platform::ChatHandlers h;
  h.onJoin = [this](const platform::ChatJoinEvent& e) { OnJoinChannel(e); };
  h.onLeave = [this](const platform::ChatLeaveEvent& e) { OnLeaveChannel(e); };
  h.onMessage = [this](const platform::ChatMessageEvent& e) { OnChatMessage(e); };
  h.onRecent = [this](const platform::ChatRecentEvent& e) { OnRecentChatLogs(e); };
  h.onException = [this](const platform::ChatExceptionEvent& e) { OnException(e); };
  Service().SetChatHandlers(std::move(h));
  SendChatData = ChatData{};
  ReceiveChatData = ChatData{};
}

void ChatManager::OnDestroy() {
  if (platform::HasService()) Service().SetChatHandlers({});
}

std::string ChatManager::NormalDamageNow() {
  return CharacterInfo::instance ? CharacterInfo::instance->NormalDamage(0).ToString() : std::string("0");
}

void ChatManager::Update() {
  // bChatConnectedPoll alone means a join is under way; together with bChatConnected it means the
  // channel is joined. With it down nothing is polled.
  if (!bChatConnectedPoll) return;
  fPollTime += engine::Time::deltaTime;
  if (fPollTime > fPollDelayTime) {
    fPollTime = 0;
    Service().ChatPoll();
  }
  // Both flags are read again after the poll, so a join completed there stops the timeout in the
  // same frame. When the timeout strikes, polling ends too, which lets the next button press start
  // a new attempt.
  if (!bChatConnected && bChatConnectedPoll) {
    fPollConnectTime += engine::Time::unscaledDeltaTime;
    if (fPollConnectTime >= kJoinTimeOut) {
      bChatConnectedPoll = false;
      fPollConnectTime = 0;
      if (pending_) platform::LogDebug("PublicChat: the join timed out; the waiting message is dropped");
      pending_.reset();
    }
  }
}

void ChatManager::ChatConnectTry() {
  Show(obj_ChatConnectingText, true);
  if (text_ChatConnecting) text_ChatConnecting->SetText(kConnectingText);
  platform::ServiceResult list = Service().ChatChannelList(kChannelGroup);
  const Json& rows = list.Rows();
  // Only the first channel of the group is ever tried. Each failure exit lowers
  // bChatConnectedPoll, so that a later press or popup opening can try again.
  if (!list.IsSuccess() || rows.empty() || !rows[0].is_object()) {
    platform::LogDebug(list.IsSuccess() ? "ChatConnectTry: no chat channel" : "ChatConnectTry: the channel list failed");
    bChatConnectedPoll = false;
    return;
  }
  const Json& ch = rows[0];
  std::string address = TextField(ch, "serverAddress");
  int64_t port = IntField(ch, "serverPort");
  // Checked before the cast below, which would wrap a larger number into a wrong but valid port:
  // 70000 would become 4464.
  if (port < 0 || port > 65535) port = 0;
  std::string inDate = TextField(ch, "inDate");
  platform::ServiceResult join =
      Service().ChatJoin(kPublic, address, static_cast<uint16_t>(port), kChannelGroup, inDate);
  if (!join.IsSuccess()) {
    platform::LogDebug("ChatConnectTry: the join failed");
    bChatConnectedPoll = false;
    return;
  }
  // Success here only means the request went out; bChatConnected waits for OnJoinChannel. The
  // clock restarts so that time left from an earlier attempt does not shorten this one.
  fPollConnectTime = 0;
  bChatConnectedPoll = true;
  platform::LogDebug("JoinChannel");
  Service().ChatPoll();
}

void ChatManager::ChatLeaveTry() {
  // bChatConnectedPoll stays up, so Update keeps polling until the own leave event, or failing
  // that the join timeout, lowers it.
  bChatConnected = false;
  Service().ChatLeave(kPublic);
}

void ChatManager::OnJoinChannel(const platform::ChatJoinEvent& e) {
  // An error leaves the flags as they are; the timeout in Update then ends the attempt.
  if (e.error.isError) {
    platform::LogDebug("OnJoinChannel: " + e.error.text);
    return;
  }
  if (!e.own) return;
  fPollConnectTime = 0;
  bChatConnected = true;
  bChatConnectedPoll = true;
  Service().ChatFilterOn();
  Show(obj_ChatConnectingText, false);
  platform::LogDebug("OnJoinChannel Success");
  if (pending_) {
    // Emptied before the send, so the waiting message goes out once and not again at a later join.
    std::string body = std::move(*pending_);
    pending_.reset();
    Service().ChatSend(kPublic, body);
  }
}

void ChatManager::OnLeaveChannel(const platform::ChatLeaveEvent& e) {
  if (!e.own) return;
  bChatConnected = false;
  bChatConnectedPoll = false;
  if (text_miniChat) text_miniChat->SetText(kMiniChatIdle);
  Show(obj_ChatConnectingText, true);
  if (text_ChatConnecting) text_ChatConnecting->SetText(kDisconnectedText);
  Service().ChatLeave(kPublic);
  platform::LogDebug("OnLeaveChannel");
}

void ChatManager::OnChatMessage(const platform::ChatMessageEvent& e) {
  if (e.error.isError) return;
  PopulatePublicChat(e.senderNickname, e.text);
}

void ChatManager::OnRecentChatLogs(const platform::ChatRecentEvent& e) {
  // Runs backwards, so the first entry of the list is added last and ends up as the lowest line.
  for (auto it = e.messages.rbegin(); it != e.messages.rend(); ++it) PopulatePublicChat(it->senderNickname, it->text);
}

void ChatManager::OnException(const platform::ChatExceptionEvent& e) { platform::LogDebug(e.text); }

void ChatManager::PopulatePublicChat(const std::string& nick, const std::string& message) {
  ReceiveChatData = ChatData{};  // nothing of the last message survives
  std::optional<ChatData> d = ChatData::Parse(message);
  if (!d) {
    platform::LogDebug("PopulatePublicChat: a message that is not a chat body was dropped");
    return;
  }
  ReceiveChatData = *d;
  if (_ChatSlot.empty()) return;
  // The rows form a ring: once all are filled, the index points at the oldest one, which is reused
  // and moved below the others. With 20 rows, the 21st message takes row 0 again.
  if (iChatSlotCnt < 0 || iChatSlotCnt >= static_cast<int>(_ChatSlot.size())) iChatSlotCnt = 0;
  ChatSlot* row = _ChatSlot[static_cast<size_t>(iChatSlotCnt)];
  row->gameObject->SetActive(true);
  row->gameObject->SetAsLastSibling();
  const std::string name = CutToUnits(nick, 64);
  for (engine::Text* t : {row->text_UserName, row->text_ChatContent})
    if (t) t->richText = false;  // another player's text
  if (text_miniChat) text_miniChat->richText = false;

  // A nonzero item id makes the line an announcement built from the sender's name; the sent text
  // and rank are not shown, and the mini chat keeps its last line.
  if (ReceiveChatData.iItemID != 0) {
    if (row->text_ChatContent) row->text_ChatContent->SetText(name + kMythicText);
  } else {
    const int64_t r = ReceiveChatData.iRanking;
    // Ranks 1 to 3 keep colour 3 but turn the gradient on; 0 and ranks above 100 have colour 3
    // without it. Rank 57 gets colour 2 and the tag "[57위]", while 12000 gets colour 3 and "[순위
    // 밖]".
    engine::Color c = color_RankText[3];
    bool top = r >= 1 && r <= 3;
    if (r >= 4 && r <= 10) c = color_RankText[0];
    else if (r >= 11 && r <= 30) c = color_RankText[1];
    else if (r >= 31 && r <= 100) c = color_RankText[2];
    if (row->text_UserName) row->text_UserName->color = c;
    if (row->gradient_UserName) row->gradient_UserName->gradient = top;
    std::string tag = r >= 1 && r <= 9999 ? "[" + std::to_string(r) + "위] " : std::string("[순위 밖] ");
    if (row->text_UserName) row->text_UserName->SetText(tag + name);
    if (text_miniChat) text_miniChat->SetText(tag + name + " : " + ReceiveChatData.sChat);
    if (row->text_ChatContent) row->text_ChatContent->SetText(ReceiveChatData.sChat);
  }
  // The player's own lines sit on the right.
  const bool own = !nick.empty() && nick == DataManager::TempPlayerName;
  // Set in both cases, since a reused row still has the alignment of its former line.
  if (row->text_UserName) row->text_UserName->alignment = own ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleLeft;
  if (row->text_ChatContent) row->text_ChatContent->alignment = own ? engine::TextAnchor::UpperRight : engine::TextAnchor::UpperLeft;
  iChatSlotCnt = (iChatSlotCnt + 1) % static_cast<int>(_ChatSlot.size());
  bLinesMoved_ = true;  // placed once after the poll, however many lines it brought
}

void ChatManager::LateUpdate() {
  if (!bLinesMoved_) return;
  bLinesMoved_ = false;
  KeepNewestLineInView();
}

// Pads the column from above until the lines reach the bottom of the list. For a list 400 high,
// three rows of 50, a gap of 10 and bottom padding 20, rows is 170 and top 210, so the content is
// 400 high. Ten such rows make 590; top is then 0 and the content 610, which scrolls.
void ChatManager::KeepNewestLineInView() {
  if (!scroll_ChatList || !scroll_ChatList->content || !scroll_ChatList->gameObject->rect) return;
  engine::GameObject* content = scroll_ChatList->content;
  if (!content->rect) return;
  auto* column = content->GetComponent<engine::VerticalLayoutGroup>();
  const float gap = column ? column->spacing : 0;
  const float bottom = column ? column->paddingBottom : 0;
  float rows = 0;
  int shown = 0;
  for (const ChatSlot* slot : _ChatSlot)
    if (slot && slot->gameObject->activeSelf() && slot->gameObject->rect) {
      rows += slot->gameObject->rect->sizeDelta().y;
      ++shown;
    }
  if (shown > 1) rows += gap * static_cast<float>(shown - 1);
  // While the lines do not fill the list, the space goes above them, so they sit at the bottom.
  const float top = std::max(0.0f, scroll_ChatList->gameObject->rect->Size().y - rows - bottom);
  if (column) column->paddingTop = top;
  // What the column gives it at the next layout.
  content->rect->SetSizeDelta({content->rect->sizeDelta().x, top + rows + bottom});
  // Comes after the resize, since the position is relative to the content's height; 0 is the
  // bottom end.
  scroll_ChatList->SetVerticalNormalizedPosition(0);
}

void ChatManager::PublicChat(int itemId) {
  std::string input = input_PublicChat ? input_PublicChat->text : std::string();
  if (input.empty()) return;
  SendChatData.sDamage = NormalDamageNow();
  // Without rank data the ranking of the previous message stays, because SendChatData lives on
  // between sends.
  if (_RankManager && _RankManager->_MyStageRankData) SendChatData.iRanking = _RankManager->_MyStageRankData->iRanking;
  SendChatData.iItemID = itemId;
  SendChatData.sChat = input;
  std::string body = SendChatData.ToJson();
  if (!Service().ServiceInitialised()) return;
  // The limit covers the whole JSON body, so field names, damage and nickname use up part of it.
  // An overlong text stays in the input field, which is cleared only further down.
  if (GetStringByte(body) > kSendLimitBytes) {
    platform::LogDebug(MessageLengthExceedMsg);
    return;
  }
  if (input_PublicChat) input_PublicChat->SetText("");
  Send(body);
}

void ChatManager::Send(const std::string& body) {
  // Before the own join the message waits for it (one message; a newer one replaces it).
  if (!bChatConnected) {
    if (bChatConnectedPoll) pending_ = body;
    else platform::LogDebug("PublicChat: no chat connection; the message is dropped");
    return;
  }
  Service().ChatSend(kPublic, body);
}

void ChatManager::PuplicChatEnterBtn() {
  // Connecting comes first, so that PublicChat finds a join under way and its message is kept for
  // it instead of dropped. Item id 0 marks an ordinary line.
  if (!bChatConnected && !bChatConnectedPoll) ChatConnectTry();
  PublicChat(0);
}

void ChatManager::ChatPopUpActive() {
  if (_RankManager) _RankManager->UpdateStageScoreTry(StageManager::iStageClearIndex);
  // Skipped while joined or joining, so reopening the popup does not start a second join.
  if (!bChatConnected && !bChatConnectedPoll) ChatConnectTry();
  Show(obj_ChatPopUp, true);
}
