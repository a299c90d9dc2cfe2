#include "winui/WinDocumentOpener.h"

#include <shellapi.h>

namespace ostrel::winui {

bool WinDocumentOpener::Open(const std::string& path) {
  const HINSTANCE result = ::ShellExecuteA(owner_, "open", path.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace ostrel::winui
