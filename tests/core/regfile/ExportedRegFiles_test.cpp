// The registration files that the Windows tests import with the registry editor are exactly what
// Save As writes on Linux today.
#include "tests/support/ExportedRegFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/pairs/DataSets.h"
#include "core/regfile/RegFileBuild.h"
#include "core/shownlist/ShownList.h"
#include "tests/support/TempDir.h"

namespace ostrel::testing {
namespace {

#ifndef _WIN32
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(ExportedRegFiles, AreWhatSaveAsWritesOnLinux) {
  TempDir dir;
  for (const ExportedRegFile& kept : ExportedRegFiles()) {
    ShownList list;
    list.Assign(kept.lines);
    const RegFile file = BuildRegFile(kApplicationsKeyPath, list);
    EXPECT_EQ(file.encoding, kept.encoding) << kept.name;
    EXPECT_TRUE(file.malformed.empty()) << kept.name;
    const std::string written = (dir / kept.name).string();
    WriteRegFile(written, file);
    EXPECT_EQ(Contents(written), Contents(ExportedRegFilePath(kept.name))) << kept.name;
  }
}
#endif

}  // namespace
}  // namespace ostrel::testing
