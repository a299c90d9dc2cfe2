/*
 * Checks which path HelpFilePath gives for the program's folder: OSTREL.TXT beside the program if
 * it is there, else the one in the package's data folder, and the place beside the program again
 * when neither exists. Each case lays out its files in a new temporary root and compares the path
 * returned.
 */
#include "core/editor/HelpFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using ::ostrel::testing::TempDir;

// An output stream makes no folders, so the parents come first. For OSTREL.TXT/x this makes
// OSTREL.TXT itself a folder.
void Put(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "help\n";
}

// A package's layout in a temporary root: the program in bin/, its data in share/ostrel-admin/.
TEST(HelpFile, BesideTheProgramFirstThenThePackagesDataFolder) {
  const struct {
    const char* name;
    std::vector<const char*> present;  // files made below the root
    const char* expected;              // below the root
  } cases[] = {
      {"beside the program", {"bin/OSTREL.TXT"}, "bin/OSTREL.TXT"},
      {"installed", {"share/ostrel-admin/OSTREL.TXT"}, "share/ostrel-admin/OSTREL.TXT"},
      {"both: beside wins", {"bin/OSTREL.TXT", "share/ostrel-admin/OSTREL.TXT"}, "bin/OSTREL.TXT"},
      {"neither: beside, to fail there", {}, "bin/OSTREL.TXT"},
      {"a folder of that name is no help file",
       {"share/ostrel-admin/OSTREL.TXT/x"},
       "bin/OSTREL.TXT"},
      {"another package's data folder does not count",
       {"share/ostrel/OSTREL.TXT"},
       "bin/OSTREL.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir root;
    fs::create_directories(root / "bin");
    for (const char* file : c.present) Put(root / file);
    const fs::path expected = (root / c.expected).make_preferred();
    // Appending an empty part gives the same folder with a separator at its end; both spellings
    // must lead to one path.
    for (const fs::path& folder : {root / "bin", root / "bin" / ""}) {
      EXPECT_EQ(fs::path(HelpFilePath(folder.string())), expected) << folder;
    }
  }
}

}  // namespace
}  // namespace ostrel
