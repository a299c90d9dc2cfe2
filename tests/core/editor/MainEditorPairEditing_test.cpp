// The controls below the list: Add, Delete, double click, Browse, Load from and Save to Registry.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/core/editor/MainEditorTest.h"

namespace ostrel::testing {
namespace {

using MainEditorPairEditing = MainEditorTest;

// An empty string empties a field, while nullopt leaves its text alone. That is what sets this
// update apart from a default FieldUpdate, which touches neither field.
const FieldUpdate kFieldsEmptiedFocusInName{std::string(), std::string(), true};

// Name and value are upper-cased, joined with "=" and set by name. An empty value removes the line
// of that name, if there is one. Only ASCII letters change, so the two bytes of an accented letter
// pass through as they are. The name is not searched for "=": a=b with z becomes A=B=Z, which from
// then on reads as the name A with the value B=Z.
TEST_F(MainEditorPairEditing, AddToListUpperCasesAndSetsThePairInItsSortedPlace) {
  const struct {
    const char* what;
    std::vector<StoredValue> stored;
    std::string name;
    std::string value;
    Lines shown;
  } cases[] = {
      {"new pair sorts in",
       {StringValue("A", "1"), StringValue("Z", "2")},
       "notepad",
       "c:\\win\\notepad.exe",
       {"A=1", "NOTEPAD=C:\\WIN\\NOTEPAD.EXE", "Z=2"}},
      {"other letter case replaces",
       {StringValue("Notepad", "old")},
       "notePAD",
       "new",
       {"NOTEPAD=NEW"}},
      {"empty value removes", {StringValue("A", "1"), StringValue("B", "2")}, "b", "", {"A=1"}},
      {"empty value for a missing name", {StringValue("A", "1")}, "x", "", {"A=1"}},
      {"blank name kept with its blanks", {}, "  ", "x", {"  =X"}},
      {"only ASCII letters change",
       {},
       "caf\xc3\xa9",
       "\xc3\xa9t\xc3\xa9",
       {"CAF\xc3\xa9=\xc3\xa9T\xc3\xa9"}},
      {"a name with '=' makes a longer value", {}, "a=b", "z", {"A=B=Z"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.shown.clear();
    StoreKey(kApplicationsKeyPath, c.stored);
    Open();
    EXPECT_EQ(AddPair(c.name, c.value), kFieldsEmptiedFocusInName);
    EXPECT_EQ(Shown(), c.shown);
    // The flag is set by the Add itself and not by a difference: removing the missing name X
    // leaves the list as it was, yet the set counts as modified.
    EXPECT_TRUE(Applications().Modified);
    EXPECT_FALSE(Restrictions().Modified);
    EXPECT_TRUE(messages.shown.empty());
  }
}

// Only an empty name is refused; a name of blanks is accepted, as the test above shows. The
// default update returned here leaves "lonely" in its field, so the user can add the name and try
// again.
TEST_F(MainEditorPairEditing, AddToListWithoutANameWarnsAndChangesNothing) {
  PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("A", "1")});
  Open();
  EXPECT_EQ(AddPair("", "lonely"), FieldUpdate{}) << "the fields keep their text";
  ASSERT_EQ(messages.Texts(), (Lines{"Cannot add value without name."}));
  EXPECT_EQ(messages.shown[0].type, MsgType::Warning);
  EXPECT_EQ(messages.shown[0].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(Shown(), (Lines{"A=1"}));
  EXPECT_FALSE(Applications().Modified);
}

// The line is split at its first "=", so EDIT=A=B=C comes back as EDIT and A=B=C. The pair goes
// into the fields, from where it can be changed and added again.
TEST_F(MainEditorPairEditing, DeleteTakesTheSelectedPairBackIntoTheFields) {
  PutValues(registry.Store(), kApplicationsKeyPath,
            {StringValue("calc", "calc.exe"), StringValue("edit", "a=b=c")});
  Open();
  EXPECT_EQ(Editor().DelButtonClick(RowOf("EDIT=A=B=C")), (FieldUpdate{"EDIT", "A=B=C", false}))
      << "the value keeps its own '='";
  EXPECT_EQ(Shown(), (Lines{"CALC=CALC.EXE"}));
  EXPECT_TRUE(Applications().Modified);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainEditorPairEditing, DeleteTakesTheValueOfTheFirstLineOfThatName) {
  // A name with "=" adds a line whose own name is shorter: two lines named A.
  Open();
  AddPair("a", "1");
  AddPair("a=b", "z");
  ASSERT_EQ(Shown(), (Lines{"A=1", "A=B=Z"}));
  // The row gives the name A, and the value is then looked up by that name, which finds A=1 first.
  // So the fields get 1 although the selected row reads A=B=Z, while the removal goes by row.
  EXPECT_EQ(Editor().DelButtonClick(RowOf("A=B=Z")), (FieldUpdate{"A", "1", false}));
  EXPECT_EQ(Shown(), (Lines{"A=1"})) << "the selected line goes";
}

// Valid rows run from 0 to one less than the number of lines: row 0 is out of range for an empty
// list, and row 1 for a list of one line. Both handlers must take such rows without a change.
TEST_F(MainEditorPairEditing, DeleteWithoutASelectionDoesNothing) {
  const struct {
    const char* what;
    std::vector<StoredValue> stored;
    int row;
  } cases[] = {
      {"empty list", {}, 0},
      {"no line selected", {StringValue("A", "1")}, -1},
      {"a row beyond the list", {StringValue("A", "1")}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoreKey(kApplicationsKeyPath, c.stored);
    Open();
    const Lines before = Shown();
    EXPECT_EQ(Editor().DelButtonClick(c.row), FieldUpdate{});
    EXPECT_EQ(Editor().ListBoxDblClick(c.row), FieldUpdate{});
    EXPECT_EQ(Shown(), before);
    EXPECT_FALSE(Applications().Modified);
  }
}

// A double click only copies, so the flag stays clear. Adding the same pair back replaces the line
// by an equal one, and the flag is set all the same.
TEST_F(MainEditorPairEditing, DoubleClickCopiesThePairAndAddPutsTheSameLineBack) {
  PutValues(registry.Store(), kApplicationsKeyPath,
            {StringValue("calc", "calc.exe"), StringValue("edit", "vi")});
  Open();
  const FieldUpdate taken = Editor().ListBoxDblClick(0);
  EXPECT_EQ(taken, (FieldUpdate{"CALC", "CALC.EXE", false}));
  EXPECT_EQ(Shown(), (Lines{"CALC=CALC.EXE", "EDIT=VI"})) << "nothing removed";
  EXPECT_FALSE(Applications().Modified);
  AddPair(*taken.name, *taken.value);
  EXPECT_EQ(Shown(), (Lines{"CALC=CALC.EXE", "EDIT=VI"}));
  EXPECT_TRUE(Applications().Modified);
}

// The field's current text goes to the dialog as its first file name. The chosen path comes back
// in its own letter case, since upper-casing happens only on Add, and only the value field is
// filled, so the data set is not modified.
TEST_F(MainEditorPairEditing, BrowseOffersProgramsAndGivesTheChosenPathUnchanged) {
  Open();
  files.answers = {std::string("/opt/Tools/My Editor.exe"), std::nullopt};
  EXPECT_EQ(Editor().BrowseButtonClick("c:\\old\\path.exe"),
            (FieldUpdate{std::nullopt, "/opt/Tools/My Editor.exe", false}));
  ASSERT_EQ(files.requests.size(), 1U);
  const FileDialogRequest& request = files.requests[0];
  EXPECT_EQ(request.kind, FileDialogRequest::Kind::Open);
  EXPECT_EQ(request.title, "Select something");
  EXPECT_EQ(request.initialFileName, "c:\\old\\path.exe");
  EXPECT_EQ(request.defaultExtension, "");
  EXPECT_TRUE(request.shareAware) << "a program another one holds open can be chosen";
  ASSERT_EQ(request.filters.size(), 2U);
  EXPECT_EQ(request.filters[0].caption, "Programs");
  EXPECT_EQ(request.filters[0].patterns,
            (std::vector<std::string>{"*.exe", "*.com", "*.bat", "*.pif"}));
  EXPECT_EQ(request.filters[1].caption, "All files");
  EXPECT_EQ(request.filters[1].patterns, (std::vector<std::string>{"*"}));

  EXPECT_EQ(Editor().BrowseButtonClick("/opt/Tools/My Editor.exe"), FieldUpdate{})
      << "cancelled: the field keeps its text";
  EXPECT_FALSE(Applications().Modified);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(MainEditorPairEditing, LoadFromRegistryAsksOnlyWhenModified) {
  const struct {
    const char* what;
    bool edit;
    std::optional<MsgAnswer> answer;  // nullopt: no question expected
    Lines shown;
    bool modified;
  } cases[] = {
      {"not modified: reloads silently", false, std::nullopt, {"FRESH=1", "SAVED=1"}, false},
      {"modified, OK: drops the edits", true, MsgAnswer::Ok, {"FRESH=1", "SAVED=1"}, false},
      {"modified, Cancel: keeps everything",
       true,
       MsgAnswer::Cancel,
       {"EDITED=1", "SAVED=1"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.shown.clear();
    // The key has to start again with SAVED alone: the case before left FRESH in it, which would
    // then show up in the Cancel case, where it must be absent.
    StoreKey(kApplicationsKeyPath, {StringValue("saved", "1")});
    Open();
    if (c.edit) AddPair("edited", "1");
    // The registry changes behind the editor's back, with FRESH added beside SAVED, so its line
    // appears only if the data is really read again.
    PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("fresh", "1")});
    if (c.answer) Answer({*c.answer});
    Editor().LoadFromRegButtonClick();
    if (c.answer) {
      ASSERT_EQ(messages.Texts(), (Lines{"Your changes will be lost. Continue ?"}));
      EXPECT_EQ(messages.shown[0].type, MsgType::Confirm);
      EXPECT_EQ(messages.shown[0].buttons, MsgButtons::OkCancel);
    } else {
      EXPECT_TRUE(messages.shown.empty());
    }
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Applications().Modified, c.modified);
  }
}

// With no key to read, the button falls back on the data set's Lines. KEPT went into them when the
// tab was switched; LATER was only in the list and is lost, which is what the user agreed to with
// OK.
TEST_F(MainEditorPairEditing, LoadFromRegistryWithoutAKeyShowsTheLinesLastTakenFromTheList) {
  Open();
  AddPair("kept", "1");
  SwitchTab(kRestrictionsIndex);  // the applications' Lines take the list here
  SwitchTab(kApplicationsIndex);
  AddPair("later", "2");
  Answer({MsgAnswer::Ok});
  Editor().LoadFromRegButtonClick();
  EXPECT_EQ(Shown(), (Lines{"KEPT=1"}));
  EXPECT_EQ(Applications().Lines, (Lines{"KEPT=1"}));
  EXPECT_FALSE(Applications().Modified);
}

// The window's callbacks note how many store calls there were when the busy state began and ended.
// None before the start and none after the end means that the whole write lies between the two.
TEST_F(MainEditorPairEditing, SaveShowsTheWindowBusyForTheWholeWriteAndStoresTheList) {
  Open();
  std::size_t callsAtStart = 0;
  std::size_t callsAtEnd = 0;
  window.onSaveStarted = [&] {
    callsAtStart = store.Calls().size();
    EXPECT_EQ(Applications().Lines, (Lines{"NOTEPAD=C:\\WIN\\NOTEPAD.EXE"}))
        << "Lines take the list before the write";
  };
  window.onSaveEnded = [&] { callsAtEnd = store.Calls().size(); };
  AddPair("notepad", "c:\\win\\notepad.exe");
  // Opening the editor has already used the store; without this the count at the start could not
  // be zero.
  store.ClearCalls();
  Editor().SaveRegButtonClick();
  EXPECT_EQ(window.savesStarted, 1);
  EXPECT_EQ(window.savesEnded, 1);
  EXPECT_EQ(callsAtStart, 0U) << "busy before the registry is touched";
  EXPECT_EQ(callsAtEnd, store.Calls().size()) << "and until its last call";
  EXPECT_GT(store.CountOf(StoreOp::WriteString), 0);
  EXPECT_FALSE(Applications().Modified);
  EXPECT_EQ(ReadValues(registry.Store(), kApplicationsKeyPath),
            (std::vector<StoredValue>{StringValue("NOTEPAD", "C:\\WIN\\NOTEPAD.EXE")}));
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(Editor().FormClose()) << "saved: closing asks nothing";
}

// An empty list is still saved: the key is there with no values, so ReadValues gives an empty
// vector. A missing key would give no value at all, and the comparison would fail.
TEST_F(MainEditorPairEditing, SaveOfAnEmptyListLeavesAnEmptyKey) {
  PutValues(registry.Store(), kRestrictionsKeyPath, {StringValue("Old", "1")});
  Open();
  SwitchTab(kRestrictionsIndex);
  Editor().DelButtonClick(0);
  Editor().SaveRegButtonClick();
  EXPECT_EQ(ReadValues(registry.Store(), kRestrictionsKeyPath), std::vector<StoredValue>{});
  EXPECT_FALSE(Restrictions().Modified);
  EXPECT_FALSE(Applications().Modified);
}

// A save can fail on opening the store, on putting the old key out of the way, on creating the new
// key or on writing a value. After each of these the registry must hold the old values, the flag
// must stay set, and the busy state must have ended, so that the user can simply save again.
TEST_F(MainEditorPairEditing, AFailedSaveKeepsTheDataSetModifiedAndEndsTheBusyWindow) {
  // A registry without transactions (Windows) moves the old key aside instead of deleting it.
  const bool movesAside = !registry.Store().ChangesShowAtCommit();
  const struct {
    const char* what;
    StoreOp op;
    std::optional<std::string> message;
    bool sticky;
    std::string shown;
  } cases[] = {
      {"a value cannot be written", StoreOp::WriteString, std::nullopt, false,
       "Error writing to registry:\rFailed to set data for 'A'"},
      {"the old key cannot be deleted", movesAside ? StoreOp::RenameKey : StoreOp::DeleteKey,
       std::nullopt, false,
       movesAside
           ? "Could not delete old registry settings.\rThe key "
             "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications could not be "
             "moved to HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\-applications.before-save"
           : "Could not delete old registry settings.\rThe key "
             "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications was not deleted"},
      {"the key cannot be created", StoreOp::CreateKey, std::nullopt, false,
       "Could not create registry key.\rThe key "
       "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications "
       "was not created"},
      {"the store cannot be used", StoreOp::Open,
       std::string("The registry store lacks its tables"), true,
       "Could not delete old registry settings.\rThe registry store lacks its tables"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.shown.clear();
    // Neither storing this case's values nor opening the editor may meet a fault armed for another
    // case.
    store.ClearFaults();
    window.savesStarted = window.savesEnded = 0;
    PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("Old", "1")});
    // The old values are read back and not spelled out, because PutValues adds to the key: from
    // the second case on it also holds the A that the case before saved in the end.
    const auto before = ReadValues(registry.Store(), kApplicationsKeyPath);
    Open();
    AddPair("a", "1");
    // The fault is armed only after Open() and the edit, so that it strikes the save and not the
    // loading of the window.
    store.FailOn(c.op, 1, c.message, c.sticky);
    Editor().SaveRegButtonClick();
    EXPECT_EQ(messages.Texts(), (Lines{c.shown}));
    EXPECT_TRUE(Applications().Modified);
    EXPECT_EQ(window.savesStarted, 1);
    EXPECT_EQ(window.savesEnded, 1);
    EXPECT_TRUE(errors.texts.empty());
    EXPECT_EQ(store.LiveAccessors(), 0);
    // In a store that moves the old key aside, this also demands that the key is put back when a
    // later step fails.
    EXPECT_EQ(ReadValues(registry.Store(), kApplicationsKeyPath), before) << "the old lines, whole";

    store.ClearFaults();
    // Nothing is typed again: the list still holds both pairs after the failure, so the second
    // save writes A and the upper-cased OLD.
    Editor().SaveRegButtonClick();  // the fault is gone: this one goes through
    EXPECT_FALSE(Applications().Modified);
    EXPECT_EQ(ReadValues(registry.Store(), kApplicationsKeyPath),
              (std::vector<StoredValue>{StringValue("A", "1"), StringValue("OLD", "1")}));
  }
}

}  // namespace
}  // namespace ostrel::testing
