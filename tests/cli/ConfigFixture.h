#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/pairs/StringList.h"
#include "core/registry/RegistryAccessor.h"

namespace ostrel::testing {

// The configuration as the window would load it: each data set's lines in the order shown
// (nullopt: its key is missing) and the proxy value (nullopt: there is none).
struct Configuration {
  std::optional<StringList> applications;
  std::optional<StringList> restrictions;
  std::optional<std::string> proxy;

  bool operator==(const Configuration&) const = default;
};
void PrintTo(const Configuration& configuration, std::ostream* out);

Configuration LoadConfiguration(RegistryStore& store);

// Writes both data sets' values and the proxy value into `store`, as another program might
// have: names and values as given, in the order given. A missing data set or proxy value is not
// written.
void StoreConfiguration(RegistryStore& store, const Configuration& configuration);

// `lines`, each followed by CR LF, as a registration file is written.
std::string CrLfLines(const std::vector<std::string>& lines);

// `lines`, each followed by a line break, as the program prints its output.
std::string Lines(const std::vector<std::string>& lines);

// The path of ostrel-config, built beside the tests.
std::string ConfigProgram();

}  // namespace ostrel::testing
