#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/registry/RegistryAccessor.h"

namespace ostrel {

// The Windows registry as a RegistryStore. RegistryRoot::LocalMachine is HKEY_LOCAL_MACHINE, or
// the key `baseKeyPath` below it when one is given (so that tests work inside a key of their
// own). Keys are reached in the 32-bit view of the registry, where the product and the tool
// have always kept their settings, also from a 64-bit build.
//
// The registry has no transactions: every change is made at once, Commit() has nothing left to
// do, and an accessor released without it keeps what it changed. Writers take turns instead: a
// Write accessor, and HoldWriteLock() for a change made of several accessors, hold the
// machine-wide RegistryWriteMutex of the registry they work in. A save keeps the old content of
// the key it replaces aside (KeySetAside.h); every Open first puts back what a save that was
// cut off left aside, so that the product finds the old lines or the new ones once any of the
// programs has run.
class WinRegistryStore : public RegistryStore {
 public:
  explicit WinRegistryStore(std::string baseKeyPath = {});

  std::unique_ptr<RegistryAccessor> Open(RegistryRoot root, AccessMode mode) override;
  std::unique_ptr<RegistryWriteHold> HoldWriteLock() override;
  // Names longer than the registry takes, and zero characters, which it would cut the text at.
  std::optional<std::string> RefusedValue(std::string_view name,
                                          std::string_view value) const override;

 private:
  // Puts back the data sets' keys that a save cut off left aside, under the writers' lock.
  void RestoreCutOffSaves() const;

  std::string baseKeyPath_;
};

}  // namespace ostrel
