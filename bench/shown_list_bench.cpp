// The shown list at a thousand to a million lines of about 40 bytes: filling it, finding a
// name, adding and removing a line. Targets on the reference machine (optimised build): a fill
// of 1M lines within 1 s, a find within 5 us, an add or a remove within 1 ms, each growing no
// faster than n log n from 10k to 1M lines; an add and a remove at 1M lines within 1.3 times
// their cost at 10k, measured side by side.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/pairs/PairOps.h"
#include "core/pairs/StringList.h"
#include "core/shownlist/ShownList.h"
#include "core/shownlist/ShownListPairs.h"

namespace ostrel {
namespace {

std::string AppLine(int i) {
  char line[96];
  std::snprintf(line, sizeof line, "APP%07d=C:\\PROGRAM FILES\\VENDOR\\APP%d.EXE", i, i);
  return line;
}

// `count` lines made by `lineOf` from the numbers 0, step, 2 * step, ..., in a shuffled order,
// as a registry key might list them. The lines are made in list order, as loading makes them.
template <typename LineOf>
StringList ShuffledLines(int count, int step, LineOf lineOf) {
  std::vector<int> numbers(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) numbers[static_cast<std::size_t>(i)] = step * i;
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937(42));
  StringList lines;
  lines.reserve(numbers.size());
  for (const int n : numbers) lines.push_back(lineOf(n));
  return lines;
}

// Every other application number: the odd numbers are left for lines that come in later.
StringList AppLines(int count) { return ShuffledLines(count, 2, AppLine); }

// Fills a list with `lines` again and again; filled once before timing, as a tab change refills
// a list that already holds a data set.
void TimeRefills(benchmark::State& state, const StringList& lines) {
  ShownList list;
  list.Assign(lines);
  for (auto _ : state) {
    list.Assign(lines);
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The first fill of a program's life, into memory the process has not used yet, as at start-up.
// Registered first, so that no other benchmark has left memory behind.
void ShownListFirstFill(benchmark::State& state) {
  const StringList lines = AppLines(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto list = std::make_unique<ShownList>();
    list->Assign(lines);
    benchmark::DoNotOptimize(list->Count());
    state.PauseTiming();  // not the release
    list.reset();
    state.ResumeTiming();
  }
}

void ShownListFill(benchmark::State& state) {
  TimeRefills(state, AppLines(static_cast<int>(state.range(0))));
}

// The same fill with names beyond ASCII (Cyrillic, two bytes a letter), whose keys come from the
// collator itself: for comparison, without a target.
void ShownListFillBeyondAscii(benchmark::State& state) {
  TimeRefills(state, ShuffledLines(static_cast<int>(state.range(0)), 1, [](int n) {
                char line[128];
                std::snprintf(line, sizeof line, "ПРОГРАММА%07d=C:\\ПРОГРАММЫ\\P%d.EXE", n, n);
                return std::string(line);
              }));
}

// The fill with lines that agree on their first 37 characters, so that their keys tie on their
// first chunks: for comparison, without a target.
void ShownListFillCommonBeginning(benchmark::State& state) {
  TimeRefills(state, ShuffledLines(static_cast<int>(state.range(0)), 1, [](int n) {
                char line[128];
                std::snprintf(line, sizeof line,
                              "C:\\PROGRAM FILES\\VENDOR\\SUBFOLDER\\APP%07d.EXE=%d", n, n);
                return std::string(line);
              }));
}

void ShownListFind(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ShownList list;
  list.Assign(AppLines(count));
  std::vector<std::string> names;
  std::mt19937 random(7);
  for (int i = 0; i < 4096; ++i) {
    // Mostly names in the list, in another letter case; every eighth is missing.
    const int n = static_cast<int>(random() % static_cast<unsigned>(count));
    std::string name = PairName(AppLine(i % 8 == 0 ? 2 * n + 1 : 2 * n));
    name[0] = 'a';
    names.push_back(name);
  }
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(list.FindPairName(names[next]));
    next = (next + 1) % names.size();
  }
  state.SetComplexityN(state.range(0));
}

void ShownListAdd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ShownList list;
  list.Assign(AppLines(count));
  std::mt19937 random(9);
  for (auto _ : state) {
    const std::string line =
        AppLine(2 * static_cast<int>(random() % static_cast<unsigned>(count)) + 1);
    const int row = list.Add(line);
    state.PauseTiming();
    list.Remove(row);
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

void ShownListRemove(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ShownList list;
  list.Assign(AppLines(count));
  std::mt19937 random(11);
  for (auto _ : state) {
    const int row = static_cast<int>(random() % static_cast<unsigned>(count));
    state.PauseTiming();
    const std::string line(list.Line(row));
    state.ResumeTiming();
    list.Remove(row);
    state.PauseTiming();
    list.Add(line);
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

// What the pair operations do with the name fields' text: set an existing name's value, which
// finds the line and replaces it.
void ShownListSetPairValue(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ShownList list;
  list.Assign(AppLines(count));
  std::mt19937 random(13);
  for (auto _ : state) {
    const int n = 2 * static_cast<int>(random() % static_cast<unsigned>(count));
    SetPairValue(list, PairName(AppLine(n)), "C:\\OTHER\\APP.EXE");
  }
  state.SetComplexityN(state.range(0));
}

// Adds of lines in random places at 1M lines against the same at 10k, and removes likewise, in
// one run: target, each within 1.3 times its cost at 10k. Batches of lines are timed as a
// whole, so that no pausing of the timer counts; each batch is undone untimed.
struct AddRemoveTimes {
  double addMicroseconds = 0;
  double removeMicroseconds = 0;
};

AddRemoveTimes TimeAddRemove(ShownList& list, int count, std::mt19937& random) {
  constexpr int kBatch = 256;
  std::vector<std::string> lines;
  for (int i = 0; i < kBatch; ++i) {
    lines.push_back(AppLine(2 * static_cast<int>(random() % static_cast<unsigned>(count)) + 1));
  }
  using Clock = std::chrono::steady_clock;
  auto microsecondsEach = [](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / kBatch;
  };
  AddRemoveTimes times;
  auto start = Clock::now();
  for (const std::string& line : lines) list.Add(line);
  times.addMicroseconds = microsecondsEach(Clock::now() - start);
  // The same lines out again, from the last row up, so that no removal moves another's row.
  std::vector<int> rows;
  for (const std::string& line : lines) rows.push_back(list.FindPairName(PairName(line)));
  std::sort(rows.begin(), rows.end(), std::greater<>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  start = Clock::now();
  for (const int row : rows) list.Remove(row);
  times.removeMicroseconds =
      microsecondsEach(Clock::now() - start) * kBatch / static_cast<double>(rows.size());
  return times;
}

void ShownListAddRemoveAt1MAgainst10k(benchmark::State& state) {
  ShownList small;
  ShownList large;
  small.Assign(AppLines(10000));
  large.Assign(AppLines(1000000));
  std::mt19937 random(17);
  std::vector<double> addSmall, addLarge, removeSmall, removeLarge;
  for (auto _ : state) {
    const AddRemoveTimes s = TimeAddRemove(small, 10000, random);
    const AddRemoveTimes l = TimeAddRemove(large, 1000000, random);
    addSmall.push_back(s.addMicroseconds);
    removeSmall.push_back(s.removeMicroseconds);
    addLarge.push_back(l.addMicroseconds);
    removeLarge.push_back(l.removeMicroseconds);
    state.SetIterationTime((l.addMicroseconds + l.removeMicroseconds) * 256 / 1e6);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["add_us_10k"] = median(addSmall);
  state.counters["add_us_1M"] = median(addLarge);
  state.counters["add_1M_per_10k"] = median(addLarge) / median(addSmall);
  state.counters["remove_us_10k"] = median(removeSmall);
  state.counters["remove_us_1M"] = median(removeLarge);
  state.counters["remove_1M_per_10k"] = median(removeLarge) / median(removeSmall);
}

BENCHMARK(ShownListFirstFill)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ShownListFill)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(ShownListFillBeyondAscii)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(ShownListFillCommonBeginning)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(ShownListFind)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oLogN);
BENCHMARK(ShownListAdd)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oLogN);
BENCHMARK(ShownListRemove)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oLogN);
BENCHMARK(ShownListAddRemoveAt1MAgainst10k)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ShownListSetPairValue)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oLogN);

}  // namespace
}  // namespace ostrel
