/*
 * Opens registry roots under a write lock that is taken before the first open and kept in hold_,
 * so that later opens share it.
 */
#include "cli/ChangeUnderOneLock.h"

namespace ostrel::cli {

std::unique_ptr<RegistryAccessor> ChangeUnderOneLock::Open(RegistryRoot root, AccessMode mode) {
  Take();
  return store_.Open(root, mode);
}

void ChangeUnderOneLock::Take() {
  if (!hold_) hold_ = store_.HoldWriteLock();
}

std::unique_ptr<RegistryWriteHold> ChangeUnderOneLock::HoldWriteLock() {
  return RegistryStore::HoldWriteLock();
}

void ChangeUnderOneLock::Commit() {
  // Without an earlier Take there is no hold, and nothing to commit.
  if (hold_) hold_->Commit();
}

}  // namespace ostrel::cli
