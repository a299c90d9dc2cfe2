/*
 * Checks how BuildRegFile turns a key path and a ShownList into the lines of a registration file:
 * three header lines, then one entry for each row in the order shown. A row without a name is
 * written all the same, but it is also reported through the message dialog. RecordingMessageDialog
 * takes the place of that dialog, giving queued answers and keeping each message, so a test can
 * compare the file and the warnings of one call.
 */
#include "core/RegFileBuild.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/DataSets.h"
#include "core/ShownList.h"
#include "tests/support/RecordingMessageDialog.h"

namespace ostrel {
namespace {

using ::ostrel::testing::RecordingMessageDialog;

TEST(BuildRegFile, EmptyListGivesTheThreeHeaderLines) {
  ShownList list;
  RecordingMessageDialog dialog;
  EXPECT_EQ(BuildRegFile(kApplicationsKeyPath, list, dialog),
            (StringList{"REGEDIT4", "",
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]"}));
  EXPECT_TRUE(dialog.shown.empty());
}

// The first "=" ends the name, so A=B=C becomes "A"="B=C", and blanks on both sides of it are
// kept. Quotes and backslashes each get a backslash before them. A line with no "=" has no name
// and gets no "=" in its entry either: PLAIN becomes an empty pair of quotes followed directly by
// "PLAIN".
TEST(BuildRegFile, WritesEachLineAsAQuotedEntry) {
  const struct {
    std::string line;
    std::string entry;
    bool malformed;
  } cases[] = {
      {"NAME=VALUE", R"("NAME"="VALUE")", false},
      {"WORD=C:\\WIN\\WINWORD.EXE", R"("WORD"="C:\\WIN\\WINWORD.EXE")", false},
      {"NET=\\\\SERVER\\SHARE", R"("NET"="\\\\SERVER\\SHARE")", false},
      {"Q=say \"hi\"", R"("Q"="say \"hi\"")", false},
      {"A\"B=\\\"", R"("A\"B"="\\\"")", false},
      {"A=B=C", R"("A"="B=C")", false},
      {" SP = x ", R"(" SP "=" x ")", false},
      {"EMPTY=", R"("EMPTY"="")", false},
      {"=VALUE", R"(""="VALUE")", true},
      {"PLAIN", R"("""PLAIN")", true},
      {"", R"("""")", true},
  };
  for (const auto& c : cases) {
    ShownList list;
    list.Add(c.line);
    RecordingMessageDialog dialog;
    const StringList file = BuildRegFile(kApplicationsKeyPath, list, dialog);
    // Three header lines and one entry make four; the assertion ends the test before file[3] could
    // be read from a shorter result.
    ASSERT_EQ(file.size(), 4u) << c.line;
    EXPECT_EQ(file[3], c.entry) << c.line;
    ASSERT_EQ(dialog.shown.size(), c.malformed ? 1u : 0u) << c.line;
    if (c.malformed) {
      EXPECT_EQ(dialog.shown[0].type, MsgType::Error);
      EXPECT_EQ(dialog.shown[0].buttons, MsgButtons::OkCancel);
    }
  }
}

TEST(BuildRegFile, WarnsForEveryLineWithoutANameWhateverTheAnswer) {
  ShownList list;
  list.Assign({"B=2", "=X\\Y", "A=1", "PLAIN"});
  RecordingMessageDialog dialog;
  dialog.answers = {MsgAnswer::Ok, MsgAnswer::Cancel};
  const StringList file = BuildRegFile(kRestrictionsKeyPath, list, dialog);
  // Looking entries up by line leaves the sort order to ShownList: the expected file is built by
  // walking the list's own rows, and at() throws on a row that was not put in.
  const std::map<std::string, std::string> entryOf = {
      {"B=2", R"("B"="2")"}, {"=X\\Y", R"(""="X\\Y")"}, {"A=1", R"("A"="1")"},
      {"PLAIN", R"("""PLAIN")"}};
  StringList expected = {"REGEDIT4", "",
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\restrictions]"};
  for (int row = 0; row < list.Count(); ++row) expected.push_back(entryOf.at(list.Line(row)));
  EXPECT_EQ(file, expected);  // in the order shown
  // The escaped text follows the warning's colon directly, in the order shown.
  std::vector<std::string> warnings;
  for (int row = 0; row < list.Count(); ++row) {
    if (list.Line(row) == "=X\\Y") warnings.push_back("Malformatted String:=X\\\\Y");
    if (list.Line(row) == "PLAIN") warnings.push_back("Malformatted String:PLAIN");
  }
  EXPECT_EQ(dialog.Texts(), warnings);
}

}  // namespace
}  // namespace ostrel
