#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// A data set as the command line names it.
struct NamedDataSet {
  std::string_view name;     // "applications" or "restrictions"
  std::string_view keyPath;  // its registry key, with the leading backslash
};

// The two data sets, in the order of the window's tabs.
inline constexpr int kDataSetCount = 2;
const NamedDataSet& DataSetAt(int index);

// The data set called `name`, spelt exactly so; nullopt for any other name.
std::optional<int> FindDataSet(std::string_view name);

// The section name of a registration file for the key `keyPath`: HKEY_LOCAL_MACHINE followed by
// the path, without a trailing backslash.
std::string SectionName(std::string_view keyPath);

}  // namespace ostrel
