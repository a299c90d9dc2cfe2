#pragma once

#include <windows.h>

#include <string>

namespace ostrel::win {

// Deletes the key `name` below the open key `parent`: the tree of every subkey first, then the
// key itself (RegEnumKeyExW, RegDeleteKeyW). `view` is the registry view the keys are opened
// in. The registry's result for the key itself: ERROR_SUCCESS when it was deleted.
LONG DeleteKeyTree(HKEY parent, const std::string& name, REGSAM view);

}  // namespace ostrel::win
