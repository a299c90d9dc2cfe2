#pragma once

#include <windows.h>

#include <string>

namespace ostrel::winui {

// The text of a window or control, whole.
inline std::string WindowText(HWND window) {
  std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace ostrel::winui
