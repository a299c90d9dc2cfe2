/*
 * Picks a place for the registry by platform, then opens a store on it through OpenRegistryAt.
 */
#include "tests/cli/ConfigStore.h"

#include "core/MachineRegistry.h"

#ifdef _WIN32
#include "tests/win/TestRegistryKey.h"
#else
#include "tests/support/TempDir.h"
#endif

namespace ostrel::testing {

struct ConfigStore::Impl {
#ifdef _WIN32
  TestRegistryKey key;
  std::string location = key.Path();
#else
  TempDir folder;
  std::string location = (folder / "registry.db").string();
#endif
  // Declared last because it needs location built first, and so it is destroyed before the key or
  // folder it lies in.
  std::unique_ptr<RegistryStore> store = OpenRegistryAt(location);
};

ConfigStore::ConfigStore() : impl_(std::make_unique<Impl>()) {}
ConfigStore::~ConfigStore() = default;

const std::string& ConfigStore::Location() const { return impl_->location; }
RegistryStore& ConfigStore::Store() { return *impl_->store; }

}  // namespace ostrel::testing
