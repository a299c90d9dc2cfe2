// The Data menu: Clear, Load From (merge a registration file) and Save As (export one).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors/ConfigError.h"
#include "tests/core/editor/MainEditorTest.h"
#include "tests/support/MissingFileReason.h"
#include "tests/support/TempDir.h"

namespace ostrel::testing {
namespace {

// Binary mode keeps each "\r\n" as two bytes; text mode on Windows would turn it into "\n" and
// hide a wrong line end.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed at the end of the statement, before the
// editor opens the file.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Save As and Load From ask for a file with the same filters and extension; only the kind and the
// title differ. The ASSERT leaves just this helper when the number of filters is wrong, which
// keeps the indexing below in range while the calling test goes on.
void ExpectRegFileRequest(const FileDialogRequest& request, FileDialogRequest::Kind kind,
                          const char* title) {
  EXPECT_EQ(request.kind, kind);
  EXPECT_EQ(request.title, title);
  EXPECT_EQ(request.defaultExtension, "reg");
  EXPECT_EQ(request.initialFileName, "");
  EXPECT_FALSE(request.shareAware);
  ASSERT_EQ(request.filters.size(), 2U);
  EXPECT_EQ(request.filters[0].caption, "Registry Files");
  EXPECT_EQ(request.filters[0].patterns, (std::vector<std::string>{"*.reg"}));
  EXPECT_EQ(request.filters[1].caption, "All Files");
  EXPECT_EQ(request.filters[1].patterns, (std::vector<std::string>{"*"}));
}

class MainEditorDataMenu : public MainEditorTest {
 protected:
  TempDir folder;
};

// Only Yes clears, and clearing counts as a change only if there was something to lose: an empty,
// unmodified set stays unmodified. In the edited case the typed pair is in the list but not yet in
// Lines, so Lines are empty while the flag is already set, and the flag has to survive.
TEST_F(MainEditorDataMenu, ClearEmptiesTheWorkingCopyOnlyWhenConfirmed) {
  const struct {
    const char* what;
    std::vector<StoredValue> stored;
    bool edit;
    MsgAnswer answer;
    Lines shown;
    bool modified;
  } cases[] = {
      {"Yes with lines", {StringValue("A", "1")}, false, MsgAnswer::Yes, {}, true},
      {"Yes on an empty, unmodified set", {}, false, MsgAnswer::Yes, {}, false},
      {"Yes on an edited set whose Lines are empty", {}, true, MsgAnswer::Yes, {}, true},
      {"No", {StringValue("A", "1")}, false, MsgAnswer::No, {"A=1"}, false},
      {"Cancel", {StringValue("A", "1")}, false, MsgAnswer::Cancel, {"A=1"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorder outlives a case, so the messages of the one before would otherwise be compared
    // again.
    messages.shown.clear();
    StoreKey(kApplicationsKeyPath, c.stored);
    Open();
    if (c.edit) AddPair("new", "1");
    Answer({c.answer});
    Editor().MenuDataClearClick();
    ASSERT_EQ(messages.Texts(), (Lines{"Are you sure you want to clear the current data ?"}));
    EXPECT_EQ(messages.shown[0].type, MsgType::Confirm);
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNoCancel);
    // The edited case is about the flag alone; the list and Lines are compared for the others.
    if (!c.edit) {
      EXPECT_EQ(Shown(), c.shown);
      EXPECT_EQ(Applications().Lines, c.shown);
    }
    EXPECT_EQ(Applications().Modified, c.modified);
    // A key exists only if the case stored values, so after a confirmed Clear of A=1 it must still
    // be there: the values go from the registry at a later save, not here.
    EXPECT_EQ(ReadValues(registry.Store(), kApplicationsKeyPath).has_value(), !c.stored.empty())
        << "the registry is not touched";
  }
}

// Both data sets hold a line, so a Clear that emptied the wrong one, or both, would show in the
// applications' Lines or flag.
TEST_F(MainEditorDataMenu, ClearActsOnTheVisibleDataSetOnly) {
  PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("A", "1")});
  PutValues(registry.Store(), kRestrictionsKeyPath, {StringValue("R", "1")});
  Open();
  SwitchTab(kRestrictionsIndex);
  Answer({MsgAnswer::Yes});
  Editor().MenuDataClearClick();
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(Restrictions().Lines.empty());
  EXPECT_TRUE(Restrictions().Modified);
  EXPECT_EQ(Applications().Lines, (Lines{"A=1"}));
  EXPECT_FALSE(Applications().Modified);
}

// Values are stored in lower case and out of order, but the file has what the list shows:
// upper-cased and sorted, with the typed NOTEPAD first. Each backslash is doubled on the way out,
// so the three in \\SERVER\SHARE become six in the file.
TEST_F(MainEditorDataMenu, SaveAsWritesTheListAsARegistrationFile) {
  PutValues(registry.Store(), kApplicationsKeyPath,
            {StringValue("share", "\\\\server\\share"), StringValue("quote", "say \"hi\"")});
  Open();
  AddPair("notepad", "c:\\win\\notepad.exe");
  const std::filesystem::path file = folder / "apps.reg";
  files.answers = {file.string()};
  Editor().MenuDataSaveAsClick();
  ASSERT_EQ(files.requests.size(), 1U);
  ExpectRegFileRequest(files.requests[0], FileDialogRequest::Kind::Save, "Choose File to Save As");
  EXPECT_EQ(ReadBytes(file),
            "REGEDIT4\r\n"
            "\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n"
            "\"NOTEPAD\"=\"C:\\\\WIN\\\\NOTEPAD.EXE\"\r\n"
            "\"QUOTE\"=\"SAY \\\"HI\\\"\"\r\n"
            "\"SHARE\"=\"\\\\\\\\SERVER\\\\SHARE\"\r\n");
  // Writing the file counts as saving: the flag set by the added pair is cleared, and Lines now
  // equal the list.
  EXPECT_FALSE(Applications().Modified);
  EXPECT_EQ(Applications().Lines, Shown());
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_FALSE(KeyExists(registry.Store(), kRestrictionsKeyPath));
}

// The section header follows the visible tab, so the same menu item writes the restrictions' key
// path here.
TEST_F(MainEditorDataMenu, SaveAsOfTheRestrictionsWritesTheirSection) {
  Open();
  SwitchTab(kRestrictionsIndex);
  AddPair("games", "no");
  const std::filesystem::path file = folder / "rules.reg";
  files.answers = {file.string()};
  Editor().MenuDataSaveAsClick();
  EXPECT_EQ(ReadBytes(file),
            "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\restrictions]\r\n"
            "\"GAMES\"=\"NO\"\r\n");
  EXPECT_FALSE(Restrictions().Modified);
  EXPECT_EQ(Restrictions().Lines, (Lines{"GAMES=NO"}));
}

// A registry value with an empty name is the key's default value. It is shown as =DEFAULT, which
// has no name before the "=", hence the warning; the entry is still written, with an empty quoted
// name.
TEST_F(MainEditorDataMenu, SaveAsWarnsOfALineWithoutANameAndStillWritesIt) {
  PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("", "default")});
  Open();
  const std::filesystem::path file = folder / "default.reg";
  files.answers = {file.string()};
  Editor().MenuDataSaveAsClick();
  ASSERT_EQ(messages.Texts(), (Lines{"Malformatted String:=DEFAULT"}));
  EXPECT_EQ(messages.shown[0].type, MsgType::Error);
  EXPECT_EQ(messages.shown[0].buttons, MsgButtons::OkCancel);
  EXPECT_NE(ReadBytes(file).find("\"\"=\"DEFAULT\"\r\n"), std::string::npos);
}

// A line break in the name makes a line malformatted too. Cancel as the first answer neither stops
// the second warning nor keeps the file from being written, as the entry for A shows.
TEST_F(MainEditorDataMenu, SaveAsShowsEveryMalformattedLineWhateverTheAnswer) {
  PutValues(registry.Store(), kApplicationsKeyPath,
            {StringValue("", "default"), StringValue("BAD\nNAME", "1"), StringValue("A", "1")});
  Open();
  const std::filesystem::path file = folder / "default.reg";
  files.answers = {file.string()};
  messages.answers = {MsgAnswer::Cancel, MsgAnswer::Ok};
  Editor().MenuDataSaveAsClick();
  Lines shown = messages.Texts();
  // Sorting the texts leaves the order of the two lines in the list out of this test.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (Lines{"Malformatted String:=DEFAULT", "Malformatted String:BAD\nNAME=1"}));
  EXPECT_NE(ReadBytes(file).find("\"A\"=\"1\"\r\n"), std::string::npos);
}

// The list goes into Lines whether or not a file is chosen, so B=2 is there after a cancelled
// dialog. The flag stays set because the pair has been written nowhere.
TEST_F(MainEditorDataMenu, SaveAsCancelledWritesNothingButStillTakesTheListIntoLines) {
  PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("A", "1")});
  Open();
  AddPair("b", "2");
  files.answers = {std::nullopt};
  Editor().MenuDataSaveAsClick();
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
  EXPECT_TRUE(Applications().Modified) << "cancelling keeps the flag";
  EXPECT_EQ(Applications().Lines, (Lines{"A=1", "B=2"}));
}

// The parent folder does not exist, so the file cannot be created. The error leaves the handler as
// an exception and not as a message, and since nothing was written the flag must not be cleared.
TEST_F(MainEditorDataMenu, SaveAsToAnUnwritablePlaceThrowsAndStillTakesTheList) {
  Open();
  AddPair("a", "1");
  const std::filesystem::path file = folder / "no such folder" / "apps.reg";
  files.answers = {file.string()};
  try {
    Editor().MenuDataSaveAsClick();
    ADD_FAILURE() << "the failure goes on to the default handler";
  } catch (const FileError& failure) {
    EXPECT_EQ(std::string(failure.what()), "Cannot create file " + file.string());
  }
  EXPECT_TRUE(Applications().Modified) << "the flag keeps its value";
  EXPECT_EQ(Applications().Lines, (Lines{"A=1"})) << "Lines still take the list";
  EXPECT_FALSE(std::filesystem::exists(file));
}

// Only the section of the visible data set counts, so "other" under restrictions is skipped. Names
// match whatever their letter case: the empty "Old" removes the stored OLD=1. Lines from the file
// keep their spelling, while KEEP, which the file does not name, stays as it was shown; the
// sorting ignores case, which puts calc before KEEP.
TEST_F(MainEditorDataMenu, LoadFromMergesTheSectionAndTakesTheResultAsSaved) {
  PutValues(registry.Store(), kApplicationsKeyPath,
            {StringValue("keep", "\\\\server\\share"), StringValue("old", "1")});
  Open();
  const std::filesystem::path file = folder / "in.reg";
  WriteBytes(file,
             "REGEDIT4\r\n\r\n"
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\restrictions]\r\n"
             "\"other\"=\"section\"\r\n"
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n"
             "\"Old\"=\"\"\r\n"
             "\"calc\"=\"c:\\\\windows\\\\calc.exe\"\r\n"
             "\"say\"=\"\\\"hi\\\"\"\r\n");
  files.answers = {file.string()};
  Editor().MenuDataLoadClick();
  EXPECT_TRUE(messages.shown.empty()) << "an unmodified data set asks nothing first";
  ASSERT_EQ(files.requests.size(), 1U);
  ExpectRegFileRequest(files.requests[0], FileDialogRequest::Kind::Open, "Choose File to Open");
  EXPECT_EQ(Shown(), (Lines{"calc=c:\\windows\\calc.exe", "KEEP=\\\\SERVER\\SHARE", "say=\"hi\""}))
      << "entries decoded and not upper-cased; other lines untouched";
  // With no unsaved edits before the merge, the result is taken as saved, so neither the flag nor
  // closing the window asks for anything.
  EXPECT_FALSE(Applications().Modified);
  EXPECT_EQ(Applications().Lines, Shown());
  EXPECT_TRUE(Editor().FormClose()) << "after a merge closing asks nothing";
  EXPECT_TRUE(messages.shown.empty());
}

// The question guards typed pairs, so it comes before the file dialog, and only Yes leads on to
// that dialog. The dialog is then cancelled, which leaves even the Yes case without a change.
TEST_F(MainEditorDataMenu, LoadFromAsksFirstWhenModified) {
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
    // Requests add up over the cases, and the count below is for this case only.
    files.requests.clear();
    Open();
    AddPair("a", "1");
    Answer({c.answer});
    files.answers = {std::nullopt};
    Editor().MenuDataLoadClick();
    EXPECT_EQ(messages.Texts(), (Lines{"Current data not saved. Continue loading ?"}));
    EXPECT_EQ(messages.shown[0].type, MsgType::Confirm);
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(files.requests.size(), c.opensDialog ? 1U : 0U);
    EXPECT_TRUE(Applications().Modified) << "without a file nothing changes";
    EXPECT_EQ(Shown(), (Lines{"A=1"}));
    // Unlike Save As, a Load From that gets no file does not take the list into Lines: A=1 is
    // shown, but Lines are still empty.
    EXPECT_TRUE(Applications().Lines.empty());
  }
}

// Yes allows the load but does not give up the typed pair: the merge goes into the list as it
// stands. The flag was set before the merge and has to stay set after it, or closing would drop
// the pair without a question.
TEST_F(MainEditorDataMenu, LoadFromKeepsTypedPairsUnsavedSoThatClosingStillAsks) {
  const std::filesystem::path withSection = folder / "in.reg";
  WriteBytes(withSection,
             "REGEDIT4\r\n\r\n"
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n"
             "\"calc\"=\"calc.exe\"\r\n");
  const std::filesystem::path other = folder / "other.reg";
  // This file has no section for the applications, so the merge adds nothing; Lines take the list
  // even so.
  WriteBytes(other, "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n\"X\"=\"1\"\r\n");
  const struct {
    const char* what;
    std::filesystem::path file;
    Lines shown;
  } cases[] = {{"a file with the section", withSection, {"A=\\\\SRV\\X", "calc=calc.exe"}},
               {"a file without it", other, {"A=\\\\SRV\\X"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.shown.clear();
    Open();
    AddPair("a", "\\\\srv\\x");
    Answer({MsgAnswer::Yes});
    files.answers = {c.file.string()};
    Editor().MenuDataLoadClick();
    EXPECT_EQ(Shown(), c.shown) << "the typed pair stays beside the file's";
    EXPECT_TRUE(Applications().Modified) << "the typed pair is saved nowhere";
    EXPECT_EQ(Applications().Lines, c.shown);
    // This second answer is for closing. Cancel makes FormClose return false, so the window stays
    // open.
    Answer({MsgAnswer::Cancel});
    EXPECT_FALSE(Editor().FormClose());
    EXPECT_EQ(messages.Texts(), (Lines{"Current data not saved. Continue loading ?",
                                       "Not all data has been saved. Exit anyway ?"}));
  }
}

// The read has to fail before anything is merged, so the list and the flag are the same
// afterwards, with and without a typed pair. The message names the path and, after a carriage
// return, the reason.
TEST_F(MainEditorDataMenu, LoadFromAFileThatCannotBeReadSaysWhyAndChangesNothing) {
  const struct {
    const char* what;
    std::filesystem::path file;
    std::string reason;
  } cases[] = {{"a missing file", folder / "gone.reg", MissingFileReason()},
               {"a folder", folder.Path(), "It is a folder"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a typed pair the set is unmodified and no question is asked, so the queued Yes is
    // needed only in the second round.
    for (const bool typed : {false, true}) {
      Open();
      if (typed) AddPair("a", "1");
      Answer({MsgAnswer::Yes});
      files.answers = {c.file.string()};
      try {
        Editor().MenuDataLoadClick();
        ADD_FAILURE() << "the file was read";
      } catch (const FileError& failure) {
        EXPECT_EQ(std::string(failure.what()),
                  "Cannot open file " + c.file.string() + "\r" + c.reason);
      }
      EXPECT_EQ(Shown(), typed ? Lines{"A=1"} : Lines{});
      EXPECT_EQ(Applications().Modified, typed);
    }
  }
}

}  // namespace
}  // namespace ostrel::testing
