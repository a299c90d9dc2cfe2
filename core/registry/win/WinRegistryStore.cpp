#include "core/registry/win/WinRegistryStore.h"

#include <windows.h>

#include <utility>

#include "core/registry/win/WinRegistryAccessor.h"

namespace ostrel {

WinRegistryStore::WinRegistryStore(std::string baseKeyPath)
    : baseKeyPath_(std::move(baseKeyPath)) {}

std::unique_ptr<RegistryAccessor> WinRegistryStore::Open(RegistryRoot root, AccessMode mode) {
  switch (root) {
    case RegistryRoot::LocalMachine:
      break;
  }
  return std::make_unique<win::WinRegistryAccessor>(HKEY_LOCAL_MACHINE, baseKeyPath_, mode);
}

}  // namespace ostrel
