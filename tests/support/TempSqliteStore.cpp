// The SQLite store exists on Linux only; on Windows this file builds nothing.
#if !defined(_WIN32)

#include "tests/support/TempSqliteStore.h"

#include <cstdlib>

#include "core/registry/sqlite/SqliteRegistryStore.h"

namespace ostrel::testing {

// The order of the members matters: the folder exists before the file path is built from it, and
// the store is destroyed before the folder is removed.
TempSqliteStore::TempSqliteStore()
    : file_(folder_ / "registry.db"), store_(std::make_unique<SqliteRegistryStore>(file_)) {}

TempSqliteStore::~TempSqliteStore() = default;

namespace {
constexpr const char* kRegistryVariable = "OSTREL_REGISTRY_DB";
}  // namespace

ScopedRegistryFile::ScopedRegistryFile(const std::filesystem::path& file)
    : ScopedRegistryFile(std::optional<std::string>(file.string())) {}

ScopedRegistryFile::ScopedRegistryFile(const std::optional<std::string>& value) {
  // The text is copied before the variable changes. previous_ stays empty if the variable was
  // unset, which the destructor tells apart from a variable set to empty text.
  if (const char* earlier = std::getenv(kRegistryVariable)) previous_ = earlier;
  if (value) {
    ::setenv(kRegistryVariable, value->c_str(), 1);
  } else {
    ::unsetenv(kRegistryVariable);
  }
}

ScopedRegistryFile::~ScopedRegistryFile() {
  if (previous_) {
    ::setenv(kRegistryVariable, previous_->c_str(), 1);
  } else {
    ::unsetenv(kRegistryVariable);
  }
}

}  // namespace ostrel::testing

#endif
