// Shared pieces of the game-service interface: result helpers, operation names, chat event
// dispatch, the process-wide service and the server-time texts.
#include "platform/GameService.h"

#include <cstdio>
#include <ctime>

namespace platform {

const Json& ServiceResult::Rows() const {
  // Static, so the returned reference stays valid after the call. A reference into body, by
  // contrast, lasts only as long as this result and its body are left in place.
  static const Json kEmpty = Json::array();
  if (body.is_object()) {
    auto it = body.find("rows");
    if (it != body.end() && it->is_array()) return *it;
  }
  return kEmpty;
}

ServiceResult ServiceResult::Ok(Json body, std::string status) {
  ServiceResult r;
  r.success = true;
  r.statusCode = std::move(status);
  r.body = std::move(body);
  return r;
}

// body keeps its default empty object, so Rows() on a failure gives an empty array. A nullopt
// status means that no answer came back, which differs from an empty status text.
ServiceResult ServiceResult::Fail(std::optional<std::string> status, std::string message) {
  ServiceResult r;
  r.success = false;
  r.statusCode = std::move(status);
  r.message = std::move(message);
  return r;
}

const char* ServiceOpName(ServiceOp op) {
  switch (op) {
    case ServiceOp::ServiceInitialise: return "ServiceInitialise";
    case ServiceOp::LatestVersion: return "LatestVersion";
    case ServiceOp::GuestSignIn: return "GuestSignIn";
    case ServiceOp::GuestForget: return "GuestForget";
    case ServiceOp::FederatedSignIn: return "FederatedSignIn";
    case ServiceOp::AccountExists: return "AccountExists";
    case ServiceOp::AccountLinkFederated: return "AccountLinkFederated";
    case ServiceOp::UserInfo: return "UserInfo";
    case ServiceOp::NicknameDuplicateCheck: return "NicknameDuplicateCheck";
    case ServiceOp::NicknameCreate: return "NicknameCreate";
    case ServiceOp::TokenRefresh: return "TokenRefresh";
    case ServiceOp::ServerTime: return "ServerTime";
    case ServiceOp::OwnRows: return "OwnRows";
    case ServiceOp::InsertRow: return "InsertRow";
    case ServiceOp::UpdateRow: return "UpdateRow";
    case ServiceOp::BoardScoreUpdate: return "BoardScoreUpdate";
    case ServiceOp::BoardTop: return "BoardTop";
    case ServiceOp::BoardOwnRank: return "BoardOwnRank";
    case ServiceOp::MailList: return "MailList";
    case ServiceOp::MailClaim: return "MailClaim";
    case ServiceOp::MailClaimAll: return "MailClaimAll";
    case ServiceOp::CouponUse: return "CouponUse";
    case ServiceOp::ChatChannelList: return "ChatChannelList";
    case ServiceOp::ChatJoin: return "ChatJoin";
    case ServiceOp::ChatLeave: return "ChatLeave";
    case ServiceOp::ChatSend: return "ChatSend";
    case ServiceOp::ChatPoll: return "ChatPoll";
    case ServiceOp::ChatFilterOn: return "ChatFilterOn";
    case ServiceOp::SignOut: return "SignOut";
    // Count is the number of operations, not an operation, so it falls through to "?" like a value
    // outside the enum.
    case ServiceOp::Count: break;
  }
  return "?";
}

namespace {
ChatErrorInfo ErrorInfo(std::string error) {
  ChatErrorInfo e;
  // The flag must be read before the move below, which leaves error with unspecified content.
  e.isError = !error.empty();
  e.text = std::move(error);
  return e;
}
}  // namespace

ChatJoinEvent MakeChatJoin(bool own, std::string nickname, std::string error) {
  ChatJoinEvent ev;
  ev.error = ErrorInfo(std::move(error));
  ev.own = own;
  ev.nickname = std::move(nickname);
  return ev;
}

ChatLeaveEvent MakeChatLeave(bool own, std::string nickname, std::string error) {
  ChatLeaveEvent ev;
  ev.error = ErrorInfo(std::move(error));
  ev.own = own;
  ev.nickname = std::move(nickname);
  return ev;
}

ChatMessageEvent MakeChatMessage(std::string sender, std::string text, std::string error) {
  ChatMessageEvent ev;
  ev.error = ErrorInfo(std::move(error));
  ev.senderNickname = std::move(sender);
  ev.text = std::move(text);
  return ev;
}

void DispatchChatEvent(const ChatHandlers& h, const ChatEvent& ev) {
  if (auto* e = std::get_if<ChatJoinEvent>(&ev)) {
    // Calling an empty std::function throws, so each handler is tested first and an event without
    // one is dropped.
    if (h.onJoin) h.onJoin(*e);
  } else if (auto* e = std::get_if<ChatLeaveEvent>(&ev)) {
    if (h.onLeave) h.onLeave(*e);
  } else if (auto* e = std::get_if<ChatMessageEvent>(&ev)) {
    if (h.onMessage) h.onMessage(*e);
  } else if (auto* e = std::get_if<ChatRecentEvent>(&ev)) {
    if (h.onRecent) h.onRecent(*e);
  } else if (auto* e = std::get_if<ChatExceptionEvent>(&ev)) {
    if (h.onException) h.onException(*e);
  }
}

namespace {


// A function-local static is built on first use, so the slot is ready even when another file's
// static initialiser asks for it.
std::unique_ptr<GameService>& Installed() {
  static std::unique_ptr<GameService> s;
  return s;
}

}  // namespace

// The choice is made on every call. A reference to an installed service dies when SetService
// replaces it, so fetch it again instead of keeping it.
GameService& Service() {
  static UnavailableService unavailable;
  auto& s = Installed();
  return s ? *s : static_cast<GameService&>(unavailable);
}

void SetService(std::unique_ptr<GameService> service) { Installed() = std::move(service); }
std::unique_ptr<GameService> MakeUnavailableService(std::string message) {
  return std::make_unique<UnavailableService>(std::move(message));
}
bool HasService() { return Installed() != nullptr; }

std::string FormatServiceTime(int64_t unixSeconds) {
  time_t t = static_cast<time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

std::optional<int64_t> ParseServiceTime(std::string_view s) {
  auto digits = [&](size_t pos, size_t n, int& out) {
    if (pos + n > s.size()) return false;
    out = 0;
    for (size_t i = pos; i < pos + n; ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      out = out * 10 + (s[i] - '0');
    }
    return true;
  };
  int y, mo, d, h, mi, se;
  // 20 is the length of the shortest accepted form, "yyyy-MM-ddTHH:mm:ssZ". Testing it first keeps
  // the fixed positions, and s[19] below, within the text.
  if (s.size() < 20 || !digits(0, 4, y) || s[4] != '-' || !digits(5, 2, mo) || s[7] != '-' || !digits(8, 2, d) ||
      s[10] != 'T' || !digits(11, 2, h) || s[13] != ':' || !digits(14, 2, mi) || s[16] != ':' ||
      !digits(17, 2, se))
    return std::nullopt;
  size_t pos = 19;
  if (s[pos] == '.') {
    ++pos;
    size_t start = pos;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
    // A point needs at least one digit after it. The fraction is skipped, not rounded, so
    // "53.250Z" counts as 53 seconds.
    if (pos == start) return std::nullopt;
  }
  // The Z must be the last character, so zone offsets and trailing text are refused.
  if (pos + 1 != s.size() || s[pos] != 'Z') return std::nullopt;
  // This is only a coarse range: 31 April passes here and is caught by the round trip below.
  // Second 60 is let through for leap seconds.
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 60) return std::nullopt;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = se;
  // timegm reads the fields as UTC, where mktime would apply the device's zone. It also normalises
  // tm in place, so the later check compares with d.
  time_t t = timegm(&tm);
  // timegm normalises 31 February into March: refuse days the month does not have.
  std::tm back{};
  gmtime_r(&t, &back);
  // 31 April comes back as day 1, which differs from 31. Second 60 is exempt because 23:59:60
  // rolls into the next day.
  if (back.tm_mday != d && se != 60) return std::nullopt;
  return static_cast<int64_t>(t);
}

// The local date can differ from the one in the text: "2026-12-27T18:13:53Z" is 28 December,
// 03:13:53, on a device nine hours ahead of UTC.
std::optional<DateTime> ServiceTimeToLocal(std::string_view text) {
  auto t = ParseServiceTime(text);
  if (!t) return std::nullopt;
  return DateTime::FromUnixSeconds(*t);
}

std::optional<MonthDay> ServiceLocalMonthDay(std::string_view text) {
  auto d = ServiceTimeToLocal(text);
  if (!d) return std::nullopt;
  return MonthDay{d->month, d->day};
}

// Each level is checked before the next is read, so a malformed row gives nullopt. {"info": {"S":
// "abc"}} yields "abc" for "info", while a cell holding only "N" yields nullopt.
std::optional<std::string> CellText(const Json& row, const char* column) {
  if (!row.is_object()) return std::nullopt;
  auto c = row.find(column);
  if (c == row.end() || !c->is_object()) return std::nullopt;
  auto s = c->find("S");
  if (s == c->end() || !s->is_string()) return std::nullopt;
  return s->get<std::string>();
}

}  // namespace platform
