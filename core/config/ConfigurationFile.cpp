#include "core/config/ConfigurationFile.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/config/NameRules.h"
#include "core/config/StoredConfiguration.h"
#include "core/errors/ConfigError.h"
#include "core/errors/FailureReason.h"
#include "core/pairs/DataSets.h"
#include "core/registry/RegistryList.h"
#include "core/registry/RegistryStringValue.h"
#include "core/shownlist/ShownList.h"

namespace ostrel {

RegFile DataSetFile(RegistryStore& store, const NamedDataSet& set) {
  ShownList shown;
  LoadDataSet(store, set, shown);
  return BuildRegFile(set.keyPath, shown);
}

RegFile WholeConfigurationFile(RegistryStore& store) {
  const std::string proxy = LoadProxy(store);
  std::array<ShownList, kDataSetCount> dataSets;
  for (int i = 0; i < kDataSetCount; ++i) {
    LoadDataSet(store, DataSetAt(i), dataSets[static_cast<std::size_t>(i)]);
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

std::vector<std::string> StoredNameRefusals(RegistryStore& store, const NamedDataSet& set) {
  std::vector<std::string> refusals;
  const std::unique_ptr<RegistryAccessor> accessor =
      store.Open(RegistryRoot::LocalMachine, AccessMode::Read);
  if (!accessor->OpenKeyReadOnly(set.keyPath)) return refusals;
  std::vector<std::string> unread;
  try {
    accessor->ReadValues(
        IsStringValueType,
        [&refusals](const ValueView& value) {
          if (std::optional<std::string> refusal = NameRefusal(value.name)) {
            refusals.push_back(std::move(*refusal));
          }
        },
        unread);
  } catch (const std::exception& failure) {
    throw RegistryReadError(WithReason(kRegistryReadFailedText, failure));
  }
  return refusals;
}

void ReplaceDataSets(RegFile& file) {
  for (int i = 0; i < kDataSetCount; ++i) {
    const std::string section = SectionName(DataSetAt(i).keyPath);
    const auto at = std::find(file.lines.begin(), file.lines.end(), "[" + section + "]");
    if (at != file.lines.end()) file.lines.insert(at, "[-" + section + "]");
  }
}

}  // namespace ostrel
