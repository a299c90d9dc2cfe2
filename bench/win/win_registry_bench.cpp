// Times saving (WriteRegistryList, without its pause) and loading (ReadRegistryList) of 10,000
// and 100,000 values through the Windows registry backend, in a key of its own below
// HKEY_LOCAL_MACHINE\SOFTWARE that it removes afterwards, each beside its floor in the same
// rounds: a bare loop of RegSetValueExW on one open key (its UTF-16 names and data made
// beforehand), and a bare loop of RegEnumValueW with each value's data. Targets: both within 1.3
// times their floor. Also times, alone, the check that a save makes of every pair before it
// changes anything (the store's RefusedValue): within a tenth of the save's floor. Prints the
// fastest and the median of a few rounds for each size, and the ratios of the medians.
//
//   win_registry_bench.exe [rounds]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/editor/MessageDialog.h"
#include "core/editor/RegistryListMessages.h"
#include "core/registry/win/WinRegistryStore.h"
#include "core/text/win/WideText.h"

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

// The floor of a save: the same values written by RegSetValueExW into one open key, emptied
// beforehand, the names and data in UTF-16 made beforehand (untimed).
double BareSetValueLoop(const ostrel::StringList& lines) {
  HKEY parent = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\OstrelAdminBench", 0,
                      KEY_ALL_ACCESS | KEY_WOW64_32KEY, &parent) == ERROR_SUCCESS) {
    ::RegDeleteTreeA(parent, "Floor");
    ::RegCloseKey(parent);
  }
  HKEY key = nullptr;
  if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\OstrelAdminBench\\Floor", 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
    return -1;
  }
  std::vector<std::pair<std::wstring, std::wstring>> wide;
  wide.reserve(lines.size());
  for (const std::string& line : lines) {
    const std::size_t eq = line.find('=');
    wide.emplace_back(ostrel::win::WideFromUtf8(std::string_view(line).substr(0, eq)),
                      ostrel::win::WideFromUtf8(std::string_view(line).substr(eq + 1)));
  }
  const Clock::time_point start = Clock::now();
  for (const auto& [name, value] : wide) {
    // The value with its zero unit, as a string value is stored.
    ::RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  }
  const double ms = Milliseconds(Clock::now() - start);
  ::RegCloseKey(key);
  return ms;
}

// The floor of a load: every value of the floor's key, name and data, by RegEnumValueW, made
// into the program's UTF-8 lines.
double BareEnumValueLoop(std::size_t expected) {
  const Clock::time_point start = Clock::now();
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\OstrelAdminBench\\Floor", 0,
                      KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS) {
    return -1;
  }
  DWORD values = 0;
  ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                     nullptr, nullptr, nullptr);
  ostrel::StringList lines;
  wchar_t name[256];
  wchar_t data[512];
  for (DWORD i = 0; i < values; ++i) {
    DWORD nameLength = 256;
    DWORD dataSize = sizeof data;
    DWORD type = 0;
    if (::RegEnumValueW(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data),
                        &dataSize) != ERROR_SUCCESS) {
      break;
    }
    std::string line = ostrel::win::Utf8FromWide(std::wstring_view(name, nameLength));
    line.push_back('=');
    ostrel::win::AppendUtf8FromWide(line, std::wstring_view(data, dataSize / sizeof(wchar_t)));
    lines.push_back(std::move(line));
  }
  ::RegCloseKey(key);
  const double ms = Milliseconds(Clock::now() - start);
  return lines.size() == expected ? ms : -1;
}

// The check a save makes before it touches the key, alone: every pair asked of the store.
double CheckAlone(const ostrel::RegistryStore& store, const ostrel::StringList& lines) {
  const Clock::time_point start = Clock::now();
  int refused = 0;
  for (const std::string& line : lines) {
    const std::size_t eq = line.find('=');
    if (store.RefusedValue(std::string_view(line).substr(0, eq),
                           std::string_view(line).substr(eq + 1))) {
      ++refused;
    }
  }
  const double ms = Milliseconds(Clock::now() - start);
  return refused == 0 ? ms : -1;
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
  std::printf("%-8s %12s %12s %12s %10s %12s %12s %12s %10s %12s %10s\n", "values", "save fastest",
              "save median", "floor median", "ratio", "load fastest", "load median", "floor median",
              "ratio", "check median", "of floor");
  for (const int count : {10000, 100000}) {
    // Each save replaces the key's values by as many others, as a save after editing does.
    const ostrel::StringList first = MakeLines(count, "A");
    const ostrel::StringList second = MakeLines(count, "B");
    auto save = [&](const ostrel::StringList& lines) {
      return ostrel::SaveRegistryList(store, dialog, ostrel::RegistryRoot::LocalMachine, kKeyPath,
                                      lines, std::chrono::milliseconds(0));
    };
    bool ok = save(second);
    std::vector<double> saves;
    std::vector<double> loads;
    std::vector<double> setFloors;
    std::vector<double> enumFloors;
    std::vector<double> checks;
    for (int round = 0; round < rounds && ok; ++round) {
      const ostrel::StringList& lines = round % 2 == 0 ? first : second;
      const Clock::time_point start = Clock::now();
      ok = save(lines);
      saves.push_back(Milliseconds(Clock::now() - start));

      ostrel::StringList loaded;
      const Clock::time_point loadStart = Clock::now();
      ostrel::LoadRegistryList(store, dialog, ostrel::RegistryRoot::LocalMachine, kKeyPath, loaded);
      loads.push_back(Milliseconds(Clock::now() - loadStart));
      ok = ok && loaded.size() == lines.size();

      setFloors.push_back(BareSetValueLoop(lines));
      enumFloors.push_back(BareEnumValueLoop(lines.size()));
      checks.push_back(CheckAlone(store, lines));
      ok = ok && setFloors.back() >= 0 && enumFloors.back() >= 0 && checks.back() >= 0;
    }
    if (!ok || dialog.shown != 0) {
      std::fprintf(stderr, "a save or load of %d values failed\n", count);
      RemoveBenchKey();
      return 1;
    }
    const Figures saved = Summarise(saves);
    const Figures loaded = Summarise(loads);
    const Figures setFloor = Summarise(setFloors);
    const Figures enumFloor = Summarise(enumFloors);
    const Figures checked = Summarise(checks);
    std::printf(
        "%-8d %9.1f ms %9.1f ms %9.1f ms %9.2fx %9.1f ms %9.1f ms %9.1f ms %9.2fx %9.2f ms "
        "%9.3fx\n",
        count, saved.fastest, saved.median, setFloor.median, saved.median / setFloor.median,
        loaded.fastest, loaded.median, enumFloor.median, loaded.median / enumFloor.median,
        checked.median, checked.median / setFloor.median);
  }
  RemoveBenchKey();
  return 0;
}
