// The same seed and inputs, run twice from a new player, give the same stored state and the
// same world (positions, hit points, stage, counters, texts). Each run is a child process, so
// both start from a fresh process's statics; a third run with another seed must differ, or the
// snapshot would not be looking at anything.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "platform/Device.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/TempDir.h"
#include "online/OnlineSetup.h"
#include "scenes/IdlePlayer.h"
#include "scenes/Scenes.h"
#include "scenes/WorldSnapshot.h"

namespace {

constexpr float kSeconds = 150;  // long enough for kills, level-ups and boss fights

// Plays an idle new player and writes both snapshots to path.
void PlayAndSnapshot(uint64_t seed, const std::string& path) {
  platform::Settings::Reset();
  platform::Random::ClearScript();
  platform::Random::Seed(seed);
  platform::Device::SetNowUnix(1767225600);
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  engine::SceneManager::ClearRegistry();
  InstallMemoryOnline();  // the automatic play's in-memory service, fresh each run
  RegisterGameScenes();
  engine::HeadlessHost host;
  host.LoadScene(0);
  IdlePlayer player;
  const int frames = static_cast<int>(kSeconds * 60);
  for (int i = 0; i < frames; ++i) {
    player.Act();
    host.Step();
  }
  std::ofstream out(path, std::ios::binary);
  const std::string world = Snapshot::World();
  // The summary's digest is hashed in pieces as the walk goes; it must be the whole text's.
  out << (Snapshot::WorldDigest() == Snapshot::Digest(world) ? "digest whole\n" : "digest differs\n");
  out << (player.bossAutoOn() ? "boss auto on\n" : "boss auto off\n") << world << "---- store\n"
      << Snapshot::Store();
}

// The snapshot of one run in a child process; empty when the child failed.
std::string RunInChild(uint64_t seed, const std::string& path) {
  pid_t pid = fork();
  if (pid == 0) {
    PlayAndSnapshot(seed, path);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The first line where two snapshots part, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream ia(a), ib(b);
  std::string la, lb;
  for (int n = 1;; ++n) {
    bool ga = static_cast<bool>(std::getline(ia, la)), gb = static_cast<bool>(std::getline(ib, lb));
    if (!ga && !gb) return "none";
    if (!ga || !gb || la != lb) return "line " + std::to_string(n) + ":\n  " + la + "\n  " + lb;
  }
}

}  // namespace

TEST(Determinism, SameSeedAndInputsGiveTheSameWorldAndStore) {
  testutil::TempDir dir;
  std::string first = RunInChild(11, dir.File("a.txt"));
  std::string second = RunInChild(11, dir.File("b.txt"));
  std::string other = RunInChild(12, dir.File("c.txt"));
  ASSERT_FALSE(first.empty()) << "the first run failed";
  ASSERT_FALSE(other.empty()) << "the third run failed";
  // The play got somewhere: the automatic boss is on and a stage was cleared.
  EXPECT_NE(first.find("boss auto on\n"), std::string::npos);
  EXPECT_EQ(first.rfind("digest whole\n", 0), 0u) << "the streamed digest is the world text's";
  EXPECT_GT(first.size(), size_t{4} << 16) << "a world of several pieces";
  EXPECT_EQ(first.find("\nstage 0 cleared 0"), std::string::npos) << first.substr(0, 400);
  EXPECT_NE(first.find("enemy hp "), std::string::npos) << "the world holds enemies";
  size_t store = first.find("\n---- store\n");
  ASSERT_NE(store, std::string::npos);
  EXPECT_NE(first.find("\nNORMAL_STAGE_INDEX = ", store), std::string::npos) << "the store was written";
  EXPECT_EQ(first.find("_encryption_check = ", store), std::string::npos) << "check entries vary by design";
  EXPECT_TRUE(first == second) << "first difference at " << FirstDifference(first, second);
  EXPECT_FALSE(first == other) << "another seed played the same: the snapshot sees nothing";
}
