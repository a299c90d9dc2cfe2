#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "core/text/win/WideText.h"

namespace ostrel::winui {

// The text of a window or control, whole, as the program's UTF-8 text.
inline std::string WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return win::Utf8FromWide(text);
}

// Sets the text of a window or control from the program's UTF-8 text.
inline void SetWindowTextOf(HWND window, std::string_view text) {
  ::SetWindowTextW(window, win::WideFromUtf8(text).c_str());
}

}  // namespace ostrel::winui
