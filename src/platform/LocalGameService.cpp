// Local game service over service.db. Index:
//   helpers        results, cell checks, row and entry JSON
//   set-up         Open, ServiceInitialise, LatestVersion, ServerTime
//   accounts       sessions, guest and federated sign-in, user info, nicknames, refresh
//   rows           OwnRows, InsertRow, UpdateRow
//   boards         BoardScoreUpdate, BoardTop, BoardOwnRank
//   mail, coupons  MailList, MailClaim, MailClaimAll, CouponUse
//   chat           the "Server_01" channel; events wait for ChatPoll
#include "platform/LocalGameService.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/DesktopGamesSignIn.h"
#include "platform/Log.h"
#include "platform/Secure.h"
#include "platform/Settings.h"
#include "platform/Text.h"

namespace platform {
namespace {

// Plays the part of an online game back end on a SQLite file, answering calls with a status and
// JSON. ServiceInitialise must succeed first; a sign-in then runs StartSession, which leaves the
// access token's hash in accessToken_ and the refresh token in creds_. Calls on account data go
// through Authorize, which turns that hash into a Session whose account id and gamerId scope the
// SQL. Writes that belong together share one sql::Tx, and an early return leaves it uncommitted.
// Chat calls queue events in chatPending_, and handlers run only from ChatPoll.
constexpr size_t kMaxIdBytes = 64;
constexpr size_t kMaxChatBytes = 2048;
constexpr int kChatKeep = 1000;
constexpr int kChatRecent = 20;

ServiceResult Fail(std::optional<std::string> status, std::string message) {
  return ServiceResult::Fail(std::move(status), std::move(message));
}
// The status is nullopt here, not a code, because the call was refused before it counted as an
// answer from the service. ChatSend does the same when no channel is joined.
ServiceResult NotInitialised() { return Fail(std::nullopt, "service not initialised"); }
ServiceResult BadAccessToken() { return Fail("401", "bad bad,accessToken"); }
ServiceResult Blocked() { return Fail("403", "blocked user"); }
ServiceResult Maintenance401() { return Fail("401", "bad serverStatus: maintenance"); }

// Strict check: besides malformed sequences it refuses overlong forms, surrogates and code points
// above U+10FFFF. An empty string is valid.
bool ValidUtf8(std::string_view s) {
  size_t i = 0, n = s.size();
  while (i < n) {
    // Saves are mostly ASCII: skip eight such bytes at a time.
    while (i + 8 <= n) {
      // Copied with memcpy because s.data() + i need not be aligned for a 64-bit read. The mask is
      // the same for every byte, so byte order does not matter.
      uint64_t w;
      std::memcpy(&w, s.data() + i, 8);
      // A set high bit in one of the eight bytes means a non-ASCII character is near; the code
      // below then goes one character at a time until a whole ASCII block fits again.
      if (w & 0x8080808080808080ull) break;
      i += 8;
    }
    // The block skip can land exactly on the end, for example with 16 ASCII bytes, and s[i] would
    // then lie past the text.
    if (i >= n) break;
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    uint32_t cp;
    if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07;
    else return false;
    // A sequence cut off by the end of the text is invalid, and this also keeps the loop below
    // inside the buffer.
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Each length must be needed for its value: C0 80 decodes to 0, which fits one byte, so it is
    // refused as overlong. The last two tests drop values beyond Unicode and UTF-16 surrogate
    // halves.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

// May come back empty when no random bytes are available; InsertRow tests for that before it uses
// the id.
std::string NewId() { return RandomHex(12); }

// Built by assignment: an initializer list would copy a large cell once more.
Json TextCell(std::string v) {
  Json c = Json::object();
  c["S"] = std::move(v);
  return c;
}
Json NumberCell(int64_t v) {
  // The number travels as decimal text, so 42 becomes {"N":"42"} and the whole 64-bit range
  // survives readers that hold JSON numbers as doubles.
  Json c = Json::object();
  c["N"] = std::to_string(v);
  return c;
}
Json Body(const char* key, Json value) {
  Json b = Json::object();
  b[key] = std::move(value);
  return b;
}

// Column list of a table in its fixed order, as SQL identifiers.
std::string ColumnList(const TableDef& def, const char* prefix = "") {
  // Each name brings its own leading comma, so the result must follow at least one other column:
  // with prefix "r." a column x gives , r."x". A def without columns adds nothing and the SQL
  // stays valid.
  std::string s;
  for (const auto& c : def.columns) s += std::string(", ") + prefix + "\"" + c.name + "\"";
  return s;
}
// Built from the table definition, not from the caller's string, so callers reach only tables that
// FindServiceTable knows.
std::string RowTable(const TableDef& def) { return std::string("\"rows_") + def.name + "\""; }

// Reads the def's columns from q starting at column `first` into obj.
void ReadCells(sql::Stmt& q, const TableDef& def, int first, Json& obj) {
  for (size_t i = 0; i < def.columns.size(); ++i) {
    int col = first + static_cast<int>(i);
    // A NULL column is left out of obj altogether, so a reader sees a missing key and not an empty
    // cell.
    if (q.IsNull(col)) continue;
    const ColumnDef& c = def.columns[i];
    obj[c.name] = c.kind == 'N' ? NumberCell(q.Int(col)) : TextCell(q.Text(col));
  }
}

// Checks cells against the table; on success *present lists the def's columns given, in order.
std::optional<ServiceResult> CheckCells(const TableDef& def, const Json& cells, std::vector<const ColumnDef*>* present) {
  // An empty object is refused as well, so the callers that build SQL from *present have at least
  // one column to write.
  if (!cells.is_object() || cells.empty()) return Fail("400", "bad cells, an object of columns expected");
  // Unknown keys are refused before any value is looked at. The loop below walks the def, not the
  // cells, and would pass over them silently.
  for (auto it = cells.begin(); it != cells.end(); ++it)
    if (!def.Column(it.key())) return Fail("400", std::string("bad column, not a column of ") + def.name);
  present->clear();
  // Walking the def fixes the order of *present whatever order the caller used, so the same set of
  // columns gives the same SQL text each time.
  for (const auto& c : def.columns) {
    auto it = cells.find(c.name);
    if (it == cells.end()) continue;
    if (c.kind == 'S') {
      if (!it->is_string()) return Fail("400", std::string("bad ") + c.name + ", text expected");
      const std::string& v = it->get_ref<const std::string&>();
      if (v.size() > c.maxBytes) return Fail("400", std::string("bad ") + c.name + ", too long");
      if (!ValidUtf8(v)) return Fail("400", std::string("bad ") + c.name + ", not UTF-8 text");
    } else {
      // is_number_integer also holds for unsigned values, so those above INT64_MAX need their own
      // test: 9223372036854775808 is refused here, since BindCell reads the value as int64_t.
      // Fractions such as 1.5 fail the first half.
      bool ok = it->is_number_integer() &&
                !(it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX));
      if (!ok) return Fail("400", std::string("bad ") + c.name + ", a 64-bit integer expected");
    }
    // Points into def.columns, so the list is good only as long as the table definition lives.
    present->push_back(&c);
  }
  return std::nullopt;
}

void BindCell(sql::Stmt& q, int index, const ColumnDef& c, const Json& cells) {
  // Relies on CheckCells having passed for the same cells: at() throws on a missing key, and
  // get_ref throws on a value that is not text.
  const Json& v = cells.at(c.name);
  if (c.kind == 'S')
    q.Bind(index, v.get_ref<const std::string&>());
  else
    q.Bind(index, v.get<int64_t>());
}

// Runs one operation: exceptions and statements that could not be prepared become a "500",
// and no statement stays open after it.
template <class F>
ServiceResult Guarded(ServiceDb& db, const char* op, F&& f) {
  ServiceResult r;
  try {
    r = f();
  } catch (const std::exception& e) {
    LogError(std::string("local service: ") + op + " failed: " + e.what());
    r = Fail("500", "local service error");
  }
  // Tested after f whatever it answered, so even a result that looks like a success is replaced
  // when one of its statements could not be prepared.
  if (db.PrepareFailed()) {
    LogError(std::string("local service: ") + op + " failed: the service file does not have the expected shape");
    r = Fail("500", "local service error");
  }
  // Reached on both the normal and the exception path. By now f has returned, so its sql::Tx is
  // gone and everything the result needs has been copied out of the statements.
  db.EndCall();
  return r;
}

}  // namespace

// Returns nullopt when the name is acceptable. The checks run from broad to narrow, so the caller
// gets the first reason that applies.
std::optional<ServiceResult> CheckNicknameRule(const std::string& nick) {
  if (nick.empty() || !ValidUtf8(nick)) return Fail("400", "undefined nickname");
  // The pattern below would refuse these too; looking for them first gives blanks their own
  // message. The last two entries are the UTF-8 forms of the no-break space U+00A0 and the
  // ideographic space U+3000.
  for (std::string_view space : {" ", "\t", "\n", "\r", "\v", "\f", "\xC2\xA0", "\xE3\x80\x80"})
    if (nick.find(space) != std::string::npos) return Fail("400", "nickname must not be blank or hold spaces");
  // Counts UTF-16 units, not bytes: a Hangul syllable takes three bytes in UTF-8 but counts as
  // one, so eight syllables (24 bytes) still pass.
  int n = Utf16Length(nick);
  if (n < 2 || n > 8) return Fail("400", "bad nickname, 2 to 8 characters");
  if (!RegexFullMatch(nick, R"re([a-zA-Z0-9\x{3131}-\x{D7A3}]+)re"))
    return Fail("400", "undefined nickname, letters, digits and Hangul only");
  return std::nullopt;
}

// --- set-up ------------------------------------------------------------------

LocalServiceOptions LocalServiceOptions::FromSettings() {
  const SettingsData& s = Settings::Get();
  // The clock and clientFile options are not taken from settings and keep the defaults of
  // LocalServiceOptions.
  LocalServiceOptions o;
  o.dataDir = s.dataDir;
  o.appId = s.serviceAppId;
  o.signatureKey = s.signatureKey;
  o.gamesSignInKey = s.gamesSignInKey;
  o.accessTokenSeconds = s.accessTokenSeconds;
  o.refreshTokenSeconds = s.refreshTokenSeconds;
  // Each entry is a board id, the table that holds its rows and the column of that table read as
  // the score. BoardScoreUpdate insists that this column is numeric.
  o.boards = {{s.stageLeaderboardId, "stageranking", "stage"}, {s.damageLeaderboardId, "damageranking", "damage"}};
  return o;
}

std::unique_ptr<LocalGameService> LocalGameService::Open(const LocalServiceOptions& options,
                                                         ServiceOpenReport* report) {
  // An empty dataDir means the working directory. The constructor applies the same rule to
  // client.json, so both files sit side by side unless clientFile names another place.
  std::string dir = options.dataDir.empty() ? std::string(".") : options.dataDir;
  auto db = ServiceDb::Open(dir + "/service.db", options.clock, report);
  // Only a database that cannot be opened ends here; an unreadable client file does not stop the
  // service.
  if (!db) return nullptr;
  std::unique_ptr<LocalGameService> s(new LocalGameService(std::move(db), options));
  // The accounts went with the old file: this client's guest and token name none of the new
  // one, so the next guest sign-in makes a new account instead of failing for good.
  if (report && report->movedAside && (!s->creds_.guestId.empty() || !s->creds_.refreshToken.empty())) {
    s->creds_ = ClientCredentials();
    s->SaveCreds();
  }
  // Joins the database message and the one the constructor may have left about the client file,
  // database first, so neither is lost.
  if (report && !report->message.empty())
    s->openMessage_ = report->message + (s->openMessage_.empty() ? "" : " " + s->openMessage_);
  return s;
}

// clientFile_ is computed from options_, after the parameter has been moved into it. Members are
// initialised in the order of their declaration, so options_ must stay declared ahead of
// clientFile_.
LocalGameService::LocalGameService(std::unique_ptr<ServiceDb> db, LocalServiceOptions options)
    : db_(std::move(db)),
      options_(std::move(options)),
      clientFile_(!options_.clientFile.empty()
                      ? options_.clientFile
                      : (options_.dataDir.empty() ? std::string(".") : options_.dataDir) + "/client.json") {
  std::string msg;
  // A failed load is not fatal: the message is kept for Open to pass on, and the service runs with
  // whatever creds_ holds.
  if (!clientFile_.Load(&creds_, &msg)) {
    openMessage_ = msg;
    LogWarn(msg);
  }
  db_->NowMs();  // anchors the clock before any transaction
  db_->EndCall();
}

LocalGameService::~LocalGameService() = default;

std::unique_ptr<GameService> OpenDefaultGameService(const LocalServiceOptions& options, ServiceOpenReport* report) {
  ServiceOpenReport local;
  // Open drops credentials of a replaced database only when it has a report to read movedAside
  // from, so a local one stands in when the caller passes null.
  ServiceOpenReport& r = report ? *report : local;
  if (auto s = LocalGameService::Open(options, &r)) return s;
  // Callers always get a GameService object, never null; this one stands for a database that did
  // not open.
  return MakeUnavailableService("local service not available");
}

ServiceResult LocalGameService::DbFailure(const char* what) {
  // Reads the connection's latest error, so call it straight after the failing step, before
  // another statement replaces the code.
  int code = sqlite3_errcode(db_->db());
  LogError(std::string("local service: ") + what + ": " + db_->LastError());
  // Lock conflicts get their own status because the same call can work a moment later, unlike the
  // other errors.
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return Fail("503", "local service busy");
  return Fail("500", "local service error");
}

// Asked by the two sign-ins only. Sessions that already exist go on working during maintenance,
// and so does TokenRefresh.
bool LocalGameService::Maintenance() { return db_->Meta("server_status") == "maintenance"; }

ServiceResult LocalGameService::ServiceInitialise(const ServiceConfig& config) {
  return Guarded(*db_, "ServiceInitialise", [&] {
    // ConstantTimeEqual takes the same time wherever the keys first differ, so the answer's delay
    // tells nothing about the key.
    if (config.appId != options_.appId || !ConstantTimeEqual(config.signatureKey, options_.signatureKey))
      return Fail("401", "bad clientAppId or signatureKey");
    initialised_ = true;
    return ServiceResult::Ok();
  });
}

ServiceResult LocalGameService::LatestVersion() {
  return Guarded(*db_, "LatestVersion", [&] {
    if (!initialised_) return NotInitialised();
    return ServiceResult::Ok(Json{{"version", db_->Meta("latest_version", "4")}});
  });
}

ServiceResult LocalGameService::ServerTime() {
  // Needs initialisation but no session, so a client can ask for the time before it signs in. The
  // clock runs in milliseconds and the formatter takes seconds.
  return Guarded(*db_, "ServerTime", [&] {
    if (!initialised_) return NotInitialised();
    return ServiceResult::Ok(Json{{"utcTime", FormatServiceTime(db_->AnswerNowMs() / 1000)}});
  });
}

// --- accounts ----------------------------------------------------------------

bool LocalGameService::SaveCreds() {
  std::string msg;
  // On failure creds_ in memory keeps its new value and only the file is behind. Guest sign-up is
  // the one caller that treats false as an error.
  if (clientFile_.Save(creds_, &msg)) return true;
  LogError("local service: " + msg);
  return false;
}

std::optional<ServiceResult> LocalGameService::Authorize(Session* out) {
  // Gate for calls that need a signed-in account: nullopt means go on, a value is the refusal to
  // return as it stands. *out is filled only on success. The statement is not reset here, so
  // callers run inside Guarded, whose EndCall closes it.
  if (!initialised_) return NotInitialised();
  if (accessToken_.empty()) return BadAccessToken();
  int64_t now = db_->NowMs();
  sql::Stmt& q = db_->Q(
      "SELECT s.account_id, s.access_expires_ms, a.gamer_id, a.blocked FROM sessions s"
      " JOIN accounts a ON a.id = s.account_id WHERE s.access_hash = ?");
  // accessToken_ already holds the hash, the same form as the access_hash column, so it is bound
  // without hashing again.
  q.Bind(1, accessToken_);
  int rc = q.Step();
  if (rc == SQLITE_DONE) return BadAccessToken();
  if (rc != SQLITE_ROW) return DbFailure("session check");
  // A token is dead from its expiry instant on: one that expires at 5000 is refused when now is
  // 5000.
  if (q.Int(1) <= now) return BadAccessToken();
  // The blocked flag is read afresh through the join, so blocking an account takes effect on its
  // next call and not only at the next sign-in.
  if (q.Int(3) != 0) return Blocked();
  out->account = q.Int(0);
  out->gamerId = q.Text(2);
  return std::nullopt;
}

// A new session for account; its access token stays in memory (as its hash), the refresh
// token goes to the client file. Earlier sessions of the account end.
ServiceResult LocalGameService::StartSession(int64_t account, std::string status) {
  // Called by guest and federated sign-in once the account is proven; it checks neither identity
  // nor the blocked flag itself. The status is passed through so a sign-up can answer "201".
  std::string access = RandomHex(32), refresh = RandomHex(32);
  if (access.empty() || refresh.empty()) return Fail("500", "local service error: no random source");
  int64_t now = db_->NowMs();
  sql::Tx tx(db_->db());
  if (!tx.ok()) return DbFailure("session start");
  // Besides this account's sessions it sweeps out those of any account whose refresh token has run
  // out, which keeps the table from growing.
  sql::Stmt& del = db_->Q("DELETE FROM sessions WHERE account_id = ? OR refresh_expires_ms <= ?");
  del.Bind(1, account).Bind(2, now);
  if (del.Step() != SQLITE_DONE) return DbFailure("session start");
  sql::Stmt& ins = db_->Q(
      "INSERT INTO sessions(account_id, access_hash, access_expires_ms, refresh_hash, refresh_expires_ms)"
      " VALUES(?, ?, ?, ?, ?)");
  // The cast comes before the multiplication so the product is worked out in 64 bits: 2592000
  // seconds give 2592000000 ms, more than a 32-bit int can hold. The database gets only hashes of
  // the two tokens.
  ins.Bind(1, account)
      .Bind(2, Sha256Hex(access))
      .Bind(3, now + int64_t(options_.accessTokenSeconds) * 1000)
      .Bind(4, Sha256Hex(refresh))
      .Bind(5, now + int64_t(options_.refreshTokenSeconds) * 1000);
  if (ins.Step() != SQLITE_DONE || !tx.Commit()) return DbFailure("session start");
  // Set only after the commit, so a failed start leaves the client's earlier token values in
  // place.
  accessToken_ = Sha256Hex(access);
  creds_.refreshToken = refresh;
  SaveCreds();  // a lost refresh token only costs the next refresh, not the session
  return ServiceResult::Ok(Json::object(), std::move(status));
}

ServiceResult LocalGameService::GuestSignIn() {
  return Guarded(*db_, "GuestSignIn", [&] {
    if (!initialised_) return NotInitialised();
    if (Maintenance()) return Maintenance401();
    // No guest id on this client means a sign-up, answered with "201". Otherwise the stored id and
    // secret are checked against their account further down.
    if (creds_.guestId.empty()) {
      // Works on a copy, so a failure up to the insert leaves creds_ without a half-made guest.
      ClientCredentials fresh = creds_;
      fresh.guestId = RandomHex(8);
      fresh.guestSecret = RandomHex(32);
      std::string gamer = RandomHex(8), inDate = NewId();
      if (fresh.guestId.empty() || fresh.guestSecret.empty() || gamer.empty())
        return Fail("500", "local service error: no random source");
      sql::Tx tx(db_->db());
      if (!tx.ok()) return DbFailure("guest sign-up");
      sql::Stmt& q = db_->Q(
          "INSERT INTO accounts(gamer_id, in_date, guest_id, guest_secret_hash, created_ms) VALUES(?, ?, ?, ?, ?)");
      // Only the hash of the secret enters the database; the secret itself goes to the client
      // file, and a later sign-in must present it.
      q.Bind(1, gamer).Bind(2, inDate).Bind(3, fresh.guestId).Bind(4, Sha256Hex(fresh.guestSecret)).Bind(5, db_->NowMs());
      if (q.Step() != SQLITE_DONE) return DbFailure("guest sign-up");
      // Read before StartSession, whose own insert into sessions would change the connection's
      // last row id.
      int64_t account = sqlite3_last_insert_rowid(db_->db());
      // The account exists only once the client can prove it later.
      ClientCredentials before = creds_;
      // The file is written between insert and commit. If writing fails, the transaction has not
      // been committed; if the commit fails, the old credentials are written back below. Either
      // way the file should not name an account that does not exist.
      creds_ = fresh;
      if (!SaveCreds()) {
        // Without this the next call would find a guest id in memory, skip the sign-up and be told
        // "bad customId".
        creds_ = before;
        return Fail("500", "local service error: the sign-in file cannot be written");
      }
      if (!tx.Commit()) {
        creds_ = before;
        SaveCreds();
        return DbFailure("guest sign-up");
      }
      // Must follow the commit, because StartSession begins a transaction of its own on the same
      // connection.
      return StartSession(account, "201");
    }
    sql::Stmt& q = db_->Q("SELECT id, guest_secret_hash, blocked FROM accounts WHERE guest_id = ?");
    q.Bind(1, creds_.guestId);
    int rc = q.Step();
    // An unknown guest id and a wrong secret get the same answer, so the reply does not show which
    // of the two failed.
    if (rc == SQLITE_DONE) return Fail("401", "bad customId");
    if (rc != SQLITE_ROW) return DbFailure("guest sign-in");
    int64_t account = q.Int(0);
    std::string hash = q.Text(1);
    bool blocked = q.Int(2) != 0;
    // The values are copied out first; the reset then ends the read before StartSession writes.
    q.Reset();
    if (!ConstantTimeEqual(hash, Sha256Hex(creds_.guestSecret))) return Fail("401", "bad customId");
    // Comes after the secret check, so only someone who holds the secret learns that the account
    // is blocked.
    if (blocked) return Blocked();
    return StartSession(account);
  });
}

void LocalGameService::GuestForget() {
  // Changes this client only: the account row stays in the database and a running session is not
  // ended. With the id empty, the next GuestSignIn creates a new account.
  creds_.guestId.clear();
  creds_.guestSecret.clear();
  SaveCreds();
}

ServiceResult LocalGameService::FederatedSignIn(const std::string& idToken) {
  return Guarded(*db_, "FederatedSignIn", [&] {
    if (!initialised_) return NotInitialised();
    if (Maintenance()) return Maintenance401();
    // Id tokens are minted from the device clock on this machine, so they are checked on it too.
    auto claims = VerifyIdToken(idToken, options_.gamesSignInKey, db_->WallMs() / 1000);
    if (!claims) return Fail("401", "bad federation token");
    // The token's subject is the whole identity: a known one signs in, an unknown one gets an
    // account on the spot.
    sql::Stmt& q = db_->Q("SELECT id, blocked FROM accounts WHERE federation_id = ?");
    q.Bind(1, claims->subject);
    int rc = q.Step();
    if (rc == SQLITE_ROW) {
      int64_t account = q.Int(0);
      bool blocked = q.Int(1) != 0;
      q.Reset();
      if (blocked) return Blocked();
      return StartSession(account);
    }
    if (rc != SQLITE_DONE) return DbFailure("federated sign-in");
    q.Reset();
    std::string gamer = RandomHex(8);
    if (gamer.empty()) return Fail("500", "local service error: no random source");
    // This insert is not inside a sql::Tx and so commits by itself. If StartSession then fails,
    // the account stays, and the next attempt finds it by its federation id.
    sql::Stmt& ins = db_->Q("INSERT INTO accounts(gamer_id, in_date, federation_id, created_ms) VALUES(?, ?, ?, ?)");
    ins.Bind(1, gamer).Bind(2, NewId()).Bind(3, claims->subject).Bind(4, db_->NowMs());
    if (ins.Step() != SQLITE_DONE) return DbFailure("federated sign-up");
    return StartSession(sqlite3_last_insert_rowid(db_->db()), "201");
  });
}

ServiceResult LocalGameService::AccountExists(const std::string& idToken) {
  return Guarded(*db_, "AccountExists", [&] {
    if (!initialised_) return NotInitialised();
    auto claims = VerifyIdToken(idToken, options_.gamesSignInKey, db_->WallMs() / 1000);
    if (!claims) return Fail("401", "bad federation token");
    sql::Stmt& q = db_->Q("SELECT 1 FROM accounts WHERE federation_id = ?");
    q.Bind(1, claims->subject);
    int rc = q.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return DbFailure("account check");
    // Both outcomes are successes and the status carries the answer: "200" for a known account,
    // "204" for none. Nothing is created, and no session is needed.
    return ServiceResult::Ok(Json::object(), rc == SQLITE_ROW ? "200" : "204");
  });
}

ServiceResult LocalGameService::AccountLinkFederated(const std::string& idToken) {
  return Guarded(*db_, "AccountLinkFederated", [&] {
    Session s;
    if (auto f = Authorize(&s)) return *f;
    auto claims = VerifyIdToken(idToken, options_.gamesSignInKey, db_->WallMs() / 1000);
    if (!claims) return Fail("401", "bad federation token");
    // An account is linked once only; a second link is refused even when the token names the same
    // subject.
    sql::Stmt& q = db_->Q("SELECT federation_id IS NOT NULL FROM accounts WHERE id = ?");
    q.Bind(1, s.account);
    if (q.Step() != SQLITE_ROW) return DbFailure("account link");
    bool federated = q.Int(0) != 0;
    q.Reset();
    if (federated) return Fail("409", "Already federated account");
    // Setting the federation id and clearing the guest columns happen in one statement, so the
    // account is never reachable both ways or neither way.
    sql::Stmt& u = db_->Q(
        "UPDATE accounts SET federation_id = ?, guest_id = NULL, guest_secret_hash = NULL WHERE id = ?");
    u.Bind(1, claims->subject).Bind(2, s.account);
    int rc = u.Step();
    // Relies on the table refusing a federation id that another account holds. There is no lookup
    // beforehand, so the constraint alone decides.
    if (rc == SQLITE_CONSTRAINT) return Fail("409", "Duplicated federationId");
    if (rc != SQLITE_DONE) return DbFailure("account link");
    // The guest id no longer matches any account. Kept here, it would make every later GuestSignIn
    // fail with "bad customId" instead of making a new guest.
    creds_.guestId.clear();
    creds_.guestSecret.clear();
    SaveCreds();
    return ServiceResult::Ok();
  });
}

ServiceResult LocalGameService::UserInfo() {
  return Guarded(*db_, "UserInfo", [&] {
    Session s;
    if (auto f = Authorize(&s)) return *f;
    sql::Stmt& q = db_->Q("SELECT gamer_id, nickname, federation_id IS NOT NULL FROM accounts WHERE id = ?");
    q.Bind(1, s.account);
    if (q.Step() != SQLITE_ROW) return DbFailure("user info");
    // One account id under both names: it is what UpdateRow takes as the owner.
    Json row{{"gamerId", q.Text(0)}, {"inDate", q.Text(0)},
             {"subscriptionType", q.Int(2) ? "federation" : "customSignUp"}};
    // The key is left out while the account has no nickname, so clients test for its presence and
    // not for an empty text.
    if (!q.IsNull(1)) row["nickname"] = q.Text(1);
    return ServiceResult::Ok(Json{{"row", row}});
  });
}

ServiceResult LocalGameService::NicknameDuplicateCheck(const std::string& nickname) {
  return Guarded(*db_, "NicknameDuplicateCheck", [&] {
    Session s;
    if (auto f = Authorize(&s)) return *f;
    if (auto f = CheckNicknameRule(nickname)) return *f;
    // The account's own row is left out, so asking about the nickname one already has is no
    // conflict.
    sql::Stmt& q = db_->Q("SELECT 1 FROM accounts WHERE nickname = ? AND id <> ?");
    q.Bind(1, nickname).Bind(2, s.account);
    int rc = q.Step();
    if (rc == SQLITE_ROW) return Fail("409", "Duplicated nickname");
    if (rc != SQLITE_DONE) return DbFailure("nickname check");
    return ServiceResult::Ok(Json::object(), "204");
  });
}

ServiceResult LocalGameService::NicknameCreate(const std::string& nickname) {
  return Guarded(*db_, "NicknameCreate", [&] {
    Session s;
    if (auto f = Authorize(&s)) return *f;
    if (auto f = CheckNicknameRule(nickname)) return *f;
    // An earlier NicknameDuplicateCheck reserves nothing, so the update itself settles who gets
    // the name, through the constraint result below.
    sql::Stmt& q = db_->Q("UPDATE accounts SET nickname = ? WHERE id = ?");
    q.Bind(1, nickname).Bind(2, s.account);
    int rc = q.Step();
    if (rc == SQLITE_CONSTRAINT) return Fail("409", "Duplicated nickname");
    if (rc != SQLITE_DONE) return DbFailure("nickname create");
    return ServiceResult::Ok(Json::object(), "204");
  });
}

ServiceResult LocalGameService::TokenRefresh() {
  return Guarded(*db_, "TokenRefresh", [&] {
    // Does not go through Authorize, because it is meant to work when the access token has already
    // expired. The refresh token alone proves the session.
    if (!initialised_) return NotInitialised();
    if (creds_.refreshToken.empty()) return Fail("401", "bad refreshToken");
    int64_t now = db_->NowMs();
    sql::Stmt& q = db_->Q(
        "SELECT s.id, s.refresh_expires_ms, a.blocked FROM sessions s JOIN accounts a ON a.id = s.account_id"
        " WHERE s.refresh_hash = ?");
    q.Bind(1, Sha256Hex(creds_.refreshToken));
    int rc = q.Step();
    if (rc == SQLITE_DONE) return Fail("401", "bad refreshToken");
    if (rc != SQLITE_ROW) return DbFailure("token refresh");
    int64_t session = q.Int(0);
    bool expired = q.Int(1) <= now, blocked = q.Int(2) != 0;
    // Everything needed is copied out by now, and the read ends before the update of the same
    // sessions row.
    q.Reset();
    if (expired) return Fail("401", "bad refreshToken");
    if (blocked) return Blocked();
    std::string access = RandomHex(32), refresh = RandomHex(32);
    if (access.empty() || refresh.empty()) return Fail("500", "local service error: no random source");
    // Replaces both hashes in the same row. The old refresh token therefore works once only, and
    // the refresh period starts again from now.
    sql::Stmt& u = db_->Q(
        "UPDATE sessions SET access_hash = ?, access_expires_ms = ?, refresh_hash = ?, refresh_expires_ms = ?"
        " WHERE id = ?");
    u.Bind(1, Sha256Hex(access))
        .Bind(2, now + int64_t(options_.accessTokenSeconds) * 1000)
        .Bind(3, Sha256Hex(refresh))
        .Bind(4, now + int64_t(options_.refreshTokenSeconds) * 1000)
        .Bind(5, session);
    if (u.Step() != SQLITE_DONE) return DbFailure("token refresh");
    // The new tokens are taken over only after the update went through; before that, the old
    // refresh token is still the valid one.
    accessToken_ = Sha256Hex(access);
    creds_.refreshToken = refresh;
    SaveCreds();
    return ServiceResult::Ok();
  });
}

void LocalGameService::SignOut() {
  // Runs outside Guarded, so it calls EndCall itself. A failed delete is only logged and the
  // client forgets its tokens all the same.
  if (!accessToken_.empty()) {
    sql::Stmt& q = db_->Q("DELETE FROM sessions WHERE access_hash = ?");
    q.Bind(1, accessToken_);
    if (q.Step() != SQLITE_DONE) DbFailure("sign-out");
    q.Reset();
  }
  db_->EndCall();
  accessToken_.clear();
  // The guest id and secret stay, so the same guest can sign in again; GuestForget is what drops
  // them.
  creds_.refreshToken.clear();
  SaveCreds();
  chatChannel_.clear();
  // Events still waiting belong to the session that ended, so they are dropped instead of reaching
  // handlers at the next ChatPoll.
  chatPending_.clear();
}

// --- rows --------------------------------------------------------------------

ServiceResult LocalGameService::OwnRows(const std::string& table, const Json& where) {
  return Guarded(*db_, "OwnRows", [&] {
    Session s;
    if (auto f = Authorize(&s)) return *f;
    const TableDef* def = FindServiceTable(table);
    if (!def) return Fail("404", "table not found");
    // Null and {} both mean all rows of the account. A real condition is refused, since ignoring
    // it would return rows the caller did not ask for.
    if (!(where.is_null() || (where.is_object() && where.empty())))
      return Fail("400", "bad where, only an empty condition is served");
    // in_date breaks ties between rows created in the same millisecond, so the order is the same
    // on every call.
    sql::Stmt& q = db_->Q("SELECT in_date, updated_ms" + ColumnList(*def) + " FROM " + RowTable(*def) +
                          " WHERE owner = ? ORDER BY created_ms, in_date");
    q.Bind(1, s.account);
    Json rows = Json::array();
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
      Json row = Json::object();
      row["inDate"] = TextCell(q.Text(0));
      row["owner_inDate"] = TextCell(s.gamerId);
      row["updatedAt"] = TextCell(FormatServiceTime(q.Int(1) / 1000));
      // The first two result columns are in_date and updated_ms, so the table's own columns start
      // at index 2.
      ReadCells(q, *def, 2, row);
      rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) return DbFailure("own rows");
    return ServiceResult::Ok(Body("rows", std::move(rows)));
  });
}

ServiceResult LocalGameService::InsertRow(const std::string& table, const Json& cells) {
  return Guarded(*db_, "InsertRow", [&] {
    Session s;
    if (auto f = Authorize(&s)) return *f;
    const TableDef* def = FindServiceTable(table);
    if (!def) return Fail("404", "table not found");
    std::vector<const ColumnDef*> present;
    if (auto f = CheckCells(*def, cells, &present)) return *f;
    int64_t now = db_->NowMs();
    std::string id = NewId();
    if (id.empty()) return Fail("500", "local service error: no random source");
    sql::Tx tx(db_->db());
    if (!tx.ok()) return DbFailure("insert row");
    // Counted in the same transaction as the insert, so the limit and the new row are judged
    // together.
    sql::Stmt& count = db_->Q("SELECT COUNT(*) FROM " + RowTable(*def) + " WHERE owner = ?");
    count.Bind(1, s.account);
    if (count.Step() != SQLITE_ROW) return DbFailure("insert row");
    // With maxRowsPerAccount at 1, the first insert sees 0 and passes, and the second sees 1 and
    // gets "409".
    if (count.Int(0) >= def->maxRowsPerAccount) return Fail("409", "row already exists, update it instead");
    count.Reset();
    // Names and question marks grow in step: four fixed columns, then one pair for each cell in
    // present. Columns not given are left to the table's default.
    std::string cols = "in_date, owner, created_ms, updated_ms", marks = "?, ?, ?, ?";
    for (const ColumnDef* c : present) {
      cols += std::string(", \"") + c->name + "\"";
      marks += ", ?";
    }
    sql::Stmt& q = db_->Q("INSERT INTO " + RowTable(*def) + "(" + cols + ") VALUES(" + marks + ")");
    q.Bind(1, id).Bind(2, s.account).Bind(3, now).Bind(4, now);
    // The fixed columns take parameters 1 to 4, so two cells bind at 5 and 6.
    for (size_t i = 0; i < present.size(); ++i) BindCell(q, 5 + static_cast<int>(i), *present[i], cells);
    if (q.Step() != SQLITE_DONE) return DbFailure("insert row");
    q.Reset();
    if (!tx.Commit()) return DbFailure("insert row");
    ServiceResult ok = ServiceResult::Ok(Json{{"inDate", id}});
    // The new id is given twice, in the JSON body and as rowId, so a caller can use it without
    // parsing.
    ok.rowId = id;
    return ok;
  });
}

// Updates one row of the signed-in account; another account's row is refused.
ServiceResult LocalGameService::UpdateOwnRow(const TableDef& def, const std::string& rowId, const Session& s,
                                             const Json& cells) {
  // Opens no transaction itself, so that BoardScoreUpdate can run it inside its own. When
  // UpdateRow calls it, the single UPDATE commits alone.
  std::vector<const ColumnDef*> present;
  if (auto f = CheckCells(def, cells, &present)) return *f;
  if (rowId.empty() || rowId.size() > kMaxIdBytes) return Fail("404", "row not found");
  std::string set = "updated_ms = ?";
  for (const ColumnDef* c : present) set += std::string(", \"") + c->name + "\" = ?";
  // The owner stands in the WHERE clause, so a row id of another account matches nothing.
  sql::Stmt& q = db_->Q("UPDATE " + RowTable(def) + " SET " + set + " WHERE in_date = ? AND owner = ?");
  // Parameters follow the SQL text: updated_ms is 1, the cells come next, then row id and owner.
  // With three cells these last two are 5 and 6.
  int i = 1;
  q.Bind(i++, db_->NowMs());
  for (const ColumnDef* c : present) BindCell(q, i++, *c, cells);
  q.Bind(i, rowId).Bind(i + 1, s.account);
  if (q.Step() != SQLITE_DONE) return DbFailure("update row");
  q.Reset();
  // SQLite counts matched rows even when the values stay the same, so 0 means no such row and not
  // "nothing new". It must be read before another write changes the count.
  if (sqlite3_changes(db_->db()) == 1) return ServiceResult::Ok();
  // Runs only after a miss, to tell a row of another account ("403") from one that does not exist
  // ("404").
  sql::Stmt& exists = db_->Q("SELECT 1 FROM " + RowTable(def) + " WHERE in_date = ?");
  exists.Bind(1, rowId);
  int rc = exists.Step();
  exists.Reset();
  if (rc == SQLITE_ROW) return Fail("403", "forbidden, the row belongs to another account");
  if (rc != SQLITE_DONE) return DbFailure("update row");
  return Fail("404", "row not found");
}

ServiceResult LocalGameService::UpdateRow(const std::string& table, const std::string& rowId,
                                          const std::string& ownerId, const Json& cells) {
  return Guarded(*db_, "UpdateRow", [&] {
    Session s;
    if (auto f = Authorize(&s)) return *f;
    const TableDef* def = FindServiceTable(table);
    if (!def) return Fail("404", "table not found");
    // The caller names the owner by the gamerId that UserInfo returns. The update itself still
    // filters by the account id from the session.
    if (ownerId != s.gamerId) return Fail("403", "forbidden, not the signed-in account");
    return UpdateOwnRow(*def, rowId, s, cells);
  });
}

// --- boards ------------------------------------------------------------------

const BoardDef* LocalGameService::FindBoard(const std::string& id) const {
  // Returns a pointer into options_.boards, good as long as that list is not changed. If two
  // boards shared an id, the first would win.
  for (const auto& b : options_.boards)
    if (b.id == id) return &b;
  return nullptr;
}

// Columns of q: nickname, score, row id, then the table's cells.
Json LocalGameService::BoardEntry(sql::Stmt& q, const TableDef& def, int64_t rank) {
  // An account without a nickname gets an empty text cell here, unlike in UserInfo, where the key
  // is missing.
  Json e{{"nickname", TextCell(q.IsNull(0) ? std::string() : q.Text(0))},
         {"rank", NumberCell(rank)},
         {"score", NumberCell(q.Int(1))},
         {"inDate", TextCell(q.Text(2))}};
  ReadCells(q, def, 3, e);
  return e;
}

ServiceResult LocalGameService::BoardScoreUpdate(const std::string& boardId, const std::string& table,
                                                 const std::string& rowId, const Json& cells) {
  return Guarded(*db_, "BoardScoreUpdate", [&] {
    Session s;
    if (auto f = Authorize(&s)) return *f;
    const BoardDef* board = FindBoard(boardId);
    if (!board) return Fail("404", "board not found");
    if (board->table != table) return Fail("400", "bad table for this board");
    const TableDef* def = FindServiceTable(table);
    const ColumnDef* scoreCol = def ? def->Column(board->column) : nullptr;
    // These cases come from the configured boards and not from the caller's input, hence a "500"
    // and not a "400".
    if (!def || !scoreCol || scoreCol->kind != 'N') return Fail("500", "local service error: board set-up");
    // Covers the row and the board entry together, so the board does not keep a score that its row
    // lacks, or the other way round.
    sql::Tx tx(db_->db());
    if (!tx.ok()) return DbFailure("board update");
    ServiceResult r = UpdateOwnRow(*def, rowId, s, cells);
    if (!r.success) return r;
    // Reads the score back from the row, because cells need not include the score column: a call
    // that changes only another column still posts the score already stored.
    sql::Stmt& sc = db_->Q("SELECT \"" + std::string(scoreCol->name) + "\" FROM " + RowTable(*def) +
                           " WHERE in_date = ? AND owner = ?");
    sc.Bind(1, rowId).Bind(2, s.account);
    if (sc.Step() != SQLITE_ROW) return DbFailure("board update");
    // Returns before Commit, so the row update above is not committed either.
    if (sc.IsNull(0)) return Fail("400", std::string("bad ") + scoreCol->name + ", the row has no score");
    int64_t score = sc.Int(0);
    sc.Reset();
    // One entry per board and account; the newest score replaces the old one even when it is
    // lower. updated_ms moves only when the score changes: 500 posted at 10 and again at 20 keeps
    // 10, while 600 at 30 takes 30. Repeating a score thus costs no place among equals, as ties go
    // to the earlier time.
    sql::Stmt& up = db_->Q(
        "INSERT INTO board_entries(board_id, account_id, row_in_date, score, updated_ms) VALUES(?, ?, ?, ?, ?)"
        " ON CONFLICT(board_id, account_id) DO UPDATE SET row_in_date = excluded.row_in_date,"
        " updated_ms = CASE WHEN score <> excluded.score THEN excluded.updated_ms ELSE updated_ms END,"
        " score = excluded.score");
    up.Bind(1, boardId).Bind(2, s.account).Bind(3, rowId).Bind(4, score).Bind(5, db_->NowMs());
    if (up.Step() != SQLITE_DONE) return DbFailure("board update");
    up.Reset();
    if (!tx.Commit()) return DbFailure("board update");
    return ServiceResult::Ok();
  });
}

ServiceResult LocalGameService::BoardTop(const std::string& boardId, int limit) {
  return Guarded(*db_, "BoardTop", [&] {
    Session s;
    if (auto f = Authorize(&s)) return *f;
    const BoardDef* board = FindBoard(boardId);
    if (!board) return Fail("404", "board not found");
    const TableDef* def = FindServiceTable(board->table);
    if (!def) return Fail("500", "local service error: board set-up");
    if (limit < 1) return Fail("400", "bad limit");
    // Larger requests are cut to 100 without an error, whereas a limit below 1 is refused above.
    limit = std::min(limit, 100);
    // Blocked accounts are hidden, and an entry whose row is gone drops out through the join. Ties
    // go to the earlier updated_ms, then to the lower account id; BoardOwnRank counts by the same
    // rule, so change both together.
    sql::Stmt& q = db_->Q("SELECT a.nickname, e.score, e.row_in_date" + ColumnList(*def, "r.") +
                          " FROM board_entries e JOIN accounts a ON a.id = e.account_id JOIN " + RowTable(*def) +
                          " r ON r.in_date = e.row_in_date AND r.owner = e.account_id"
                          " WHERE e.board_id = ? AND a.blocked = 0"
                          " ORDER BY e.score DESC, e.updated_ms, e.account_id LIMIT ?");
    q.Bind(1, boardId).Bind(2, int64_t(limit));
    // Its size also gives the rank: the first entry is added while the list is empty and gets 1.
    // Equal scores therefore still get different ranks.
    Json rows = Json::array();
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) rows.push_back(BoardEntry(q, *def, static_cast<int64_t>(rows.size()) + 1));
    if (rc != SQLITE_DONE) return DbFailure("board top");
    return ServiceResult::Ok(Body("rows", std::move(rows)));
  });
}

ServiceResult LocalGameService::BoardOwnRank(const std::string& boardId) {
  return Guarded(*db_, "BoardOwnRank", [&] {
    Session s;
    if (auto f = Authorize(&s)) return *f;
    const BoardDef* board = FindBoard(boardId);
    if (!board) return Fail("404", "board not found");
    const TableDef* def = FindServiceTable(board->table);
    if (!def) return Fail("500", "local service error: board set-up");
    sql::Stmt& q = db_->Q("SELECT a.nickname, e.score, e.row_in_date" + ColumnList(*def, "r.") +
                          ", e.updated_ms FROM board_entries e JOIN accounts a ON a.id = e.account_id JOIN " +
                          RowTable(*def) +
                          " r ON r.in_date = e.row_in_date AND r.owner = e.account_id"
                          " WHERE e.board_id = ? AND e.account_id = ?");
    q.Bind(1, boardId).Bind(2, s.account);
    int rc = q.Step();
    if (rc == SQLITE_DONE) return ServiceResult::Ok();  // no entry: no "rows"
    if (rc != SQLITE_ROW) return DbFailure("own rank");
    // updated_ms comes after nickname, score, row id and the table's cells: with four columns in
    // the table its index is 7.
    int64_t score = q.Int(1), updated = q.Int(3 + static_cast<int>(def->columns.size()));
    // Counts the entries that sort ahead in BoardTop's order. With scores 900 at time 3, 700 at 5
    // and 700 at 8, the last one has two ahead and gets rank 3.
    sql::Stmt& ahead = db_->Q(
        "SELECT COUNT(*) FROM board_entries e JOIN accounts a ON a.id = e.account_id"
        " WHERE e.board_id = ? AND a.blocked = 0 AND (e.score > ? OR (e.score = ? AND"
        " (e.updated_ms < ? OR (e.updated_ms = ? AND e.account_id < ?))))");
    ahead.Bind(1, boardId).Bind(2, score).Bind(3, score).Bind(4, updated).Bind(5, updated).Bind(6, s.account);
    if (ahead.Step() != SQLITE_ROW) return DbFailure("own rank");
    int64_t rank = ahead.Int(0) + 1;
    ahead.Reset();
    // q is still on its row, since only ahead was reset. Resetting q earlier would take away the
    // cells that BoardEntry reads here.
    Json entry = BoardEntry(q, *def, rank);
    return ServiceResult::Ok(Json{{"rows", Json::array({std::move(entry)})}});
  });
}

// --- mail, coupons -------------------------------------------------------------

// Columns of q: id, in_date, title, content, item_ids, item_eas, sent_ms, expires_ms.
Json LocalGameService::MailEntry(sql::Stmt& q) {
  Json items = Json::array();
  std::string ids = q.Text(4), eas = q.Text(5);
  // Ids and amounts are passed on as the stored text within one item entry. Mail with both texts
  // empty gets an empty items list, not an entry with blanks.
  if (!ids.empty() || !eas.empty()) items.push_back(Json{{"item", Json{{"itemID", ids}, {"itemEA", eas}}}, {"itemCount", 1}});
  return Json{{"title", q.Text(2)},
              {"content", q.Text(3)},
              {"inDate", q.Text(1)},
              {"sentDate", FormatServiceTime(q.Int(6) / 1000)},
              {"expirationDate", FormatServiceTime(q.Int(7) / 1000)},
              {"items", std::move(items)}};
}

namespace {
// Mail this account can still claim: addressed to it or to everyone (recipient NULL), not expired
// and not claimed by it. Claims are kept per account, so one player's claim leaves a general mail
// open to the others. The text ends inside the WHERE clause, so callers may append AND or ORDER
// BY; ?1 is the account, ?2 the time, and further parameters start at ?3.
const char* kVisibleMail =
    "SELECT m.id, m.in_date, m.title, m.content, m.item_ids, m.item_eas, m.sent_ms, m.expires_ms FROM mail m"
    " WHERE (m.recipient IS NULL OR m.recipient = ?1) AND m.expires_ms > ?2"
    " AND NOT EXISTS (SELECT 1 FROM mail_claims c WHERE c.mail_id = m.id AND c.account_id = ?1)";
}

ServiceResult LocalGameService::MailList(MailKind, int limit) {
  return Guarded(*db_, "MailList", [&] {
    Session s;
    if (auto f = Authorize(&s)) return *f;
    if (limit < 1) return Fail("400", "bad limit");
    limit = std::min(limit, 100);
    sql::Stmt& q = db_->Q(std::string(kVisibleMail) + " ORDER BY m.sent_ms DESC, m.id DESC LIMIT ?3");
    // Claimed mail is already filtered out, so the limit counts claimable mail only.
    q.Bind(1, s.account).Bind(2, db_->NowMs()).Bind(3, int64_t(limit));
    Json list = Json::array();
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) list.push_back(MailEntry(q));
    if (rc != SQLITE_DONE) return DbFailure("mail list");
    return ServiceResult::Ok(Json{{"postList", std::move(list)}});
  });
}

ServiceResult LocalGameService::MailClaim(MailKind, const std::string& mailInDate) {
  return Guarded(*db_, "MailClaim", [&] {
    Session s;
    if (auto f = Authorize(&s)) return *f;
    if (mailInDate.empty() || mailInDate.size() > kMaxIdBytes) return Fail("404", "post not found");
    int64_t now = db_->NowMs();
    sql::Tx tx(db_->db());
    if (!tx.ok()) return DbFailure("mail claim");
    // The same filter as in MailList, so whatever is listed can be claimed until it expires.
    sql::Stmt& q = db_->Q(std::string(kVisibleMail) + " AND m.in_date = ?3");
    q.Bind(1, s.account).Bind(2, now).Bind(3, mailInDate);
    int rc = q.Step();
    // No visible mail with that id. The second query tells a mail this account claimed before
    // ("409") from the rest, which all get "404": unknown, expired or addressed to someone else.
    if (rc == SQLITE_DONE) {
      q.Reset();
      sql::Stmt& claimed = db_->Q(
          "SELECT 1 FROM mail_claims c JOIN mail m ON m.id = c.mail_id WHERE m.in_date = ? AND c.account_id = ?");
      claimed.Bind(1, mailInDate).Bind(2, s.account);
      bool was = claimed.Step() == SQLITE_ROW;
      claimed.Reset();
      return was ? Fail("409", "already claimed") : Fail("404", "post not found");
    }
    if (rc != SQLITE_ROW) return DbFailure("mail claim");
    // The id and the entry are read before the reset, which ends the row they come from.
    int64_t mailId = q.Int(0);
    Json entry = MailEntry(q);
    q.Reset();
    // This record is what hides the mail from kVisibleMail from now on. The mail row itself stays,
    // as other accounts may still need it.
    sql::Stmt& ins = db_->Q("INSERT INTO mail_claims(mail_id, account_id, claimed_ms) VALUES(?, ?, ?)");
    ins.Bind(1, mailId).Bind(2, s.account).Bind(3, now);
    if (ins.Step() != SQLITE_DONE) return DbFailure("mail claim");
    ins.Reset();
    if (!tx.Commit()) return DbFailure("mail claim");
    // Copied in a statement of its own, because entry is moved into postList on the next line.
    Json items = entry["items"];
    return ServiceResult::Ok(Json{{"items", std::move(items)}, {"postList", Json::array({std::move(entry)})}});
  });
}

ServiceResult LocalGameService::MailClaimAll(MailKind) {
  return Guarded(*db_, "MailClaimAll", [&] {
    Session s;
    if (auto f = Authorize(&s)) return *f;
    int64_t now = db_->NowMs();
    sql::Tx tx(db_->db());
    if (!tx.ok()) return DbFailure("mail claim all");
    // Has no LIMIT, so it can claim more than the 100 that one MailList call shows.
    sql::Stmt& q = db_->Q(std::string(kVisibleMail) + " ORDER BY m.sent_ms DESC, m.id DESC");
    q.Bind(1, s.account).Bind(2, now);
    Json list = Json::array();
    // Ids are gathered first and claimed after the read has ended, because the SELECT depends on
    // mail_claims, the table the inserts change.
    std::vector<int64_t> ids;
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
      ids.push_back(q.Int(0));
      list.push_back(MailEntry(q));
    }
    if (rc != SQLITE_DONE) return DbFailure("mail claim all");
    q.Reset();
    if (ids.empty()) return Fail("404", "post not found");
    // All claims share one transaction: a failure midway returns without a commit, so no mail
    // counts as claimed without being in the answer.
    for (int64_t id : ids) {
      sql::Stmt& ins = db_->Q("INSERT INTO mail_claims(mail_id, account_id, claimed_ms) VALUES(?, ?, ?)");
      ins.Bind(1, id).Bind(2, s.account).Bind(3, now);
      if (ins.Step() != SQLITE_DONE) return DbFailure("mail claim all");
      ins.Reset();
    }
    if (!tx.Commit()) return DbFailure("mail claim all");
    return ServiceResult::Ok(Json{{"postList", std::move(list)}});
  });
}

ServiceResult LocalGameService::CouponUse(const std::string& code) {
  return Guarded(*db_, "CouponUse", [&] {
    Session s;
    if (auto f = Authorize(&s)) return *f;
    if (code.empty() || code.size() > kMaxIdBytes) return Fail("404", "coupon not found");
    int64_t now = db_->NowMs();
    sql::Tx tx(db_->db());
    if (!tx.ok()) return DbFailure("coupon");
    // Runs inside the transaction, like the two checks below, so the uses counted and the use
    // added belong together.
    sql::Stmt& q = db_->Q("SELECT item_ids, amounts, max_uses, expires_ms FROM coupons WHERE code = ?");
    q.Bind(1, code);
    int rc = q.Step();
    if (rc == SQLITE_DONE) return Fail("404", "coupon not found");
    if (rc != SQLITE_ROW) return DbFailure("coupon");
    std::string ids = q.Text(0), amounts = q.Text(1);
    // A NULL max_uses means no limit on uses and a NULL expires_ms no end date. The numbers read
    // on the next line count only when these flags are set.
    bool limited = !q.IsNull(2), expires = !q.IsNull(3);
    int64_t maxUses = q.Int(2), expiresMs = q.Int(3);
    q.Reset();
    // Expired and unknown codes get the same answer.
    if (expires && expiresMs <= now) return Fail("404", "coupon not found");
    sql::Stmt& used = db_->Q("SELECT 1 FROM coupon_uses WHERE code = ? AND account_id = ?");
    used.Bind(1, code).Bind(2, s.account);
    rc = used.Step();
    used.Reset();
    if (rc == SQLITE_ROW) return Fail("409", "already used coupon");
    if (limited) {
      sql::Stmt& n = db_->Q("SELECT COUNT(*) FROM coupon_uses WHERE code = ?");
      n.Bind(1, code);
      if (n.Step() != SQLITE_ROW) return DbFailure("coupon");
      // With max_uses 3, the third use sees a count of 2 and passes, and the fourth sees 3 and is
      // refused.
      bool gone = n.Int(0) >= maxUses;
      n.Reset();
      if (gone) return Fail("409", "coupon used up");
    }
    // Records the use under code and account: the first check above finds it for this account, the
    // second counts it for everyone.
    sql::Stmt& ins = db_->Q("INSERT INTO coupon_uses(code, account_id, used_ms) VALUES(?, ?, ?)");
    ins.Bind(1, code).Bind(2, s.account).Bind(3, now);
    if (ins.Step() != SQLITE_DONE) return DbFailure("coupon");
    ins.Reset();
    if (!tx.Commit()) return DbFailure("coupon");
    Json item{{"name", "coupon"}, {"itemID", ids}, {"amount", amounts}};
    return ServiceResult::Ok(Json{{"itemObject", Json::array({Json{{"item", item}, {"itemCount", 1}}})}});
  });
}

// --- chat ----------------------------------------------------------------------

ServiceResult LocalGameService::ChatChannelList(const std::string& group) {
  return Guarded(*db_, "ChatChannelList", [&] {
    Session s;
    if (auto f = Authorize(&s)) return *f;
    // An unknown group is not an error; it gives an empty rows list.
    sql::Stmt& q = db_->Q("SELECT in_date, address, port FROM chat_channels WHERE group_name = ? ORDER BY in_date");
    q.Bind(1, group);
    Json rows = Json::array();
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW)
      rows.push_back(Json{{"serverAddress", q.Text(1)}, {"serverPort", q.Int(2)}, {"inDate", q.Text(0)}});
    if (rc != SQLITE_DONE) return DbFailure("chat channels");
    return ServiceResult::Ok(Body("rows", std::move(rows)));
  });
}

ServiceResult LocalGameService::ChatJoin(ChatChannelType, const std::string& address, uint16_t port,
                                         const std::string& group, const std::string& channelInDate) {
  return Guarded(*db_, "ChatJoin", [&] {
    Session s;
    if (auto f = Authorize(&s)) return *f;
    sql::Stmt& q = db_->Q(
        "SELECT 1 FROM chat_channels WHERE in_date = ? AND group_name = ? AND address = ? AND port = ?");
    // All four values must match one channel row, so a client has to pass on what ChatChannelList
    // gave it.
    q.Bind(1, channelInDate).Bind(2, group).Bind(3, address).Bind(4, int64_t(port));
    int rc = q.Step();
    q.Reset();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return DbFailure("chat join");
    if (rc == SQLITE_DONE) {
      // The call itself succeeds and the refusal arrives as a join event from the next ChatPoll. A
      // channel joined earlier stays joined.
      chatPending_.push_back(MakeChatJoin(true, {}, "no such channel"));
      return ServiceResult::Ok();
    }
    sql::Stmt& nick = db_->Q("SELECT nickname FROM accounts WHERE id = ?");
    nick.Bind(1, s.account);
    std::string me = nick.Step() == SQLITE_ROW ? nick.Text(0) : std::string();
    nick.Reset();
    chatChannel_ = channelInDate;
    // Starts reading at the newest message, or at 0 in an empty channel, so ChatPoll delivers only
    // what comes later. Older messages arrive once, through the recent event below.
    sql::Stmt& last = db_->Q("SELECT COALESCE(MAX(id), 0) FROM chat_messages WHERE channel = ?");
    last.Bind(1, chatChannel_);
    chatLastSeen_ = last.Step() == SQLITE_ROW ? last.Int(0) : 0;
    last.Reset();
    // Queued ahead of the recent messages, so a handler learns of the join before it gets the
    // channel's history.
    chatPending_.push_back(MakeChatJoin(true, me));
    ChatRecentEvent recent;
    // Newest first, at most kChatRecent messages; ChatPoll by contrast delivers oldest first.
    sql::Stmt& r = db_->Q("SELECT nickname, text FROM chat_messages WHERE channel = ? ORDER BY id DESC LIMIT ?");
    r.Bind(1, chatChannel_).Bind(2, int64_t(kChatRecent));
    while (r.Step() == SQLITE_ROW) recent.messages.push_back({r.Text(0), r.Text(1)});
    r.Reset();
    if (!recent.messages.empty()) chatPending_.push_back(std::move(recent));
    return ServiceResult::Ok();
  });
}

ServiceResult LocalGameService::ChatLeave(ChatChannelType) {
  // Leaving without a joined channel succeeds quietly and queues no event.
  if (!chatChannel_.empty()) {
    chatChannel_.clear();
    chatPending_.push_back(MakeChatLeave(true, {}));
  }
  return ServiceResult::Ok();
}

ServiceResult LocalGameService::ChatSend(ChatChannelType, const std::string& text) {
  return Guarded(*db_, "ChatSend", [&] {
    // Tested before the session, so a client outside a channel gets this answer even when its
    // token has expired.
    if (chatChannel_.empty()) return Fail(std::nullopt, "chat not connected");
    Session s;
    if (auto f = Authorize(&s)) return *f;
    if (text.empty() || text.size() > kMaxChatBytes || !ValidUtf8(text)) return Fail("400", "bad message");
    // The nickname is stored with the message, so renaming the account later does not change what
    // was already sent.
    sql::Stmt& nick = db_->Q("SELECT nickname FROM accounts WHERE id = ?");
    nick.Bind(1, s.account);
    std::string me = nick.Step() == SQLITE_ROW ? nick.Text(0) : std::string();
    nick.Reset();
    // Nothing is queued for the sender: its own message comes back through ChatPoll like everyone
    // else's, because its id is above chatLastSeen_.
    sql::Stmt& ins = db_->Q(
        "INSERT INTO chat_messages(channel, account_id, nickname, text, sent_ms) VALUES(?, ?, ?, ?, ?)");
    ins.Bind(1, chatChannel_).Bind(2, s.account).Bind(3, me).Bind(4, text).Bind(5, db_->NowMs());
    if (ins.Step() != SQLITE_DONE) return DbFailure("chat send");
    ins.Reset();
    sql::Stmt& prune = db_->Q("DELETE FROM chat_messages WHERE channel = ?1 AND id <= ?2");
    // A message with id 1500 removes ids up to 500 from this channel. The cut-off goes by id and
    // not by a count of the channel's own messages.
    prune.Bind(1, chatChannel_).Bind(2, sqlite3_last_insert_rowid(db_->db()) - kChatKeep);
    // The result is ignored on purpose: the message is already stored, and the next send tries the
    // pruning again.
    prune.Step();
    prune.Reset();
    return ServiceResult::Ok();
  });
}

void LocalGameService::ChatPoll() {
  // The queue is emptied before any handler runs, so events that a handler causes, for example by
  // leaving the channel, wait for the next poll and do not disturb this loop.
  std::vector<ChatEvent> due(std::make_move_iterator(chatPending_.begin()), std::make_move_iterator(chatPending_.end()));
  chatPending_.clear();
  if (!chatChannel_.empty()) {
    // At most 200 messages per poll; the rest follow at the next one, as chatLastSeen_ has moved
    // on only to the last one read.
    sql::Stmt& q = db_->Q("SELECT id, nickname, text FROM chat_messages WHERE channel = ? AND id > ? ORDER BY id LIMIT 200");
    q.Bind(1, chatChannel_).Bind(2, chatLastSeen_);
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
      chatLastSeen_ = q.Int(0);
      due.push_back(MakeChatMessage(q.Text(1), q.Text(2)));
    }
    q.Reset();
    // Messages read before the failure are still delivered, followed by this event. The next poll
    // resumes after the last of them.
    if (rc != SQLITE_DONE) due.push_back(ChatExceptionEvent{"local chat: read failed"});
    // Ends the database work before the handlers run, since they may call back into the service.
    db_->EndCall();
  }
  ChatHandlers h = chatHandlers_;  // a handler may set new ones
  for (const auto& ev : due) DispatchChatEvent(h, ev);
}

}  // namespace platform
