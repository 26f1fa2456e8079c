// harudan-admin run as a program against a data folder the game service reads.
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "LocalServiceFixture.h"
#include "platform/Device.h"

using namespace platform;
using testutil::LocalServiceTest;

namespace {

// An exit of -1 means the program was not started or did not end by itself, for example through a
// signal.
struct ProgramRun {
  int exit = -1;
  std::string out, err;
};

// Reads until end of file, which comes once no process holds the pipe's write end open.
std::string ReadAll(int fd) {
  std::string s;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
  return s;
}

// Runs the tool as a child process with stdout and stderr on separate pipes, reads both to their
// end and then collects the exit code.
ProgramRun Admin(const std::vector<std::string>& args) {
  std::string exe = std::string(HARUDAN_TEST_BIN_DIR) + "/harudan-admin";
  std::vector<char*> argv{exe.data()};
  // execv wants mutable char pointers, so argv points into these copies; they must stay alive and
  // unresized until the call.
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    execv(exe.c_str(), argv.data());
    // Reached when execv fails. _exit leaves without running the exit handlers and buffers that
    // the fork copied from the test program.
    _exit(127);
  }
  // The parent's write ends must go before reading, or ReadAll would wait for an end of file that
  // never comes.
  close(out[1]);
  close(err[1]);
  ProgramRun r;
  r.out = ReadAll(out[0]);  // small outputs: reading one pipe after the other cannot block
  r.err = ReadAll(err[0]);
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace

// Runs the tool and an in-process service on the same data folder, with the fixture's clocks set
// to real time so both sides agree on what time it is.
class AdminTool : public LocalServiceTest {
 protected:
  void SetUp() override {
    // The tool runs on the real clocks; so does the game side of these tests.
    clocks->wallMs = Device::NowUnix() * 1000;
    struct timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    // Whole milliseconds since boot: 12 s and 345678901 ns give 12345.
    clocks->monoMs = ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
    clocks->boot = DefaultServiceClock().bootId();
  }
  // Puts the test's folder in front of the command. With no arguments the tool still gets the
  // folder and has to complain about the missing command.
  ProgramRun Do(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", dir.path()});
    return Admin(args);
  }
};

TEST_F(AdminTool, VersionMailAndCouponReachTheGame) {
  // The service stays open while the tool writes from another process, so the checks below also
  // show that changes arrive without reopening.
  auto s = Open();
  NewGuest(*s, "관리대상");
  ProgramRun v = Do({"version", "set", "5"});
  ASSERT_EQ(v.exit, 0) << v.err;
  EXPECT_EQ(Do({"version"}).out, "5\n");
  EXPECT_EQ(s->LatestVersion().body["version"], "5");

  // Items and amounts pair up by position: 102 gets 10 and 100 gets 500.
  ProgramRun m = Do({"mail", "send", "--to", "관리대상", "--title", "보상", "--content", "감사합니다", "--items", "102,100",
              "--amounts", "10,500", "--days", "3"});
  ASSERT_EQ(m.exit, 0) << m.err;
  ASSERT_EQ(Do({"mail", "send", "--all", "--title", "공지"}).exit, 0);
  ServiceResult list = s->MailList(MailKind::Admin, 100);
  ASSERT_EQ(list.body["postList"].size(), 2u);
  // The newest letter comes first, so the one sent before the notice to all is at index 1.
  EXPECT_EQ(list.body["postList"][1]["title"], "보상");
  EXPECT_EQ(list.body["postList"][1]["items"][0]["item"]["itemEA"], "10,500");
  EXPECT_NE(Do({"mail", "list"}).out.find("보상"), std::string::npos);

  ASSERT_EQ(Do({"coupon", "create", "MIRVEK318", "--items", "102", "--amounts", "3000", "--uses", "10"}).exit, 0);
  ServiceResult c = s->CouponUse("MIRVEK318");
  ASSERT_TRUE(c.success) << c.message;
  EXPECT_EQ(c.body["itemObject"][0]["item"]["amount"], "3000");
  // The one use above is counted out of the ten allowed.
  EXPECT_NE(Do({"coupon", "list"}).out.find("MIRVEK318\titems=102 amounts=3000\tuses 1/10"), std::string::npos);

  ProgramRun p = Do({"players"});
  ASSERT_EQ(p.exit, 0);
  EXPECT_NE(p.out.find("관리대상"), std::string::npos);
  EXPECT_NE(p.out.find("guest"), std::string::npos);
}

TEST_F(AdminTool, BlockAndMaintenanceAnswerTheGameWithTheRuleTexts) {
  auto s = Open();
  NewGuest(*s, "규칙");
  ASSERT_EQ(Do({"maintenance", "on"}).exit, 0);
  EXPECT_EQ(s->GuestSignIn().message, "bad serverStatus: maintenance");
  // Maintenance goes off before the block, so the next sign-in is answered by the block alone.
  ASSERT_EQ(Do({"maintenance", "off"}).exit, 0);
  ASSERT_EQ(Do({"block", "규칙"}).exit, 0);
  EXPECT_EQ(s->GuestSignIn().message, "blocked user");
  ASSERT_EQ(Do({"unblock", "규칙"}).exit, 0);
  EXPECT_TRUE(s->GuestSignIn().success);
}

TEST_F(AdminTool, BadArgumentsExitNonZeroWithAMessageAndChangeNothing) {
  auto s = Open();
  NewGuest(*s, "있음");
  // Makes the code exist already, so that creating it again in the table is a duplicate.
  ASSERT_EQ(Do({"coupon", "create", "KWAZ", "--items", "102", "--amounts", "1"}).exit, 0);
  struct Case {
    std::vector<std::string> args;
    int exit;
  };
  // Exit 2 stands for arguments that are malformed or do not fit together, 3 for a player name
  // that is not found and 4 for a coupon code already taken.
  const std::vector<Case> cases{
      {{}, 2},
      {{"frobnicate"}, 2},
      {{"version", "set"}, 2},
      {{"version", "set", "-1"}, 2},
      {{"version", "set", "five"}, 2},
      {{"mail"}, 2},
      {{"mail", "send", "--title", "x"}, 2},
      {{"mail", "send", "--all", "--to", "있음", "--title", "x"}, 2},
      {{"mail", "send", "--all"}, 2},
      {{"mail", "send", "--all", "--title", "x", "--items", "102"}, 2},
      {{"mail", "send", "--all", "--title", "x", "--items", "102,100", "--amounts", "1"}, 2},
      {{"mail", "send", "--all", "--title", "x", "--items", "803", "--amounts", "1"}, 2},
      {{"mail", "send", "--all", "--title", "x", "--items", "102", "--amounts", "-5"}, 2},
      {{"mail", "send", "--all", "--title", "x", "--days", "0"}, 2},
      {{"mail", "send", "--all", "--title", "x", "--bogus", "1"}, 2},
      {{"mail", "send", "--to", "없음", "--title", "x"}, 3},
      {{"coupon", "create", "KWAZ", "--items", "102", "--amounts", "1"}, 4},
      {{"coupon", "create", "BAD CODE", "--items", "102", "--amounts", "1"}, 2},
      {{"coupon", "create", "X'--", "--items", "102", "--amounts", "1"}, 2},
      {{"coupon", "create", "NOITEMS"}, 2},
      {{"block", "없음"}, 3},
      {{"maintenance", "maybe"}, 2},
  };
  for (const auto& c : cases) {
    ProgramRun r = Do(c.args);
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(r.exit, c.exit) << joined << r.err;
    EXPECT_NE(r.err.find("harudan-admin: "), std::string::npos) << joined;
  }
  // Some refused mails above were wrong in just one option, so an empty list shows that nothing is
  // sent before the arguments have been checked.
  EXPECT_TRUE(s->MailList(MailKind::Admin, 100).body["postList"].empty());
  // 4 is what this folder reports with no successful version set, so the three refused ones left
  // it alone.
  EXPECT_EQ(Do({"version"}).out, "4\n");
  // Calls Admin directly, because Do would supply a folder of its own.
  EXPECT_EQ(Admin({"--data-dir"}).exit, 2);
}

// Each command line with its exit code and the first line of what it prints, on stdout or on
// stderr. A folder that does not exist is refused, not made into an empty service.
TEST_F(AdminTool, CommandLinesAnswerWithTheirExitCodeAndFirstLine) {
  const std::string missing = dir.path() + "/no-such-folder";
  struct Case {
    std::vector<std::string> args;
    int exit;
    bool onStdout;
    std::string first;
  };
  // Full command lines, run without Do. Exit 1 is a folder that cannot be used, either absent or a
  // plain file, while 2 remains for wrong arguments.
  const std::vector<Case> cases{
      {{"--help"}, 0, true, "usage: harudan-admin"},
      {{"-h"}, 0, true, "usage: harudan-admin"},
      {{"--data-dir"}, 2, false, "harudan-admin: --data-dir needs a folder"},
      {{"--data-dir", ""}, 2, false, "harudan-admin: --data-dir needs a folder"},
      {{"--data-dir", missing, "players"}, 1, false, "harudan-admin: the data folder " + missing + " does not exist"},
      {{"--data-dir", dir.path() + "/save.db", "players"}, 1, false, "harudan-admin: the data folder "},
      {{"--data-dir", dir.path()}, 2, false, "harudan-admin: no command"},
  };
  testutil::WriteFile(dir.File("save.db"), "not a folder");
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    ProgramRun r = Admin(c.args);
    EXPECT_EQ(r.exit, c.exit);
    const std::string& text = c.onStdout ? r.out : r.err;
    // rfind from position 0 is a starts-with test on the first line, so a case may give just the
    // beginning of the message.
    EXPECT_EQ(text.substr(0, text.find('\n')).rfind(c.first, 0), 0u) << text;
    // The other stream must stay silent: help writes nothing to stderr and errors write nothing to
    // stdout.
    EXPECT_TRUE((c.onStdout ? r.err : r.out).empty());
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
}
