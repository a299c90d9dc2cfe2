#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/registry/MachineRegistry.h"
#include "core/registry/sqlite/SqliteRegistryStore.h"

namespace ostrel {

namespace {
constexpr const char* kDefaultRegistryFile = "/var/lib/ostrel/registry.db";
}  // namespace

std::unique_ptr<RegistryStore> OpenMachineRegistry() {
  const char* named = std::getenv("OSTREL_REGISTRY_DB");
  const std::filesystem::path file =
      named != nullptr && *named != '\0' ? std::filesystem::path(named)
                                         : std::filesystem::path(kDefaultRegistryFile);
  return std::make_unique<SqliteRegistryStore>(file);
}

std::unique_ptr<RegistryStore> OpenRegistryAt(const std::string& location) {
  return std::make_unique<SqliteRegistryStore>(std::filesystem::path(location));
}

}  // namespace ostrel
