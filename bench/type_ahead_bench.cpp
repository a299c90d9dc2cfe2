// Type-ahead in the shown list: a key typed in the focused list at 1M lines against the same at
// 10k, in one run. Target: a key at 1M lines within 2 times its cost at 10k, since both answer
// from the list's ordered search. Each key is one character of a name typed in quick
// succession, as a user types "app0123" to reach a line; a batch of names is timed as a whole,
// so that no pausing of the timer counts. The second benchmark is the same for an accented line
// behind lines that share its base letters: "\xC3\xA9" typed to reach "\xC3\x89Z=1" behind
// "EA1000" ... "EA1099", in lists of 10k and 1M lines.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/pairs/StringList.h"
#include "core/shownlist/ShownList.h"
#include "core/editor/TypeAhead.h"

namespace ostrel {
namespace {

std::string AppName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "APP%07d", i);
  return name;
}

StringList AppLines(int count) {
  std::vector<int> numbers(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) numbers[static_cast<std::size_t>(i)] = i;
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937(42));
  StringList lines;
  lines.reserve(numbers.size());
  for (const int n : numbers) lines.push_back(AppName(n) + "=C:\\PROGRAM FILES\\VENDOR\\APP.EXE");
  return lines;
}

// Microseconds per key for typing `names` (small letters) one after the other, each a new
// search after a pause; the selection follows each key as the window's does.
double MicrosecondsPerKey(const ShownList& list, const std::vector<std::string>& names,
                          std::chrono::milliseconds& clock) {
  using Clock = std::chrono::steady_clock;
  TypeAhead typeAhead;
  int selected = -1;
  std::size_t keys = 0;
  const auto start = Clock::now();
  for (const std::string& name : names) {
    clock += TypeAhead::kPause;
    for (const char c : name) {
      clock += std::chrono::milliseconds(50);
      const char typed[2] = {static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c), 0};
      const int row = typeAhead.Type(list, std::string_view(typed, 1), selected, clock);
      if (row >= 0) selected = row;
      ++keys;
    }
  }
  const double elapsed = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  benchmark::DoNotOptimize(selected);
  return elapsed / static_cast<double>(keys);
}

// Names to type: those of random lines, and one in eight with a last letter that begins no line.
std::vector<std::string> NamesToType(int count, std::mt19937& random) {
  std::vector<std::string> names;
  for (int i = 0; i < 64; ++i) {
    std::string name = AppName(static_cast<int>(random() % static_cast<unsigned>(count)));
    if (i % 8 == 7) name += 'Q';
    names.push_back(name);
  }
  return names;
}

void TypeAheadKeyAt1MAgainst10k(benchmark::State& state) {
  ShownList small;
  ShownList large;
  small.Assign(AppLines(10000));
  large.Assign(AppLines(1000000));
  std::mt19937 random(23);
  std::chrono::milliseconds clock{0};
  std::vector<double> keySmall, keyLarge;
  for (auto _ : state) {
    const double s = MicrosecondsPerKey(small, NamesToType(10000, random), clock);
    const double l = MicrosecondsPerKey(large, NamesToType(1000000, random), clock);
    keySmall.push_back(s);
    keyLarge.push_back(l);
    state.SetIterationTime(l / 1e6);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["key_us_10k"] = median(keySmall);
  state.counters["key_us_1M"] = median(keyLarge);
  state.counters["key_1M_per_10k"] = median(keyLarge) / median(keySmall);
}

// The lines of AppLines(count - 101) with "EA1000" ... "EA1099" and "\xC3\x89Z=1".
StringList AccentedBehindPlain(int count) {
  StringList lines = AppLines(count - 101);
  for (int i = 0; i < 100; ++i) lines.push_back("EA" + std::to_string(1000 + i) + "=1");
  lines.push_back("\xC3\x89Z=1");
  return lines;
}

// Microseconds per key for "\xC3\xA9" typed after a pause, from no selection, `keys` times.
double MicrosecondsPerAccentedKey(const ShownList& list, int keys,
                                  std::chrono::milliseconds& clock) {
  using Clock = std::chrono::steady_clock;
  TypeAhead typeAhead;
  int found = -1;
  const auto start = Clock::now();
  for (int i = 0; i < keys; ++i) {
    clock += TypeAhead::kPause;
    found = typeAhead.Type(list, "\xC3\xA9", -1, clock);
  }
  const double elapsed = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  if (found < 0 || list.Line(found) != "\xC3\x89Z=1") std::abort();
  return elapsed / keys;
}

void AccentedLineAt1MAgainst10k(benchmark::State& state) {
  ShownList small;
  ShownList large;
  small.Assign(AccentedBehindPlain(10000));
  large.Assign(AccentedBehindPlain(1000000));
  std::chrono::milliseconds clock{0};
  std::vector<double> keySmall, keyLarge;
  for (auto _ : state) {
    const double s = MicrosecondsPerAccentedKey(small, 64, clock);
    const double l = MicrosecondsPerAccentedKey(large, 64, clock);
    keySmall.push_back(s);
    keyLarge.push_back(l);
    state.SetIterationTime(l / 1e6);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["key_us_10k"] = median(keySmall);
  state.counters["key_us_1M"] = median(keyLarge);
  state.counters["key_1M_per_10k"] = median(keyLarge) / median(keySmall);
}

BENCHMARK(TypeAheadKeyAt1MAgainst10k)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(AccentedLineAt1MAgainst10k)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ostrel
