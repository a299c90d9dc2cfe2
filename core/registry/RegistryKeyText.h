#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// A key as a failure's reason names it: the root, then the path relative to it, such as
// "HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel" for "\SOFTWARE\Vantrel\ostrel\" (a trailing
// backslash is left out).
std::string MachineKeyName(std::string_view keyPath);

// "The key <MachineKeyName> was <outcome>" ("deleted", "created"), then ": " and `reason` when
// the store named one.
std::string KeyNotText(std::string_view keyPath, std::string_view outcome,
                       std::string_view reason = {});

}  // namespace ostrel
