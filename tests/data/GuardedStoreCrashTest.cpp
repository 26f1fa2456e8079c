// A process killed in the middle of guarded writes leaves every key readable: each reads its
// last or its previous value, never zero through a value without its matching check.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../platform/TempDir.h"
#include "data/GuardedStore.h"
#include "platform/PrefStore.h"
#include "platform/Settings.h"

namespace {

constexpr int kKeys = 40;

std::string IntKey(int k) { return "CRASH_INT_" + std::to_string(k); }
std::string TextKey(int k) { return "CRASH_TEXT_" + std::to_string(k); }

// Child: rounds r = 1, 2, ... each write every key with r; reports once round 3 is done.
[[noreturn]] void WriteUntilKilled(const std::string& path, int readyFd) {
  platform::SetPrefs(platform::OpenSqlitePrefStore(path));
  for (int round = 1;; ++round) {
    for (int k = 0; k < kKeys; ++k) {
      GuardedStore::SetInt(IntKey(k), round);
      GuardedStore::SetString(TextKey(k), std::to_string(round));
    }
    if (round == 3) {
      char c = 1;
      (void)!write(readyFd, &c, 1);
    }
  }
}

}  // namespace

TEST(GuardedStoreCrash, KilledWriterLeavesLastOrPreviousValues) {
  const int delaysMicros[] = {0, 700, 3000, 15000};
  for (int delay : delaysMicros) {
    testutil::TempDir dir;
    std::string path = dir.File("prefs.sqlite");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      WriteUntilKilled(path, fds[1]);
    }
    close(fds[1]);
    char c = 0;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    close(fds[0]);
    usleep(static_cast<useconds_t>(delay));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    platform::StoreOpenReport report;
    platform::SetPrefs(platform::OpenSqlitePrefStore(path, &report));
    ASSERT_TRUE(report.ok) << report.message;
    // Writes go key by key, so the values fall by at most one from the first key to the last.
    int first = GuardedStore::GetInt(IntKey(0));
    ASSERT_GE(first, 3) << "delay " << delay;
    int previous = first;
    for (int k = 0; k < kKeys; ++k) {
      int v = GuardedStore::GetInt(IntKey(k));
      std::string t = GuardedStore::GetString(TextKey(k));
      ASSERT_NE(v, 0) << IntKey(k) << " delay " << delay;
      ASSERT_FALSE(t.empty()) << TextKey(k) << " delay " << delay;
      EXPECT_TRUE(v == first || v == first - 1) << IntKey(k) << " = " << v << ", first " << first;
      EXPECT_LE(v, previous) << IntKey(k);
      int tv = std::stoi(t);
      EXPECT_TRUE(tv == v || tv == v - 1) << TextKey(k) << " = " << t << " after int " << v;
      previous = v;
    }
    platform::SetPrefs(platform::MakeMemoryPrefStore());
  }
}
