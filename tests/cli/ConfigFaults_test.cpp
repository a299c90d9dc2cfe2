// ostrel-config's changing commands run over the real store with its Nth value write failing,
// for every N: each data set holds its old lines or its new ones afterwards, never a part, and
// the command fails exactly when a data set kept its old lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cli/RunConfigCommand.h"
#include "tests/cli/ConfigFixture.h"
#include "tests/support/FaultInjectingStore.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRegistryStore.h"

namespace ostrel::testing {
namespace {

// The lines of `set` compared without regard to order (Wine lists values by name).
std::optional<StringList> Sorted(std::optional<StringList> lines) {
  if (lines) std::sort(lines->begin(), lines->end());
  return lines;
}

TEST(ConfigFaults, EveryFailedValueWriteLeavesEachDataSetOldOrNew) {
  const Configuration old{StringList{"CALC=C:\\CALC.EXE", "NOTEPAD=C:\\NOTEPAD.EXE"},
                          StringList{"GAMES=OFF", "CHAT=OFF"}, "p:1"};
  TempDir folder;
  const std::string file = (folder / "both.reg").string();
  std::ofstream(file, std::ios::binary) << CrLfLines(
      {"REGEDIT4", "", R"([HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel\applications])",
       R"("WORD"="C:\\WORD.EXE")", R"("CALC"=-)", "",
       R"([HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel\restrictions])", R"("GAMES"="ON")"});
  const struct {
    const char* what;
    std::vector<std::string> args;
    Configuration wanted;
  } cases[] = {
      {"set",
       {"set", "applications", "word", "c:\\word.exe"},
       {StringList{"CALC=C:\\CALC.EXE", "NOTEPAD=C:\\NOTEPAD.EXE", "WORD=C:\\WORD.EXE"},
        old.restrictions, "p:1"}},
      {"import of both data sets",
       {"import", file},
       {StringList{"NOTEPAD=C:\\NOTEPAD.EXE", "WORD=C:\\WORD.EXE"},
        StringList{"CHAT=OFF", "GAMES=ON"}, "p:1"}},
  };
  for (const auto& c : cases) {
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(std::string(c.what) + ", value write " + std::to_string(nth) + " fails");
      TestRegistryStore registry;
      StoreConfiguration(registry.Store(), old);
      FaultInjectingStore faulty(registry.Store());
      faulty.FailOn(StoreOp::WriteString, nth);
      std::istringstream in;
      std::ostringstream out;
      std::ostringstream err;
      const int status = cli::RunConfigCommand(c.args, {in, out, err}, &faulty);
      const Configuration after = LoadConfiguration(registry.Store());
      bool allNew = true;
      for (const auto& [left, before, wanted] :
           {std::tuple{after.applications, old.applications, c.wanted.applications},
            std::tuple{after.restrictions, old.restrictions, c.wanted.restrictions}}) {
        const bool isOld = Sorted(left) == Sorted(before);
        const bool isNew = Sorted(left) == Sorted(wanted);
        EXPECT_TRUE(isOld || isNew) << ::testing::PrintToString(left);
        allNew = allNew && isNew;
      }
      EXPECT_EQ(status, allNew ? 0 : 2) << err.str();
      if (status != 0) {
        EXPECT_NE(err.str().find("Error writing to registry:\nFailed to set data for '"),
                  std::string::npos)
            << err.str();
      }
      if (faulty.CountOf(StoreOp::WriteString) < nth) {
        EXPECT_EQ(status, 0) << "nothing failed";
        EXPECT_EQ(Sorted(after.applications), Sorted(c.wanted.applications));
        break;
      }
    }
  }
}

// An import that deletes the product key: it empties both data sets, fills the applications
// again and removes the proxy value. With any one of its writes failing (a value written, the
// proxy value removed), each data set and the proxy value are old or new, and the command fails
// unless all of them are new.
TEST(ConfigFaults, EveryFailedWriteOfTheProductKeysRemovalLeavesEachPartOldOrNew) {
  const Configuration old{StringList{"CALC=C:\\CALC.EXE"}, StringList{"GAMES=OFF"}, "p:1"};
  const Configuration wanted{StringList{"A1=1"}, StringList{}, std::nullopt};
  TempDir folder;
  const std::string file = (folder / "removal.reg").string();
  std::ofstream(file, std::ios::binary) << CrLfLines(
      {"REGEDIT4", "", R"([-HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel])",
       R"([HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel\applications])", R"("A1"="1")"});
  for (const StoreOp op : {StoreOp::WriteString, StoreOp::DeleteValue}) {
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(std::string(StoreOpName(op)) + " " + std::to_string(nth) + " fails");
      TestRegistryStore registry;
      StoreConfiguration(registry.Store(), old);
      FaultInjectingStore faulty(registry.Store());
      faulty.FailOn(op, nth);
      std::istringstream in;
      std::ostringstream out;
      std::ostringstream err;
      const int status = cli::RunConfigCommand({"import", file}, {in, out, err}, &faulty);
      const Configuration after = LoadConfiguration(registry.Store());
      EXPECT_TRUE(after.applications == old.applications ||
                  after.applications == wanted.applications);
      EXPECT_TRUE(after.restrictions == old.restrictions ||
                  after.restrictions == wanted.restrictions);
      EXPECT_TRUE(after.proxy == old.proxy || after.proxy == wanted.proxy);
      EXPECT_EQ(status, after == wanted ? 0 : 2) << err.str();
      if (faulty.CountOf(op) < nth) {
        EXPECT_EQ(after, wanted) << "nothing failed";
        break;
      }
      EXPECT_NE(status, 0);
    }
  }
}

}  // namespace
}  // namespace ostrel::testing
