// One run as a user makes it: add a pair, save it to the registry, find it there with `reg`,
// export the list, clear it, merge the file back and find the same lines.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/registry/RegistryList.h"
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
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, got);
  ::_pclose(pipe);
  return output;
}

TEST_F(MainFormTest, AddSaveQueryExportClearAndMergeBackGiveTheSameLines) {
  MakeWindows();
  const std::pair<const char*, const char*> pairs[] = {{"notepad", "c:\\win\\notepad.exe"},
                                                       {"Mail", "\\\\server\\apps\\mail.exe"},
                                                       {"calc", "calc.exe"}};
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
  for (const char* expected :
       {"CALC    REG_SZ    CALC.EXE", "MAIL    REG_SZ    \\\\SERVER\\APPS\\MAIL.EXE",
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

// Eight saved lines, then a file whose one name is longer than the registry takes, merged and
// saved as a user would: the save fails with the reason before the key is touched.
TEST_F(MainFormTest, ASaveOfANameTooLongForTheRegistryKeepsTheSavedLines) {
  std::vector<std::string> saved;
  {
    auto writer = store.Open(RegistryRoot::LocalMachine, AccessMode::Write);
    for (int i = 1; i <= 8; ++i) {
      writer->WriteString(kApplicationsKeyPath, "APP" + std::to_string(i), "C:\\APP.EXE");
      saved.push_back("APP" + std::to_string(i) + "=C:\\APP.EXE");
    }
  }
  MakeWindows();
  TempDir folder;
  const std::string file = (folder / "long.reg").string();
  const std::string longName(17000, 'N');
  std::ofstream(file, std::ios::binary)
      << "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n\""
      << longName << "\"=\"x\"\r\n";
  files.answers.push_back(file);
  Menu(IDM_DATA_LOAD);
  ASSERT_EQ(ListLines().size(), 9u);
  Click(IDC_SAVEREGBUTTON);
  ASSERT_EQ(messages.Texts(),
            std::vector<std::string>{"Error writing to registry:\rFailed to set data for '" +
                                     std::string(60, 'N') + "\xE2\x80\xA6 (17000 characters)" +
                                     "'\rThe name is 17000 characters long; the registry "
                                     "takes at most 16383."});
  EXPECT_TRUE(form->Editor().DataSets()[kApplicationsIndex].Modified);
  StringList stored;
  ReadRegistryList(store, RegistryRoot::LocalMachine, kApplicationsKeyPath, stored);
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, saved);
}

// A file that another program holds open without sharing it: Load From names it and the reason,
// and changes nothing.
TEST_F(MainFormTest, LoadFromAFileThatAnotherProgramHoldsSaysWhy) {
  MakeWindows();
  SetText(IDC_NAMEEDIT, "typed");
  SetText(IDC_VALUEEDIT, "1");
  Click(IDC_ADDBUTTON);
  TempDir folder;
  const std::string file = (folder / "held.reg").string();
  std::ofstream(file, std::ios::binary)
      << "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n"
         "\"X\"=\"1\"\r\n";
  const HANDLE held = ::CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  messages.answers = {MsgAnswer::Yes};  // load over the typed pair
  files.answers.push_back(file);
  Menu(IDM_DATA_LOAD);
  ::CloseHandle(held);
  ASSERT_EQ(errors.texts.size(), 1u);
  const std::string prefix = "Cannot open file " + file + "\r";
  EXPECT_EQ(errors.texts[0].rfind(prefix, 0), 0u) << errors.texts[0];
  EXPECT_GT(errors.texts[0].size(), prefix.size()) << "the reason follows";
  EXPECT_EQ(ListLines(), std::vector<std::string>{"TYPED=1"});
  EXPECT_TRUE(form->Editor().DataSets()[kApplicationsIndex].Modified);
}

}  // namespace
}  // namespace ostrel::testing
