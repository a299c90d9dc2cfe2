#include "core/registry/MachineRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/registry/ProxySetting.h"
#include "core/registry/sqlite/SqliteRegistryStore.h"
#include "tests/support/TempSqliteStore.h"

namespace ostrel::testing {
namespace {

TEST(MachineRegistryPosix, IsTheStoreFileNamedByTheEnvironment) {
  TempDir temp;
  const auto file = temp / "elsewhere" / "registry.db";
  {
    ScopedRegistryFile named(file);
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
  };
  const std::vector<Case> cases = {
      {"variable set", "/tmp/some/registry.db", "/tmp/some/registry.db"},
      {"variable unset", std::nullopt, "/var/lib/ostrel/registry.db"},
      {"variable empty", "", "/var/lib/ostrel/registry.db"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    ScopedRegistryFile named(c.variable);
    const std::unique_ptr<RegistryStore> machine = OpenMachineRegistry();
    const auto* store = dynamic_cast<const SqliteRegistryStore*>(machine.get());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->File(), c.file);
  }
}

}  // namespace
}  // namespace ostrel::testing
