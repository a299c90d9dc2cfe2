// One run as a user makes it: add a pair, save it to the registry, find it there with `reg`,
// export the list, clear it, merge the file back and find the same lines.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/support/TempDir.h"
#include "tests/winui/MainFormFixture.h"

namespace ostrel::testing {
namespace {

// What `command` prints.
std::string Output(const std::string& command) {
  std::string output;
  FILE* pipe = ::_popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  ::_pclose(pipe);
  return output;
}

TEST_F(MainFormTest, AddSaveQueryExportClearAndMergeBackGiveTheSameLines) {
  MakeWindows();
  const std::pair<const char*, const char*> pairs[] = {
      {"notepad", "c:\\win\\notepad.exe"}, {"Mail", "\\\\server\\apps\\mail.exe"}, {"calc", "calc.exe"}};
  for (const auto& [name, value] : pairs) {
    SetText(IDC_NAMEEDIT, name);
    SetText(IDC_VALUEEDIT, value);
    Click(IDC_ADDBUTTON);
  }
  const std::vector<std::string> lines = {"CALC=CALC.EXE", "MAIL=\\\\SERVER\\APPS\\MAIL.EXE",
                                          "NOTEPAD=C:\\WIN\\NOTEPAD.EXE"};
  ASSERT_EQ(ListLines(), lines);
  Click(IDC_SAVEREGBUTTON);
  EXPECT_FALSE(form->Editor().DataSets()[kApplicationsIndex].Modified);

  const std::string query = Output("reg query \"" + RegPath(kApplicationsKeyPath) + "\" /reg:32");
  for (const char* expected : {"CALC    REG_SZ    CALC.EXE", "MAIL    REG_SZ    \\\\SERVER\\APPS\\MAIL.EXE",
                               "NOTEPAD    REG_SZ    C:\\WIN\\NOTEPAD.EXE"})
    EXPECT_NE(query.find(expected), std::string::npos) << expected << " in:\n" << query;

  TempDir folder;
  const std::string file = (folder / "applications.reg").string();
  files.answers.push_back(file);
  Menu(IDM_DATA_SAVEAS);
  std::ifstream exported(file, std::ios::binary);
  std::stringstream text;
  text << exported.rdbuf();
  EXPECT_EQ(text.str().rfind("REGEDIT4", 0), 0u) << text.str();

  messages.answers = {MsgAnswer::Yes, MsgAnswer::Yes};  // clear; load over the cleared list
  Menu(IDM_DATA_CLEAR);
  EXPECT_TRUE(ListLines().empty());

  files.answers.push_back(file);
  Menu(IDM_DATA_LOAD);
  EXPECT_EQ(ListLines(), lines);
  EXPECT_EQ(form->Editor().DataSets()[kApplicationsIndex].Lines, lines);
  EXPECT_TRUE(errors.texts.empty());
}

}  // namespace
}  // namespace ostrel::testing
