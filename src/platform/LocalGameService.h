// The default game service: everything kept on this machine, in service.db in the data folder
// (see ServiceDb.h), with the client's guest id and refresh token in client.json beside it
// (ClientFile.h).
//
// What it guarantees, whatever the client sends:
// - the account comes from the session (the access token held by this client), never from a
//   request: rows, boards, mail claims and coupon uses are the signed-in account's only;
// - tables and columns are a fixed list; cells are checked for kind and size; values reach SQL
//   only as bound parameters;
// - nicknames follow the game's rule (2..8 UTF-16 units of a-z, A-Z, 0-9 and Hangul ㄱ..힣,
//   unique without regard to letter case), checked at creation whether or not the client
//   asked first;
// - tokens are random, kept only as SHA-256 hashes, expire after the lifetimes of the settings,
//   and are never logged or put in a message;
// - "utcTime" never goes below its last answer and follows the monotonic clock within a boot.
// Failures use the codes and texts the game's error rule knows: "401" "bad bad,accessToken"
// (no or expired session), "401" "bad refreshToken", "401" "bad customId" (unknown guest),
// "401" "bad serverStatus: maintenance", "403" "blocked user", "400" nickname texts
// ("undefined nickname", "... not be blank", "bad nickname ..."), "409" "Duplicated nickname",
// "404" for an unknown table, row, mail or coupon, "403" for another account's row, "500"/"503"
// when the database fails or stays busy.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/ClientFile.h"
#include "platform/GameService.h"
#include "platform/ServiceDb.h"

namespace platform {

struct BoardDef {
  std::string id;
  std::string table;
  std::string column;  // the score column (an integer column of table)
};

struct LocalServiceOptions {
  std::string dataDir;            // service.db and client.json live here
  std::string clientFile;         // empty: dataDir/client.json (a second client in tests)
  std::string appId;              // what ServiceInitialise must present
  std::string signatureKey;
  std::string gamesSignInKey;     // verifies desktop games sign-in id tokens
  int accessTokenSeconds = 86400;
  int refreshTokenSeconds = 30 * 86400;
  std::vector<BoardDef> boards;   // stage and damage boards
  ServiceClockSource clock;       // empty members: the defaults
  // Everything from Settings (the data folder included).
  static LocalServiceOptions FromSettings();
};

class LocalGameService final : public GameService {
 public:
  // Null when service.db cannot be opened (the report says why).
  static std::unique_ptr<LocalGameService> Open(const LocalServiceOptions& options,
                                                ServiceOpenReport* report = nullptr);
  ~LocalGameService() override;

  ServiceResult ServiceInitialise(const ServiceConfig& config) override;
  bool ServiceInitialised() const override { return initialised_; }
  ServiceResult LatestVersion() override;
  ServiceResult GuestSignIn() override;
  std::string GuestId() const override { return creds_.guestId; }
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
  void ChatFilterOn() override { chatFilter_ = true; }
  bool ChatConnected(ChatChannelType) const override { return !chatChannel_.empty(); }

  // Notices from opening (a damaged file moved aside, a damaged client file).
  const std::string& OpenMessage() const { return openMessage_; }
  ServiceDb& Db() { return *db_; }

 private:
  LocalGameService(std::unique_ptr<ServiceDb> db, LocalServiceOptions options);
  struct Session {
    int64_t account = 0;
    std::string gamerId;
  };
  // The signed-in account, or the failure to answer with.
  std::optional<ServiceResult> Authorize(Session* out);
  ServiceResult StartSession(int64_t account, std::string status = "200");
  bool SaveCreds();
  ServiceResult DbFailure(const char* what);
  ServiceResult UpdateOwnRow(const TableDef& def, const std::string& rowId, const Session& s, const Json& cells);
  const BoardDef* FindBoard(const std::string& id) const;
  Json BoardEntry(sql::Stmt& q, const TableDef& def, int64_t rank);
  Json MailEntry(sql::Stmt& q);
  bool Maintenance();

  std::unique_ptr<ServiceDb> db_;
  LocalServiceOptions options_;
  ClientFile clientFile_;
  ClientCredentials creds_;
  std::string accessToken_;  // SHA-256 of this client's access token, in memory only
  bool initialised_ = false;
  std::string openMessage_;

  ChatHandlers chatHandlers_;
  std::string chatChannel_;  // in_date of the joined channel, empty when not joined
  int64_t chatLastSeen_ = 0;
  bool chatFilter_ = false;
  std::deque<ChatEvent> chatPending_;
};

// The service the game uses: the local one over the data folder, or, when its file cannot be
// opened, one that fails every call without a status (the report says why).
std::unique_ptr<GameService> OpenDefaultGameService(const LocalServiceOptions& options,
                                                    ServiceOpenReport* report = nullptr);

// The nickname rule of the service; nullopt when nick is acceptable.
std::optional<ServiceResult> CheckNicknameRule(const std::string& nick);

}  // namespace platform
