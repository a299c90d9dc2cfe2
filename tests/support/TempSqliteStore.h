#pragma once

// The SQLite registry store on a temporary file (Linux only).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/registry/RegistryAccessor.h"
#include "tests/support/TempDir.h"

namespace ostrel::testing {

// An SQLite registry store whose file lies in a temporary folder of its own; the file does not
// exist until the first write, like a machine where nothing was configured yet. The folder goes
// away with this object.
//
//   TempSqliteStore registry;
//   PutValues(registry.Store(), "\\SOFTWARE\\Vantrel\\ostrel\\applications", {...});
//   MainWindow window(registry.Store(), dialog, ...);
class TempSqliteStore {
 public:
  TempSqliteStore();
  ~TempSqliteStore();

  TempSqliteStore(const TempSqliteStore&) = delete;
  TempSqliteStore& operator=(const TempSqliteStore&) = delete;

  RegistryStore& Store() { return *store_; }
  const std::filesystem::path& File() const { return file_; }
  const TempDir& Folder() const { return folder_; }

 private:
  TempDir folder_;
  std::filesystem::path file_;
  std::unique_ptr<RegistryStore> store_;
};

// Points OSTREL_REGISTRY_DB at `file` while this object lives, so that OpenMachineRegistry()
// opens it; the variable's earlier state comes back afterwards. With nullopt the variable is
// unset meanwhile.
class ScopedRegistryFile {
 public:
  explicit ScopedRegistryFile(const std::filesystem::path& file);
  explicit ScopedRegistryFile(const std::optional<std::string>& value);
  ~ScopedRegistryFile();

  ScopedRegistryFile(const ScopedRegistryFile&) = delete;
  ScopedRegistryFile& operator=(const ScopedRegistryFile&) = delete;

 private:
  std::optional<std::string> previous_;
};

// A test fixture with a fresh temporary store, which OpenMachineRegistry() also opens.
class TempStoreTest : public ::testing::Test {
 protected:
  TempSqliteStore registry;
  ScopedRegistryFile machineRegistry{registry.File()};
};

}  // namespace ostrel::testing
