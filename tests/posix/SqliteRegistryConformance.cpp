// The conformance suite over the SQLite store, each test on a store file of its own.

#include <memory>

#include "core/posix/SqliteRegistryStore.h"
#include "tests/conformance/RegistryConformance.h"
#include "tests/support/TempDir.h"

namespace ostrel::testing {

namespace {

// An SQLite store together with the temporary folder its file lies in.
class OwnedTempStore final : public RegistryStore {
 public:
  std::unique_ptr<RegistryAccessor> Open(RegistryRoot root, AccessMode mode) override {
    return store_.Open(root, mode);
  }

 private:
  TempDir folder_;
  SqliteRegistryStore store_{folder_ / "registry.db"};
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

}  // namespace

OSTREL_INSTANTIATE_REGISTRY_CONFORMANCE(Sqlite, ::testing::Values(SqliteBackend()));

}  // namespace ostrel::testing
