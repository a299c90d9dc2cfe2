#pragma once

#include <string>
#include <string_view>

#include "core/registry/RegistryAccessor.h"

namespace ostrel {

// The "proxy" string value of the product key: empty means detect automatically, "noproxy" means
// no proxy, anything else is host:port.

// The proxy value, or "" when it is missing, not a string value or unreadable. Never fails.
std::string ReadProxySetting(RegistryStore& store);

// Stores `text` as the proxy value, also when it is empty. Throws RegistryError.
void WriteProxySetting(RegistryStore& store, std::string_view text);

}  // namespace ostrel
