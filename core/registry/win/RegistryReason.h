#pragma once

#include <windows.h>

#include <string>

namespace ostrel::win {

// The system's words for the registry functions' result `code`, in the user's language. A
// change refused for want of rights (ERROR_ACCESS_DENIED) in a program that runs without
// elevation also says how to run it elevated, which is what an administrator lacks then.
std::string RegistryReason(LONG code);

}  // namespace ostrel::win
