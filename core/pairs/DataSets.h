#pragma once

#include <array>
#include <string>

#include "core/pairs/RegistryRoot.h"
#include "core/pairs/StringList.h"

namespace ostrel {

// Registry keys of the product, relative to HKEY_LOCAL_MACHINE, with their leading backslash.
inline constexpr const char* kApplicationsKeyPath = "\\SOFTWARE\\Vantrel\\ostrel\\applications";
inline constexpr const char* kRestrictionsKeyPath = "\\SOFTWARE\\Vantrel\\ostrel\\restrictions";
inline constexpr const char* kProductKeyPath = "\\SOFTWARE\\Vantrel\\ostrel\\";

// One data set: a list of pair lines stored as the string values of one registry key.
struct DataRec {
  // The working copy differs from what was last loaded or saved.
  bool Modified = false;
  // The stored copy: pair lines in the order they were put in.
  StringList Lines;
  // The data set's registry key, relative to RootKey, with a leading backslash.
  std::string KeyPath;
  RegistryRoot RootKey = RegistryRoot::LocalMachine;
};

// The two data sets, indexed by the main window's tab index.
inline constexpr int kApplicationsIndex = 0;
inline constexpr int kRestrictionsIndex = 1;
using TDataSets = std::array<DataRec, 2>;

}  // namespace ostrel
