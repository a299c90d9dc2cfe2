// Peak memory of the command line's import and diff of a registration file of realistic entries
// (bench/RealisticRegFile.h), 1M by default, each beside its floor measured in the same run.
// Every case runs in a child process of its own, forked while this one holds nothing large, and
// its peak is that child's maximum resident set:
// - import into an empty store; floor: the file read whole and its NAME=VALUE pairs, both held;
// - import over a store holding the same names with other values, and diff of the file that the
//   store already holds; floor: the same, and the stored lines in a hash table of names to
//   values, as both sides are held to compare them.
// Target: within 1.3 times the floor. The counters give the medians in MiB and the ratios.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/CliRun.h"
#include "bench/RawStore.h"
#include "bench/RealisticRegFile.h"
#include "core/pairs/DataSets.h"

namespace ostrel {
namespace {

using bench::BenchFolder;
using bench::Median;

// Runs `work` in a child process; returns the child's peak resident memory in MiB. The child's
// exit status is `work`'s result, and anything but 0 fails the benchmark (for diff: it found
// changes).
double PeakMiB(benchmark::State& state, const std::function<int()>& work) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("cannot fork");
  if (child == 0) {
    int status = 1;
    try {
      status = work();
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "%s\n", failure.what());
    }
    ::_exit(status);
  }
  int status = 0;
  struct rusage usage {};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    state.SkipWithError("a child process failed");
  }
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

// The file read whole, and its pairs.
struct FileAndPairs {
  explicit FileAndPairs(const std::string& path)
      : text([&] {
          std::ifstream file(path, std::ios::binary);
          return std::string((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
        }()),
        pairs(bench::ReadAndSplit(path)) {}
  std::string text;
  StringList pairs;
};

void Report(benchmark::State& state, const std::vector<double>& peaks,
            const std::vector<double>& floors) {
  state.counters["peak_MiB"] = Median(peaks);
  state.counters["floor_MiB"] = Median(floors);
  state.counters["ratio"] = Median(peaks) / Median(floors);
}

void BM_ImportPeak(benchmark::State& state) {
  BenchFolder files;
  const std::string file = (files.File().parent_path() / "file.reg").string();
  bench::WriteRealisticRegFile(file, kApplicationsKeyPath, 0, state.range(0), 1);
  std::vector<double> peaks, floors;
  for (auto _ : state) {
    BenchFolder store;
    peaks.push_back(PeakMiB(state, [&] { return bench::Run(store.File(), {"import", file}); }));
    floors.push_back(PeakMiB(state, [&] {
      const FileAndPairs held(file);
      benchmark::DoNotOptimize(held.pairs.data());
      return 0;
    }));
  }
  Report(state, peaks, floors);
}

// The file, its pairs and the stored lines in a hash table of names to values.
int HoldFileAndStored(const std::string& file, const std::filesystem::path& store) {
  const FileAndPairs held(file);
  std::unordered_map<std::string, std::string> stored;
  bench::RawStore raw(store);
  for (const std::string& line : raw.Select()) {
    const std::size_t eq = line.find('=');
    stored.emplace(line.substr(0, eq), line.substr(eq + 1));
  }
  benchmark::DoNotOptimize(stored.size());
  return 0;
}

// Over a store that holds the same names with other values (variant 2), which every import
// replaces, or the same values (variant 1), which diff finds unchanged.
void StoredCase(benchmark::State& state, const char* command, int storedVariant) {
  BenchFolder files;
  const std::string file = (files.File().parent_path() / "file.reg").string();
  const std::string stored = (files.File().parent_path() / "stored.reg").string();
  bench::WriteRealisticRegFile(file, kApplicationsKeyPath, 0, state.range(0), 1);
  bench::WriteRealisticRegFile(stored, kApplicationsKeyPath, 0, state.range(0), storedVariant);
  BenchFolder store;
  std::vector<double> peaks, floors;
  for (auto _ : state) {
    PeakMiB(state, [&] { return bench::Run(store.File(), {"import", stored}); });
    peaks.push_back(PeakMiB(state, [&] { return bench::Run(store.File(), {command, file}); }));
    floors.push_back(PeakMiB(state, [&] { return HoldFileAndStored(file, store.File()); }));
  }
  Report(state, peaks, floors);
}

void BM_ImportOverOthersPeak(benchmark::State& state) { StoredCase(state, "import", 2); }
void BM_DiffWithoutChangePeak(benchmark::State& state) { StoredCase(state, "diff", 1); }

BENCHMARK(BM_ImportPeak)->Arg(1000000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportOverOthersPeak)->Arg(1000000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiffWithoutChangePeak)->Arg(1000000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ostrel
