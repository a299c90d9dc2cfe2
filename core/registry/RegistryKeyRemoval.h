#pragma once

#include <string_view>

#include "core/registry/RegistryAccessor.h"

namespace ostrel {

// Removes `keyPath` under HKEY_LOCAL_MACHINE with everything below it. A key that does not exist
// is no failure; a key that is still there afterwards throws RegistryError with the reason.
void RemoveRegistryKey(RegistryStore& store, std::string_view keyPath);

}  // namespace ostrel
