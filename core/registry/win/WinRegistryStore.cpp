#include "core/registry/win/WinRegistryStore.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "core/errors/ConfigError.h"
#include "core/pairs/DataSets.h"
#include "core/registry/KeySetAside.h"
#include "core/registry/win/RegistryWriteMutex.h"
#include "core/registry/win/WinRegistryAccessor.h"
#include "core/text/VisibleText.h"

namespace ostrel {

WinRegistryStore::WinRegistryStore(std::string baseKeyPath)
    : baseKeyPath_(std::move(baseKeyPath)) {}

std::unique_ptr<RegistryAccessor> WinRegistryStore::Open(RegistryRoot root, AccessMode mode) {
  switch (root) {
    case RegistryRoot::LocalMachine: break;
  }
  std::unique_ptr<win::RegistryWriteMutex> writeLock;
  if (mode == AccessMode::Write)
    writeLock = std::make_unique<win::RegistryWriteMutex>(baseKeyPath_);
  RestoreCutOffSaves();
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

std::optional<std::string> WinRegistryStore::RefusedValue(std::string_view name,
                                                          std::string_view value) const {
  const std::size_t length = RegistryNameLength(name);
  if (length > kLongestRegistryName) {
    return "The name is " + std::to_string(length) +
           " characters long; the registry takes at most " + std::to_string(kLongestRegistryName) +
           ".";
  }
  if (name.find('\0') != std::string_view::npos) {
    return "The name holds a zero character, which the registry cannot store.";
  }
  if (value.find('\0') != std::string_view::npos) {
    return "The value holds a zero character, which the registry cannot store.";
  }
  return std::nullopt;
}

void WinRegistryStore::RestoreCutOffSaves() const {
  const std::array<const char*, 2> keys{kApplicationsKeyPath, kRestrictionsKeyPath};
  // A key is aside only while a save runs, or after one was cut off: mostly a look finds none.
  win::WinRegistryAccessor look(HKEY_LOCAL_MACHINE, baseKeyPath_, AccessMode::Read);
  if (std::none_of(keys.begin(), keys.end(),
                   [&look](const char* key) { return look.OpenKeyReadOnly(AsidePath(key)); })) {
    return;
  }
  try {
    // A save that is running holds the lock until it has put its key back or dropped what it
    // kept aside; one whose program ended without that left it for whoever takes the lock next.
    win::WinRegistryAccessor restorer(HKEY_LOCAL_MACHINE, baseKeyPath_, AccessMode::Write,
                                      std::make_unique<win::RegistryWriteMutex>(baseKeyPath_));
    for (const char* key : keys) RestoreKeyAside(restorer, key);
  } catch (const RegistryError&) {
    // No right to write here (an ordinary user's program) or no lock to be had: the next program
    // that may write puts it back.
  }
}

}  // namespace ostrel
