// Times saving (WriteRegistryList, without its pause) and loading (ReadRegistryList) of 10,000
// and 100,000 values through the Windows registry backend, in a key of its own below
// HKEY_LOCAL_MACHINE\SOFTWARE that it removes afterwards. Prints the fastest and the median of
// a few rounds for each size.
//
//   win_registry_bench.exe [rounds]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/MessageDialog.h"
#include "core/RegistryList.h"
#include "core/win/WinRegistryStore.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kBenchParent = "SOFTWARE\\OstrelAdminBench";
constexpr const char* kKeyPath = "\\SOFTWARE\\Vantrel\\ostrel\\applications";

// Counts the messages a save or load shows; any message means the round failed.
class CountingDialog : public ostrel::MessageDialog {
 public:
  ostrel::MsgAnswer Show(ostrel::MsgType, const std::string& text, ostrel::MsgButtons) override {
    std::fprintf(stderr, "message: %s\n", text.c_str());
    ++shown;
    return ostrel::MsgAnswer::Ok;
  }
  int shown = 0;
};

// The same pairs as the SQLite store's benchmark makes, so that the figures compare.
ostrel::StringList MakeLines(int count, const char* prefix) {
  ostrel::StringList lines;
  lines.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    lines.push_back(std::string(prefix) + "PROGRAM" + std::to_string(i) +
                    "=C:\\PROGRAM FILES\\VENDOR\\PROGRAM" + std::to_string(i) + ".EXE");
  }
  return lines;
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void RemoveBenchKey() {
  HKEY software = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                      &software) != ERROR_SUCCESS) {
    return;
  }
  ::RegDeleteTreeA(software, "OstrelAdminBench");
  ::RegDeleteKeyA(software, "OstrelAdminBench");
  ::RegCloseKey(software);
}

struct Figures {
  double fastest;
  double median;
};

Figures Summarise(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return {times.front(), times[times.size() / 2]};
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  ostrel::WinRegistryStore store(kBenchParent);
  CountingDialog dialog;
  std::printf("%-10s %14s %14s %14s %14s\n", "values", "save fastest", "save median",
              "load fastest", "load median");
  for (const int count : {10000, 100000}) {
    // Each save replaces the key's values by as many others, as a save after editing does.
    const ostrel::StringList first = MakeLines(count, "A");
    const ostrel::StringList second = MakeLines(count, "B");
    auto save = [&](const ostrel::StringList& lines) {
      return ostrel::WriteRegistryList(store, dialog, ostrel::RegistryRoot::LocalMachine,
                                       kKeyPath, lines, std::chrono::milliseconds(0));
    };
    bool ok = save(second);
    std::vector<double> saves;
    std::vector<double> loads;
    for (int round = 0; round < rounds && ok; ++round) {
      const ostrel::StringList& lines = round % 2 == 0 ? first : second;
      const Clock::time_point start = Clock::now();
      ok = save(lines);
      saves.push_back(Milliseconds(Clock::now() - start));

      ostrel::StringList loaded;
      const Clock::time_point loadStart = Clock::now();
      ostrel::ReadRegistryList(store, dialog, ostrel::RegistryRoot::LocalMachine, kKeyPath,
                               loaded);
      loads.push_back(Milliseconds(Clock::now() - loadStart));
      ok = ok && loaded.size() == lines.size();
    }
    if (!ok || dialog.shown != 0) {
      std::fprintf(stderr, "a save or load of %d values failed\n", count);
      RemoveBenchKey();
      return 1;
    }
    const Figures saved = Summarise(saves);
    const Figures loaded = Summarise(loads);
    std::printf("%-10d %11.1f ms %11.1f ms %11.1f ms %11.1f ms\n", count, saved.fastest,
                saved.median, loaded.fastest, loaded.median);
  }
  RemoveBenchKey();
  return 0;
}
