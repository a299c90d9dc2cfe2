#pragma once

#include <memory>

#include "core/RegistryAccessor.h"

namespace ostrel {

// The machine's registry that the product reads: the Windows registry on Windows; on Linux the
// store file named by OSTREL_REGISTRY_DB, else /var/lib/ostrel/registry.db.
std::unique_ptr<RegistryStore> OpenMachineRegistry();

}  // namespace ostrel
