#include "core/config/ConfigurationFile.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/config/NameRules.h"
#include "core/config/StoredConfiguration.h"
#include "core/pairs/DataSets.h"
#include "core/registry/RegistryList.h"
#include "core/shownlist/ShownList.h"

namespace ostrel {

namespace {

// Loads the data set, its names looked at in the same pass.
void LoadForFile(RegistryStore& store, const NamedDataSet& set, ShownList& shown,
                 const StoredNameRefused& refused) {
  LoadDataSet(store, set, shown, LineCase::Upper, [&](std::string_view name) {
    if (const std::optional<std::string> refusal = NameRefusal(name)) refused(set, *refusal);
  });
}

}  // namespace

RegFile DataSetFile(RegistryStore& store, const NamedDataSet& set,
                    const StoredNameRefused& refused) {
  ShownList shown;
  LoadForFile(store, set, shown, refused);
  return BuildRegFile(set.keyPath, shown);
}

RegFile WholeConfigurationFile(RegistryStore& store, const StoredNameRefused& refused) {
  const std::string proxy = LoadProxy(store);
  std::array<ShownList, kDataSetCount> dataSets;
  for (int i = 0; i < kDataSetCount; ++i) {
    LoadForFile(store, DataSetAt(i), dataSets[static_cast<std::size_t>(i)], refused);
  }
  std::string productKey = kProductKeyPath;
  while (productKey.ends_with('\\')) productKey.pop_back();
  const StringList proxyLines{"proxy=" + proxy};
  std::vector<RegFileSection> sections{SectionOf(productKey, proxyLines)};
  for (int i = 0; i < kDataSetCount; ++i) {
    sections.push_back(SectionOf(DataSetAt(i).keyPath, dataSets[static_cast<std::size_t>(i)]));
  }
  return BuildRegFile(sections);
}

void ReplaceDataSets(RegFile& file) {
  for (int i = 0; i < kDataSetCount; ++i) {
    const std::string section = SectionName(DataSetAt(i).keyPath);
    const auto at = std::find(file.lines.begin(), file.lines.end(), "[" + section + "]");
    if (at != file.lines.end()) file.lines.insert(at, "[-" + section + "]");
  }
}

}  // namespace ostrel
