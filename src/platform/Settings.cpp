// Settings: compiled-in defaults, then the known keys of dataDir/settings.json.
// Messages name keys only, never values: some values are secrets.
#include "platform/Settings.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Json.h"

namespace platform {
namespace {

// The one copy of the settings. Get returns a reference to it, so a reference kept by a caller
// sees the new values after a later Load or Reset.
SettingsData& Data() {
  static SettingsData d;
  return d;
}

// Ties a JSON key to the member it fills, so a new text setting needs just a row in the table
// below.
struct TextKey {
  const char* name;
  std::string SettingsData::*field;
  size_t requiredLength;  // 0: any
};

const TextKey kTextKeys[] = {
    {"fontPath", &SettingsData::fontPath, 0},
    {"fontBoldPath", &SettingsData::fontBoldPath, 0},
    {"serviceAppId", &SettingsData::serviceAppId, 0},
    {"signatureKey", &SettingsData::signatureKey, 0},
    {"stageLeaderboardId", &SettingsData::stageLeaderboardId, 0},
    {"damageLeaderboardId", &SettingsData::damageLeaderboardId, 0},
    {"adUnitId", &SettingsData::adUnitId, 0},
    {"adGameId", &SettingsData::adGameId, 0},
    {"adPlacement", &SettingsData::adPlacement, 0},
    {"privateKey", &SettingsData::privateKey, 20},
    {"gamesSignInKey", &SettingsData::gamesSignInKey, 0},
    {"supportMail", &SettingsData::supportMail, 0},
};

// Both bounds are inclusive.
struct IntKey {
  const char* name;
  int SettingsData::*field;
  int min, max;
};

// The upper bounds are 365 days, 3650 days and one day in seconds; the largest, 315360000, still
// fits an int.
const IntKey kIntKeys[] = {
    {"accessTokenSeconds", &SettingsData::accessTokenSeconds, 60, 365 * 86400},
    {"refreshTokenSeconds", &SettingsData::refreshTokenSeconds, 60, 3650 * 86400},
    {"idTokenSeconds", &SettingsData::idTokenSeconds, 10, 86400},
};

// A known integer key; false when key is not one.
bool ApplyInt(const std::string& key, const Json& v, SettingsData& d, std::vector<std::string>& ignored) {
  for (const auto& k : kIntKeys) {
    if (key != k.name) continue;
    // The type is tested first because reading a number from another kind of value throws. The
    // range is compared in 64 bits before the cast, so a huge number is refused and not cut down
    // to a valid one. 60.0 is refused as well, as it is not an integer in JSON terms.
    if (!v.is_number_integer() || v.get<int64_t>() < k.min || v.get<int64_t>() > k.max)
      ignored.push_back(key + " (an integer " + std::to_string(k.min) + ".." + std::to_string(k.max) + " expected)");
    else
      d.*(k.field) = static_cast<int>(v.get<int64_t>());
    // True even for a refused value: the key is known, and Apply would otherwise list it a second
    // time as unknown.
    return true;
  }
  return false;
}

// All or nothing: one bad entry leaves the whole default set in place, never a mix of old and new
// keys. Length is counted in bytes, so a non-ASCII character counts more than once.
void ApplyCheckKeys(const Json& v, SettingsData& d, std::vector<std::string>& ignored) {
  bool ok = v.is_array() && v.size() == d.checkKeys.size();
  for (size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_string() && v[i].get<std::string>().size() == 8;
  if (!ok) {
    ignored.push_back("checkKeys (five 8-character texts expected)");
    return;
  }
  for (size_t i = 0; i < v.size(); ++i) d.checkKeys[i] = v[i].get<std::string>();
}

// Expects an object, which Load checks. Each key stands alone: a bad one is noted and keeps its
// default, while the others still take effect.
void Apply(const Json& j, SettingsData& d, std::vector<std::string>& ignored) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "checkKeys") {
      ApplyCheckKeys(it.value(), d, ignored);
      continue;
    }
    if (ApplyInt(key, it.value(), d, ignored)) continue;
    const TextKey* tk = nullptr;
    for (const auto& k : kTextKeys)
      if (key == k.name) tk = &k;
    if (!tk) {
      ignored.push_back(key + " (unknown)");
      continue;
    }
    if (!it.value().is_string()) {
      ignored.push_back(key + " (text expected)");
      continue;
    }
    std::string v = it.value().get<std::string>();
    if (tk->requiredLength && v.size() != tk->requiredLength) {
      ignored.push_back(key + " (" + std::to_string(tk->requiredLength) + " characters expected)");
      continue;
    }
    d.*(tk->field) = std::move(v);
  }
}

}  // namespace

namespace {

// kAbsent is a normal start without a file; kRefused means something is there but cannot be used,
// and the reason is then filled in.
enum class Read { kOk, kAbsent, kRefused };

// Reads a regular file of at most kMaxSettingsBytes. Opening never blocks (a FIFO would) and
// the type is checked on the opened file, so a swapped link cannot slip past.
Read ReadBounded(const std::string& path, std::string* out, std::string* why) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Only a missing file is normal. Other errors, such as denied permission, are reported so that
    // defaults do not replace the user's settings unnoticed.
    if (errno == ENOENT) return Read::kAbsent;
    *why = std::string("cannot be opened: ") + std::strerror(errno);
    return Read::kRefused;
  }
  struct stat sb {};
  Read r = Read::kOk;
  if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
    *why = "not a regular file";
    r = Read::kRefused;
  } else if (sb.st_size > static_cast<off_t>(kMaxSettingsBytes)) {
    *why = "larger than " + std::to_string(kMaxSettingsBytes) + " bytes";
    r = Read::kRefused;
  } else {
    // One byte more than the limit, so a file that grew after its size was checked is noticed and
    // not silently cut.
    std::string buf(kMaxSettingsBytes + 1, '\0');
    size_t got = 0;
    while (got < buf.size()) {
      ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
      // A signal can interrupt a read before any data arrives; that is not the end of the file.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    if (got > kMaxSettingsBytes) {
      *why = "larger than " + std::to_string(kMaxSettingsBytes) + " bytes";
      r = Read::kRefused;
    } else {
      buf.resize(got);
      *out = std::move(buf);
    }
  }
  ::close(fd);
  return r;
}

}  // namespace

// False means the file as a whole was unusable and the defaults apply. Single ignored keys still
// give true, with a message, so callers should look at both.
bool Settings::Load(const std::string& dataDir, std::string* message) {
  // Comes first so nothing from an earlier Load survives; it also clears dataDir, which is
  // therefore set afterwards.
  Reset();
  SettingsData& d = Data();
  d.dataDir = dataDir;
  std::string path = dataDir + "/settings.json";
  std::string text, why;
  Read rd = ReadBounded(path, &text, &why);
  if (rd == Read::kAbsent) return true;  // no file: the defaults
  if (rd == Read::kRefused) {
    Refused().push_back("settings.json (" + why + ")");
    if (message) *message = path + " refused (" + why + "); defaults are used.";
    return false;
  }
  std::string err;
  std::optional<Json> j = ParseJson(text, &err);
  if (!j || !j->is_object()) {
    Refused().push_back("settings.json (not valid)");
    if (message) *message = path + " is not a valid settings file (" + (j ? "an object expected" : err) + "); defaults are used.";
    return false;
  }
  std::vector<std::string> ignored;
  Apply(*j, d, ignored);
  // Keeps the list for later readers, even when the caller passed no message pointer.
  Refused() = ignored;
  if (!ignored.empty() && message) {
    std::string m = path + ": ignored ";
    for (size_t i = 0; i < ignored.size(); ++i) m += (i ? ", " : "") + ignored[i];
    *message = m;
  }
  return true;
}

std::vector<std::string>& Settings::Refused() {
  static std::vector<std::string> r;
  return r;
}

SettingsData& Settings::Get() { return Data(); }

void Settings::Reset() {
  Data() = SettingsData();
  Refused().clear();
}

std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/harudan";  // relative values are invalid by the XDG rules
  const char* home = std::getenv("HOME");
  // An empty HOME is treated like an unset one, and the user database is asked next.
  std::string h = home && home[0] ? home : "";
  if (h.empty()) {
    if (passwd* pw = getpwuid(getuid())) h = pw->pw_dir ? pw->pw_dir : "";
  }
  // The last resort is a relative name, so the data then lands in the current directory.
  if (h.empty()) return "harudan-data";
  return h + "/.local/share/harudan";
}

}  // namespace platform
