/*
 * Ties each data set's command-line name to its registry key in one fixed table, which is searched
 * by tab index or by name.
 */
#include "core/config/NamedDataSets.h"

#include <array>

#include "core/pairs/DataSets.h"

namespace ostrel {

namespace {

constexpr std::array<NamedDataSet, kDataSetCount> kDataSets{{
    {"applications", kApplicationsKeyPath},
    {"restrictions", kRestrictionsKeyPath},
}};
// The rows above are placed by hand; changed index constants stop the build here instead of
// pairing a tab with another set's key.
static_assert(kApplicationsIndex == 0 && kRestrictionsIndex == 1);

}  // namespace

const NamedDataSet& DataSetAt(int index) { return kDataSets.at(static_cast<std::size_t>(index)); }

std::optional<int> FindDataSet(std::string_view name) {
  for (int i = 0; i < kDataSetCount; ++i) {
    if (DataSetAt(i).name == name) return i;
  }
  return std::nullopt;
}

std::string SectionName(std::string_view keyPath) {
  while (keyPath.ends_with('\\')) keyPath.remove_suffix(1);
  return "HKEY_LOCAL_MACHINE" + std::string(keyPath);
}

}  // namespace ostrel
