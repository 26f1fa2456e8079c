/*
 * Checks administrator input and turns it into single statements on the service database. Mail and
 * coupons share one path: text and ranges are checked first, then the paired item lists, then one
 * row is inserted with a time from the database's clock. Public methods that touch an open
 * database start with EndCall, while the private player lookup relies on its caller having done
 * so. Cached statements are reset after their last step, before the method returns. Failures come
 * back as status values, but the listing methods return whatever rows they had read when stepping
 * stopped.
 */
#include "platform/LocalServiceAdmin.h"

#include "platform/Secure.h"
#include "platform/Text.h"

namespace platform {
namespace {

// Both text limits count bytes, not letters. A Hangul syllable takes 3 bytes in UTF-8, so a title
// holds 66 of them (198 bytes) and a 67th is refused.
constexpr size_t kMaxTitleBytes = 200;
constexpr size_t kMaxContentBytes = 4000;
constexpr int kMaxDays = 3650;

AdminStatus Bad(std::string m) { return {AdminError::BadInput, std::move(m)}; }
AdminStatus DbError(ServiceDb& db, const std::string& what) {
  return {AdminError::Database, what + " failed: " + db.LastError()};
}

// Empty pieces are kept so that positions in the two lists stay paired: "101,,102" gives three
// pieces and "101," gives two, the last empty. An empty string gives one empty piece, not none.
std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t comma = s.find(',', start);
    out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

bool AllDigits(const std::string& s) {
  if (s.empty() || s.size() > 60) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Text passes only if the sanitizer would leave it unchanged, so bad input is refused instead of
// being silently altered.
bool CleanText(const std::string& s) { return SanitizeUtf8(s) == s; }

}  // namespace

// The ranges have gaps, 803 among them. The refusal message in CheckItemLists spells out the same
// ranges and must change together with these.
bool IsGrantingRewardCode(int c) {
  return (c >= 100 && c <= 111) || (c >= 200 && c <= 223) || (c >= 300 && c <= 323) || (c >= 400 && c <= 423) ||
         (c >= 500 && c <= 513) || (c >= 600 && c <= 619) || (c >= 700 && c <= 709) || (c >= 800 && c <= 802) ||
         (c >= 804 && c <= 807);
}

AdminStatus CheckItemLists(const std::string& itemIds, const std::string& amounts, bool allowEmpty) {
  // Two empty lists must be settled before splitting, because each would become one empty piece
  // and fail as a bad item. If just one is empty, the checks below refuse it.
  if (itemIds.empty() && amounts.empty()) return allowEmpty ? AdminStatus{} : Bad("items and amounts are required");
  std::vector<std::string> ids = Split(itemIds), eas = Split(amounts);
  if (ids.size() != eas.size())
    return Bad("items and amounts differ in count (" + std::to_string(ids.size()) + " and " +
               std::to_string(eas.size()) + ")");
  for (const auto& id : ids) {
    // The order matters: stoi is reached only with one to four digits, so it can neither throw nor
    // overflow.
    if (!AllDigits(id) || id.size() > 4 || !IsGrantingRewardCode(std::stoi(id)))
      return Bad("item \"" + id + "\" is not a reward code that grants (100-111, 200-223, 300-323, 400-423, "
                 "500-513, 600-619, 700-709, 800-802, 804-807)");
  }
  for (const auto& ea : eas) {
    // Amounts are judged as text, so up to 60 digits pass without overflow. "000" has no nonzero
    // digit and is refused, while "010" passes.
    if (!AllDigits(ea) || ea.find_first_not_of('0') == std::string::npos)
      return Bad("amount \"" + ea + "\" is not a positive whole number");
  }
  return {};
}

std::unique_ptr<LocalServiceAdmin> LocalServiceAdmin::Open(const std::string& dataDir, ServiceOpenReport* report,
                                                           ServiceClockSource clock) {
  auto db = ServiceDb::Open((dataDir.empty() ? std::string(".") : dataDir) + "/service.db", std::move(clock), report);
  if (!db) return nullptr;
  // The constructor is private, so make_unique could not call it.
  return std::unique_ptr<LocalServiceAdmin>(new LocalServiceAdmin(std::move(db)));
}

int LocalServiceAdmin::LatestVersion() {
  db_->EndCall();
  std::string v = db_->Meta("latest_version", "4");
  // stoi throws on text that does not start with a number or is out of range; both read as version
  // 0.
  try {
    return std::stoi(v);
  } catch (...) {
    return 0;
  }
}

AdminStatus LocalServiceAdmin::SetLatestVersion(int version) {
  db_->EndCall();
  if (version < 0 || version > 1000000) return Bad("version must be 0..1000000");
  if (!db_->SetMeta("latest_version", std::to_string(version))) return DbError(*db_, "setting the version");
  return {};
}

// Writes status only on failure, so callers test the returned id. One bound value serves both
// comparisons through ?1.
std::optional<int64_t> LocalServiceAdmin::FindPlayer(const std::string& player, AdminStatus* status) {
  sql::Stmt& q = db_->Q("SELECT id FROM accounts WHERE nickname = ?1 OR gamer_id = ?1");
  q.Bind(1, player);
  int rc = q.Step();
  std::optional<int64_t> id;
  if (rc == SQLITE_ROW) id = q.Int(0);
  // The id was copied out above because column values are no longer available after the reset.
  q.Reset();
  if (rc == SQLITE_DONE) *status = {AdminError::NotFound, "no player with nickname or id \"" + player + "\""};
  else if (rc != SQLITE_ROW) *status = DbError(*db_, "finding the player");
  return id;
}

AdminStatus LocalServiceAdmin::SendMail(const std::string& recipient, const std::string& title,
                                        const std::string& content, const std::string& itemIds,
                                        const std::string& itemEas, int days, std::string* mailId) {
  db_->EndCall();
  if (title.empty() || title.size() > kMaxTitleBytes || !CleanText(title))
    return Bad("title must be 1.." + std::to_string(kMaxTitleBytes) + " bytes of UTF-8 text");
  if (content.size() > kMaxContentBytes || !CleanText(content))
    return Bad("content must be at most " + std::to_string(kMaxContentBytes) + " bytes of UTF-8 text");
  if (days < 1 || days > kMaxDays) return Bad("days must be 1.." + std::to_string(kMaxDays));
  if (AdminStatus st = CheckItemLists(itemIds, itemEas, true); !st) return st;
  std::optional<int64_t> to;
  if (!recipient.empty()) {
    AdminStatus st;
    to = FindPlayer(recipient, &st);
    if (!to) return st;
  }
  std::string id = RandomHex(12);
  if (id.empty()) return {AdminError::Database, "no random source"};
  int64_t now = db_->NowMs();
  sql::Stmt& q = db_->Q(
      "INSERT INTO mail(in_date, recipient, title, content, item_ids, item_eas, sent_ms, expires_ms)"
      " VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
  q.Bind(1, id);
  // A null recipient marks mail for every player.
  if (to) q.Bind(2, *to);
  else q.BindNull(2);
  // The day count is widened before multiplying: 25 days is already 2,160,000,000 ms, beyond a
  // 32-bit int.
  q.Bind(3, title).Bind(4, content).Bind(5, itemIds).Bind(6, itemEas).Bind(7, now).Bind(8, now + int64_t(days) * 86400000);
  int rc = q.Step();
  q.Reset();
  if (rc != SQLITE_DONE) return DbError(*db_, "sending the mail");
  if (mailId) *mailId = id;
  return {};
}

std::vector<AdminMail> LocalServiceAdmin::Mail() {
  db_->EndCall();
  std::vector<AdminMail> out;
  // The left join keeps mail without a recipient, whose name then falls through to ''. Expired
  // mail is listed too.
  sql::Stmt& q = db_->Q(
      "SELECT m.in_date, COALESCE(a.nickname, a.gamer_id, ''), m.title, m.item_ids, m.item_eas, m.expires_ms,"
      " (SELECT COUNT(*) FROM mail_claims c WHERE c.mail_id = m.id)"
      " FROM mail m LEFT JOIN accounts a ON a.id = m.recipient ORDER BY m.id");
  while (q.Step() == SQLITE_ROW)
    out.push_back({q.Text(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4), q.Int(5), static_cast<int>(q.Int(6))});
  q.Reset();
  return out;
}

AdminStatus LocalServiceAdmin::CreateCoupon(const std::string& code, const std::string& itemIds,
                                            const std::string& amounts, std::optional<int> maxUses,
                                            std::optional<int> days) {
  db_->EndCall();
  if (code.empty() || code.size() > 32 || !RegexFullMatch(code, "[A-Za-z0-9]+"))
    return Bad("coupon code must be 1..32 letters and digits");
  if (AdminStatus st = CheckItemLists(itemIds, amounts, false); !st) return st;
  if (maxUses && *maxUses < 1) return Bad("uses must be 1 or more");
  if (days && (*days < 1 || *days > kMaxDays)) return Bad("days must be 1.." + std::to_string(kMaxDays));
  int64_t now = db_->NowMs();
  sql::Stmt& q = db_->Q(
      "INSERT INTO coupons(code, item_ids, amounts, max_uses, expires_ms, created_ms) VALUES(?, ?, ?, ?, ?, ?)");
  q.Bind(1, code).Bind(2, itemIds).Bind(3, amounts);
  // An omitted use limit or lifetime is stored as NULL, which Coupons turns back into an empty
  // optional.
  if (maxUses) q.Bind(4, int64_t(*maxUses));
  else q.BindNull(4);
  if (days) q.Bind(5, now + int64_t(*days) * 86400000);
  else q.BindNull(5);
  q.Bind(6, now);
  int rc = q.Step();
  q.Reset();
  // The code's uniqueness is left to the insert itself, so no separate lookup can race with
  // another writer.
  if (rc == SQLITE_CONSTRAINT) return {AdminError::Conflict, "coupon \"" + code + "\" exists already"};
  if (rc != SQLITE_DONE) return DbError(*db_, "creating the coupon");
  return {};
}

std::vector<AdminCoupon> LocalServiceAdmin::Coupons() {
  db_->EndCall();
  std::vector<AdminCoupon> out;
  sql::Stmt& q = db_->Q(
      "SELECT code, item_ids, amounts, max_uses, expires_ms,"
      " (SELECT COUNT(*) FROM coupon_uses u WHERE u.code = c.code) FROM coupons c ORDER BY code");
  while (q.Step() == SQLITE_ROW) {
    AdminCoupon c{q.Text(0), q.Text(1), q.Text(2), {}, {}, static_cast<int>(q.Int(5))};
    if (!q.IsNull(3)) c.maxUses = q.Int(3);
    if (!q.IsNull(4)) c.expiresMs = q.Int(4);
    out.push_back(std::move(c));
  }
  q.Reset();
  return out;
}

std::vector<AdminPlayer> LocalServiceAdmin::Players() {
  db_->EndCall();
  std::vector<AdminPlayer> out;
  sql::Stmt& q = db_->Q(
      "SELECT gamer_id, COALESCE(nickname, ''), federation_id IS NOT NULL, created_ms, blocked FROM accounts"
      " ORDER BY id");
  while (q.Step() == SQLITE_ROW)
    out.push_back({q.Text(0), q.Text(1), q.Int(2) ? "federated" : "guest", q.Int(3), q.Int(4) != 0});
  q.Reset();
  return out;
}

AdminStatus LocalServiceAdmin::SetBlocked(const std::string& player, bool blocked) {
  db_->EndCall();
  AdminStatus st;
  // The lookup is what detects an unknown player: an UPDATE matching no row also ends with
  // SQLITE_DONE. Repeating the current state succeeds.
  auto id = FindPlayer(player, &st);
  if (!id) return st;
  sql::Stmt& q = db_->Q("UPDATE accounts SET blocked = ? WHERE id = ?");
  q.Bind(1, int64_t(blocked ? 1 : 0)).Bind(2, *id);
  int rc = q.Step();
  q.Reset();
  if (rc != SQLITE_DONE) return DbError(*db_, "blocking");
  return {};
}

AdminStatus LocalServiceAdmin::SetMaintenance(bool on) {
  db_->EndCall();
  if (!db_->SetMeta("server_status", on ? "maintenance" : "open")) return DbError(*db_, "setting maintenance");
  return {};
}

}  // namespace platform
