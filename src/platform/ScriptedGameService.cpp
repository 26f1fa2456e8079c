// Scripted game service and games sign-in for tests: an in-memory model answering like the
// service, with queued or sticky answers in front of it and a call log without secrets.
#include "platform/ScriptedGameService.h"

#include "platform/Text.h"

namespace platform {
namespace {

// Plays a game service and a games sign-in from memory. Most service calls first go through Begin,
// which logs them and may hand back a scripted answer; otherwise the method checks for a signed-in
// account and then reads or changes the model. Accounts live in one vector and are referred to by
// index, with -1 for none, and the current index decides whose nickname, rows and used coupons a
// call touches. Boards, mail and the chat state are shared by all accounts. Chat events and
// sign-in answers are collected first and reach their handlers only from a later poll.
constexpr const char* kSecret = "<secret>";

ServiceResult NotSignedIn() { return ServiceResult::Fail("401", "bad bad,accessToken"); }

// Typed cells from a cells object; nullopt when a value is neither text nor integer.
std::optional<Json> TypedCells(const Json& cells) {
  // Turns plain cells into the typed form that rows are stored in: {"score": 12, "name": "a"}
  // becomes {"score": {"N": "12"}, "name": {"S": "a"}}. Integers are kept as decimal text. One
  // fraction, boolean, null or nested value refuses the whole object, so no row is ever half
  // written.
  if (!cells.is_object()) return std::nullopt;
  Json out = Json::object();
  for (auto it = cells.begin(); it != cells.end(); ++it) {
    // Callers may not supply these keys. InsertRow adds the row id under "inDate" itself after
    // this check, and UpdateRow finds rows by it, so an update cannot change a row's id.
    if (it.key() == "inDate" || it.key() == "owner") return std::nullopt;
    if (it.value().is_string())
      out[it.key()] = Json{{"S", it.value().get<std::string>()}};
    else if (it.value().is_number_integer())
      out[it.key()] = Json{{"N", std::to_string(it.value().get<int64_t>())}};
    else
      return std::nullopt;
  }
  return out;
}

}  // namespace

ScriptedGameService::ScriptedGameService() {
  chatChannels_ = Json::array({Json{{"serverAddress", "127.0.0.1"}, {"serverPort", 7000}, {"inDate", "chat-1"}}});
}

void ScriptedGameService::Queue(ServiceOp op, ServiceResult result) { queued_[op].push_back(std::move(result)); }
void ScriptedGameService::QueueFailure(ServiceOp op, std::optional<std::string> status, std::string message) {
  Queue(op, ServiceResult::Fail(std::move(status), std::move(message)));
}
void ScriptedGameService::Stick(ServiceOp op, ServiceResult result) { sticky_[op] = std::move(result); }
void ScriptedGameService::Unstick(ServiceOp op) { sticky_.erase(op); }
// Drops queued and sticky answers only; the model and the call log stay as they are.
void ScriptedGameService::ClearScript() {
  queued_.clear();
  sticky_.clear();
}

int ScriptedGameService::CallCount(ServiceOp op) const {
  int n = 0;
  for (const auto& c : calls_) n += c.op == op;
  return n;
}

std::string ScriptedGameService::CallLogText() const {
  std::string s;
  for (const auto& c : calls_) {
    s += ServiceOpName(c.op);
    s += '(';
    s += c.args;
    s += ")\n";
  }
  return s;
}

// Logs before choosing an answer, so scripted calls are counted too. Callers must replace secrets
// in args themselves, as the text is stored unchanged. A queued answer wins over a sticky one and
// is used up: after Stick(op, A) and Queue(op, B), the calls answer B, A, A. Without either,
// nullopt tells the caller to use the model.
std::optional<ServiceResult> ScriptedGameService::Begin(ServiceOp op, std::string args) {
  calls_.push_back({op, std::move(args)});
  auto q = queued_.find(op);
  // A deque that has been used up stays in the map, so finding the key does not yet mean that an
  // answer waits.
  if (q != queued_.end() && !q->second.empty()) {
    ServiceResult r = std::move(q->second.front());
    q->second.pop_front();
    return r;
  }
  auto s = sticky_.find(op);
  if (s != sticky_.end()) return s->second;
  return std::nullopt;
}

// The pointer goes into accounts_ and is invalid once NewAccount grows the vector. Keep the index,
// not the pointer, across anything that may create an account.
ScriptedGameService::Account* ScriptedGameService::Current() {
  return current_ >= 0 ? &accounts_[static_cast<size_t>(current_)] : nullptr;
}
const ScriptedGameService::Account* ScriptedGameService::Current() const {
  return current_ >= 0 ? &accounts_[static_cast<size_t>(current_)] : nullptr;
}

// Accounts, rows and mail draw from the same counter, so no two of them share an id. In a fresh
// service the first guest gets "scripted-1" and its first inserted row "scripted-2".
std::string ScriptedGameService::NextId() { return "scripted-" + std::to_string(++idCounter_); }

int ScriptedGameService::NewAccount(bool federated) {
  Account a;
  a.gamerId = NextId();
  a.federated = federated;
  accounts_.push_back(std::move(a));
  return static_cast<int>(accounts_.size()) - 1;
}

void ScriptedGameService::SetNickname(std::string nick) {
  // Lets a test set up data without signing in first: a new guest account becomes the current one.
  // The comma keeps both assignments under the if.
  if (!Current()) current_ = guestAccount_ = NewAccount(false), guestKnown_ = true;
  Current()->nickname = std::move(nick);
}

std::string ScriptedGameService::Nickname() const { return Current() ? Current()->nickname : std::string(); }

// Gives a copy, and an empty array both when signed out and for an unknown table, so callers can
// iterate without a check.
Json ScriptedGameService::RowsOf(const std::string& table) const {
  const Account* a = Current();
  if (!a) return Json::array();
  auto it = a->tables.find(table);
  return it == a->tables.end() ? Json::array() : it->second;
}

void ScriptedGameService::SetRows(const std::string& table, Json rows) {
  if (!Current()) current_ = guestAccount_ = NewAccount(false), guestKnown_ = true;
  Current()->tables[table] = std::move(rows);
}

void ScriptedGameService::SetBoard(const std::string& boardId, Json entries) { boards_[boardId] = std::move(entries); }
void ScriptedGameService::SetOwnBoardEntry(const std::string& boardId, Json entry) {
  ownBoardEntry_[boardId] = std::move(entry);
}
Json ScriptedGameService::BoardScores(const std::string& boardId) const {
  auto it = boardScores_.find(boardId);
  return it == boardScores_.end() ? Json() : it->second;
}

// The item texts are stored as given in a single "items" entry, so "1,2" with "10,5" remains two
// comma-separated texts and is not split here. The returned id is the mail's "inDate", which
// MailClaim expects.
std::string ScriptedGameService::AddMail(std::string title, std::string content, std::string itemIds,
                                         std::string itemEas, int64_t expiresAt) {
  std::string id = NextId();
  mail_.push_back(Json{{"title", std::move(title)},
                       {"content", std::move(content)},
                       {"inDate", id},
                       {"expirationDate", FormatServiceTime(expiresAt)},
                       {"items", Json::array({Json{{"item", Json{{"itemID", std::move(itemIds)},
                                                                  {"itemEA", std::move(itemEas)}}}}})}});
  return id;
}

void ScriptedGameService::AddMailJson(Json mail) { mail_.push_back(std::move(mail)); }

void ScriptedGameService::AddCoupon(std::string code, std::string itemIds, std::string amounts) {
  coupons_[std::move(code)] = {std::move(itemIds), std::move(amounts)};
}

// --- GameService -------------------------------------------------------------

ServiceResult ScriptedGameService::ServiceInitialise(const ServiceConfig& config) {
  if (auto r = Begin(ServiceOp::ServiceInitialise, "appId=" + config.appId + ", key=" + kSecret)) {
    // A scripted success has to leave the same state as a real one, or ServiceInitialised() would
    // contradict the answer. A scripted failure leaves the flag unchanged.
    if (r->success) initialised_ = true;
    return *r;
  }
  initialised_ = true;
  return ServiceResult::Ok();
}

ServiceResult ScriptedGameService::LatestVersion() {
  if (auto r = Begin(ServiceOp::LatestVersion, "")) return *r;
  return ServiceResult::Ok(Json{{"version", std::to_string(latestVersion_)}});
}

ServiceResult ScriptedGameService::GuestSignIn() {
  if (auto r = Begin(ServiceOp::GuestSignIn, "")) {
    // Signs in for a scripted success as well, because the calls that follow look for a current
    // account. An existing guest account is reused with its rows and nickname.
    if (r->success) {
      if (guestAccount_ < 0) guestAccount_ = NewAccount(false);
      guestKnown_ = true;
      current_ = guestAccount_;
    }
    return *r;
  }
  if (guestAccount_ < 0) guestAccount_ = NewAccount(false);
  guestKnown_ = true;
  current_ = guestAccount_;
  return ServiceResult::Ok();
}

void ScriptedGameService::GuestForget() {
  calls_.push_back({ServiceOp::GuestForget, ""});
  // Compare before guestAccount_ is reset. Only a player who is on the guest account gets signed
  // out; one on the federated account stays signed in.
  if (current_ == guestAccount_) current_ = -1;
  guestAccount_ = -1;
  guestKnown_ = false;
  // The next guest has a different id: "scripted-guest" becomes "scripted-guest-new". The old
  // account stays in accounts_, since erasing it would shift the other indices, and its nickname
  // still counts as a duplicate.
  guestId_ += "-new";
}

ServiceResult ScriptedGameService::FederatedSignIn(const std::string& idToken) {
  // Shared by the scripted and the modelled success. The account is created at the first sign-in,
  // even if SetFederatedAccountExists(true) was called earlier, because that call sets only the
  // flag.
  auto signIn = [&] {
    if (federatedAccount_ < 0) federatedAccount_ = NewAccount(true);
    federatedExists_ = true;
    current_ = federatedAccount_;
  };
  // An empty token is logged as empty, so the log still shows whether a token was passed.
  if (auto r = Begin(ServiceOp::FederatedSignIn, idToken.empty() ? "" : kSecret)) {
    if (r->success) signIn();
    return *r;
  }
  if (idToken.empty()) return ServiceResult::Fail("400", "bad federationToken");
  signIn();
  return ServiceResult::Ok();
}

ServiceResult ScriptedGameService::AccountExists(const std::string& idToken) {
  if (auto r = Begin(ServiceOp::AccountExists, idToken.empty() ? "" : kSecret)) return *r;
  if (idToken.empty()) return ServiceResult::Fail("400", "bad federationToken");
  // Both cases are built with Ok, so callers have to read the status: "200" for an existing
  // account, "204" for none. Being signed in is not required.
  return ServiceResult::Ok(Json::object(), federatedExists_ ? "200" : "204");
}

ServiceResult ScriptedGameService::AccountLinkFederated(const std::string& idToken) {
  if (auto r = Begin(ServiceOp::AccountLinkFederated, idToken.empty() ? "" : kSecret)) return *r;
  Account* a = Current();
  if (!a) return NotSignedIn();
  // Checked after the sign-in check and before any change, so a refused link leaves the account as
  // it was.
  if (federatedExists_) return ServiceResult::Fail("409", "Duplicated federationId");
  a->federated = true;
  // Linking moves no data; the same account is reached through another index. With a guest at
  // index 0, federatedAccount_ becomes 0 and guestAccount_ becomes -1, so the next GuestSignIn
  // creates a separate account instead of reopening the linked one.
  federatedAccount_ = current_;
  federatedExists_ = true;
  if (guestAccount_ == current_) guestAccount_ = -1;
  return ServiceResult::Ok();
}

ServiceResult ScriptedGameService::UserInfo() {
  if (auto r = Begin(ServiceOp::UserInfo, "")) return *r;
  const Account* a = Current();
  if (!a) return NotSignedIn();
  Json row{{"gamerId", a->gamerId}, {"inDate", a->gamerId}};
  // The key is left out until a nickname exists, so callers must handle a row without it.
  if (!a->nickname.empty()) row["nickname"] = a->nickname;
  return ServiceResult::Ok(Json{{"row", row}});
}

ServiceResult ScriptedGameService::NicknameDuplicateCheck(const std::string& nickname) {
  if (auto r = Begin(ServiceOp::NicknameDuplicateCheck, nickname)) return *r;
  if (!Current()) return NotSignedIn();
  for (const auto& a : accounts_)
    if (a.nickname == nickname) return ServiceResult::Fail("409", "Duplicated nickname, 중복된 닉네임입니다");
  if (taken_.count(nickname)) return ServiceResult::Fail("409", "Duplicated nickname, 중복된 닉네임입니다");
  return ServiceResult::Ok(Json::object(), "204");
}

ServiceResult ScriptedGameService::NicknameCreate(const std::string& nickname) {
  if (auto r = Begin(ServiceOp::NicknameCreate, nickname)) {
    // A scripted success stores the name without the duplicate checks below.
    if (r->success && Current()) Current()->nickname = nickname;
    return *r;
  }
  Account* a = Current();
  if (!a) return NotSignedIn();
  // The account's own entry is skipped by address, so setting the name it already has succeeds.
  for (const auto& other : accounts_)
    if (&other != a && other.nickname == nickname) return ServiceResult::Fail("409", "Duplicated nickname");
  if (taken_.count(nickname)) return ServiceResult::Fail("409", "Duplicated nickname");
  a->nickname = nickname;
  return ServiceResult::Ok(Json::object(), "204");
}

ServiceResult ScriptedGameService::TokenRefresh() {
  if (auto r = Begin(ServiceOp::TokenRefresh, "")) return *r;
  if (!Current()) return ServiceResult::Fail("401", "bad refreshToken");
  return ServiceResult::Ok();
}

void ScriptedGameService::SignOut() {
  calls_.push_back({ServiceOp::SignOut, ""});
  // Only the current index is cleared. The guest and federated indices remain, so signing in again
  // returns to the same account and its data.
  current_ = -1;
}

ServiceResult ScriptedGameService::ServerTime() {
  if (auto r = Begin(ServiceOp::ServerTime, "")) return *r;
  return ServiceResult::Ok(Json{{"utcTime", FormatServiceTime(serverTime_)}});
}

ServiceResult ScriptedGameService::OwnRows(const std::string& table, const Json& where) {
  // The filter appears in the log only; the model answers with all rows of the table.
  if (auto r = Begin(ServiceOp::OwnRows, table + (where.empty() ? "" : ", " + DumpJson(where)))) return *r;
  if (!Current()) return NotSignedIn();
  return ServiceResult::Ok(Json{{"rows", RowsOf(table)}});
}

ServiceResult ScriptedGameService::InsertRow(const std::string& table, const Json& cells) {
  if (auto r = Begin(ServiceOp::InsertRow, table + ", " + DumpJson(cells))) {
    // A scripted success may carry the new id in its body alone. Copying it to rowId lets callers
    // read the id from one place, as with the modelled answer.
    if (r->success && r->rowId.empty()) r->rowId = JsonString(r->body, "inDate");
    return *r;
  }
  Account* a = Current();
  if (!a) return NotSignedIn();
  auto typed = TypedCells(cells);
  if (!typed) return ServiceResult::Fail("400", "bad cells");
  // Drawn after the cells are accepted, so a refused insert uses up no id.
  std::string id = NextId();
  (*typed)["inDate"] = Json{{"S", id}};
  (*typed)["owner_inDate"] = Json{{"S", a->gamerId}};
  // The first access to a table creates a null value, and push_back needs an array. Anything else
  // that SetRows stored in its place is replaced as well.
  Json& rows = a->tables[table];
  if (!rows.is_array()) rows = Json::array();
  rows.push_back(*typed);
  ServiceResult ok = ServiceResult::Ok(Json{{"inDate", id}});
  ok.rowId = id;
  return ok;
}

ServiceResult ScriptedGameService::UpdateRow(const std::string& table, const std::string& rowId,
                                             const std::string& ownerId, const Json& cells) {
  if (auto r = Begin(ServiceOp::UpdateRow, table + ", " + rowId + ", " + ownerId + ", " + DumpJson(cells))) return *r;
  Account* a = Current();
  if (!a) return NotSignedIn();
  auto typed = TypedCells(cells);
  if (!typed) return ServiceResult::Fail("400", "bad cells");
  // Only the current account's tables are searched, so another player's row answers "404".
  auto it = a->tables.find(table);
  if (it != a->tables.end()) {
    for (auto& row : it->second) {
      if (row.is_object() && row.contains("inDate") && row["inDate"].value("S", "") == rowId) {
        // Ownership is tested once the row is found. A wrong ownerId therefore gives "403" for an
        // existing row but "404" for an unknown one.
        if (ownerId != a->gamerId) return ServiceResult::Fail("403", "forbidden, not the row's owner");
        // Merges by key: cells that are not named keep their values, and new names are added.
        for (auto c = typed->begin(); c != typed->end(); ++c) row[c.key()] = c.value();
        return ServiceResult::Ok();
      }
    }
  }
  return ServiceResult::Fail("404", "row not found");
}

ServiceResult ScriptedGameService::BoardScoreUpdate(const std::string& boardId, const std::string& table,
                                                    const std::string& rowId, const Json& cells) {
  if (auto r = Begin(ServiceOp::BoardScoreUpdate, boardId + ", " + table + ", " + rowId + ", " + DumpJson(cells)))
    return *r;
  if (!Current()) return NotSignedIn();
  // Replaces everything sent to this board before and keeps the plain cells; BoardOwnRank adds the
  // types. The table and row id are only logged.
  boardScores_[boardId] = cells;
  return ServiceResult::Ok();
}

ServiceResult ScriptedGameService::BoardTop(const std::string& boardId, int limit) {
  if (auto r = Begin(ServiceOp::BoardTop, boardId + ", " + std::to_string(limit))) return *r;
  Json rows = Json::array();
  auto it = boards_.find(boardId);
  if (it != boards_.end() && it->second.is_array())
    for (const auto& e : it->second)
      if (static_cast<int>(rows.size()) < limit) rows.push_back(e);
  return ServiceResult::Ok(Json{{"rows", rows}});
}

ServiceResult ScriptedGameService::BoardOwnRank(const std::string& boardId) {
  if (auto r = Begin(ServiceOp::BoardOwnRank, boardId)) return *r;
  const Account* a = Current();
  if (!a) return NotSignedIn();
  auto own = ownBoardEntry_.find(boardId);
  // An entry set by the test goes before a sent score. A null entry means unranked and answers
  // success without "rows", the same as a board that has received no score.
  if (own != ownBoardEntry_.end()) {
    if (own->second.is_null()) return ServiceResult::Ok();
    return ServiceResult::Ok(Json{{"rows", Json::array({own->second})}});
  }
  auto sent = boardScores_.find(boardId);
  if (sent == boardScores_.end()) return ServiceResult::Ok();
  // Builds an entry from the last sent score, always at rank 1. Sending {"power": 50} gives both
  // "power" and "score" as {"N": "50"}. With several integer cells, the last one visited becomes
  // the score. Cells that cannot be typed leave the score at "0".
  Json entry{{"nickname", Json{{"S", a->nickname}}}, {"rank", Json{{"N", "1"}}}, {"score", Json{{"N", "0"}}}};
  if (auto typed = TypedCells(sent->second)) {
    for (auto c = typed->begin(); c != typed->end(); ++c) {
      entry[c.key()] = c.value();
      if (c.value().contains("N")) entry["score"] = c.value();
    }
  }
  return ServiceResult::Ok(Json{{"rows", Json::array({entry})}});
}

ServiceResult ScriptedGameService::MailList(MailKind, int limit) {
  if (auto r = Begin(ServiceOp::MailList, "admin, " + std::to_string(limit))) return *r;
  if (!Current()) return NotSignedIn();
  Json list = Json::array();
  for (const auto& m : mail_)
    if (static_cast<int>(list.size()) < limit) list.push_back(m);
  return ServiceResult::Ok(Json{{"postList", list}});
}

ServiceResult ScriptedGameService::MailClaim(MailKind, const std::string& mailInDate) {
  if (auto r = Begin(ServiceOp::MailClaim, "admin, " + mailInDate)) return *r;
  if (!Current()) return NotSignedIn();
  for (auto it = mail_.begin(); it != mail_.end(); ++it) {
    // Raw entries from AddMailJson need not be objects, so the type is tested before the id is
    // read.
    if (it->is_object() && it->value("inDate", "") == mailInDate) {
      Json items = it->value("items", Json::array());
      // Copy the mail before erasing it, because the erase invalidates the iterator. A claimed
      // mail is gone, so claiming it again answers "404".
      Json claimed = Json::array({*it});
      mail_.erase(it);
      return ServiceResult::Ok(Json{{"items", items}, {"postList", claimed}});
    }
  }
  return ServiceResult::Fail("404", "post not found");
}

ServiceResult ScriptedGameService::MailClaimAll(MailKind) {
  if (auto r = Begin(ServiceOp::MailClaimAll, "admin")) return *r;
  if (!Current()) return NotSignedIn();
  // An empty mailbox is a failure here, whereas MailList answers it with an empty list.
  if (mail_.empty()) return ServiceResult::Fail("404", "post not found");
  Json claimed = mail_;
  mail_ = Json::array();
  return ServiceResult::Ok(Json{{"postList", claimed}});
}

ServiceResult ScriptedGameService::CouponUse(const std::string& code) {
  if (auto r = Begin(ServiceOp::CouponUse, code)) return *r;
  Account* a = Current();
  if (!a) return NotSignedIn();
  auto it = coupons_.find(code);
  if (it == coupons_.end()) return ServiceResult::Fail("404", "coupon not found");
  // Use is recorded per account: a second try by the same player answers "409", while another
  // account can still redeem the code. Unknown codes have already been refused.
  if (a->usedCoupons.count(code)) return ServiceResult::Fail("409", "Already used coupon");
  a->usedCoupons.insert(code);
  Json item{{"name", "coupon"}, {"itemID", it->second.first}, {"amount", it->second.second}};
  return ServiceResult::Ok(Json{{"itemObject", Json::array({Json{{"item", item}}})}});
}

ServiceResult ScriptedGameService::ChatChannelList(const std::string& group) {
  if (auto r = Begin(ServiceOp::ChatChannelList, group)) return *r;
  if (!Current()) return NotSignedIn();
  // Any other group is a success with no channels, not an error.
  if (group != "Server_01") return ServiceResult::Ok(Json{{"rows", Json::array()}});
  return ServiceResult::Ok(Json{{"rows", chatChannels_}});
}

ServiceResult ScriptedGameService::ChatJoin(ChatChannelType, const std::string& address, uint16_t port,
                                            const std::string& group, const std::string& channelInDate) {
  // A scripted answer returns before the connection flag and the echo, so even a scripted success
  // connects nobody by itself. A test can then push the join event and let ChatPoll connect.
  if (auto r = Begin(ServiceOp::ChatJoin, address + ":" + std::to_string(port) + ", " + group + ", " + channelInDate))
    return *r;
  if (!Current()) return NotSignedIn();
  // Like the local service: sending works from the join request on; the event follows.
  chatConnected_ = true;
  if (chatEcho_) chatEvents_.push_back(MakeChatJoin(true, Current()->nickname));
  return ServiceResult::Ok();
}

ServiceResult ScriptedGameService::ChatLeave(ChatChannelType) {
  if (auto r = Begin(ServiceOp::ChatLeave, "")) return *r;
  // Leaving while not connected still succeeds, but the leave event is queued only if there was a
  // connection to end.
  bool was = chatConnected_;
  chatConnected_ = false;
  if (chatEcho_ && was) chatEvents_.push_back(MakeChatLeave(true, Nickname()));
  return ServiceResult::Ok();
}

ServiceResult ScriptedGameService::ChatSend(ChatChannelType, const std::string& text) {
  if (auto r = Begin(ServiceOp::ChatSend, text)) return *r;
  // The check is on the connection, not on the account. This failure carries no status, unlike the
  // model's other refusals.
  if (!chatConnected_) return ServiceResult::Fail(std::nullopt, "chat not connected");
  chatSent_.push_back(text);
  if (chatEcho_) chatEvents_.push_back(MakeChatMessage(Nickname(), text));
  return ServiceResult::Ok();
}

void ScriptedGameService::ChatPoll() {
  calls_.push_back({ServiceOp::ChatPoll, ""});
  // Events raised by the handlers wait for the next poll.
  std::deque<ChatEvent> due;
  // Taking the whole queue first keeps the loop valid when a handler sends, joins or leaves, since
  // those calls append to chatEvents_. A handler that replies to each message gets its echo in the
  // next poll rather than looping in this one.
  due.swap(chatEvents_);
  for (const auto& ev : due) {
    // The flag changes before the event is dispatched, so a handler that asks ChatConnected() sees
    // the new state. A failed join or another player's event does not touch it.
    if (auto* j = std::get_if<ChatJoinEvent>(&ev); j && j->own && !j->error.isError) chatConnected_ = true;
    if (auto* l = std::get_if<ChatLeaveEvent>(&ev); l && l->own) chatConnected_ = false;
    DispatchChatEvent(chatHandlers_, ev);
  }
}

void ScriptedGameService::ChatFilterOn() { calls_.push_back({ServiceOp::ChatFilterOn, ""}); }

// --- Games sign-in -----------------------------------------------------------

void ScriptedGamesSignIn::Authenticate(Answer answer) {
  ++authenticateCalls_;
  // The outcome is fixed at the time of the request; a later SetNextAnswer affects only later
  // requests.
  pending_.emplace_back(std::move(answer), nextAnswer_);
}

void ScriptedGamesSignIn::AnswerDue() {
  // The list is emptied before any callback runs. An answer that calls Authenticate again
  // therefore adds to a fresh list and is served by a later Poll.
  auto due = std::move(pending_);
  pending_.clear();
  for (auto& [answer, success] : due) {
    // Set before the callback, so it can already read IdToken() and UserName(), which are empty
    // until then. A failed answer does not sign out a user who was authenticated earlier.
    if (success) authenticated_ = true;
    if (answer) answer(success);
  }
}

// Out of line: inlined into a caller, GCC 12 takes the moved variant's other alternatives for
// uninitialised.
void ScriptedGameService::PushChatEvent(ChatEvent ev) { chatEvents_.push_back(std::move(ev)); }

}  // namespace platform
