/*
 * Sets up the folder's permissions and then tests it by really writing to it. PrepareDataFolder
 * belongs first, since the probe does not create a missing folder but reports it as a problem.
 * Probe results are remembered per path string, and a simulated fault bypasses that memory.
 */
#include "platform/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

int g_fault = 0;
std::map<std::string, DataFolderState> g_probed;

DataFolderState FromErrno(int e, const std::string& what) {
  DataFolderState s;
  // An exhausted disk quota counts as full; every other error, a missing folder included, becomes
  // kNotWritable.
  s.problem = e == ENOSPC || e == EDQUOT ? FolderProblem::kFull : FolderProblem::kNotWritable;
  s.detail = what + ": " + std::strerror(e);
  return s;
}

DataFolderState Probe(const std::string& dir) {
  if (g_fault != 0) return FromErrno(g_fault, "the write check");
  std::error_code ec;
  // A path that exists but is no folder sets no error code, so ENOTDIR stands in for it.
  if (!fs::is_directory(dir, ec)) return FromErrno(ec ? ec.value() : ENOTDIR, dir);
  // The process id keeps two running copies from using the same check file.
  std::string p = (fs::path(dir) / (".harudan-write-check-" + std::to_string(::getpid()))).string();
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return FromErrno(errno, "creating a file");
  // A page, as a commit of the save would write; a full disk refuses it here or at the sync.
  std::vector<char> page(4096, 0);
  // The error is saved here because close and unlink may change errno before it is reported.
  int e = 0;
  if (::write(fd, page.data(), page.size()) != static_cast<ssize_t>(page.size()))
    e = errno ? errno : ENOSPC;
  else if (::fsync(fd) != 0)
    e = errno;
  ::close(fd);
  ::unlink(p.c_str());
  return e ? FromErrno(e, "writing a file") : DataFolderState{};
}

}  // namespace

void PrepareDataFolder(const std::string& dir) {
  ::umask(077);
  std::error_code ec;
  // Only a folder created here is set to 0700; an existing one keeps its mode.
  if (!fs::exists(dir, ec)) {
    fs::create_directories(dir, ec);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  // Files an older run left readable by others (token hashes, chat, the save and its copies).
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    bool ours = false;
    // Matching by prefix also takes in companions such as "save.db-wal".
    for (const char* prefix : {"save.db", "service.db", "harudan.log", "client.json", "test_store.json"})
      ours = ours || name.rfind(prefix, 0) == 0;
    struct stat st {};
    // lstat with S_ISREG leaves out symbolic links, which chmod would follow to their target.
    // Masking with 0700 keeps the owner's bits as they are: 0644 becomes 0600.
    if (ours && ::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) &&
        st.st_uid == ::geteuid())
      ::chmod(entry.path().c_str(), st.st_mode & 0700);
  }
}

DataFolderState ProbeDataFolder(const std::string& dir) {
  if (g_fault == 0) {
    if (auto it = g_probed.find(dir); it != g_probed.end()) return it->second;
  }
  DataFolderState s = Probe(dir);
  // A real failure is logged once per folder, as later calls return the kept answer above.
  if (!s.ok()) LogError("data folder " + dir + ": " + s.detail);
  if (g_fault == 0) g_probed[dir] = s;
  return s;
}

void SetDataFolderFault(int err) {
  g_fault = err;
  // Forgetting the kept answers makes the next probe test again, also when the fault is set back
  // to 0.
  g_probed.clear();
}

}  // namespace platform
