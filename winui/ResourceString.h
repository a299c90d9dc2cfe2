#pragma once

#include <windows.h>

#include <string>

namespace ostrel::winui {

// The string `id` of the string table of `module`, or "" when there is none.
std::string ResourceString(HINSTANCE module, UINT id);

}  // namespace ostrel::winui
