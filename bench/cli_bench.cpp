// The command line's import, diff and export of a registration file of realistic entries
// (bench/RealisticRegFile.h), at 100k and 1M entries, each beside its floor in the same run:
// - import: reading the file, splitting it into names and values, and one raw transaction that
//   deletes the key's rows and inserts every row through one prepared statement;
// - diff of the file that the registry already holds: reading and splitting it, one SELECT of
//   the key's rows into a hash table, and comparing;
// - export: the SELECT, escaping every name and value, writing the file, fsync and rename.
// Targets: within 1.5 times the floor. The counters give the medians and the ratios.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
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
using bench::ReadAndSplit;
using bench::Run;
using bench::Median;
using bench::MillisecondsSince;
using bench::RawStore;

std::string FileName(const BenchFolder& folder, const char* name) {
  return (folder.File().parent_path() / name).string();
}

// A store and a raw store of the same schema, both holding the applications of `file`.
struct Stores {
  explicit Stores(const std::string& file) {
    Run(ours.File(), {"import", file});
    Run(floor.File(), {"import", file});
  }
  BenchFolder ours;
  BenchFolder floor;
};

void Report(benchmark::State& state, const char* what, const std::vector<double>& mine,
            const std::vector<double>& floors) {
  state.counters[std::string(what) + "_ms"] = Median(mine);
  state.counters["floor_ms"] = Median(floors);
  state.counters["ratio"] = Median(mine) / Median(floors);
}

// Each import replaces every value by another, alternating between two files of the same names.
void BM_Import(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  BenchFolder files;
  const std::string first = FileName(files, "first.reg");
  const std::string second = FileName(files, "second.reg");
  bench::WriteRealisticRegFile(first, kApplicationsKeyPath, 0, n, 1);
  bench::WriteRealisticRegFile(second, kApplicationsKeyPath, 0, n, 2);
  Stores stores(second);
  RawStore raw(stores.floor.File());
  std::vector<double> imports, floors;
  bool useFirst = true;
  for (auto _ : state) {
    const std::string& file = useFirst ? first : second;
    auto start = std::chrono::steady_clock::now();
    Run(stores.ours.File(), {"import", file});
    imports.push_back(MillisecondsSince(start));
    state.SetIterationTime(imports.back() / 1000);
    start = std::chrono::steady_clock::now();
    raw.Replace(ReadAndSplit(file));
    floors.push_back(MillisecondsSince(start));
    useFirst = !useFirst;
  }
  Report(state, "import", imports, floors);
}

void BM_DiffWithoutChange(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  BenchFolder files;
  const std::string file = FileName(files, "file.reg");
  bench::WriteRealisticRegFile(file, kApplicationsKeyPath, 0, n, 1);
  Stores stores(file);
  RawStore raw(stores.floor.File());
  std::vector<double> diffs, floors;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (Run(stores.ours.File(), {"diff", file}) != 0) state.SkipWithError("diff found changes");
    diffs.push_back(MillisecondsSince(start));
    state.SetIterationTime(diffs.back() / 1000);
    start = std::chrono::steady_clock::now();
    {
      const StringList fileLines = ReadAndSplit(file);
      std::unordered_map<std::string, std::string> stored;
      for (const std::string& line : raw.Select()) {
        const std::size_t eq = line.find('=');
        stored.emplace(line.substr(0, eq), line.substr(eq + 1));
      }
      std::size_t changed = 0;
      for (const std::string& line : fileLines) {
        const std::size_t eq = line.find('=');
        const auto found = stored.find(line.substr(0, eq));
        if (found == stored.end() || found->second != std::string_view(line).substr(eq + 1))
          ++changed;
      }
      if (changed != 0) state.SkipWithError("the floor found changes");
    }
    floors.push_back(MillisecondsSince(start));
  }
  Report(state, "diff", diffs, floors);
}

void BM_Export(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  BenchFolder files;
  const std::string file = FileName(files, "file.reg");
  bench::WriteRealisticRegFile(file, kApplicationsKeyPath, 0, n, 1);
  Stores stores(file);
  RawStore raw(stores.floor.File());
  const std::string exported = FileName(files, "exported.reg");
  const std::string floorFile = FileName(files, "floor.reg");
  std::vector<double> exports, floors;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    Run(stores.ours.File(), {"export", "applications", exported});
    exports.push_back(MillisecondsSince(start));
    state.SetIterationTime(exports.back() / 1000);
    start = std::chrono::steady_clock::now();
    {
      std::string text = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE";
      text.append(kApplicationsKeyPath).append("]\r\n");
      for (const std::string& line : raw.Select()) {
        const std::size_t eq = line.find('=');
        bench::AppendQuoted(text, std::string_view(line).substr(0, eq));
        text += '=';
        bench::AppendQuoted(text, std::string_view(line).substr(eq + 1));
        text += "\r\n";
      }
      const std::string temporary = floorFile + ".new";
      const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
          ::fsync(fd) != 0 || ::close(fd) != 0 ||
          std::rename(temporary.c_str(), floorFile.c_str()) != 0) {
        state.SkipWithError("the floor could not write its file");
      }
    }
    floors.push_back(MillisecondsSince(start));
  }
  Report(state, "export", exports, floors);
}

BENCHMARK(BM_Import)->Arg(100000)->Arg(1000000)->Iterations(5)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_DiffWithoutChange)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->Arg(100000)->Arg(1000000)->Iterations(5)->UseManualTime()->Unit(
    benchmark::kMillisecond);

}  // namespace
}  // namespace ostrel
