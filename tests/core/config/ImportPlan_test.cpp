// What an import makes of a registration file's entries, worked out over a real store, and how
// that differs from the window's Load From.
#include "core/config/ImportPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/config/StoredConfiguration.h"
#include "core/pairs/DataSets.h"
#include "core/regfile/MergeRegFile.h"
#include "core/registry/RegistryList.h"
#include "core/shownlist/ShownList.h"
#include "core/text/FilePath.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRegistryStore.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

const std::string kHeader = "REGEDIT4\r\n\r\n";
const std::string kApplications =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n";

class ImportPlanTest : public ::testing::Test {
 protected:
  // Stores `lines` as the applications.
  void Store(const StringList& lines) {
    WriteRegistryList(registry.Store(), RegistryRoot::LocalMachine, kApplicationsKeyPath, lines,
                      0ms);
  }

  // Plans importing `file` from standard input, gathering the notes.
  ImportPlan Plan(const std::string& file) {
    std::istringstream in(file);
    return PlanImport(registry.Store(), "-", in,
                      [this](const std::string& note) { notes.push_back(note); });
  }

  TestRegistryStore registry;
  std::vector<std::string> notes;
};

TEST_F(ImportPlanTest, MergesTheApplicationsSectionByImportsOwnPolicy) {
  const struct {
    const char* name;
    StringList stored;
    std::string section;
    StringList after;
  } cases[] = {
      {"an empty string is set as the empty value it is",
       {"A=1", "B=2"},
       "\"A\"=\"\"\r\n",
       {"A=", "B=2"}},
      {"only a removal removes a line", {"A=1", "B=2"}, "\"A\"=-\r\n", {"B=2"}},
      {"[-KEY] empties the data set before the entries after it",
       {"A=1"},
       "\r\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n\r\n" +
           kApplications + "\"B\"=\"2\"\r\n",
       {"B=2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Store(c.stored);
    const ImportPlan plan = Plan(kHeader + kApplications + c.section);
    ASSERT_EQ(plan.dataSets.size(), 1u);
    EXPECT_EQ(plan.dataSets[0].set->name, "applications");
    EXPECT_EQ(plan.dataSets[0].after->Lines(), c.after);
    EXPECT_TRUE(plan.Changed());
    EXPECT_FALSE(plan.proxy);
    EXPECT_TRUE(notes.empty());
  }
}

TEST_F(ImportPlanTest, NotesAKeyOutsideTheConfigurationAndChangesNothing) {
  Store({"A=1"});
  const ImportPlan plan =
      Plan(kHeader + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n\"X\"=\"1\"\r\n");
  EXPECT_TRUE(plan.dataSets.empty());
  EXPECT_FALSE(plan.Changed());
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "line 3: ignored [HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]: not a key of the "
                       "configuration"}));
}

// An import saves back the lines that the file does not name as they were stored, letter case
// and all; the lines it names take the file's spelling.
TEST_F(ImportPlanTest, OnlyTheLinesTheFileNamesChange) {
  Store({"lower=c:\\lower.exe", "Mixed=Value"});
  CarryOutImport(registry.Store(),
                 Plan(kHeader + kApplications + "\"OTHER\"=\"X\"\r\n" + "\"mixed\"=\"new\"\r\n"));
  StringList stored;
  ReadRegistryList(registry.Store(), RegistryRoot::LocalMachine, kApplicationsKeyPath, stored,
                   LineCase::AsStored);
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, (StringList{"OTHER=X", "lower=c:\\lower.exe", "mixed=new"}));
  EXPECT_TRUE(notes.empty());
}

// The window's Load From lets an empty value remove its line; import keeps it, so that a value
// stored empty comes back from its export.
TEST_F(ImportPlanTest, AnEmptyValueRemovesTheLineOnlyInTheWindowsLoadFrom) {
  Store({"A=1", "B=2"});
  const std::string file = kHeader + kApplications + "\"A\"=\"\"\r\n";
  const TempDir folder;
  const auto path = folder / "empty-value.reg";
  std::ofstream(path, std::ios::binary) << file;

  ShownList loadedFrom;
  LoadDataSet(registry.Store(), DataSetAt(kApplicationsIndex), loadedFrom);
  MergeRegFile(PathText(path), kApplicationsKeyPath, loadedFrom);
  EXPECT_EQ(loadedFrom.Lines(), (StringList{"B=2"}));

  EXPECT_EQ(Plan(file).dataSets.at(0).after->Lines(), (StringList{"A=", "B=2"}));
}

// The lines before come in shown order whatever order the registry holds them in.
TEST_F(ImportPlanTest, TheLinesBeforeAreInShownOrder) {
  for (const StringList& stored :
       {StringList{"A=1", "B=2", "c=3"}, StringList{"c=3", "A=1", "B=2"}}) {
    Store(stored);
    const ImportPlan plan = Plan(kHeader + kApplications + "\"D\"=\"4\"\r\n");
    ASSERT_EQ(plan.dataSets.size(), 1u);
    EXPECT_EQ(plan.dataSets[0].before, (StringList{"A=1", "B=2", "c=3"}));
  }
}

// Comparing for the changes themselves, as diff shows them, and for whether there are any, as
// import asks: the first gives every line on each side that the other lacks (compared
// upper-cased), the second at most one of them, and one exactly when there are any.
TEST(CompareLines, FindsEveryChangeOrTheFirst) {
  const struct {
    StringList before;
    StringList after;
    std::vector<std::string_view> removed;
    std::vector<std::string_view> added;
  } cases[] = {
      {{}, {}, {}, {}},
      {{"A=1", "B=2"}, {"a=1", "B=2"}, {}, {}},
      {{"A=1", "B=2"}, {"A=1", "B=3"}, {"B=2"}, {"B=3"}},
      {{"A=1", "B=2", "C=3"}, {"B=2"}, {"A=1", "C=3"}, {}},
      {{"B=2"}, {"A=1", "B=2", "C=3"}, {}, {"A=1", "C=3"}},
      {{"A=1", "A=1"}, {"A=1"}, {"A=1"}, {}},
      {{"A=1"}, {"A=1", "a=1"}, {}, {"a=1"}},
      {{"A=1", "B=2"}, {"C=3", "D=4"}, {"A=1", "B=2"}, {"C=3", "D=4"}},
  };
  for (const auto& c : cases) {
    ShownList after;
    after.Assign(c.after);
    const LineChanges all = CompareLines(c.before, after);
    EXPECT_EQ(all.removed, c.removed) << ::testing::PrintToString(c.before);
    EXPECT_EQ(all.added, c.added) << ::testing::PrintToString(c.before);
    const LineChanges first = CompareLines(c.before, after, ChangesFound::First);
    const std::size_t found = first.removed.size() + first.added.size();
    EXPECT_EQ(found, c.removed.empty() && c.added.empty() ? 0u : 1u)
        << ::testing::PrintToString(c.before);
    for (const std::string_view line : first.removed) {
      EXPECT_NE(std::find(c.removed.begin(), c.removed.end(), line), c.removed.end()) << line;
    }
    for (const std::string_view line : first.added) {
      EXPECT_NE(std::find(c.added.begin(), c.added.end(), line), c.added.end()) << line;
    }
  }
}

}  // namespace
}  // namespace ostrel::testing
