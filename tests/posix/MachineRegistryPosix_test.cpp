/*
 * Writes a proxy setting through the machine registry, then reads it back from the SQLite file
 * directly.
 */
#include "core/MachineRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/ProxySetting.h"
#include "core/posix/SqliteRegistryStore.h"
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
  // Opened by its path after `named` has gone out of scope, so the lookup under test plays no part
  // here.
  SqliteRegistryStore store(file);
  EXPECT_EQ(ReadProxySetting(store), "host:3128");
}

}  // namespace
}  // namespace ostrel::testing
