// Scripted stand-in of the game service for tests.
//
// Without a script it behaves as a small, always-reachable service kept in memory: one
// account per sign-in kind, nicknames, own rows, boards, mail, coupons and an echoing chat
// channel, with a server clock the test sets. A test changes that in two ways:
//   Queue(op, result)   the next call of op answers result (in order; the model is untouched)
//   Stick(op, result)   every call of op answers result until Unstick(op)
// Every call is logged by name and arguments; id tokens and keys are written as "<secret>".
// Chat events (queued by the test or by join, leave and send) are delivered by ChatPoll.
#pragma once
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/GameService.h"
#include "platform/GamesSignIn.h"

namespace platform {

struct ScriptedCall {
  ServiceOp op;
  std::string args;  // arguments as text, secrets replaced
};

class ScriptedGameService final : public GameService {
 public:
  ScriptedGameService();

  // --- Script -------------------------------------------------------------
  void Queue(ServiceOp op, ServiceResult result);
  void QueueFailure(ServiceOp op, std::optional<std::string> status, std::string message);
  void Stick(ServiceOp op, ServiceResult result);
  void Unstick(ServiceOp op);
  void ClearScript();

  // --- Call log -----------------------------------------------------------
  const std::vector<ScriptedCall>& Calls() const { return calls_; }
  int CallCount(ServiceOp op) const;
  std::string CallLogText() const;  // one "Op(args)" line per call
  void ClearCalls() { calls_.clear(); }

  // --- Server clock -------------------------------------------------------
  void SetServerTime(int64_t unixSeconds) { serverTime_ = unixSeconds; }
  void AdvanceServerTime(int64_t seconds) { serverTime_ += seconds; }
  int64_t ServerNow() const { return serverTime_; }

  // --- Model ---------------------------------------------------------------
  void SetLatestVersion(int v) { latestVersion_ = v; }
  void SetGuestId(std::string id) { guestId_ = std::move(id); }
  // The signed-in account's nickname ("" = none yet).
  void SetNickname(std::string nick);
  std::string Nickname() const;
  bool SignedIn() const { return current_ >= 0; }
  // A nickname held by another account (duplicate checks answer "409").
  void TakeNickname(std::string nick) { taken_.insert(std::move(nick)); }
  // The accepted games id token and whether its account exists already.
  void SetFederatedAccountExists(bool exists) { federatedExists_ = exists; }
  // Table rows of the signed-in account (typed cells with "inDate").
  Json RowsOf(const std::string& table) const;
  void SetRows(const std::string& table, Json rows);
  // Board entries as BoardTop answers them (best first), and the own entry.
  void SetBoard(const std::string& boardId, Json entries);
  void SetOwnBoardEntry(const std::string& boardId, Json entry);  // null: none
  Json BoardScores(const std::string& boardId) const;            // what BoardScoreUpdate sent
  // Mail: expiration as Unix seconds; item codes and amounts as comma-separated texts.
  std::string AddMail(std::string title, std::string content, std::string itemIds, std::string itemEas,
                      int64_t expiresAt);
  void AddMailJson(Json mail);  // a raw entry of "postList", for malformed-mail tests
  size_t MailCount() const { return mail_.size(); }
  void AddCoupon(std::string code, std::string itemIds, std::string amounts);
  void SetChatChannels(Json rows) { chatChannels_ = std::move(rows); }
  // Events delivered by the next ChatPoll.
  void PushChatEvent(ChatEvent ev);
  // When on (the default), join, leave and send queue the events a service would send back.
  void SetChatEcho(bool on) { chatEcho_ = on; }
  const std::vector<std::string>& ChatSent() const { return chatSent_; }

  // --- GameService ---------------------------------------------------------
  ServiceResult ServiceInitialise(const ServiceConfig& config) override;
  bool ServiceInitialised() const override { return initialised_; }
  void SetInitialised(bool on) { initialised_ = on; }
  ServiceResult LatestVersion() override;
  ServiceResult GuestSignIn() override;
  std::string GuestId() const override { return guestKnown_ ? guestId_ : std::string(); }
  void GuestForget() override;
  ServiceResult FederatedSignIn(const std::string& idToken) override;
  ServiceResult AccountExists(const std::string& idToken) override;
  ServiceResult AccountLinkFederated(const std::string& idToken) override;
  ServiceResult UserInfo() override;
  ServiceResult NicknameDuplicateCheck(const std::string& nickname) override;
  ServiceResult NicknameCreate(const std::string& nickname) override;
  ServiceResult TokenRefresh() override;
  void SignOut() override;
  ServiceResult ServerTime() override;
  ServiceResult OwnRows(const std::string& table, const Json& where) override;
  ServiceResult InsertRow(const std::string& table, const Json& cells) override;
  ServiceResult UpdateRow(const std::string& table, const std::string& rowId, const std::string& ownerId,
                          const Json& cells) override;
  ServiceResult BoardScoreUpdate(const std::string& boardId, const std::string& table, const std::string& rowId,
                                 const Json& cells) override;
  ServiceResult BoardTop(const std::string& boardId, int limit) override;
  ServiceResult BoardOwnRank(const std::string& boardId) override;
  ServiceResult MailList(MailKind kind, int limit) override;
  ServiceResult MailClaim(MailKind kind, const std::string& mailInDate) override;
  ServiceResult MailClaimAll(MailKind kind) override;
  ServiceResult CouponUse(const std::string& code) override;
  ServiceResult ChatChannelList(const std::string& group) override;
  ServiceResult ChatJoin(ChatChannelType type, const std::string& address, uint16_t port, const std::string& group,
                         const std::string& channelInDate) override;
  ServiceResult ChatLeave(ChatChannelType type) override;
  ServiceResult ChatSend(ChatChannelType type, const std::string& text) override;
  void SetChatHandlers(ChatHandlers handlers) override { chatHandlers_ = std::move(handlers); }
  void ChatPoll() override;
  void ChatFilterOn() override;
  bool ChatConnected(ChatChannelType) const override { return chatConnected_; }

 private:
  struct Account {
    std::string gamerId;
    std::string nickname;
    bool federated = false;
    std::map<std::string, Json> tables;  // table -> array of rows
    std::set<std::string> usedCoupons;
  };
  // Logs the call; gives the scripted answer if one is waiting.
  std::optional<ServiceResult> Begin(ServiceOp op, std::string args);
  Account* Current();
  const Account* Current() const;
  int NewAccount(bool federated);
  std::string NextId();

  std::vector<ScriptedCall> calls_;
  std::map<ServiceOp, std::deque<ServiceResult>> queued_;
  std::map<ServiceOp, ServiceResult> sticky_;

  bool initialised_ = false;
  int64_t serverTime_ = 1767225600;  // 2026-01-01T00:00:00Z
  int latestVersion_ = 4;
  std::string guestId_ = "scripted-guest";
  bool guestKnown_ = false;
  int guestAccount_ = -1;
  int federatedAccount_ = -1;
  bool federatedExists_ = false;
  int current_ = -1;
  std::vector<Account> accounts_;
  std::set<std::string> taken_;
  int64_t idCounter_ = 0;

  std::map<std::string, Json> boards_;
  std::map<std::string, Json> ownBoardEntry_;
  std::map<std::string, Json> boardScores_;
  Json mail_ = Json::array();
  std::map<std::string, std::pair<std::string, std::string>> coupons_;

  Json chatChannels_;
  bool chatEcho_ = true;
  bool chatConnected_ = false;
  std::deque<ChatEvent> chatEvents_;
  ChatHandlers chatHandlers_;
  std::vector<std::string> chatSent_;
};

// Scripted games sign-in: Authenticate answers on the next Poll with the scripted outcome.
class ScriptedGamesSignIn final : public GamesSignIn {
 public:
  void SetUser(std::string userName, std::string idToken) {
    userName_ = std::move(userName);
    idToken_ = std::move(idToken);
  }
  void SetAuthenticated(bool on) { authenticated_ = on; }
  void SetNextAnswer(bool success) { nextAnswer_ = success; }
  // While held, answers wait (a slow platform dialog); Release lets the next Poll deliver them.
  void Hold(bool on) { held_ = on; }
  int AuthenticateCalls() const { return authenticateCalls_; }
  size_t PendingAnswers() const { return pending_.size(); }
  const GamesSignInConfig& Config() const { return config_; }
  bool Active() const { return active_; }

  void Configure(const GamesSignInConfig& config) override { config_ = config; }
  void Activate() override { active_ = true; }
  bool IsAuthenticated() const override { return authenticated_; }
  void Authenticate(Answer answer) override;
  // Polled every frame; most frames have nothing due.
  void Poll() override {
    if (!held_ && !pending_.empty()) AnswerDue();
  }
  std::string IdToken() const override { return authenticated_ ? idToken_ : std::string(); }
  std::string UserName() const override { return authenticated_ ? userName_ : std::string(); }
  void SignOut() override { authenticated_ = false; }

 private:
  void AnswerDue();
  std::string userName_ = "scripted-player";
  std::string idToken_ = "scripted-id-token";
  bool authenticated_ = false;
  bool nextAnswer_ = true;
  bool held_ = false;
  bool active_ = false;
  int authenticateCalls_ = 0;
  GamesSignInConfig config_;
  std::vector<std::pair<Answer, bool>> pending_;
};

}  // namespace platform
