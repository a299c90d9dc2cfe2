/*
 * Creates a new WinRegistryStore on each call, owned by the caller.
 */
#include "core/MachineRegistry.h"
#include "core/win/WinRegistryStore.h"

namespace ostrel {

std::unique_ptr<RegistryStore> OpenMachineRegistry() {
  return std::make_unique<WinRegistryStore>();
}

}  // namespace ostrel
