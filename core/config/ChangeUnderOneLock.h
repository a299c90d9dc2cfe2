#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/registry/RegistryAccessor.h"

namespace ostrel {

// The registry as one changing command sees it: the first accessor the command asks for takes
// the store's write lock, and every later one works under that same hold until the command
// ends, so that what the command read is what it changes and no other writer's change is lost
// in between. Whatever the command reads before (the file to import) it reads without the lock.
class ChangeUnderOneLock final : public RegistryStore {
 public:
  explicit ChangeUnderOneLock(RegistryStore& store) : store_(store) {}

  std::unique_ptr<RegistryAccessor> Open(RegistryRoot root, AccessMode mode) override;
  // The command's accessors are all under the one hold already: nothing more to hold.
  std::unique_ptr<RegistryWriteHold> HoldWriteLock() override;
  std::optional<std::string> RefusedValue(std::string_view name,
                                          std::string_view value) const override {
    return store_.RefusedValue(name, value);
  }
  bool ChangesShowAtCommit() const override { return store_.ChangesShowAtCommit(); }

  // Takes the lock now, if it was not taken yet. Throws RegistryWriteError "Error writing to
  // registry:", a CR and what it waited for.
  void Take();

  // Makes the command's changes durable, if it took the lock at all. Throws RegistryWriteError
  // as Take does. Without it, the hold's end undoes them where the store has transactions.
  void Commit();

 private:
  // Takes the lock if it was not taken yet; the store's failure as it is.
  void Hold();

  RegistryStore& store_;
  std::unique_ptr<RegistryWriteHold> hold_;
};

}  // namespace ostrel
