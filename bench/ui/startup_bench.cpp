// Time from the program's start to its window shown and painted, on Qt's offscreen platform
// (unless QT_QPA_PLATFORM says otherwise; under xvfb-run, QT_QPA_PLATFORM=xcb): the real
// program with an empty registry, against a bare Qt window holding one list view (empty, and
// showing one line of text, which costs loading a font like any window with text); and with
// 100,000 and 1,000,000 applications against its floor at the same size, started in turn in
// the same run: the bare window, a raw SELECT of the same rows and a fill of the shown list
// with them (target: within 1.3 times). Each start is a new process; its time runs from the
// spawn until the process reports its window shown.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ui/RegistrySeed.h"

extern char** environ;

namespace {

// Starts the probe in `mode` and returns the seconds until it reports its window shown.
double SecondsUntilShown(const char* mode) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char probe[] = OSTREL_STARTUP_PROBE;
  std::string modeText = mode;
  char* argv[] = {probe, modeText.data(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, probe, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    throw std::runtime_error("cannot start the probe");
  }
  std::string said;
  char buffer[64];
  while (said.find('\n') == std::string::npos) {
    const ssize_t got = ::read(out[0], buffer, sizeof buffer);
    if (got <= 0) break;
    said.append(buffer, static_cast<std::size_t>(got));
  }
  const auto shown = std::chrono::steady_clock::now();
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (said != "shown\n" || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("the probe did not show its window");
  return std::chrono::duration<double>(shown - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The program's starts and its floor's, in turn, over one store of `applications`.
void ProgramAgainstFloor(benchmark::State& state, int applications) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const ostrel::bench::SeededStoreFile store(applications);
  ::setenv("OSTREL_REGISTRY_DB", store.File().c_str(), 1);
  SecondsUntilShown("program");  // warm the file cache
  std::vector<double> program, floor;
  for (auto _ : state) {
    program.push_back(SecondsUntilShown("program") * 1000);
    floor.push_back(SecondsUntilShown("floor") * 1000);
    state.SetIterationTime(program.back() / 1000);
  }
  state.counters["program_ms"] = Median(program);
  state.counters["floor_ms"] = Median(floor);
  state.counters["program_per_floor"] = Median(program) / Median(floor);
}

void Program100kApplications(benchmark::State& state) { ProgramAgainstFloor(state, 100000); }
void Program1MApplications(benchmark::State& state) { ProgramAgainstFloor(state, 1000000); }

void Startup(benchmark::State& state, const char* mode, int applications) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const ostrel::bench::SeededStoreFile store(applications);
  ::setenv("OSTREL_REGISTRY_DB", store.File().c_str(), 1);
  SecondsUntilShown(mode);  // warm the file cache
  for (auto _ : state) state.SetIterationTime(SecondsUntilShown(mode));
}

void BareQtWindow(benchmark::State& state) { Startup(state, "bare", 0); }
void BareQtWindowWithText(benchmark::State& state) { Startup(state, "bare-text", 0); }
void ProgramEmptyRegistry(benchmark::State& state) { Startup(state, "program", 0); }

}  // namespace

// Each figure is the median of five runs of 10 starts; starts of other programs on a busy
// machine make single starts vary a lot.
BENCHMARK(BareQtWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BareQtWindowWithText)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(ProgramEmptyRegistry)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(Program100kApplications)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);
BENCHMARK(Program1MApplications)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
