/*
 * Supplies the Windows registry stores: both openers return a WinRegistryStore, and making a store
 * anew always throws.
 */
#include "core/registry/MachineRegistry.h"
#include "core/errors/ConfigError.h"
#include "core/registry/win/WinRegistryStore.h"

namespace ostrel {

std::unique_ptr<RegistryStore> OpenMachineRegistry() {
  return std::make_unique<WinRegistryStore>();
}

std::unique_ptr<RegistryStore> OpenRegistryAt(const std::string& location) {
  std::string base = location;
  while (!base.empty() && base.front() == '\\') base.erase(base.begin());
  while (!base.empty() && base.back() == '\\') base.pop_back();
  return std::make_unique<WinRegistryStore>(base);
}

std::vector<std::string> MakeRegistryAnew(RegistryStore&, const std::optional<std::string>&) {
  throw RegistryError("The Windows registry is the system's own: there is no store to make");
}

}  // namespace ostrel
