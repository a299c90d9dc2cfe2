// Loading and saving a data set's key in the SQLite store, from a thousand to a million values,
// each beside its floor in the same run: a load within 1.3 times a raw SELECT of the same rows
// into lines, a save (without the pause) within 1.2 times a raw transaction that deletes the
// key's rows and inserts the same rows through one prepared statement, in a store file of the
// same schema and settings. The counters give the medians and the ratios.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/RawStore.h"
#include "core/editor/MessageDialog.h"
#include "core/editor/RegistryListMessages.h"
#include "core/registry/sqlite/SqliteRegistryStore.h"

namespace ostrel {
namespace {

using bench::BenchFolder;
using bench::FailOnMessage;
using bench::Median;
using bench::MillisecondsSince;
using bench::RawStore;

using namespace std::chrono_literals;

constexpr const char* kKey = "\\SOFTWARE\\Vantrel\\ostrel\\applications";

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
  if (!SaveRegistryList(store, dialog, RegistryRoot::LocalMachine, kKey, saved, 0ms)) {
    state.SkipWithError("could not set the key up");
    return;
  }
  RawStore raw(folder.File());
  std::vector<double> loads, selects;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      StringList lines;
      LoadRegistryList(store, dialog, RegistryRoot::LocalMachine, kKey, lines);
      if (lines.size() != saved.size()) state.SkipWithError("loaded the wrong number of lines");
      benchmark::DoNotOptimize(lines.data());
    }
    loads.push_back(MillisecondsSince(start));
    state.SetIterationTime(loads.back() / 1000);
    start = std::chrono::steady_clock::now();
    {
      const StringList lines = raw.Select();
      benchmark::DoNotOptimize(lines.data());
    }
    selects.push_back(MillisecondsSince(start));
  }
  state.counters["load_ms"] = Median(loads);
  state.counters["raw_select_ms"] = Median(selects);
  state.counters["load_per_raw_select"] = Median(loads) / Median(selects);
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each save replaces the key's n values by n others, as a save after editing does; so does
// each raw transaction, in a store file of its own.
void BM_WriteRegistryList(benchmark::State& state) {
  BenchFolder folder;
  BenchFolder rawFolder;
  SqliteRegistryStore store(folder.File());
  SqliteRegistryStore rawStore(rawFolder.File());
  FailOnMessage dialog;
  const StringList first = Pairs(state.range(0), "A");
  const StringList second = Pairs(state.range(0), "B");
  if (!SaveRegistryList(store, dialog, RegistryRoot::LocalMachine, kKey, second, 0ms) ||
      !SaveRegistryList(rawStore, dialog, RegistryRoot::LocalMachine, kKey, second, 0ms)) {
    state.SkipWithError("could not set the key up");
    return;
  }
  RawStore raw(rawFolder.File());
  std::vector<double> saves, transactions;
  bool useFirst = true;
  for (auto _ : state) {
    const StringList& lines = useFirst ? first : second;
    auto start = std::chrono::steady_clock::now();
    if (!SaveRegistryList(store, dialog, RegistryRoot::LocalMachine, kKey, lines, 0ms)) {
      state.SkipWithError("the save failed");
    }
    saves.push_back(MillisecondsSince(start));
    state.SetIterationTime(saves.back() / 1000);
    start = std::chrono::steady_clock::now();
    raw.Replace(lines);
    transactions.push_back(MillisecondsSince(start));
    useFirst = !useFirst;
  }
  state.counters["save_ms"] = Median(saves);
  state.counters["raw_transaction_ms"] = Median(transactions);
  state.counters["save_per_raw_transaction"] = Median(saves) / Median(transactions);
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ReadRegistryList)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRegistryList)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ostrel
