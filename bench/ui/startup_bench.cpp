// Time from the program's start to its window shown and painted, on Qt's offscreen platform
// (unless QT_QPA_PLATFORM says otherwise): the real program with an empty registry and with
// 100,000 applications, against a bare Qt window holding one list view (empty, and showing one
// line of text, which costs loading a font like any window with text). Each iteration starts
// a new process; its time runs from the spawn until the process reports its window shown.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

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
void Program100kApplications(benchmark::State& state) { Startup(state, "program", 100000); }

}  // namespace

// Each figure is the median of five runs of 10 starts; starts of other programs on a busy
// machine make single starts vary a lot.
BENCHMARK(BareQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BareQtWindowWithText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(ProgramEmptyRegistry)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(Program100kApplications)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly();
