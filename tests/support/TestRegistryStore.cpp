/*
 * Gives a test an empty registry store of the platform's own kind. The platform choice is confined
 * to Impl and KeepsCreationOrder; the rest only forwards to Impl.
 */
#include "tests/support/TestRegistryStore.h"

#include "core/registry/MachineRegistry.h"

#ifdef _WIN32
#include "tests/support/win/TestRegistryKey.h"
#else
#include "tests/support/TempDir.h"
#endif

namespace ostrel::testing {

struct TestRegistryStore::Impl {
#ifdef _WIN32
  TestRegistryKey key;
  std::string location = key.Path();
#else
  TempDir folder;
  std::string location = (folder / "registry.db").string();
#endif
  // Declared last because it needs the location, and so that it is destroyed before the key or
  // folder it works on.
  std::unique_ptr<RegistryStore> store = OpenRegistryAt(location);
};

#ifdef _WIN32
bool TestRegistryStore::KeepsCreationOrder() { return false; }
#else
bool TestRegistryStore::KeepsCreationOrder() { return true; }
#endif

TestRegistryStore::TestRegistryStore() : impl_(std::make_unique<Impl>()) {}
TestRegistryStore::~TestRegistryStore() = default;

RegistryStore& TestRegistryStore::Store() { return *impl_->store; }
const std::string& TestRegistryStore::Location() const { return impl_->location; }

}  // namespace ostrel::testing
