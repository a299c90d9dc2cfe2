/*
 * Hands a UTF-8 path to the shell and reports whether the launch succeeded.
 */
#include "winui/WinDocumentOpener.h"

#include <shellapi.h>

#include "core/text/win/WideText.h"

namespace ostrel::winui {

bool WinDocumentOpener::Open(const std::string& path) {
  const HINSTANCE result = ::ShellExecuteW(owner_, L"open", win::WideFromUtf8(path).c_str(),
                                           nullptr, nullptr, SW_SHOWMAXIMIZED);
  // The returned HINSTANCE is just a number to compare.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace ostrel::winui
