// The editor at start, its two tabs over one shown list, and the question before closing.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/core/editor/MainEditorTest.h"

namespace ostrel::testing {
namespace {

// Checks what the editor loads, how lines move between the shown list and the two data sets, and
// when closing asks. Both tabs share one list: an edit changes the list and the Modified flag, and
// a tab switch takes the list into the Lines of the data set being left, then shows the other one.
// The tests therefore read Shown() for the current tab and Lines for what was last taken.
// FormClose returns whether the window may close and asks first if either flag is set.
const char* const kCloseQuestion = "Not all data has been saved. Exit anyway ?";

using MainEditorStart = MainEditorTest;

TEST_F(MainEditorStart, WithoutKeysStartsEmptyUnmodifiedAndSilent) {
  Open();
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(Applications().Lines.empty());
  EXPECT_TRUE(Restrictions().Lines.empty());
  EXPECT_FALSE(Applications().Modified);
  EXPECT_FALSE(Restrictions().Modified);
  EXPECT_EQ(Editor().CurrentTab(), kApplicationsIndex);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(errors.texts.empty());
  EXPECT_EQ(Applications().KeyPath, "\\SOFTWARE\\Vantrel\\ostrel\\applications");
  EXPECT_EQ(Restrictions().KeyPath, "\\SOFTWARE\\Vantrel\\ostrel\\restrictions");
  EXPECT_EQ(Applications().RootKey, RegistryRoot::LocalMachine);
  EXPECT_TRUE(Editor().FormClose()) << "nothing to save: closing asks nothing";
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainEditorStart, LoadsBothDataSetsAndShowsTheApplicationsSorted) {
  // Covers three loading rules: names and values become upper case, a value with an empty name is
  // kept as "=X", and one that is not a string, here the DWORD Count, is left out.
  PutValues(registry.Store(), kApplicationsKeyPath,
            {StringValue("Notepad", "c:\\windows\\notepad.exe"),
             {"Count", RegType::Dword, std::string("\x01\x00\x00\x00", 4)},
             StringValue("", "x"),
             StringValue("calc", "calc.exe")});
  PutValues(registry.Store(), kRestrictionsKeyPath, {StringValue("Games", "no")});
  Open();
  // Lines follow the order in which the store lists its values, which is predictable only if it
  // keeps creation order. The shown list is sorted and can be checked on any store.
  if (TestRegistryStore::KeepsCreationOrder()) {
    EXPECT_EQ(Applications().Lines,
              (Lines{"NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE", "=X", "CALC=CALC.EXE"}))
        << "Lines keep the registry's order";
  }
  EXPECT_EQ(Shown(), (Lines{"=X", "CALC=CALC.EXE", "NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE"}));
  EXPECT_EQ(Restrictions().Lines, (Lines{"GAMES=NO"}));
  EXPECT_FALSE(Applications().Modified);
  EXPECT_FALSE(Restrictions().Modified);
}

TEST_F(MainEditorStart, ReportsAReadFailureOnceForEachDataSet) {
  PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("A", "1")});
  PutValues(registry.Store(), kRestrictionsKeyPath, {StringValue("B", "2")});
  const struct {
    const char* what;
    StoreOp op;
    // Without a text of its own the injected failure gives its standard reason, which the expected
    // warning then contains.
    std::optional<std::string> message;
    std::string shown;  // the warning's own line, then the store's reason
  } cases[] = {
      {"values cannot be listed", StoreOp::GetValueNames, std::nullopt,
       "Error reading from registry\rInjected failure: the value names cannot be listed"},
      {"the store cannot be used", StoreOp::Open,
       std::string("The registry store lacks its tables"),
       "Error reading from registry\rThe registry store lacks its tables"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.shown.clear();
    // The failure of the previous case is sticky and would otherwise still be active in this one.
    store.ClearFaults();
    // Sticky, because one Open() loads both data sets and the second load has to fail as well.
    // That gives the same warning twice.
    store.FailOn(c.op, 1, c.message, /*sticky=*/true);
    Open();
    EXPECT_EQ(messages.Texts(), (Lines{c.shown, c.shown}));
    EXPECT_EQ(messages.shown[0].type, MsgType::Warning);
    // A failed load leaves an empty data set that does not count as edited.
    EXPECT_FALSE(Applications().Modified);
    EXPECT_FALSE(Restrictions().Modified);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(errors.texts.empty());
    // Accessors to the store must be released on the failure path too.
    EXPECT_EQ(store.LiveAccessors(), 0);
  }
}

TEST_F(MainEditorStart, SwitchingTabsKeepsEachDataSetsUnsavedLines) {
  PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("Saved", "s")});
  Open();
  AddPair("app", "new");
  SwitchTab(kRestrictionsIndex);
  EXPECT_EQ(Editor().CurrentTab(), kRestrictionsIndex);
  EXPECT_TRUE(Shown().empty());
  // Loading gave only SAVED=S. The switch took the whole sorted list, so the new pair now stands
  // first in Lines.
  EXPECT_EQ(Applications().Lines, (Lines{"APP=NEW", "SAVED=S"}));
  AddPair("rule", "1");
  SwitchTab(kApplicationsIndex);
  EXPECT_EQ(Shown(), (Lines{"APP=NEW", "SAVED=S"}));
  EXPECT_EQ(Restrictions().Lines, (Lines{"RULE=1"}));
  SwitchTab(kRestrictionsIndex);
  EXPECT_EQ(Shown(), (Lines{"RULE=1"}));
  EXPECT_TRUE(Applications().Modified) << "switching changes no flag";
  EXPECT_TRUE(Restrictions().Modified);
  EXPECT_TRUE(messages.shown.empty()) << "switching asks nothing";
}

// A switch takes the list into Lines even when nothing was edited. If that set Modified, merely
// looking at the other tab would bring up the question at closing.
TEST_F(MainEditorStart, TabSwitchWithoutEditsLeavesTheDataSetsUnmodified) {
  PutValues(registry.Store(), kRestrictionsKeyPath, {StringValue("R", "1")});
  Open();
  SwitchTab(kRestrictionsIndex);
  EXPECT_EQ(Shown(), (Lines{"R=1"}));
  SwitchTab(kApplicationsIndex);
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(Applications().Modified);
  EXPECT_FALSE(Restrictions().Modified);
  EXPECT_TRUE(Editor().FormClose()) << "nothing to save: closing asks nothing";
  EXPECT_TRUE(messages.shown.empty());
}

// After a switch there and back the applications' Lines are what the list held at the switch,
// whatever is edited afterwards, until a command takes the list again.
TEST_F(MainEditorStart, LinesTakenAtASwitchStayAsTakenThroughLaterEdits) {
  const struct {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing. They get the fixture
    // as an argument and use its public members.
    void (*edit)(MainEditorTest&);
  } cases[] = {
      {"nothing", [](MainEditorTest&) {}},
      {"a new pair", [](MainEditorTest& t) { t.AddPair("new", "1"); }},
      {"a value replaced", [](MainEditorTest& t) { t.AddPair("b", "9"); }},
      {"a pair removed by an empty value", [](MainEditorTest& t) { t.AddPair("b", ""); }},
      {"a line deleted", [](MainEditorTest& t) { t.Editor().DelButtonClick(0); }},
      {"deleted and added again",
       [](MainEditorTest& t) {
         // Row 0 is A=1. After it is deleted, a=1 adds it again, a=2 replaces that value and c=3
         // repeats what is there, so the list ends as A=2, A2=1, B=2, C=3.
         t.Editor().DelButtonClick(0);
         t.AddPair("a", "1");
         t.AddPair("a", "2");
         t.AddPair("c", "3");
       }},
      {"every line deleted",
       [](MainEditorTest& t) {
         while (!t.Editor().Shown().Empty()) t.Editor().DelButtonClick(0);
       }},
  };
  for (const auto& c : cases) {
    StoreKey(kApplicationsKeyPath,
             {StringValue("B", "2"), StringValue("A", "1"), StringValue("A2", "1")});
    Open();
    // Makes the list differ from the registry, so the Lines checked below can only come from the
    // switch and not from loading.
    AddPair("c", "3");
    SwitchTab(kRestrictionsIndex);
    SwitchTab(kApplicationsIndex);
    c.edit(*this);
    // Kept before Applications() is read, so that a read which altered the list would be noticed.
    const Lines shown = Shown();
    // A stands before A2 although '2' precedes '=' in ASCII, so the list is not ordered by the raw
    // bytes of whole lines.
    EXPECT_EQ(Applications().Lines, (Lines{"A=1", "A2=1", "B=2", "C=3"})) << c.what;
    EXPECT_EQ(Shown(), shown) << c.what << ": reading the Lines leaves the list";
    SwitchTab(kRestrictionsIndex);
    EXPECT_EQ(Applications().Lines, shown) << c.what << ": the next switch takes the list";
    SwitchTab(kApplicationsIndex);
    EXPECT_EQ(Shown(), shown) << c.what;
  }
}

TEST_F(MainEditorStart, AnUnknownTabIsRefusedAndChangesNothing) {
  PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("A", "1")});
  Open();
  // Only 0 and 1 are tabs. The index has to be refused before the list is taken or replaced, since
  // the current tab and its lines must be as before.
  EXPECT_THROW(Editor().TabControlChange(2), std::out_of_range);
  EXPECT_THROW(Editor().TabControlChange(-1), std::out_of_range);
  EXPECT_EQ(Editor().CurrentTab(), kApplicationsIndex);
  EXPECT_EQ(Shown(), (Lines{"A=1"}));
}

// Closing asks when either data set holds unsaved changes, whichever tab shows.
TEST_F(MainEditorStart, AsksBeforeClosingWithUnsavedChanges) {
  const struct {
    const char* name;
    bool editApplications;
    bool editRestrictions;
    // May differ from the tab that was edited, so the question cannot depend on the visible data
    // set alone.
    int tabAtClose;
    std::optional<MsgAnswer> answer;  // nullopt: no question expected
    bool closes;
  } cases[] = {
      {"nothing modified", false, false, 0, std::nullopt, true},
      {"applications, Yes", true, false, 0, MsgAnswer::Yes, true},
      {"applications, No", true, false, 0, MsgAnswer::No, false},
      {"applications, Cancel", true, false, 1, MsgAnswer::Cancel, false},
      {"restrictions only, on the Applications tab, Yes", false, true, 0, MsgAnswer::Yes, true},
      {"restrictions only, on the Applications tab, Cancel", false, true, 0, MsgAnswer::Cancel,
       false},
      {"both, on the Restrictions tab, No", true, true, 1, MsgAnswer::No, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages.shown.clear();
    // No case saves anything, so each new editor starts with two empty, unmodified data sets.
    Open();
    if (c.editApplications) AddPair("a", "1");
    if (c.editRestrictions) {
      SwitchTab(kRestrictionsIndex);
      AddPair("r", "1");
    }
    if (Editor().CurrentTab() != c.tabAtClose) SwitchTab(c.tabAtClose);
    const Lines shownBefore = Shown();
    if (c.answer) Answer({*c.answer});
    // Only Yes lets the window close; No and Cancel both keep it open.
    EXPECT_EQ(Editor().FormClose(), c.closes);
    if (c.answer) {
      ASSERT_EQ(messages.Texts(), (Lines{kCloseQuestion}));
      EXPECT_EQ(messages.shown[0].type, MsgType::Confirm);
      EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNoCancel);
    } else {
      EXPECT_TRUE(messages.shown.empty());
    }
    EXPECT_EQ(Shown(), shownBefore) << "asking changes nothing";
    // The flags stay set even after Yes, because FormClose neither saves nor discards the edits.
    EXPECT_EQ(Applications().Modified, c.editApplications);
    EXPECT_EQ(Restrictions().Modified, c.editRestrictions);
  }
}

TEST_F(MainEditorStart, ExitAsksTheWindowToCloseWhichGoesThroughTheQuestion) {
  Open();
  Editor().MenuProgramExitClick();
  // The recording window counts the request and the test does not call FormClose itself. What
  // closing asks is covered by the table of closing cases.
  EXPECT_EQ(window.closeRequests, 1);
  EXPECT_TRUE(messages.shown.empty()) << "the question is the window's closing, not Exit's";
}

}  // namespace
}  // namespace ostrel::testing
