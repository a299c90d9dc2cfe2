#include "winui/WinProgramFolder.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace ostrel::winui {

std::string WinProgramFolder::Path() const {
  // GetModuleFileNameA fills the whole buffer when the path is longer: grow until it fits.
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) throw std::runtime_error("Cannot find the program's own folder");
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.rfind('\\') + 1);
}

}  // namespace ostrel::winui
