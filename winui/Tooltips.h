#pragma once

#include <windows.h>

#include <vector>

namespace ostrel::winui {

// Gives each control of `window` whose identifier has a string in the string table of `module`
// that string as its tooltip. The tooltip window is owned by `window` and goes with it.
void AddTooltips(HINSTANCE module, HWND window, const std::vector<int>& controlIds);

}  // namespace ostrel::winui
