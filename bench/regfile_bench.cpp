// Export of a shown list as a registration file, and merging such a file into a shown list,
// for lists of a thousand to a million lines.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "core/DataSets.h"
#include "core/MergeRegFile.h"
#include "core/MessageDialog.h"
#include "core/RegFileBuild.h"
#include "core/ShownList.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

class SilentDialog final : public MessageDialog {
 public:
  MsgAnswer Show(MsgType, const std::string&, MsgButtons) override { return MsgAnswer::Ok; }
};

// A folder of its own in the temporary folder, removed at the end.
class BenchDir {
 public:
  BenchDir() {
    std::random_device seed;
    path_ = fs::temp_directory_path() / ("ostrel-regfile-bench-" + std::to_string(seed()));
    fs::create_directories(path_);
  }
  ~BenchDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  fs::path File(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// Line i of a data set: a name in no particular order and a program path with backslashes.
std::string Line(std::int64_t i, const char* valuePrefix) {
  const std::uint64_t scrambled = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull;
  return "APP" + std::to_string(scrambled % 1000000007ull) + "_" + std::to_string(i) + "=" +
         valuePrefix + "\\PROGRAMS\\VENDOR\\APP" + std::to_string(i) + "\\APP.EXE";
}

StringList Lines(std::int64_t begin, std::int64_t end, const char* valuePrefix) {
  StringList lines;
  lines.reserve(static_cast<std::size_t>(end - begin));
  for (std::int64_t i = begin; i < end; ++i) lines.push_back(Line(i, valuePrefix));
  return lines;
}

void BM_Export(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  BenchDir dir;
  ShownList list;
  list.Assign(Lines(0, n, "C:"));
  SilentDialog dialog;
  const std::string path = dir.File("export.reg").string();
  for (auto _ : state) {
    WriteRegFile(path, BuildRegFile(kApplicationsKeyPath, list, dialog));
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}

// Merges a file of n entries (lines 0 to n-1) into a shown list of n lines that holds the names
// of lines n/2 to 3n/2-1, so that half the entries replace a line and half add one; with
// `into_empty`, into an empty list.
void Merge(benchmark::State& state, bool into_empty) {
  const std::int64_t n = state.range(0);
  BenchDir dir;
  const std::string path = dir.File("merge.reg").string();
  {
    ShownList source;
    source.Assign(Lines(0, n, "D:"));
    SilentDialog dialog;
    WriteRegFile(path, BuildRegFile(kApplicationsKeyPath, source, dialog));
  }
  const StringList existing = into_empty ? StringList() : Lines(n / 2, n + n / 2, "C:");
  for (auto _ : state) {
    state.PauseTiming();
    ShownList list;
    list.Assign(existing);
    state.ResumeTiming();
    MergeRegFile(path, kApplicationsKeyPath, list);
    benchmark::DoNotOptimize(list.Count());
    state.PauseTiming();
    list.Clear();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_MergeIntoEmpty(benchmark::State& state) { Merge(state, true); }
void BM_MergeIntoHalfShared(benchmark::State& state) { Merge(state, false); }

BENCHMARK(BM_Export)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_MergeIntoEmpty)->RangeMultiplier(10)->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_MergeIntoHalfShared)->RangeMultiplier(10)->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

}  // namespace
}  // namespace ostrel
