#pragma once

#include <memory>
#include <string>

#include "core/registry/RegistryAccessor.h"

namespace ostrel::testing {

// The registry store of one test, empty at first: on Linux the SQLite store on a temporary file,
// not made until the first write; on Windows the registry itself, relocated below a fresh key of
// this test that goes with everything below it when this object goes.
class TestRegistryStore {
 public:
  TestRegistryStore();
  ~TestRegistryStore();
  TestRegistryStore(const TestRegistryStore&) = delete;
  TestRegistryStore& operator=(const TestRegistryStore&) = delete;

  RegistryStore& Store();

  // Where the store is, as OpenRegistryAt and ostrel-config's --store take it: the file on
  // Linux, the key below HKEY_LOCAL_MACHINE on Windows.
  const std::string& Location() const;

  // Whether values come back in the order they were written (Wine lists them by name).
  static bool KeepsCreationOrder();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ostrel::testing
