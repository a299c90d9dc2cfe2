/*
 * Checks that a path splits at its backslashes into names and that leading, doubled and trailing
 * backslashes add no empty ones, so an empty path and a lone backslash both give no names.
 */
#include "core/registry/sqlite/SqliteKeyPath.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrel {
namespace {

struct PathCase {
  const char* path;
  std::vector<std::string_view> names;
};

TEST(SqliteKeyPath, EmptyNamesNameNothing) {
  const std::vector<PathCase> cases = {
      {"", {}},
      {"\\", {}},
      {"\\SOFTWARE\\Vantrel\\ostrel\\", {"SOFTWARE", "Vantrel", "ostrel"}},
      {"SOFTWARE\\Vantrel", {"SOFTWARE", "Vantrel"}},
      {"\\\\a\\\\\\b\\\\", {"a", "b"}},
      {"with space\\x=y", {"with space", "x=y"}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyPathNames(c.path), c.names) << c.path;
}

}  // namespace
}  // namespace ostrel
