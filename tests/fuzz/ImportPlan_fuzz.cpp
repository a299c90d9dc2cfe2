// Feeds arbitrary bytes as a registration file to the import plan, through a real file, over the
// real SQLite store on a temporary file, and checks that:
// - the file is either planned or refused as a file (FileError); nothing else escapes, and the
//   store can always be read;
// - every line that diff would print of the plan, shown as a person sees it, holds no control
//   byte and reads back, by the documented escape rule, as the very text that import stores;
// - once the plan is carried out, planning the same file again finds nothing left to change,
//   unless a name of the file holds "=" (such a line is named by the text before it, so the
//   entry never finds it again).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "core/config/ImportPlan.h"
#include "core/errors/ConfigError.h"
#include "core/pairs/DataSets.h"
#include "core/regfile/RegFileReader.h"
#include "core/registry/MachineRegistry.h"
#include "core/registry/ProxySetting.h"
#include "core/registry/RegistryList.h"
#include "core/text/Utf8.h"
#include "core/text/VisibleText.h"

namespace {

namespace fs = std::filesystem;
using namespace ostrel;

void Check(bool condition) {
  if (!condition) std::abort();
}

// A folder of this run's own for the file and the store, removed when the fuzzer ends.
class RunFolder {
 public:
  RunFolder() {
    std::random_device seed;
    path_ = fs::temp_directory_path() / ("ostrel-import-fuzz-" + std::to_string(seed()));
    fs::create_directories(path_);
  }
  ~RunFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

const fs::path& Folder() {
  static const RunFolder folder;
  return folder.Path();
}

// What the store holds before each run: lines that the file's entries may replace or remove.
const StringList kApplications = {"NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE", "NET=\\\\SERVER\\SHARE",
                                  "=DEFAULT", "CALC=",
                                  "STRA\xC3\x9F"
                                  "E=1"};
const StringList kRestrictions = {"GAMES=OFF"};
const std::string kProxy = "proxy.example:8080";

// Fills a new store, without the save's pause.
void Seed(RegistryStore& store) {
  WriteRegistryList(store, RegistryRoot::LocalMachine, kApplicationsKeyPath, kApplications,
                    std::chrono::milliseconds(0));
  WriteRegistryList(store, RegistryRoot::LocalMachine, kRestrictionsKeyPath, kRestrictions,
                    std::chrono::milliseconds(0));
  WriteProxySetting(store, kProxy);
}

// The text that VisibleText shows as `shown`, by the rule the manual page gives: a run of
// backslashes before an "x" and two lower-case hex digits stands for half as many, and when
// there is one left over, it begins an escape \xHH; every other backslash stands for itself.
std::optional<std::string> ReadVisibleText(std::string_view shown) {
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string text;
  std::size_t i = 0;
  while (i < shown.size()) {
    if (shown[i] != '\\') {
      text.push_back(shown[i++]);
      continue;
    }
    std::size_t end = i;
    while (end < shown.size() && shown[end] == '\\') ++end;
    const std::size_t run = end - i;
    const bool beforeEscape = shown.size() - end >= 3 && shown[end] == 'x' &&
                              digit(shown[end + 1]) >= 0 && digit(shown[end + 2]) >= 0;
    if (!beforeEscape) {
      text.append(run, '\\');
      i = end;
      continue;
    }
    text.append(run / 2, '\\');
    i = end;
    if (run % 2 == 0) continue;  // the "x" stands for itself
    text.push_back(static_cast<char>(digit(shown[end + 1]) * 16 + digit(shown[end + 2])));
    i = end + 3;
  }
  return text;
}

// `printed` holds nothing a terminal acts on but line breaks: no control character, no C1
// control, no byte of no character.
void CheckPrinted(std::string_view printed) {
  for (std::size_t i = 0; i < printed.size();) {
    const auto byte = static_cast<std::uint8_t>(printed[i]);
    Check((byte >= 0x20 || byte == '\n') && byte != 0x7F);
    char32_t c = 0;
    const std::size_t length = Utf8SequenceAt(printed, i, c);
    Check(length != 0 && (c < 0x80 || c > 0x9F));
    i += length;
  }
}

// `text` as diff shows it holds nothing a terminal acts on, and reads back as `text`.
void CheckShown(std::string_view text) {
  const std::string shown = VisibleText(text);
  Check(shown.find('\n') == std::string::npos);
  CheckPrinted(shown);
  Check(ReadVisibleText(shown) == std::string(text));
}

// Whether any entry of the file has a name that holds "=".
bool NameWithEquals(std::string_view bytes) {
  struct Names final : RegFileSink {
    bool Section(std::string_view, std::size_t) override { return true; }
    void Entry(const RegFileEntry& entry) override {
      found = found || entry.name.find('=') != std::string::npos;
    }
    bool found = false;
  } names;
  ReadRegFile(bytes, names);
  return names.found;
}

// A store of its own for every input, so that no run depends on the ones before it: a copy of
// the files of a store seeded once (the store and its write-ahead log, which it keeps).
std::unique_ptr<RegistryStore> FreshStore() {
  static const fs::path seeded = [] {
    const fs::path file = Folder() / "seeded.db";
    const std::unique_ptr<RegistryStore> store = OpenRegistryAt(file.string());
    Seed(*store);
    return file;
  }();
  const fs::path file = Folder() / "registry.db";
  for (const char* end : {"", "-wal", "-shm"}) {
    const fs::path from = seeded.string() + end;
    const fs::path to = file.string() + end;
    fs::remove(to);
    if (end != std::string_view("-shm") && fs::exists(from)) fs::copy_file(from, to);
  }
  return OpenRegistryAt(file.string());
}

// Plans importing `file`, its notes gathered in `notes` as lines; a failure to read the
// registry escapes, and ends the fuzzer.
ImportPlan Plan(RegistryStore& store, const fs::path& file, std::string& notes) {
  std::istringstream in;
  return PlanImport(store, file.string(), in, [&notes](const std::string& text) {
    notes += text;
    notes += '\n';
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const fs::path file = Folder() / "input.reg";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const std::unique_ptr<RegistryStore> store = FreshStore();

  std::string notes;
  std::optional<ImportPlan> plan;
  try {
    plan = Plan(*store, file, notes);
  } catch (const FileError&) {
    return 0;  // not a registration file
  }
  CheckPrinted(notes);  // the notes, written for a person

  for (const DataSetImport& dataSet : plan->dataSets) {
    const LineChanges changes = CompareLines(dataSet.before, *dataSet.after);
    Check(dataSet.Changed() == (!changes.removed.empty() || !changes.added.empty()));
    for (const std::string_view line : changes.removed) CheckShown(line);
    for (const std::string_view line : changes.added) CheckShown(line);
  }
  if (plan->proxy) {
    if (plan->proxy->before) CheckShown(*plan->proxy->before);
    if (plan->proxy->after) CheckShown(*plan->proxy->after);
  }

  // Carry the plan out as import does, without the save's pause, and plan the file again.
  for (const DataSetImport& dataSet : plan->dataSets) {
    if (!dataSet.Changed()) continue;
    WriteRegistryList(*store, RegistryRoot::LocalMachine, dataSet.set->keyPath,
                      dataSet.after->Lines(), std::chrono::milliseconds(0));
  }
  if (plan->proxy && plan->proxy->Changed()) {
    if (plan->proxy->after) {
      WriteProxySetting(*store, *plan->proxy->after);
    } else {
      RemoveProxySetting(*store);
    }
  }

  std::string notesAgain;
  const ImportPlan again = Plan(*store, file, notesAgain);
  if (!NameWithEquals(bytes)) Check(!again.Changed());
  return 0;
}
