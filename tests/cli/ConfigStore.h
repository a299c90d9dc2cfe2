#pragma once

#include <memory>
#include <string>

#include "core/RegistryAccessor.h"

namespace ostrel::testing {

// A registry of its own for one test, which ostrel-config reaches with --store: on Linux an
// SQLite store file in a temporary folder, not made until the first write; on Windows a key of
// its own below HKEY_LOCAL_MACHINE, empty at first.
class ConfigStore {
 public:
  ConfigStore();
  ~ConfigStore();
  ConfigStore(const ConfigStore&) = delete;
  ConfigStore& operator=(const ConfigStore&) = delete;

  // What --store takes.
  const std::string& Location() const;
  // The same registry, for setting it up and looking at it.
  RegistryStore& Store();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ostrel::testing
