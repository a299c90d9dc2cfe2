#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ostrel::win {

// The names of the subkeys of `key`, in the registry's order (RegQueryInfoKeyW, RegEnumKeyExW).
// Throws RegistryError when they cannot be listed.
std::vector<std::string> SubKeyNames(HKEY key);

// The names of the values of `key`, the unnamed default value as "", in the registry's order
// (RegQueryInfoKeyW, RegEnumValueW). Throws RegistryError when they cannot be listed.
std::vector<std::string> ValueNames(HKEY key);

}  // namespace ostrel::win
