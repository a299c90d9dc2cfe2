/*
 * Hold asks the wrapped store for its lock only while none is held. Open lets a failure through as
 * it is; Take and Commit turn a ConfigError into a registry write failure.
 */
#include "core/config/ChangeUnderOneLock.h"

#include "core/errors/ConfigError.h"
#include "core/registry/RegistryList.h"

namespace ostrel {

std::unique_ptr<RegistryAccessor> ChangeUnderOneLock::Open(RegistryRoot root, AccessMode mode) {
  Hold();
  return store_.Open(root, mode);
}

void ChangeUnderOneLock::Hold() {
  if (!hold_) hold_ = store_.HoldWriteLock();
}

void ChangeUnderOneLock::Take() {
  try {
    Hold();
  } catch (const ConfigError& failure) {
    throw RegistryWriteFailure(failure);
  }
}

std::unique_ptr<RegistryWriteHold> ChangeUnderOneLock::HoldWriteLock() {
  // The base class's version, not the wrapped store's, which would be asked for its lock again.
  return RegistryStore::HoldWriteLock();
}

void ChangeUnderOneLock::Commit() {
  if (!hold_) return;
  try {
    hold_->Commit();
  } catch (const ConfigError& failure) {
    throw RegistryWriteFailure(failure);
  }
}

}  // namespace ostrel
