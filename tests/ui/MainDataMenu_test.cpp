// The Data menu: Clear, Load From (merge a registration file) and Save As (export one).
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tests/ui/MainFormTest.h"

namespace ostrel::testing {
namespace {

using Lines = std::vector<std::string>;

std::string ReadBytes(const std::filesystem::path& path) {
  // Binary mode keeps \r\n as it is in the file, so the tests can compare exact line ends.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // window reads it.
  std::ofstream(path, std::ios::binary) << bytes;
}

void ExpectRegFileRequest(const FileDialogRequest& request, FileDialogRequest::Kind kind,
                          const char* title) {
  EXPECT_EQ(request.kind, kind);
  EXPECT_EQ(request.title, title);
  EXPECT_EQ(request.defaultExtension, "reg");
  // Guards the indexing below. A failure leaves only this helper, and the calling test goes on.
  ASSERT_EQ(request.filters.size(), 2U);
  EXPECT_EQ(request.filters[0].caption, "Registry Files");
  EXPECT_EQ(request.filters[0].patterns, (std::vector<std::string>{"*.reg"}));
  EXPECT_EQ(request.filters[1].caption, "All Files");
  EXPECT_EQ(request.filters[1].patterns, (std::vector<std::string>{"*"}));
}

class MainDataMenu : public MainFormTest {
 protected:
  TempDir files_;
};

TEST_F(MainDataMenu, ClearEmptiesTheWorkingCopyOnlyWhenConfirmed) {
  const struct {
    const char* what;
    std::vector<StoredValue> stored;
    MsgAnswer answer;
    Lines shown;
    bool modified;
  } cases[] = {
      {"Yes with lines", {StringValue("A", "1")}, MsgAnswer::Yes, {}, true},
      {"Yes on an empty, unmodified set", {}, MsgAnswer::Yes, {}, false},
      {"No", {StringValue("A", "1")}, MsgAnswer::No, {"A=1"}, false},
      {"Cancel", {StringValue("A", "1")}, MsgAnswer::Cancel, {"A=1"}, false},
  };
  // The second row shows that Yes does not always set the flag: clearing a set that is already
  // empty and unmodified changes nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.shown.clear();
    // The rows share one store, so the key of the row before is removed first. A row without
    // stored values then runs with no key at all, which the last check expects to be still so.
    DeleteTree(registry.Store(), kApplicationsKeyPath);
    if (!c.stored.empty()) PutValues(registry.Store(), kApplicationsKeyPath, c.stored);
    Open();
    messages.answers = {c.answer};
    Trigger("MenuDataClear");
    ASSERT_EQ(messages.Texts(), (Lines{"Are you sure you want to clear the current data ?"}));
    EXPECT_EQ(messages.shown[0].type, MsgType::Confirm);
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(ListedLines(), c.shown);
    EXPECT_EQ(Applications().Lines, c.shown);
    EXPECT_EQ(Applications().Modified, c.modified);
    EXPECT_EQ(ReadValues(registry.Store(), kApplicationsKeyPath).has_value(), !c.stored.empty())
        << "the registry is not touched";
  }
}

TEST_F(MainDataMenu, ClearActsOnTheVisibleDataSetOnly) {
  PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("A", "1")});
  PutValues(registry.Store(), kRestrictionsKeyPath, {StringValue("R", "1")});
  Open();
  // Tab 1 shows the restrictions, so Clear must work on them and leave the applications, loaded
  // with one line as well, alone.
  ClickTab(1);
  messages.answers = {MsgAnswer::Yes};
  Trigger("MenuDataClear");
  EXPECT_TRUE(Restrictions().Lines.empty());
  EXPECT_TRUE(Restrictions().Modified);
  EXPECT_EQ(Applications().Lines, (Lines{"A=1"}));
  EXPECT_FALSE(Applications().Modified);
}

TEST_F(MainDataMenu, SaveAsWritesTheListAsARegistrationFile) {
  PutValues(registry.Store(), kApplicationsKeyPath,
            {StringValue("share", "\\\\server\\share"), StringValue("quote", "say \"hi\"")});
  Open();
  // The added pair makes the set modified, which gives the later check of the flag its meaning.
  AddPair("notepad", "c:\\win\\notepad.exe");
  const std::filesystem::path file = files_ / "apps.reg";
  files.answers = {file.string()};
  Trigger("MenuDataSaveAs");
  ASSERT_EQ(files.requests.size(), 1U);
  ExpectRegFileRequest(files.requests[0], FileDialogRequest::Kind::Save, "Choose File to Save As");
  // The lines come out sorted by name and in upper case, although they were stored and typed in
  // lower case. Backslashes and quotes are escaped: the three backslashes of \\server\share become
  // six.
  EXPECT_EQ(ReadBytes(file),
            "REGEDIT4\r\n"
            "\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n"
            "\"NOTEPAD\"=\"C:\\\\WIN\\\\NOTEPAD.EXE\"\r\n"
            "\"QUOTE\"=\"SAY \\\"HI\\\"\"\r\n"
            "\"SHARE\"=\"\\\\\\\\SERVER\\\\SHARE\"\r\n");
  // A successful export clears the flag, even though the new pair was not written to the registry.
  EXPECT_FALSE(Applications().Modified);
  EXPECT_EQ(Applications().Lines, Window().Editor().Shown().Lines());
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(errors.texts.empty());
}

TEST_F(MainDataMenu, SaveAsOfTheRestrictionsWritesTheirSection) {
  Open();
  ClickTab(1);
  AddPair("games", "no");
  const std::filesystem::path file = files_ / "rules.reg";
  files.answers = {file.string()};
  Trigger("MenuDataSaveAs");
  // The section header follows the visible tab, and the applications' section is absent.
  EXPECT_EQ(ReadBytes(file),
            "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\restrictions]\r\n"
            "\"GAMES\"=\"NO\"\r\n");
}

TEST_F(MainDataMenu, SaveAsWarnsOfALineWithoutANameAndStillWritesIt) {
  PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("", "default")});
  Open();
  const std::filesystem::path file = files_ / "default.reg";
  files.answers = {file.string()};
  Trigger("MenuDataSaveAs");
  // A value with an empty name is listed as "=DEFAULT", with nothing before the equals sign. The
  // warning quotes that line but does not stop the export.
  ASSERT_EQ(messages.Texts(), (Lines{"Malformatted String:=DEFAULT"}));
  EXPECT_EQ(messages.shown[0].type, MsgType::Error);
  EXPECT_NE(ReadBytes(file).find("\"\"=\"DEFAULT\"\r\n"), std::string::npos);
}

TEST_F(MainDataMenu, SaveAsCancelledWritesNothingButStillTakesTheListIntoLines) {
  PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("A", "1")});
  Open();
  AddPair("b", "2");
  // nullopt stands for Cancel in the file dialog.
  files.answers = {std::nullopt};
  Trigger("MenuDataSaveAs");
  EXPECT_TRUE(std::filesystem::is_empty(files_.Path()));
  EXPECT_TRUE(Applications().Modified) << "cancelling keeps the flag";
  // Lines take the list whether or not a file is chosen, so the added pair is there beside the
  // stored one.
  EXPECT_EQ(Applications().Lines, (Lines{"A=1", "B=2"}));
}

TEST_F(MainDataMenu, SaveAsToAnUnwritablePlaceReachesTheDefaultHandler) {
  Open();
  AddPair("a", "1");
  // The parent folder is never made, so creating the file must fail.
  const std::filesystem::path file = files_ / "no such folder" / "apps.reg";
  files.answers = {file.string()};
  Trigger("MenuDataSaveAs");
  // The failure is expected at the error handler exactly once, with the full path in its text.
  EXPECT_EQ(errors.texts, (Lines{"Cannot create file " + file.string()}));
  EXPECT_TRUE(Applications().Modified) << "the flag keeps its value";
  EXPECT_EQ(Applications().Lines, (Lines{"A=1"})) << "Lines still take the list";
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(Window().isVisible());
}

TEST_F(MainDataMenu, LoadFromMergesTheSectionAndTakesTheResultAsSaved) {
  PutValues(registry.Store(), kApplicationsKeyPath,
            {StringValue("keep", "\\\\server\\share"), StringValue("old", "1")});
  Open();
  const std::filesystem::path file = files_ / "in.reg";
  // The file tries several rules at once. The restrictions section must be ignored while the
  // applications are shown. "Old" with empty data removes the stored OLD=1, so names match without
  // regard to case. The other two entries are added with their escapes decoded.
  WriteBytes(file,
             "REGEDIT4\r\n\r\n"
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\restrictions]\r\n"
             "\"other\"=\"section\"\r\n"
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n"
             "\"Old\"=\"\"\r\n"
             "\"calc\"=\"c:\\\\windows\\\\calc.exe\"\r\n"
             "\"say\"=\"\\\"hi\\\"\"\r\n");
  files.answers = {file.string()};
  Trigger("MenuDataLoad");
  EXPECT_TRUE(messages.shown.empty()) << "an unmodified data set asks nothing first";
  ASSERT_EQ(files.requests.size(), 1U);
  ExpectRegFileRequest(files.requests[0], FileDialogRequest::Kind::Open, "Choose File to Open");
  // KEEP was loaded from the store and is therefore in upper case, while the merged lines keep the
  // file's spelling. The order ignores case: calc, KEEP, say.
  EXPECT_EQ(ListedLines(),
            (Lines{"calc=c:\\windows\\calc.exe", "KEEP=\\\\SERVER\\SHARE", "say=\"hi\""}))
      << "entries decoded and not upper-cased; other lines untouched";
  EXPECT_FALSE(Applications().Modified);
  EXPECT_EQ(Applications().Lines, Window().Editor().Shown().Lines());
  // Closing would ask about unsaved data if the merge had left the flag set.
  EXPECT_TRUE(Window().close()) << "after a merge closing asks nothing";
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainDataMenu, LoadFromAsksFirstWhenModified) {
  const struct {
    const char* what;
    MsgAnswer answer;
    bool opensDialog;
  } cases[] = {
      {"Yes", MsgAnswer::Yes, true},
      {"No", MsgAnswer::No, false},
      {"Cancel", MsgAnswer::Cancel, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.shown.clear();
    files.requests.clear();
    Open();
    // The unsaved pair is what makes Load From ask its question.
    AddPair("a", "1");
    messages.answers = {c.answer};
    // The file dialog is cancelled if it opens, so the Yes row also ends without a merge and all
    // three rows share the last two checks.
    files.answers = {std::nullopt};
    Trigger("MenuDataLoad");
    EXPECT_EQ(messages.Texts(), (Lines{"Current data not saved. Continue loading ?"}));
    EXPECT_EQ(messages.shown[0].type, MsgType::Confirm);
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNoCancel);
    // Only Yes leads on to the file dialog; No and Cancel stop before it.
    EXPECT_EQ(files.requests.size(), c.opensDialog ? 1U : 0U);
    EXPECT_TRUE(Applications().Modified) << "without a file nothing changes";
    EXPECT_EQ(ListedLines(), (Lines{"A=1"}));
  }
}

TEST_F(MainDataMenu, LoadFromAFileWithoutTheSectionOrUnreadableMergesNothing) {
  const std::filesystem::path other = files_ / "other.reg";
  // This is a well-formed file whose only section belongs to another key.
  WriteBytes(other, "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n\"X\"=\"1\"\r\n");
  const struct {
    const char* what;
    std::filesystem::path file;
  } cases[] = {{"no section", other}, {"missing file", files_ / "gone.reg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    AddPair("a", "\\\\srv\\x");
    // The added pair leaves the set modified, so the question has to be answered before the file
    // is asked for.
    messages.answers = {MsgAnswer::Yes};
    files.answers = {c.file.string()};
    Trigger("MenuDataLoad");
    EXPECT_EQ(ListedLines(), (Lines{"A=\\\\SRV\\X"}));
    // The flag is expected to be clear in both rows although no entry was merged: choosing a file
    // is enough, unlike cancelling the dialog.
    EXPECT_FALSE(Applications().Modified);
    EXPECT_EQ(Applications().Lines, (Lines{"A=\\\\SRV\\X"}));
    // A missing file is treated like one without the section, so no error reaches the handler.
    EXPECT_TRUE(errors.texts.empty());
  }
}

}  // namespace
}  // namespace ostrel::testing
