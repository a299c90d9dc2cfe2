#pragma once

#include <memory>
#include <string>

#include "core/registry/RegistryAccessor.h"

namespace ostrel {

// The machine's registry that the product reads: the Windows registry on Windows; on Linux the
// store file named by OSTREL_REGISTRY_DB, else /var/lib/ostrel/registry.db.
std::unique_ptr<RegistryStore> OpenMachineRegistry();

// The registry at `location` instead of the machine's: on Linux the store file of that path; on
// Windows the key of that path below HKEY_LOCAL_MACHINE, which stands in for HKEY_LOCAL_MACHINE
// itself (for trying a configuration out, and for tests).
std::unique_ptr<RegistryStore> OpenRegistryAt(const std::string& location);

}  // namespace ostrel
