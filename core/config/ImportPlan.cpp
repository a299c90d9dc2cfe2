#include "core/config/ImportPlan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/config/ImportSource.h"
#include "core/config/NameRules.h"
#include "core/config/StoredConfiguration.h"
#include "core/pairs/DataSets.h"
#include "core/pairs/PairOps.h"
#include "core/pairs/PairSettings.h"
#include "core/regfile/RegFileKeyName.h"
#include "core/regfile/RegFileReader.h"
#include "core/shownlist/ShownListPairs.h"
#include "core/text/TextCompare.h"
#include "core/text/UpperCasedLineCounts.h"
#include "core/text/VisibleText.h"

namespace ostrel {

namespace {

constexpr std::string_view kProxyValue = "proxy";

// What the file says of one data set: whether a line [-KEY] empties its key first, then the
// entries of its sections after that line, in file order, each as MergeImportEntry merges it.
struct DataSetContent {
  bool emptied = false;
  PairSettings settings;
};

// Where a key named in the file lies, for the configuration.
enum class KeyPlace { DataSet, Product, Ancestor, Other, UnknownRoot };

struct KeyOfFile {
  KeyPlace place = KeyPlace::Other;
  std::size_t dataSet = 0;  // for KeyPlace::DataSet
};

// Whether `path` (no leading "\") names the key `keyPath` (leading "\", maybe a trailing one),
// letter case ignored as the registry ignores it.
bool SamePath(std::string_view path, std::string_view keyPath) {
  keyPath.remove_prefix(1);
  while (keyPath.ends_with('\\')) keyPath.remove_suffix(1);
  return SameTextIgnoreCase(path, keyPath);
}

// The key `name` of a section line, read as the registry editor reads it (ReadRegFileKeyName).
KeyOfFile PlaceOf(std::string_view name) {
  const std::optional<RegFileKeyName> key = ReadRegFileKeyName(name);
  if (!key) return {KeyPlace::UnknownRoot};
  if (key->root != "HKEY_LOCAL_MACHINE") return {KeyPlace::Other};
  for (std::size_t i = 0; i < kDataSetCount; ++i) {
    if (SamePath(key->path, DataSetAt(static_cast<int>(i)).keyPath)) return {KeyPlace::DataSet, i};
  }
  if (SamePath(key->path, kProductKeyPath)) return {KeyPlace::Product};
  // An ancestor of the product key: a leading part of its path, up to a "\" of it.
  std::string_view product(kProductKeyPath);
  product.remove_prefix(1);
  if (!key->path.empty() && key->path.size() < product.size() &&
      product[key->path.size()] == '\\' &&
      SameTextIgnoreCase(key->path, product.substr(0, key->path.size()))) {
    return {KeyPlace::Ancestor};
  }
  return {KeyPlace::Other};
}

// The entries of the file that import takes: those of each data set's sections, and the proxy
// value of the product key's, read as the registry editor reads them. A line [-KEY] for a data
// set's key empties what the file said of it before; one for the product key or a key above it,
// which hold them all, does so for both data sets and removes the proxy value, as the registry
// editor deletes the key there and goes on. Every other key and value, and every line that the
// registry editor would not read, is told to the note, with its line number.
class FileContent final : public RegFileSink {
 public:
  explicit FileContent(const ImportNote& note) : note_(note) {}

  std::array<std::optional<DataSetContent>, kDataSetCount> dataSets;
  // What the file does to the proxy value: nothing (nullopt), sets it, or removes it (an inner
  // nullopt).
  std::optional<std::optional<std::string>> proxy;

  bool Section(std::string_view name, std::size_t line) override {
    section_ = name;
    dataSet_ = nullptr;
    const KeyOfFile key = PlaceOf(name);
    switch (key.place) {
      case KeyPlace::DataSet:
        if (!dataSets[key.dataSet]) dataSets[key.dataSet].emplace();
        dataSet_ = &*dataSets[key.dataSet];
        return true;
      case KeyPlace::Product: return true;
      case KeyPlace::UnknownRoot:
        Note(line, "ignored [" + section_ + "]: " + UnknownRoot());
        return false;
      case KeyPlace::Ancestor:
      case KeyPlace::Other: break;
    }
    Note(line, "ignored [" + section_ + "]: not a key of the configuration");
    return false;
  }

  // The lines of the data sets' sections that hold a name that set refuses.
  std::vector<std::string> refusedNames;

  void Entry(const RegFileEntry& entry) override {
    // Made only for a note: most entries are taken.
    const auto value = [&] { return "the value \"" + entry.name + "\" of [" + section_ + "]"; };
    if (!entry.unread.empty()) {
      Note(entry.line, "left out " + value() + ": " + entry.unread);
    } else if (dataSet_ == nullptr && !SameTextIgnoreCase(entry.name, kProxyValue)) {
      Note(entry.line, "ignored " + value() + ": only \"proxy\" is taken from there");
    } else if (!entry.isString && !entry.removal) {
      Note(entry.line, "left out " + value() + ": it is not a string value");
    } else if (dataSet_ != nullptr) {
      if (const std::optional<std::string> refusal = NameRefusal(entry.name)) {
        refusedNames.push_back("line " + std::to_string(entry.line) + ": " + *refusal);
        return;
      }
      if (entry.removal) {
        dataSet_->settings.Add(entry.name, std::string_view(), PairSettings::Empty::Removes);
      } else {
        dataSet_->settings.Add(entry.name, entry.value, PairSettings::Empty::Kept);
      }
    } else {
      proxy.emplace(entry.value);
    }
  }

  void Deletion(std::string_view name, std::size_t line) override {
    dataSet_ = nullptr;
    const std::string shown = "[-" + std::string(name) + "]";
    const KeyOfFile key = PlaceOf(name);
    switch (key.place) {
      case KeyPlace::DataSet:
        dataSets[key.dataSet] = DataSetContent{.emptied = true, .settings = PairSettings()};
        return;
      case KeyPlace::Ancestor:
        Note(line, shown + " empties the configuration; the other keys below it stay");
        [[fallthrough]];
      case KeyPlace::Product:
        for (std::optional<DataSetContent>& dataSet : dataSets) {
          dataSet = DataSetContent{.emptied = true, .settings = PairSettings()};
        }
        proxy.emplace(std::nullopt);
        return;
      case KeyPlace::UnknownRoot: Note(line, "ignored " + shown + ": " + UnknownRoot()); return;
      case KeyPlace::Other: break;
    }
    Note(line, "ignored " + shown + ": import removes only the keys of the configuration");
  }

  void Unread(std::size_t line, std::string_view why) override {
    Note(line, "left out the line: " + std::string(why));
  }

 private:
  static std::string UnknownRoot() {
    return "the registry editor reads no such root key (write HKEY_LOCAL_MACHINE in full)";
  }

  void Note(std::size_t line, const std::string& text) {
    note_(VisibleText("line " + std::to_string(line) + ": " + text));
  }

  const ImportNote& note_;
  std::string section_;
  DataSetContent* dataSet_ = nullptr;  // the current section's data set
};

}  // namespace

void MergeImportEntry(ShownList& shown, RegFileEntry&& entry) {
  if (entry.removal) {
    SetPairValue(shown, entry.name, "");
    return;
  }
  std::string line = entry.name + "=";
  line += entry.value;
  std::string().swap(entry.value);
  const int row = shown.FindPairName(entry.name);
  if (row < 0) {
    shown.Add(line);
  } else {
    shown.Replace(row, line);
  }
}

bool DataSetImport::Changed() const { return !changes.removed.empty() || !changes.added.empty(); }

bool ImportPlan::Changed() const {
  for (const DataSetImport& dataSet : dataSets) {
    if (dataSet.Changed()) return true;
  }
  return proxy && proxy->Changed();
}

LineChanges CompareLines(const StringList& before, const ShownList& after, ChangesFound found) {
  // How often each line, compared as it loads back (upper-cased), is left unmatched on the
  // other side.
  UpperCasedLineCounts count(before.size());
  const auto beforeAt = [&](std::size_t i) { return std::string_view(before[i]); };
  LineChanges changes;
  // Whether to go on after a change found.
  const bool all = found == ChangesFound::All;
  count.Walk(before.size(), beforeAt, [&](std::string_view line, std::uint64_t hash) {
    count.Add(line, hash);
    return true;
  });
  {
    const std::vector<std::string_view> afterLines = after.LineViews();
    count.Walk(
        afterLines.size(), [&](std::size_t i) { return afterLines[i]; },
        [&](std::string_view line, std::uint64_t hash) {
          if (count.Take(line, hash)) return true;
          changes.added.push_back(line);
          return all;
        });
    if (!changes.added.empty() && !all) return changes;
  }
  // As many lines after matched as there are before: none before is left unmatched.
  if (static_cast<std::size_t>(after.Count()) - changes.added.size() == before.size()) {
    return changes;
  }
  count.Walk(before.size(), beforeAt, [&](std::string_view line, std::uint64_t hash) {
    if (!count.Take(line, hash)) return true;
    changes.removed.push_back(line);
    return all;
  });
  return changes;
}

ImportPlan PlanImport(RegistryStore& store, const std::string& file, std::istream& in,
                      const ImportNote& note, ChangesFound found) {
  FileContent content(note);
  ReadImportSource(file, in, content);
  ImportPlan plan;
  // The file is taken whole or not at all: a name that set refuses is refused from a file too.
  if (!content.refusedNames.empty()) {
    plan.refusedNames = std::move(content.refusedNames);
    return plan;
  }
  // The changes point into each data set's lines: no data set moves once made.
  plan.dataSets.reserve(kDataSetCount);
  for (int i = 0; i < kDataSetCount; ++i) {
    std::optional<DataSetContent>& fileSays = content.dataSets[static_cast<std::size_t>(i)];
    if (!fileSays) continue;
    DataSetImport& dataSet = plan.dataSets.emplace_back();
    dataSet.set = &DataSetAt(i);
    dataSet.after = std::make_unique<ShownList>();
    // As stored: the lines that the file does not name are saved back byte for byte.
    StringList stored;
    LoadDataSet(store, *dataSet.set, *dataSet.after, stored, LineCase::AsStored);
    // The lines before in shown order: those read, not copied, where the registry holds them in
    // that order, as a save writes them.
    const std::vector<std::string_view> shown = dataSet.after->LineViews();
    dataSet.before = std::ranges::equal(shown, stored) ? std::move(stored)
                                                       : StringList(shown.begin(), shown.end());
    if (fileSays->emptied) dataSet.after->Clear();
    // Every entry in one pass.
    dataSet.after->SetPairValues(fileSays->settings);
    fileSays.reset();  // merged: held once, not twice
    dataSet.changes = CompareLines(dataSet.before, *dataSet.after, found);
  }
  if (content.proxy) plan.proxy = ProxyImport{LoadProxyValue(store), *content.proxy};
  return plan;
}

void CarryOutImport(RegistryStore& store, ImportPlan plan) {
  for (DataSetImport& dataSet : plan.dataSets) {
    if (!dataSet.Changed()) continue;
    // The lines to save, held once: the working copy goes as they are taken from it.
    const StringList lines = dataSet.after->Lines();
    dataSet.after.reset();
    SaveDataSet(store, *dataSet.set, lines);
  }
  if (plan.proxy && plan.proxy->Changed()) SaveProxy(store, plan.proxy->after);
}

}  // namespace ostrel
