// Loading and saving a data set's key in the SQLite store, from a thousand to a million values.
// Targets on the reference machine: a load of 100k values within 150 ms, a save of 100k values
// (without the pause) within 300 ms, each growing no faster than n log n.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "core/MessageDialog.h"
#include "core/RegistryList.h"
#include "core/posix/SqliteRegistryStore.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;

constexpr const char* kKey = "\\SOFTWARE\\Vantrel\\ostrel\\applications";

// A folder of its own for one benchmark's store file, removed afterwards.
class BenchFolder {
 public:
  BenchFolder() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("ostrel-bench-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~BenchFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  std::filesystem::path File() const { return path_ / "registry.db"; }

 private:
  std::filesystem::path path_;
};

// Saving or loading must not show anything; a message means the benchmark measured a failure.
class FailOnMessage final : public MessageDialog {
 public:
  MsgAnswer Show(MsgType, const std::string& text, MsgButtons) override {
    throw std::runtime_error("unexpected message: " + text);
  }
};

StringList Pairs(std::int64_t count, const char* prefix) {
  StringList lines;
  lines.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    lines.push_back(std::string(prefix) + "PROGRAM" + std::to_string(i) +
                    "=C:\\PROGRAM FILES\\VENDOR\\PROGRAM" + std::to_string(i) + ".EXE");
  }
  return lines;
}

void BM_ReadRegistryList(benchmark::State& state) {
  BenchFolder folder;
  SqliteRegistryStore store(folder.File());
  FailOnMessage dialog;
  const StringList saved = Pairs(state.range(0), "");
  if (!WriteRegistryList(store, dialog, RegistryRoot::LocalMachine, kKey, saved, 0ms)) {
    state.SkipWithError("could not set the key up");
    return;
  }
  for (auto _ : state) {
    StringList lines;
    ReadRegistryList(store, dialog, RegistryRoot::LocalMachine, kKey, lines);
    if (lines.size() != saved.size()) state.SkipWithError("loaded the wrong number of lines");
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each save replaces the key's n values by n others, as a save after editing does.
void BM_WriteRegistryList(benchmark::State& state) {
  BenchFolder folder;
  SqliteRegistryStore store(folder.File());
  FailOnMessage dialog;
  const StringList first = Pairs(state.range(0), "A");
  const StringList second = Pairs(state.range(0), "B");
  if (!WriteRegistryList(store, dialog, RegistryRoot::LocalMachine, kKey, second, 0ms)) {
    state.SkipWithError("could not set the key up");
    return;
  }
  bool useFirst = true;
  for (auto _ : state) {
    if (!WriteRegistryList(store, dialog, RegistryRoot::LocalMachine, kKey,
                           useFirst ? first : second, 0ms)) {
      state.SkipWithError("the save failed");
    }
    useFirst = !useFirst;
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ReadRegistryList)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_WriteRegistryList)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
}  // namespace ostrel
