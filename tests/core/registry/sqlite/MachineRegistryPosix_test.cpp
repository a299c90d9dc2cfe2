#include "core/registry/MachineRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/errors/ConfigError.h"
#include "core/registry/ProxySetting.h"
#include "core/registry/sqlite/SqliteRegistryStore.h"
#include "tests/support/TempSqliteStore.h"

namespace ostrel::testing {
namespace {

// The named file is made by the first write, but its folder only when it is there: a mistyped
// name makes no new store.
TEST(MachineRegistryPosix, IsTheStoreFileNamedByTheEnvironment) {
  TempDir temp;
  const auto file = temp / "elsewhere" / "registry.db";
  {
    ScopedRegistryFile named(file);
    EXPECT_THROW(WriteProxySetting(*OpenMachineRegistry(), "host:3128"), RegistryError);
    EXPECT_FALSE(std::filesystem::exists(temp / "elsewhere"));
    std::filesystem::create_directory(temp / "elsewhere");
    WriteProxySetting(*OpenMachineRegistry(), "host:3128");
  }
  SqliteRegistryStore store(file);
  EXPECT_EQ(ReadProxySetting(store), "host:3128");
}

TEST(MachineRegistryPosix, NamesTheVariablesFileElseTheMachinesOwn) {
  struct Case {
    const char* title;
    std::optional<std::string> variable;
    std::filesystem::path file;
    StoreFolders folders;  // only the machine's own store makes its folder, as the package does
  };
  const std::vector<Case> cases = {
      {"variable set", "/tmp/some/registry.db", "/tmp/some/registry.db", StoreFolders::MustExist},
      {"variable unset", std::nullopt, "/var/lib/ostrel/registry.db", StoreFolders::Package},
      {"variable empty", "", "/var/lib/ostrel/registry.db", StoreFolders::Package},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    ScopedRegistryFile named(c.variable);
    const std::unique_ptr<RegistryStore> machine = OpenMachineRegistry();
    const auto* store = dynamic_cast<const SqliteRegistryStore*>(machine.get());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->File(), c.file);
    EXPECT_EQ(store->Folders(), c.folders);
  }
}

}  // namespace
}  // namespace ostrel::testing
