// Game-backend service: accounts, game-data tables, leaderboards, mail, coupons, chat and the
// server clock, as one narrow interface. Every operation but chat answers with its
// ServiceResult inside the call; chat answers with events that ChatPoll delivers to the
// handlers set with SetChatHandlers.
//
// Callers see only texts, JSON and opaque row ids ("inDate"), so a networked implementation
// can replace the local one. Implementations:
//   LocalGameService     (default) a SQLite file in the data folder, LocalGameService.h
//   ScriptedGameService  tests: queued answers, a settable clock, a call log, ScriptedGameService.h
//
// Body shapes (what callers read):
//   LatestVersion           {"version": "4"}                     integer text
//   UserInfo                {"row": {"gamerId", "inDate", "nickname"?, "subscriptionType"}}
//                           "gamerId" and "inDate" are the same account id, the owner id that
//                           UpdateRow takes; "nickname" is absent until one is created
//   ServerTime              {"utcTime": "2026-12-27T18:13:53Z"}  see FormatServiceTime
//   OwnRows                 {"rows": [row...]}                   only the signed-in account's rows
//   InsertRow               {"inDate": id}, also ServiceResult::rowId
//   BoardTop, BoardOwnRank  {"rows": [entry...]}, best first; BoardOwnRank holds one entry or
//                           no "rows" at all when the account has no entry
//   MailList                {"postList": [{"title","content","inDate","expirationDate",
//                           "items": [{"item": {"itemID": "102,100", "itemEA": "10,500"}}]}]}
//   MailClaim               {"items": [...], "postList": [the claimed mail]}
//   MailClaimAll            {"postList": [...]} exactly the mail this call claimed (same shape as
//                           MailList), so what arrived after the last listing is granted too
//   CouponUse               {"itemObject": [{"item": {"name": "coupon", "itemID", "amount"}}]}
//   ChatChannelList         {"rows": [{"serverAddress", "serverPort", "inDate"}]}
// A table row is an object of typed cells: row["col"]["S"] text, row["col"]["N"] number as text,
// and row["inDate"]["S"] its id; a board entry holds "nickname"["S"], "rank"["N"], "score"["N"]
// and the row's cells ("info"["S"]).
// Cells passed to InsertRow, UpdateRow and BoardScoreUpdate are one JSON object of column to
// value: a string is a text cell, an integer a number cell.
//
// Status codes of failures are texts ("400", "401", "403", "404", "408", "409", "500"...),
// absent when no answer came back. Successful answers carry "200" (AccountExists "200" or
// "204"). Messages never hold a token or a key.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Format.h"
#include "platform/Json.h"

namespace platform {

struct ServiceResult {
  bool success = false;
  std::optional<std::string> statusCode;  // absent when no status came back
  std::string message;                    // empty when the service gave none
  Json body = Json::object();
  std::string rowId;                      // InsertRow: the new row's "inDate"

  bool IsSuccess() const { return success; }
  bool HasStatus() const { return statusCode.has_value(); }
  // The status text, empty when absent.
  std::string_view Status() const { return statusCode ? std::string_view(*statusCode) : std::string_view(); }
  bool IsStatus(std::string_view code) const { return statusCode && *statusCode == code; }
  // body["rows"] when it is an array, else an empty array (never throws).
  const Json& Rows() const;

  static ServiceResult Ok(Json body = Json::object(), std::string status = "200");
  static ServiceResult Fail(std::optional<std::string> status, std::string message);
};

// Configuration handed to ServiceInitialise.
struct ServiceConfig {
  std::string appId;
  std::string signatureKey;  // a secret: never logged
  bool allPlatforms = true;
  bool logReport = true;
  int timeoutSeconds = 100;
  bool asyncPolling = true;
};

enum class MailKind { Admin };
enum class ChatChannelType { Public };

// Chat events, delivered only from inside ChatPoll.
struct ChatErrorInfo {
  bool isError = false;
  std::string text;
};
struct ChatJoinEvent {
  ChatErrorInfo error;
  bool own = false;  // the signed-in account's own join
  std::string nickname;
};
struct ChatLeaveEvent {
  ChatErrorInfo error;
  bool own = false;
  std::string nickname;
};
struct ChatMessageEvent {
  ChatErrorInfo error;
  std::string senderNickname;
  std::string text;
};
struct ChatRecentMessage {
  std::string senderNickname;
  std::string text;
};
struct ChatRecentEvent {
  std::vector<ChatRecentMessage> messages;  // newest first
};
struct ChatExceptionEvent {
  std::string text;
};
using ChatEvent = std::variant<ChatJoinEvent, ChatLeaveEvent, ChatMessageEvent, ChatRecentEvent, ChatExceptionEvent>;

struct ChatHandlers {
  std::function<void(const ChatJoinEvent&)> onJoin;
  std::function<void(const ChatLeaveEvent&)> onLeave;
  std::function<void(const ChatMessageEvent&)> onMessage;
  std::function<void(const ChatRecentEvent&)> onRecent;
  std::function<void(const ChatExceptionEvent&)> onException;
};
// Builders (an error text that is not empty marks the event as failed).
ChatJoinEvent MakeChatJoin(bool own, std::string nickname, std::string error = {});
ChatLeaveEvent MakeChatLeave(bool own, std::string nickname, std::string error = {});
ChatMessageEvent MakeChatMessage(std::string sender, std::string text, std::string error = {});

// Calls the handler for ev (a missing handler drops it).
void DispatchChatEvent(const ChatHandlers& h, const ChatEvent& ev);

// Every operation, for call logs and scripted answers.
enum class ServiceOp {
  ServiceInitialise,
  LatestVersion,
  GuestSignIn,
  GuestForget,
  FederatedSignIn,
  AccountExists,
  AccountLinkFederated,
  UserInfo,
  NicknameDuplicateCheck,
  NicknameCreate,
  TokenRefresh,
  ServerTime,
  OwnRows,
  InsertRow,
  UpdateRow,
  BoardScoreUpdate,
  BoardTop,
  BoardOwnRank,
  MailList,
  MailClaim,
  MailClaimAll,
  CouponUse,
  ChatChannelList,
  ChatJoin,
  ChatLeave,
  ChatSend,
  ChatPoll,
  ChatFilterOn,
  SignOut,
  Count
};
const char* ServiceOpName(ServiceOp op);

class GameService {
 public:
  virtual ~GameService() = default;

  // Client set-up.
  virtual ServiceResult ServiceInitialise(const ServiceConfig& config) = 0;
  virtual bool ServiceInitialised() const = 0;
  virtual ServiceResult LatestVersion() = 0;

  // Accounts. The guest id and the refresh token live in the client's own file, so a
  // logout that clears the save keeps the account.
  virtual ServiceResult GuestSignIn() = 0;
  virtual std::string GuestId() const = 0;  // empty before the first guest sign-in
  virtual void GuestForget() = 0;           // the next GuestSignIn makes a new account
  virtual ServiceResult FederatedSignIn(const std::string& idToken) = 0;
  virtual ServiceResult AccountExists(const std::string& idToken) = 0;         // "200" / "204"
  virtual ServiceResult AccountLinkFederated(const std::string& idToken) = 0;  // guest -> federated
  virtual ServiceResult UserInfo() = 0;
  virtual ServiceResult NicknameDuplicateCheck(const std::string& nickname) = 0;
  virtual ServiceResult NicknameCreate(const std::string& nickname) = 0;
  virtual ServiceResult TokenRefresh() = 0;
  // Ends the session on this client (the account and its rows stay).
  virtual void SignOut() = 0;

  virtual ServiceResult ServerTime() = 0;

  // Game-data tables: the signed-in account's own rows only.
  virtual ServiceResult OwnRows(const std::string& table, const Json& where = Json::object()) = 0;
  virtual ServiceResult InsertRow(const std::string& table, const Json& cells) = 0;
  virtual ServiceResult UpdateRow(const std::string& table, const std::string& rowId,
                                  const std::string& ownerId, const Json& cells) = 0;

  // Leaderboards: the score is the board's column of the account's own row of table.
  virtual ServiceResult BoardScoreUpdate(const std::string& boardId, const std::string& table,
                                         const std::string& rowId, const Json& cells) = 0;
  virtual ServiceResult BoardTop(const std::string& boardId, int limit) = 0;
  virtual ServiceResult BoardOwnRank(const std::string& boardId) = 0;

  // Administrator mail and coupons.
  virtual ServiceResult MailList(MailKind kind, int limit) = 0;
  virtual ServiceResult MailClaim(MailKind kind, const std::string& mailInDate) = 0;
  virtual ServiceResult MailClaimAll(MailKind kind) = 0;
  virtual ServiceResult CouponUse(const std::string& code) = 0;

  // Chat. Join, leave and send answer through events of a later ChatPoll.
  virtual ServiceResult ChatChannelList(const std::string& group) = 0;
  virtual ServiceResult ChatJoin(ChatChannelType type, const std::string& address, uint16_t port,
                                 const std::string& group, const std::string& channelInDate) = 0;
  virtual ServiceResult ChatLeave(ChatChannelType type) = 0;
  virtual ServiceResult ChatSend(ChatChannelType type, const std::string& text) = 0;
  virtual void SetChatHandlers(ChatHandlers handlers) = 0;
  virtual void ChatPoll() = 0;  // delivers the pending events to the handlers
  virtual void ChatFilterOn() = 0;
  // True from a successful join request until the leave; sends work in that span, also before
  // the own join event has been polled.
  virtual bool ChatConnected(ChatChannelType type) const = 0;
};

// Stands in while no service is installed: every call fails without a status. Stand-ins that
// answer a few calls derive from it.
class UnavailableService : public GameService {
 public:
  explicit UnavailableService(std::string message = "service not available") : message_(std::move(message)) {}
  ServiceResult No() const { return ServiceResult::Fail(std::nullopt, message_); }
  ServiceResult ServiceInitialise(const ServiceConfig&) override { return No(); }
  bool ServiceInitialised() const override { return false; }
  ServiceResult LatestVersion() override { return No(); }
  ServiceResult GuestSignIn() override { return No(); }
  std::string GuestId() const override { return {}; }
  void GuestForget() override {}
  ServiceResult FederatedSignIn(const std::string&) override { return No(); }
  ServiceResult AccountExists(const std::string&) override { return No(); }
  ServiceResult AccountLinkFederated(const std::string&) override { return No(); }
  ServiceResult UserInfo() override { return No(); }
  ServiceResult NicknameDuplicateCheck(const std::string&) override { return No(); }
  ServiceResult NicknameCreate(const std::string&) override { return No(); }
  ServiceResult TokenRefresh() override { return No(); }
  void SignOut() override {}
  ServiceResult ServerTime() override { return No(); }
  ServiceResult OwnRows(const std::string&, const Json&) override { return No(); }
  ServiceResult InsertRow(const std::string&, const Json&) override { return No(); }
  ServiceResult UpdateRow(const std::string&, const std::string&, const std::string&, const Json&) override {
    return No();
  }
  ServiceResult BoardScoreUpdate(const std::string&, const std::string&, const std::string&, const Json&) override {
    return No();
  }
  ServiceResult BoardTop(const std::string&, int) override { return No(); }
  ServiceResult BoardOwnRank(const std::string&) override { return No(); }
  ServiceResult MailList(MailKind, int) override { return No(); }
  ServiceResult MailClaim(MailKind, const std::string&) override { return No(); }
  ServiceResult MailClaimAll(MailKind) override { return No(); }
  ServiceResult CouponUse(const std::string&) override { return No(); }
  ServiceResult ChatChannelList(const std::string&) override { return No(); }
  ServiceResult ChatJoin(ChatChannelType, const std::string&, uint16_t, const std::string&,
                         const std::string&) override {
    return No();
  }
  ServiceResult ChatLeave(ChatChannelType) override { return No(); }
  ServiceResult ChatSend(ChatChannelType, const std::string&) override { return No(); }
  void SetChatHandlers(ChatHandlers) override {}
  void ChatPoll() override {}
  void ChatFilterOn() override {}
  bool ChatConnected(ChatChannelType) const override { return false; }

 private:
  std::string message_;
};

// The process-wide service the game uses. Without one installed, Service() gives a service
// that fails every call without a status ("service not available").
GameService& Service();
void SetService(std::unique_ptr<GameService> service);
bool HasService();
// A service that fails every call without a status, with this message.
std::unique_ptr<GameService> MakeUnavailableService(std::string message = "service not available");

// Server time texts: one UTC form, "yyyy-MM-ddTHH:mm:ssZ". The parse also takes fractional
// seconds ("...:53.250Z") and gives whole Unix seconds; nullopt for anything else.
std::string FormatServiceTime(int64_t unixSeconds);
std::optional<int64_t> ParseServiceTime(std::string_view text);
// The server time in the device's local time (month and day decide daily limits).
std::optional<DateTime> ServiceTimeToLocal(std::string_view text);
struct MonthDay {
  int month = 0, day = 0;
  friend bool operator==(const MonthDay&, const MonthDay&) = default;
};
std::optional<MonthDay> ServiceLocalMonthDay(std::string_view text);

// The text of a row's typed text cell row[column]["S"]; nullopt when missing or not text.
std::optional<std::string> CellText(const Json& row, const char* column);

}  // namespace platform
