// The conformance suite over the SQLite store, each test on a store file of its own: the store
// made directly, and the machine's registry as the program opens it.

#include <memory>

#include "core/registry/MachineRegistry.h"
#include "core/registry/sqlite/SqliteRegistryStore.h"
#include "tests/core/registry/conformance/RegistryConformance.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempSqliteStore.h"

namespace ostrel::testing {

namespace {

// An SQLite store together with the temporary folder its file lies in.
class OwnedTempStore final : public RegistryStore {
 public:
  std::unique_ptr<RegistryAccessor> Open(RegistryRoot root, AccessMode mode) override {
    return store_.Open(root, mode);
  }
  std::unique_ptr<RegistryWriteHold> HoldWriteLock() override { return store_.HoldWriteLock(); }
  bool ChangesShowAtCommit() const override { return store_.ChangesShowAtCommit(); }

 private:
  TempDir folder_;
  SqliteRegistryStore store_{folder_ / "registry.db"};
};

// The machine's registry as the program opens it, pointed at a temporary file (in a folder
// that exists: a store that is named is never given a folder).
class MachineTempStore final : public RegistryStore {
 public:
  std::unique_ptr<RegistryAccessor> Open(RegistryRoot root, AccessMode mode) override {
    return store_->Open(root, mode);
  }
  std::unique_ptr<RegistryWriteHold> HoldWriteLock() override { return store_->HoldWriteLock(); }
  bool ChangesShowAtCommit() const override { return store_->ChangesShowAtCommit(); }

 private:
  TempDir folder_;
  ScopedRegistryFile named_{folder_ / "registry.db"};
  std::unique_ptr<RegistryStore> store_ = OpenMachineRegistry();
};

RegistryBackend SqliteBackend() {
  RegistryBackend backend;
  backend.name = "Sqlite";
  backend.makeStore = [] { return std::make_unique<OwnedTempStore>(); };
  backend.testRoot = "\\SOFTWARE\\OstrelAdminTests";
  backend.rollsBack = true;
  backend.keepsCreationOrder = true;
  return backend;
}

RegistryBackend MachineRegistryBackend() {
  RegistryBackend backend = SqliteBackend();
  backend.name = "SqliteMachineRegistry";
  backend.makeStore = [] { return std::make_unique<MachineTempStore>(); };
  return backend;
}

}  // namespace

OSTREL_INSTANTIATE_REGISTRY_CONFORMANCE(Sqlite, ::testing::Values(SqliteBackend(),
                                                                  MachineRegistryBackend()));

}  // namespace ostrel::testing
