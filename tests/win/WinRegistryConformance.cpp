// The registry store's conformance suite over the Windows registry. Every test gets a store of
// its own: the backend relocated below a fresh test key under HKEY_LOCAL_MACHINE, which goes
// with everything below it when the test's store goes.
#include <memory>

#include "core/win/WinRegistryStore.h"
#include "tests/conformance/RegistryConformance.h"
#include "tests/win/TestRegistryKey.h"

namespace ostrel::testing {
namespace {

class TestKeyStore : public RegistryStore {
 public:
  std::unique_ptr<RegistryAccessor> Open(RegistryRoot root, AccessMode mode) override {
    return store_.Open(root, mode);
  }

 private:
  TestRegistryKey key_;
  WinRegistryStore store_{key_.Path()};
};

RegistryBackend WindowsBackend() {
  RegistryBackend backend;
  backend.name = "WindowsRegistry";
  backend.makeStore = [] { return std::make_unique<TestKeyStore>(); };
  backend.testRoot = "";
  backend.mayUseProductKey = true;
  // Every change reaches the registry at once; a failed save keeps what it wrote before.
  backend.rollsBack = false;
  // Wine lists values in name order, Windows in creation order; the suite accepts either.
  backend.keepsCreationOrder = false;
  // Strings go through UTF-16; a string written without its zero byte comes back with one.
  backend.keepsStringBytes = false;
  // Code page 1252: A with diaeresis, capital and small.
  backend.capitalBeyondAscii = "\xC4";
  backend.smallBeyondAscii = "\xE4";
  return backend;
}

OSTREL_INSTANTIATE_REGISTRY_CONFORMANCE(Windows, ::testing::Values(WindowsBackend()));

}  // namespace
}  // namespace ostrel::testing
