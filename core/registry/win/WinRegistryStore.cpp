#include "core/registry/win/WinRegistryStore.h"

#include <windows.h>

#include <memory>
#include <string>
#include <utility>

#include "core/registry/win/RegistryWriteMutex.h"
#include "core/registry/win/WinRegistryAccessor.h"

namespace ostrel {

WinRegistryStore::WinRegistryStore(std::string baseKeyPath)
    : baseKeyPath_(std::move(baseKeyPath)) {}

std::unique_ptr<RegistryAccessor> WinRegistryStore::Open(RegistryRoot root, AccessMode mode) {
  switch (root) {
    case RegistryRoot::LocalMachine:
      break;
  }
  std::unique_ptr<win::RegistryWriteMutex> writeLock;
  if (mode == AccessMode::Write) writeLock = std::make_unique<win::RegistryWriteMutex>(baseKeyPath_);
  return std::make_unique<win::WinRegistryAccessor>(HKEY_LOCAL_MACHINE, baseKeyPath_, mode,
                                                    std::move(writeLock));
}

namespace {

class MutexHold final : public RegistryWriteHold {
 public:
  explicit MutexHold(const std::string& baseKeyPath) : mutex_(baseKeyPath) {}
  // Every change is made at once: nothing is left to commit.
  void Commit() override {}

 private:
  win::RegistryWriteMutex mutex_;
};

}  // namespace

std::unique_ptr<RegistryWriteHold> WinRegistryStore::HoldWriteLock() {
  return std::make_unique<MutexHold>(baseKeyPath_);
}

}  // namespace ostrel
