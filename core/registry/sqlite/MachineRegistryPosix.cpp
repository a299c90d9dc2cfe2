#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/registry/MachineRegistry.h"
#include "core/errors/ConfigError.h"
#include "core/registry/sqlite/SqliteRegistryStore.h"
#include "core/registry/sqlite/SqliteStoreRenewal.h"

namespace ostrel {

namespace {
constexpr const char* kDefaultRegistryFile = "/var/lib/ostrel/registry.db";
}  // namespace

// Only the machine's own store may make its folder, and only root makes it, as the package does:
// a store that is named, by the variable or by --store, must lie in a folder that exists, so that
// a mistyped path is refused instead of becoming a new, empty store.
std::unique_ptr<RegistryStore> OpenMachineRegistry() {
  const char* named = std::getenv("OSTREL_REGISTRY_DB");
  if (named != nullptr && *named != '\0') return OpenRegistryAt(named);
  return std::make_unique<SqliteRegistryStore>(std::filesystem::path(kDefaultRegistryFile),
                                               SqliteRegistryStore::kDefaultBusyTimeout,
                                               StoreFolders::Package);
}

std::unique_ptr<RegistryStore> OpenRegistryAt(const std::string& location) {
  return std::make_unique<SqliteRegistryStore>(std::filesystem::path(location),
                                               SqliteRegistryStore::kDefaultBusyTimeout,
                                               StoreFolders::MustExist);
}

std::vector<std::string> MakeRegistryAnew(RegistryStore& store,
                                          const std::optional<std::string>& group) {
  auto* file = dynamic_cast<SqliteRegistryStore*>(&store);
  if (file == nullptr) throw RegistryError("This registry is no store file to make anew");
  return MakeStoreAnew(file->File(), group.value_or(kAdministratorsGroup));
}

}  // namespace ostrel
