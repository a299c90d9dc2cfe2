#include "winui/WinProgramFolder.h"

#include <windows.h>

#include <stdexcept>
#include <string>

#include "core/text/win/WideText.h"

namespace ostrel::winui {

std::string WinProgramFolder::Path() const {
  // GetModuleFileNameW fills the whole buffer when the path is longer: grow until it fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) throw std::runtime_error("Cannot find the program's own folder");
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return win::Utf8FromWide(path.substr(0, path.rfind(L'\\') + 1));
}

}  // namespace ostrel::winui
