#include "core/registry/RegistryKeyRemoval.h"

#include <string>

#include "core/errors/ConfigError.h"
#include "core/registry/RegistryKeyText.h"

namespace ostrel {

void RemoveRegistryKey(RegistryStore& store, std::string_view keyPath) {
  auto accessor = store.Open(RegistryRoot::LocalMachine, AccessMode::Write);
  if (!accessor->DeleteKey(keyPath)) {
    // Not deleted: a key that does not exist is fine, one that is still there is not.
    if (accessor->OpenKey(keyPath)) {
      accessor->CloseKey();
      throw RegistryError("The registry key " + MachineKeyName(keyPath) + " could not be removed");
    }
    return;
  }
  accessor->Commit();
}

}  // namespace ostrel
