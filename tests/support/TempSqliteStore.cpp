// The SQLite store exists on Linux only; on Windows this file builds nothing.
#if !defined(_WIN32)

#include "tests/support/TempSqliteStore.h"

#include <cstdlib>

#include "core/posix/SqliteRegistryStore.h"

namespace ostrel::testing {

TempSqliteStore::TempSqliteStore()
    : file_(folder_ / "registry.db"), store_(std::make_unique<SqliteRegistryStore>(file_)) {}

TempSqliteStore::~TempSqliteStore() = default;

namespace {
constexpr const char* kRegistryVariable = "OSTREL_REGISTRY_DB";
}  // namespace

ScopedRegistryFile::ScopedRegistryFile(const std::filesystem::path& file) {
  if (const char* value = std::getenv(kRegistryVariable)) previous_ = value;
  ::setenv(kRegistryVariable, file.c_str(), 1);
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
