// Moving a configuration with ostrel-config: what export all writes, import brings back whole,
// and diff has nothing to say after an import.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/ConfigFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRegistryStore.h"

namespace ostrel::testing {
namespace {

namespace fs = std::filesystem;

// Runs ostrel-config on `registry`.
class ConfigRuns {
 public:
  ProgramResult Run(TestRegistryStore& registry, std::vector<std::string> args,
                    std::string in = {}) {
    ProgramRequest request;
    request.args = {"--store", registry.Location()};
    request.args.insert(request.args.end(), args.begin(), args.end());
    request.in = std::move(in);
    return RunProgram(ConfigProgram(), request, scratch_.Path());
  }

 private:
  TempDir scratch_;
};

// Text that a registration file must carry over unchanged: backslashes, double quotes, "=" in
// a value, an empty value, the default value, letters beyond ASCII.
const Configuration kAwkward{
    StringList{"NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE", "SHARE=\\\\SERVER\\SHARE\\TOOL.EXE",
               "QUOTED=C:\\A \"B\".EXE", "EQUALS=A=B", "EMPTY=", "=DEFAULT",
               "CAF\xC3\xA9=\xC3\xBC"},
    StringList{"GAMES=OFF", "TRAILING=X\\"}, "proxy.example:8080"};

TEST(ConfigRoundTrip, ExportAllImportedIntoAnEmptyStoreExportsTheSameFile) {
  ConfigRuns runs;
  TestRegistryStore source;
  StoreConfiguration(source.Store(), kAwkward);
  const ProgramResult exported = runs.Run(source, {"export", "all"});
  ASSERT_EQ(exported.status, 0) << exported.err;

  TestRegistryStore target;
  const ProgramResult imported = runs.Run(target, {"import", "-"}, exported.out);
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.err, "");

  const ProgramResult again = runs.Run(target, {"export", "all"});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, exported.out);
  EXPECT_EQ(LoadConfiguration(target.Store()), LoadConfiguration(source.Store()));

  const ProgramResult diff = runs.Run(target, {"diff", "-"}, exported.out);
  EXPECT_EQ(diff.out, "");
  EXPECT_EQ(diff.status, 0);
}

// `text` (ASCII) as the registry editor writes its version 5 files: UTF-16, little-endian, after
// a byte-order mark.
std::string Utf16(const std::string& text) {
  std::string bytes = "\xFF\xFE";
  for (const char c : text) {
    bytes.push_back(c);
    bytes.push_back('\0');
  }
  return bytes;
}

const std::string kApplications = R"([HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel\applications])";

struct ImportCase {
  std::string name;
  std::string file;
};

void PrintTo(const ImportCase& c, std::ostream* out) { *out << c.name; }

class ImportThenDiff : public ::testing::TestWithParam<ImportCase> {};

// After an import, diff of the same file finds nothing, and a second import changes nothing.
TEST_P(ImportThenDiff, IsSilent) {
  ConfigRuns runs;
  TestRegistryStore registry;
  StoreConfiguration(registry.Store(), kAwkward);
  const ProgramResult before = runs.Run(registry, {"diff", "-"}, GetParam().file);
  EXPECT_EQ(before.status, 1) << "the file changes nothing to begin with";

  const ProgramResult imported = runs.Run(registry, {"import", "-"}, GetParam().file);
  ASSERT_EQ(imported.status, 0) << imported.err;
  const Configuration afterImport = LoadConfiguration(registry.Store());

  const ProgramResult diff = runs.Run(registry, {"diff", "-"}, GetParam().file);
  // Nothing but the notes of what import leaves out, each on a line of its own.
  std::istringstream lines(diff.out);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(line.starts_with("ostrel-config: line ")) << line;
  }
  EXPECT_EQ(diff.status, 0);
  EXPECT_EQ(runs.Run(registry, {"import", "-"}, GetParam().file).status, 0);
  EXPECT_EQ(LoadConfiguration(registry.Store()), afterImport);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportThenDiff,
    ::testing::Values(
        ImportCase{"lower_case_names_and_values",
                   CrLfLines({"REGEDIT4", "", kApplications, R"("word"="c:\\office\\word.exe")",
                              R"("notepad"="c:\\other\\notepad.exe")"})},
        ImportCase{"removals_and_other_keys",
                   CrLfLines({"REGEDIT4", "", kApplications, R"("EQUALS"=-)", R"("EMPTY"="")", "",
                              R"([HKEY_CURRENT_USER\Software\Other])", R"("x"="y")"})},
        ImportCase{"a_name_twice",
                   CrLfLines({"REGEDIT4", "", kApplications, R"("A"="1")", R"("a"="2")"})},
        ImportCase{"the_proxy_only",
                   CrLfLines({"REGEDIT4", "", R"([HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel\])",
                              R"("proxy"="noproxy")"})},
        ImportCase{"utf16_from_the_registry_editor",
                   Utf16("Windows Registry Editor Version 5.00\r\n\r\n" + kApplications +
                         "\r\n\"WORD\"=\"C:\\\\OFFICE\\\\WORD.EXE\"\r\n")}),
    [](const ::testing::TestParamInfo<ImportCase>& run) { return run.param.name; });

}  // namespace
}  // namespace ostrel::testing
