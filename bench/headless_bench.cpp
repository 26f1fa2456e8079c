// The seeded headless run as a player starts it: the program beside this benchmark plays
// `--headless 1800 --seed 3` and its summary gives the game-seconds played per
// processor-second, against the target of 10,000.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The program is built next to the benchmarks.
std::string ProgramPath() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("harudan") : (self.parent_path() / "harudan").string();
}

// Runs the program and returns its summary, or an empty text when it could not run.
std::string RunProgram(const std::string& args) {
  std::string cmd = "'" + ProgramPath() + "' " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {};
  std::string out;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  return pclose(p) == 0 ? out : std::string();
}

// The number before `marker` on the summary's rate line.
double NumberBefore(const std::string& out, const std::string& marker) {
  size_t at = out.find(marker);
  if (at == std::string::npos) return 0;
  size_t start = out.find_last_of(" (", at - 1);
  start = start == std::string::npos ? 0 : start + 1;
  return std::atof(out.substr(start, at - start).c_str());
}

void BM_SeededHeadlessRun(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  double rate = 0, cpu = 0;
  for (auto _ : state) {
    std::string out = RunProgram("--headless 1800 --seed 3");
    if (out.empty()) {
      state.SkipWithError("the program did not run");
      return;
    }
    rate = NumberBefore(out, " per processor-second");
    cpu = NumberBefore(out, " s processor");
  }
  state.counters["game_s_per_processor_s"] = rate;
  state.counters["processor_s"] = cpu;
  state.counters["target"] = 10000;
}
BENCHMARK(BM_SeededHeadlessRun)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
