#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/registry/RegistryAccessor.h"

namespace ostrel {

// The "proxy" string value of the product key: empty means detect automatically, "noproxy" means
// no proxy, anything else is host:port.

// The proxy value, or "" when it is missing, not a string value or unreadable. Never fails.
std::string ReadProxySetting(RegistryStore& store);

// As ReadProxySetting, but nullopt when the product key holds no "proxy" value of any type (or
// cannot be read), which the product reads as an empty one. Never fails.
std::optional<std::string> ReadProxyValue(RegistryStore& store);

// Stores `text` as the proxy value, also when it is empty. Throws RegistryError.
void WriteProxySetting(RegistryStore& store, std::string_view text);

// Removes the proxy value; a missing value or product key is no failure. Throws RegistryError
// "Failed to delete value 'proxy'", with the store's reason after a CR.
void RemoveProxySetting(RegistryStore& store);

}  // namespace ostrel
