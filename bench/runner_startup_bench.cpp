// The runner's start-up: from starting it on an empty script to its end
// snapshot written, against starting /bin/true, the two run by turns so that
// both meet the same machine. Reported in milliseconds of wall time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace sarvelina {
namespace {

using Clock = std::chrono::steady_clock;

// Starts the command with its output thrown away and waits for it; returns
// the wall time in milliseconds.
double timeRun(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + command[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void RunnerStartUp(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "sarvelina-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot make " + folder);
  const std::string script = folder + "/empty.txt";
  std::ofstream{script};
  const std::vector<std::string> runner{SARVELINA_SCRIPT, "--out", folder, script};
  const std::vector<std::string> nothing{"/bin/true"};
  std::vector<double> runnerTimes;
  std::vector<double> trueTimes;
  std::vector<double> differences;
  for (auto _ : state) {
    const double t = timeRun(nothing);
    const double r = timeRun(runner);
    trueTimes.push_back(t);
    runnerTimes.push_back(r);
    differences.push_back(r - t);
    state.SetIterationTime(r / 1000.0);
  }
  std::filesystem::remove_all(folder);
  state.counters["runner_ms"] = median(runnerTimes);
  state.counters["true_ms"] = median(trueTimes);
  state.counters["more_ms"] = median(differences);
}
BENCHMARK(RunnerStartUp)->Iterations(201)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sarvelina
