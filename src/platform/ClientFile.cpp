/*
 * Keeps three sign-in strings as one JSON object on disk. Load clears the caller's credentials
 * before anything else, so a missing or damaged file leaves them empty; the first counts as
 * success, the second as failure. Save builds the complete text in a sibling temporary file and
 * swaps it in by rename, so Load finds either the old content or the new.
 */
#include "platform/ClientFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Json.h"

namespace platform {
namespace fs = std::filesystem;

bool ClientFile::Load(ClientCredentials* out, std::string* message) {
  *out = ClientCredentials();
  std::error_code ec;
  if (!fs::exists(path_, ec)) return true;
  struct stat st{};
  // 077 covers the group and other bits: mode 0644 leaves 044 and is narrowed, 0600 leaves 0 and
  // is not touched.
  if (::stat(path_.c_str(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(path_.c_str(), 0600);
  std::ifstream in(path_, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = ParseJson(ss.str());
  bool ok = j && j->is_object();
  // An absent key is accepted; a key holding something other than a string marks the whole file as
  // damaged.
  for (const char* k : {"guestId", "guestSecret", "refreshToken"})
    if (ok && j->contains(k) && !(*j)[k].is_string()) ok = false;
  if (!ok) {
    std::string aside = path_ + ".damaged-" + std::to_string(std::time(nullptr));
    // The rename sets or clears ec, so the message below reports on this step alone.
    fs::rename(path_, aside, ec);
    if (message)
      *message = "The sign-in file " + path_ + " was damaged" +
                 (ec ? " and could not be moved aside (" + ec.message() + ")" : " and was kept as " + aside) +
                 "; sign in again.";
    return false;
  }
  out->guestId = JsonString(*j, "guestId");
  out->guestSecret = JsonString(*j, "guestSecret");
  out->refreshToken = JsonString(*j, "refreshToken");
  return true;
}

bool ClientFile::Save(const ClientCredentials& c, std::string* message) {
  std::error_code ec;
  fs::path parent = fs::path(path_).parent_path();
  // An error here is not reported by itself; the open below then fails and gives the reason.
  if (!parent.empty()) fs::create_directories(parent, ec);
  std::string tmp = path_ + ".tmp";
  std::string text = DumpJson(Json{{"guestId", c.guestId}, {"guestSecret", c.guestSecret}, {"refreshToken", c.refreshToken}});
  ::unlink(tmp.c_str());
  // The mode applies only when the file is created, so a leftover temporary file is removed first
  // and O_EXCL insists on a new one.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (message) *message = "cannot write " + tmp + ": " + std::strerror(errno);
    return false;
  }
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // The sync must come before the rename, or a crash could leave the final name on unwritten data.
  // Having ok on the right makes the sync and the close run even after a failed write.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(tmp.c_str(), path_.c_str()) == 0;
  if (!ok) {
    if (message) *message = "cannot write " + path_ + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
  }
  return ok;
}

}  // namespace platform
