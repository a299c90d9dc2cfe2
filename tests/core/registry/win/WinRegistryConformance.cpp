// The registry store's conformance suite over the Windows registry, twice:
// - "WindowsRegistry": every test gets a store of its own, the backend relocated below a fresh
//   test key under HKEY_LOCAL_MACHINE, which goes with everything below it when the test's
//   store goes;
// - "MachineRegistry": the machine's registry as the program opens it, with the tests working
//   below a key of this process under SOFTWARE. Only under Wine, in a throwaway prefix, do its
//   proxy tests use the product key itself; elsewhere they are skipped.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/registry/MachineRegistry.h"
#include "core/registry/RegistryKeyRemoval.h"
#include "core/registry/win/WinRegistryStore.h"
#include "tests/core/registry/conformance/RegistryConformance.h"
#include "tests/support/win/TestRegistryKey.h"

namespace ostrel::testing {
namespace {

class TestKeyStore : public RegistryStore {
 public:
  std::unique_ptr<RegistryAccessor> Open(RegistryRoot root, AccessMode mode) override {
    return store_.Open(root, mode);
  }
  std::optional<std::string> RefusedValue(std::string_view name,
                                          std::string_view value) const override {
    return store_.RefusedValue(name, value);
  }

 private:
  TestRegistryKey key_;
  WinRegistryStore store_{key_.Path()};
};

bool RunningUnderWine() {
  const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// What the registries of this platform share in both runs.
RegistryBackend WindowsTraits() {
  RegistryBackend backend;
  // Every change reaches the registry at once; a failed save puts back the old key it kept aside.
  backend.rollsBack = false;
  // Wine lists values in name order, Windows in creation order; the suite accepts either.
  backend.keepsCreationOrder = false;
  // Strings are kept as UTF-16 and converted exactly both ways: they come back byte for byte.
  backend.keepsStringBytes = true;
  return backend;
}

RegistryBackend RelocatedBackend() {
  RegistryBackend backend = WindowsTraits();
  backend.name = "WindowsRegistry";
  backend.makeStore = [] { return std::make_unique<TestKeyStore>(); };
  backend.testRoot = "";
  backend.mayUseProductKey = true;
  return backend;
}

RegistryBackend MachineBackend() {
  RegistryBackend backend = WindowsTraits();
  backend.name = "MachineRegistry";
  backend.testRoot =
      "\\SOFTWARE\\OstrelAdminTests-" + std::to_string(::GetCurrentProcessId()) + "-machine";
  backend.mayUseProductKey = RunningUnderWine();
  backend.makeStore = [] { return OpenMachineRegistry(); };
  const bool mayUseProductKey = backend.mayUseProductKey;
  const std::string testRoot = backend.testRoot;
  backend.cleanUp = [mayUseProductKey, testRoot](RegistryStore& store) {
    RemoveRegistryKey(store, testRoot);
    if (mayUseProductKey) {
      RemoveRegistryKey(store, "\\SOFTWARE\\Vantrel\\ostrel");
      RemoveRegistryKey(store, "\\SOFTWARE\\Vantrel");
    }
  };
  return backend;
}

OSTREL_INSTANTIATE_REGISTRY_CONFORMANCE(Windows,
                                        ::testing::Values(RelocatedBackend(), MachineBackend()));

}  // namespace
}  // namespace ostrel::testing
