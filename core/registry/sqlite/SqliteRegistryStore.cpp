#include "core/registry/sqlite/SqliteRegistryStore.h"

#include <utility>

#include "core/registry/sqlite/SqliteRegistryAccessor.h"

namespace ostrel {

SqliteRegistryStore::SqliteRegistryStore(std::filesystem::path file,
                                         std::chrono::milliseconds busyTimeout,
                                         StoreFolders folders)
    : file_(std::move(file)), busyTimeout_(busyTimeout), folders_(folders) {}

std::unique_ptr<RegistryAccessor> SqliteRegistryStore::Open(RegistryRoot root, AccessMode mode) {
  // HKEY_LOCAL_MACHINE is the only root there is.
  static_cast<void>(root);
  return std::make_unique<SqliteRegistryAccessor>(file_, mode, busyTimeout_, folders_);
}

}  // namespace ostrel
