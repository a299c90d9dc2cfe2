// Export of a shown list as a registration file, and merging such a file into a shown list,
// for lists of a thousand to a million lines. Targets, as ratios to floors timed in the same
// run: a merge of 100k entries into an empty list within 1.5 times a fill of the shown list
// with the same lines, into a list of 100k lines sharing half the names within 2.5 times; at
// 1M within 1.5 s; growing by at most x12.5 per tenfold step.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/RealisticRegFile.h"
#include "core/pairs/DataSets.h"
#include "core/regfile/MergeRegFile.h"
#include "core/regfile/RegFileBuild.h"
#include "core/regfile/RegFileReader.h"
#include "core/shownlist/ShownList.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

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
  const std::string path = dir.File("export.reg").string();
  for (auto _ : state) {
    WriteRegFile(path, BuildRegFile(kApplicationsKeyPath, list));
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// The floors of a merge, timed beside it: a fill of the shown list with the file's lines, and
// what any sorted and indexed list has to do with them: copy them, sort them and build a hash
// table of their names.
double FillMilliseconds(const StringList& lines) {
  const auto start = std::chrono::steady_clock::now();
  {
    ShownList list;
    list.Assign(lines);
    benchmark::DoNotOptimize(list.Count());
  }
  return MillisecondsSince(start);
}

double CopySortHashMilliseconds(const StringList& lines) {
  const auto start = std::chrono::steady_clock::now();
  {
    StringList copy = lines;
    std::sort(copy.begin(), copy.end());
    std::unordered_map<std::string_view, std::size_t> names;
    names.reserve(copy.size());
    for (std::size_t i = 0; i < copy.size(); ++i) {
      names.emplace(std::string_view(copy[i]).substr(0, copy[i].find('=')), i);
    }
    benchmark::DoNotOptimize(names.size());
  }
  return MillisecondsSince(start);
}

double ReadFileMilliseconds(const std::string& path) {
  const auto start = std::chrono::steady_clock::now();
  std::size_t entries = 0;
  ReadRegFileSectionAt(path, std::string("HKEY_LOCAL_MACHINE") + kApplicationsKeyPath,
                       [&](const RegFileEntry&) { ++entries; });
  benchmark::DoNotOptimize(entries);
  return MillisecondsSince(start);
}

// Merges a file of n entries with realistic names (lines 0 to n-1) into a shown list of n lines
// that holds the names of lines n/2 to 3n/2-1, so that half the entries replace a line and half
// add one; with `intoEmpty`, into an empty list. Beside each merge the same run times its
// floors; the counters give the medians and the ratios, and the growth from the size a tenth
// as large when that ran before.
void Merge(benchmark::State& state, bool intoEmpty) {
  const std::int64_t n = state.range(0);
  BenchDir dir;
  const std::string path = dir.File("merge.reg").string();
  const StringList fileLines = bench::RealisticLines(0, n, 1);
  {
    ShownList source;
    source.Assign(fileLines);
    WriteRegFile(path, BuildRegFile(kApplicationsKeyPath, source));
  }
  const StringList existing = intoEmpty ? StringList() : bench::RealisticLines(n / 2, n + n / 2, 2);
  std::vector<double> merges, fills, sorts, reads;
  for (auto _ : state) {
    auto list = std::make_unique<ShownList>();
    list->Assign(existing);
    const auto start = std::chrono::steady_clock::now();
    MergeRegFile(path, kApplicationsKeyPath, *list);
    merges.push_back(MillisecondsSince(start));
    state.SetIterationTime(merges.back() / 1000.0);
    benchmark::DoNotOptimize(list->Count());
    list.reset();
    fills.push_back(FillMilliseconds(fileLines));
    sorts.push_back(CopySortHashMilliseconds(fileLines));
    reads.push_back(ReadFileMilliseconds(path));
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  const double merge = median(merges);
  const double fill = median(fills);
  state.counters["merge_ms"] = merge;
  state.counters["fill_ms"] = fill;
  state.counters["copy_sort_hash_ms"] = median(sorts);
  state.counters["read_file_ms"] = median(reads);
  state.counters["merge_per_fill"] = merge / fill;
  state.counters["merge_per_copy_sort_hash"] = merge / median(sorts);
  static std::map<std::pair<bool, std::int64_t>, double> earlier;
  earlier[{intoEmpty, n}] = merge;
  const auto tenth = earlier.find({intoEmpty, n / 10});
  if (tenth != earlier.end()) state.counters["growth_per_tenfold"] = merge / tenth->second;
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_MergeIntoEmpty(benchmark::State& state) { Merge(state, true); }
void BM_MergeIntoHalfShared(benchmark::State& state) { Merge(state, false); }

BENCHMARK(BM_Export)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
// A merge of 1M takes longer than the least time of a run: three of them, so that a median is
// taken there as at the smaller sizes.
BENCHMARK(BM_MergeIntoEmpty)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->UseManualTime()
    ->MinTime(0.5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeIntoEmpty)
    ->Arg(1000000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeIntoHalfShared)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->UseManualTime()
    ->MinTime(0.5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeIntoHalfShared)
    ->Arg(1000000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ostrel
