// The memory of a million loaded pairs of about 40 bytes, held in a data set's line list and in
// the shown list, as the main window holds them after start-up. Target on the reference
// machine: the process's peak resident size below 300 MB. The figure is the whole process's
// peak, so this program measures nothing else.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "core/pairs/StringList.h"
#include "core/shownlist/ShownList.h"

namespace ostrel {
namespace {

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux counts in kilobytes
}

void LoadedPairsPeakMemory(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const double before = PeakResidentMegabytes();
  for (auto _ : state) {
    StringList lines;
    lines.reserve(static_cast<std::size_t>(count));
    char line[96];
    for (int i = 0; i < count; ++i) {
      std::snprintf(line, sizeof line, "APP%07d=C:\\PROGRAM FILES\\VENDOR\\APP%d.EXE", i, i);
      lines.emplace_back(line);
    }
    ShownList list;
    list.Assign(lines);
    benchmark::DoNotOptimize(list.Count());
  }
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
  state.counters["start_rss_MB"] = before;
}

BENCHMARK(LoadedPairsPeakMemory)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ostrel
