// harudan-admin: administers the local game service of a data folder while the game may run.
//
//   harudan-admin [--data-dir DIR] version [set N]
//   harudan-admin [--data-dir DIR] mail send (--to PLAYER | --all) --title T [--content C]
//                                  [--items 102,100 --amounts 10,500] [--days N]
//   harudan-admin [--data-dir DIR] mail list
//   harudan-admin [--data-dir DIR] coupon create CODE --items 102 --amounts 100 [--uses N] [--days N]
//   harudan-admin [--data-dir DIR] coupon list
//   harudan-admin [--data-dir DIR] players
//   harudan-admin [--data-dir DIR] block PLAYER | unblock PLAYER
//   harudan-admin [--data-dir DIR] maintenance on|off
//
// Exit codes: 0 done, 1 the service file failed or the folder does not exist, 2 bad arguments, 3 no such player,
// 4 exists already. Player texts are printed with control characters replaced.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/GameService.h"
#include "platform/LocalServiceAdmin.h"
#include "platform/Settings.h"

using namespace platform;

namespace {

// main returns these values unchanged as the process's exit status, so scripts that call the tool
// depend on the numbers.
constexpr int kOk = 0, kFailed = 1, kUsage = 2, kNotFound = 3, kConflict = 4;

const char* kUsageText =
    "usage: harudan-admin [--data-dir DIR] COMMAND\n"
    "  version                      print the latest version\n"
    "  version set N                set the latest version (players below it see the update popup)\n"
    "  mail send (--to PLAYER | --all) --title T [--content C] [--items IDS --amounts AMOUNTS] [--days N]\n"
    "  mail list\n"
    "  coupon create CODE --items IDS --amounts AMOUNTS [--uses N] [--days N]\n"
    "  coupon list\n"
    "  players\n"
    "  block PLAYER | unblock PLAYER\n"
    "  maintenance on|off\n"
    "PLAYER is a nickname or a gamer id; IDS and AMOUNTS are comma-separated lists of one length.\n";

// Returns kUsage so that a caller can reject its arguments with a single return statement. The
// text goes to stderr, which keeps stdout for results.
int Usage(const std::string& why) {
  std::fprintf(stderr, "harudan-admin: %s\n%s", why.c_str(), kUsageText);
  return kUsage;
}

// Terminal-safe text: control characters (escape sequences among them) become '?'.
std::string Printable(const std::string& s) {
  std::string out = s;
  // The cast matters where char is signed: the bytes of UTF-8 text are 0x80 and above, would
  // compare as negative, and every Korean letter would turn into question marks.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

// Accepts digits only, so an empty string, "-1" and "+5" give nullopt while "007" gives 7. The
// limit of nine digits keeps the largest value, 999999999, inside an int, so stoi cannot throw.
std::optional<int> ParseCount(const std::string& s) {
  if (s.empty() || s.size() > 9) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoi(s);
}

// Turns a service result into an exit code and prints the message on failure. Errors without a
// case of their own count as a failed service, code 1.
int Exit(const AdminStatus& st) {
  if (st) return kOk;
  std::fprintf(stderr, "harudan-admin: %s\n", st.message.c_str());
  switch (st.error) {
    case AdminError::BadInput: return kUsage;
    case AdminError::NotFound: return kNotFound;
    case AdminError::Conflict: return kConflict;
    default: return kFailed;
  }
}

// Options "--name value" after the positional words; flags without a value listed in `flags`.
struct Args {
  std::vector<std::string> words;
  // Keys keep their leading dashes, as in "--title". A flag is stored with an empty value, so
  // presence is tested with count and not by looking at the value.
  std::map<std::string, std::string> options;
};

// Walks the arguments once and sorts them into words and options; *err is set only when nullopt is
// returned. With "--uses" valued, the input CODE --uses 5 gives words {CODE} and options
// {"--uses": "5"}.
std::optional<Args> Split(const std::vector<std::string>& argv, const std::vector<std::string>& valued,
                          const std::vector<std::string>& flags, std::string* err) {
  Args a;
  for (size_t i = 0; i < argv.size(); ++i) {
    const std::string& w = argv[i];
    // rfind with position 0 matches only at the start, so this is a prefix test. A single dash
    // does not make an option: "-5" is kept as a word.
    if (w.rfind("--", 0) != 0) {
      a.words.push_back(w);
      continue;
    }
    bool isFlag = false, isValued = false;
    for (const auto& f : flags) isFlag |= f == w;
    for (const auto& v : valued) isValued |= v == w;
    // A repeated option is refused, since storing it again would silently replace the first value.
    if (a.options.count(w)) {
      *err = w + " given twice";
      return std::nullopt;
    }
    if (isFlag) {
      a.options[w] = "";
    } else if (isValued) {
      if (i + 1 >= argv.size()) {
        *err = w + " needs a value";
        return std::nullopt;
      }
      // The value is taken as it stands and skipped by the loop, even if it begins with dashes:
      // --title --all makes "--all" the title and does not set the flag.
      a.options[w] = argv[++i];
    } else {
      *err = "unknown option " + w;
      return std::nullopt;
    }
  }
  return a;
}

// The service's times are in milliseconds, while the formatter is given whole seconds.
std::string Date(int64_t ms) { return FormatServiceTime(ms / 1000); }

// Runs one command and returns the exit code. rest must hold at least the command word, because
// rest[0] is read unchecked; main refuses an empty list first. Each changing command prints its
// confirmation only after Exit has returned kOk.
int Run(LocalServiceAdmin& admin, const std::vector<std::string>& rest) {
  const std::string& cmd = rest[0];
  std::vector<std::string> tail(rest.begin() + 1, rest.end());
  std::string err;
  if (cmd == "version") {
    if (tail.empty()) {
      std::printf("%d\n", admin.LatestVersion());
      return kOk;
    }
    if (tail.size() != 2 || tail[0] != "set") return Usage("version takes nothing or: set N");
    auto n = ParseCount(tail[1]);
    if (!n) return Usage("version must be a whole number: " + Printable(tail[1]));
    int rc = Exit(admin.SetLatestVersion(*n));
    if (rc == kOk) std::printf("latest version: %d\n", *n);
    return rc;
  }
  if (cmd == "mail") {
    if (tail.empty()) return Usage("mail needs send or list");
    if (tail[0] == "list") {
      if (tail.size() != 1) return Usage("mail list takes no arguments");
      // One mail per line with tabs between the columns. Printable also replaces tabs and line
      // breaks, so a title or recipient cannot split a row. The temporary strings behind the
      // c_str() calls live until printf returns.
      for (const auto& m : admin.Mail())
        std::printf("%s\t%s\t%s\titems=%s amounts=%s\texpires %s\tclaimed %d\n", m.inDate.c_str(),
                    m.recipient.empty() ? "(all)" : Printable(m.recipient).c_str(), Printable(m.title).c_str(),
                    m.itemIds.c_str(), m.itemEas.c_str(), Date(m.expiresMs).c_str(), m.claims);
      return kOk;
    }
    if (tail[0] != "send") return Usage("unknown mail command " + Printable(tail[0]));
    auto a = Split({tail.begin() + 1, tail.end()}, {"--to", "--title", "--content", "--items", "--amounts", "--days"},
                   {"--all"}, &err);
    if (!a) return Usage(err);
    if (!a->words.empty()) return Usage("unexpected " + Printable(a->words[0]));
    bool all = a->options.count("--all"), to = a->options.count("--to");
    // Equal values mean that both options were given or neither was, so this one comparison
    // refuses both cases.
    if (all == to) return Usage("mail send needs exactly one of --to PLAYER and --all");
    if (!a->options.count("--title")) return Usage("mail send needs --title");
    if (a->options.count("--items") != a->options.count("--amounts"))
      return Usage("--items and --amounts go together");
    // Without --days a mail runs for 7 days; a coupon, by contrast, gets no default.
    int days = 7;
    if (a->options.count("--days")) {
      auto d = ParseCount(a->options["--days"]);
      if (!d) return Usage("--days must be a whole number");
      days = *d;
    }
    std::string id;
    // operator[] yields an empty string for an option that was not given, so a missing --content,
    // --items or --amounts reaches the service as empty text. With --all the recipient is empty,
    // which mail list shows as "(all)".
    int rc = Exit(admin.SendMail(to ? a->options["--to"] : "", a->options["--title"], a->options["--content"],
                                 a->options["--items"], a->options["--amounts"], days, &id));
    if (rc == kOk) std::printf("mail %s sent\n", id.c_str());
    return rc;
  }
  if (cmd == "coupon") {
    if (tail.empty()) return Usage("coupon needs create or list");
    if (tail[0] == "list") {
      if (tail.size() != 1) return Usage("coupon list takes no arguments");
      // The limit is printed only if there is one: 3 uses of at most 10 read "uses 3/10", and
      // without a limit "uses 3".
      for (const auto& c : admin.Coupons())
        std::printf("%s\titems=%s amounts=%s\tuses %d%s\t%s\n", c.code.c_str(), c.itemIds.c_str(), c.amounts.c_str(),
                    c.uses, c.maxUses ? ("/" + std::to_string(*c.maxUses)).c_str() : "",
                    c.expiresMs ? ("expires " + Date(*c.expiresMs)).c_str() : "no expiry");
      return kOk;
    }
    if (tail[0] != "create") return Usage("unknown coupon command " + Printable(tail[0]));
    auto a = Split({tail.begin() + 1, tail.end()}, {"--items", "--amounts", "--uses", "--days"}, {}, &err);
    if (!a) return Usage(err);
    if (a->words.size() != 1) return Usage("coupon create needs one CODE");
    if (!a->options.count("--items") || !a->options.count("--amounts"))
      return Usage("coupon create needs --items and --amounts");
    // Left unset when the option is missing, which differs from a given 0: the service receives
    // either no value or the number typed.
    std::optional<int> uses, days;
    if (a->options.count("--uses")) {
      uses = ParseCount(a->options["--uses"]);
      if (!uses) return Usage("--uses must be a whole number");
    }
    if (a->options.count("--days")) {
      days = ParseCount(a->options["--days"]);
      if (!days) return Usage("--days must be a whole number");
    }
    int rc = Exit(admin.CreateCoupon(a->words[0], a->options["--items"], a->options["--amounts"], uses, days));
    if (rc == kOk) std::printf("coupon %s created\n", a->words[0].c_str());
    return rc;
  }
  if (cmd == "players") {
    if (!tail.empty()) return Usage("players takes no arguments");
    for (const auto& p : admin.Players())
      std::printf("%s\t%s\t%s\tsince %s%s\n", p.gamerId.c_str(), p.nickname.empty() ? "(no nickname)" : Printable(p.nickname).c_str(),
                  p.kind.c_str(), Date(p.createdMs).c_str(), p.blocked ? "\tblocked" : "");
    return kOk;
  }
  if (cmd == "block" || cmd == "unblock") {
    if (tail.size() != 1) return Usage(cmd + " needs one PLAYER");
    // Both commands share this call; the comparison yields true for block and false for unblock.
    int rc = Exit(admin.SetBlocked(tail[0], cmd == "block"));
    if (rc == kOk) std::printf("%s %s\n", Printable(tail[0]).c_str(), cmd == "block" ? "blocked" : "unblocked");
    return rc;
  }
  if (cmd == "maintenance") {
    if (tail.size() != 1 || (tail[0] != "on" && tail[0] != "off")) return Usage("maintenance needs on or off");
    int rc = Exit(admin.SetMaintenance(tail[0] == "on"));
    if (rc == kOk) std::printf("maintenance %s\n", tail[0].c_str());
    return rc;
  }
  return Usage("unknown command " + Printable(cmd));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string dataDir;
  // Help is recognised only as the first argument. It was asked for, so it goes to stdout with
  // code 0, unlike the same text after an error.
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsageText, stdout);
    return kOk;
  }
  // The folder is accepted only in front of the command. Both words are erased, so that args[0] is
  // the command from here on.
  if (!args.empty() && args[0] == "--data-dir") {
    if (args.size() < 2 || args[1].empty()) return Usage("--data-dir needs a folder");
    dataDir = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) return Usage("no command");
  if (dataDir.empty()) dataDir = DefaultDataDir();
  // A mistyped folder would otherwise become a new, empty service that answers "no players".
  std::error_code ec;
  // The error_code overload does not throw: a path that cannot be examined gives false and ends
  // here like a missing folder.
  if (!std::filesystem::is_directory(dataDir, ec)) {
    std::fprintf(stderr, "harudan-admin: the data folder %s does not exist (the game creates it at its first start)\n",
                 Printable(dataDir).c_str());
    return kFailed;
  }
  ServiceOpenReport report;
  auto admin = LocalServiceAdmin::Open(dataDir, &report);
  if (!admin) {
    std::fprintf(stderr, "harudan-admin: %s\n", report.message.c_str());
    return kFailed;
  }
  // Opening can succeed and still leave a message. It goes to stderr so that the command's own
  // output stays parseable, and the command runs anyway.
  if (!report.message.empty()) std::fprintf(stderr, "harudan-admin: %s\n", report.message.c_str());
  return Run(*admin, args);
}
