// The peak memory of merging large registration files, each measured in a process of its own
// beside its floor, measured the same way in the same run:
//   - a 2 GB file of NUL bytes without the section: the merge against reading the file through
//     a buffer of a megabyte (target: about the same memory and time, as nothing is merged);
//   - a 300 MB file with 3 million entries of the section: the merge against holding its 3
//     million lines in a shown list (target: a small multiple of it).
// Counters: the file's size, the peak resident size and the seconds of the merge and of its
// floor, and their ratios.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/pairs/DataSets.h"
#include "core/pairs/StringList.h"
#include "core/regfile/MergeRegFile.h"
#include "core/shownlist/ShownList.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

struct Measured {
  double peakMegabytes = 0;
  double seconds = 0;
};

// Runs `work` in a child process; its peak resident size and its wall time.
Measured InChild(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    work();
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return {static_cast<double>(usage.ru_maxrss) / 1024.0, elapsed.count()};
}

class BenchFile {
 public:
  explicit BenchFile(const char* name) {
    std::random_device seed;
    path_ = fs::temp_directory_path() / ("ostrel-merge-memory-" + std::to_string(seed()) + name);
  }
  ~BenchFile() {
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
  BenchFile(const BenchFile&) = delete;
  BenchFile& operator=(const BenchFile&) = delete;
  std::string Path() const { return path_.string(); }
  double Megabytes() const { return static_cast<double>(fs::file_size(path_)) / (1 << 20); }

 private:
  fs::path path_;
};

std::string EntryName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "APP%07d", i);
  return name;
}

std::string EntryValue(int i) {
  return "C:\\PROGRAM FILES\\VENDOR NAME\\PRODUCT " + std::to_string(i) +
         "\\BIN\\RELEASES\\APPLICATION-" + std::to_string(i) + ".EXE";
}

void Report(benchmark::State& state, double fileMegabytes, const Measured& merge,
            const Measured& floor) {
  state.counters["file_MB"] = fileMegabytes;
  state.counters["merge_peak_MB"] = merge.peakMegabytes;
  state.counters["floor_peak_MB"] = floor.peakMegabytes;
  state.counters["peak_ratio"] = merge.peakMegabytes / floor.peakMegabytes;
  state.counters["merge_s"] = merge.seconds;
  state.counters["floor_s"] = floor.seconds;
  state.counters["time_ratio"] = merge.seconds / floor.seconds;
}

void MergeWithoutTheSection(benchmark::State& state) {
  BenchFile file(".reg");
  {
    // A sparse file: 2 GB of NUL bytes that take no disk.
    std::FILE* out = std::fopen(file.Path().c_str(), "wb");
    std::fclose(out);
    fs::resize_file(file.Path(), std::uintmax_t{2} << 30);
  }
  const auto readThrough = [&] {
    std::FILE* in = std::fopen(file.Path().c_str(), "rb");
    std::vector<char> buffer(1 << 20);
    std::size_t total = 0;
    while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in)) total += got;
    std::fclose(in);
    benchmark::DoNotOptimize(total);
  };
  InChild(readThrough);  // the first reading of a file is not what is compared
  for (auto _ : state) {
    const Measured floor = InChild(readThrough);
    const Measured merge = InChild([&] {
      ShownList list;
      MergeRegFile(file.Path(), kApplicationsKeyPath, list);
      benchmark::DoNotOptimize(list.Count());
    });
    Report(state, file.Megabytes(), merge, floor);
  }
}

void MergeThreeMillionEntries(benchmark::State& state) {
  constexpr int kEntries = 3000000;
  BenchFile file(".reg");
  {
    std::FILE* out = std::fopen(file.Path().c_str(), "wb");
    std::fputs("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n",
               out);
    std::string line;
    for (int i = 0; i < kEntries; ++i) {
      std::string value = EntryValue(i);
      line = "\"" + EntryName(i) + "\"=\"";
      for (const char c : value) {
        if (c == '\\') line.push_back('\\');
        line.push_back(c);
      }
      line += "\"\r\n";
      std::fwrite(line.data(), 1, line.size(), out);
    }
    std::fclose(out);
  }
  for (auto _ : state) {
    const Measured floor = InChild([&] {
      StringList lines;
      lines.reserve(kEntries);
      for (int i = 0; i < kEntries; ++i) lines.push_back(EntryName(i) + "=" + EntryValue(i));
      ShownList list;
      list.Assign(lines);
      lines = StringList();
      benchmark::DoNotOptimize(list.Count());
    });
    const Measured merge = InChild([&] {
      ShownList list;
      MergeRegFile(file.Path(), kApplicationsKeyPath, list);
      if (list.Count() != kEntries) std::abort();
    });
    Report(state, file.Megabytes(), merge, floor);
  }
}

BENCHMARK(MergeWithoutTheSection)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(MergeThreeMillionEntries)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ostrel
