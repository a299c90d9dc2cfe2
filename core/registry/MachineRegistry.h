#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/registry/RegistryAccessor.h"

namespace ostrel {

// The machine's registry that the product reads: the Windows registry on Windows; on Linux the
// store file named by OSTREL_REGISTRY_DB, else /var/lib/ostrel/registry.db.
std::unique_ptr<RegistryStore> OpenMachineRegistry();

// The registry at `location` instead of the machine's: on Linux the store file of that path; on
// Windows the key of that path below HKEY_LOCAL_MACHINE, which stands in for HKEY_LOCAL_MACHINE
// itself (for trying a configuration out, and for tests).
std::unique_ptr<RegistryStore> OpenRegistryAt(const std::string& location);

// Makes `store` anew as the package makes the machine's store, keeping its content: on Linux
// its folder, file and journal owned by root and the group `group` (else the administrators'
// group ostrel-admin), so that nothing anyone held open or made beside the old files is read
// any more (MakeStoreAnew); only root may. Returns notes of what was removed. Throws
// RegistryError; on Windows, where the registry is the system's, always.
std::vector<std::string> MakeRegistryAnew(RegistryStore& store,
                                          const std::optional<std::string>& group);

}  // namespace ostrel
