// A display for window tests: the one in DISPLAY, or a private Xvfb started for the test and
// stopped at the end. Tests skip when neither is available.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace testing_support {

class VirtualDisplay {
 public:
  VirtualDisplay() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* d = std::getenv("DISPLAY");
    if (d && *d) {
      ok_ = true;
      return;
    }
    std::string xvfb = Find("Xvfb");
    if (xvfb.empty()) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0) { dup2(devnull, 1); dup2(devnull, 2); }
      std::string fd = std::to_string(fds[1]);
      execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1400x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) { close(fds[0]); return; }
    // Xvfb writes the display number it chose once it is ready.
    std::string num;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      num += c;
    }
    close(fds[0]);
    if (num.empty()) { Stop(); return; }
    setenv("DISPLAY", (":" + num).c_str(), 1);
    ok_ = true;
  }
  ~VirtualDisplay() { Stop(); }
  bool ok() const { return ok_; }

 private:
  static std::string Find(const char* exe) {
    const char* path = std::getenv("PATH");
    std::string s = path ? path : "/usr/bin:/bin";
    size_t a = 0;
    while (a <= s.size()) {
      size_t b = s.find(':', a);
      std::string dir = s.substr(a, b == std::string::npos ? std::string::npos : b - a);
      std::string full = dir + "/" + exe;
      if (!dir.empty() && access(full.c_str(), X_OK) == 0) return full;
      if (b == std::string::npos) break;
      a = b + 1;
    }
    return {};
  }
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
      unsetenv("DISPLAY");
    }
  }
  pid_t pid_ = -1;
  bool ok_ = false;
};

}  // namespace testing_support
