// The Program menu (Help, About) and the Tools menu (copy the applications into the restrictions,
// remove the restrictions key, set the proxy server).
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/core/editor/MainEditorTest.h"

namespace ostrel::testing {
namespace {

// Runs the Help, About, copy, remove, clear and proxy menu commands and checks the registry, the
// two data sets, the shown list and the recorded dialogs. Tests fill the registry through
// registry.Store(), which bypasses the fault-injecting store, and do so before Open(), because the
// data sets are loaded there. An answer has to be queued before the command that asks for it.
// Cases in a table share one fixture, so recorded messages are cleared for each case that counts
// them.
const char* const kHelpFailed =
    "Could not display help file.\rTry to locate and read OSTREL.TXT by yourself.";

#ifdef _WIN32
const char* const kSeparator = "\\";
#else
const char* const kSeparator = "/";
#endif

using MainEditorProgramMenu = MainEditorTest;
using MainEditorToolsMenu = MainEditorTest;

TEST_F(MainEditorProgramMenu, HelpOpensTheHelpFileBesideTheProgram) {
  const struct {
    std::string folder;
    std::string file;
  } cases[] = {
      {"/opt/ostrel", std::string("/opt/ostrel") + kSeparator + "OSTREL.TXT"},
      {"/opt/ostrel/", "/opt/ostrel/OSTREL.TXT"},
      {"C:\\Program Files\\ostrel\\", "C:\\Program Files\\ostrel\\OSTREL.TXT"},
  };
  // One editor serves all cases. The folder is set after this call, so Help has to read it at the
  // click and not keep one from the start.
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    documents.opened.clear();
    programFolder.Set(c.folder);
    Editor().MenuProgramHelpClick();
    EXPECT_EQ(documents.opened, (Lines{c.file}));
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainEditorProgramMenu, HelpThatCannotBeShownSaysSoAndChangesNothing) {
  Open();
  AddPair("a", "1");
  documents.opens = false;
  Answer({MsgAnswer::Ok});
  Editor().MenuProgramHelpClick();
  ASSERT_EQ(messages.Texts(), (Lines{kHelpFailed}));
  EXPECT_EQ(messages.shown[0].type, MsgType::Error);
  EXPECT_EQ(messages.shown[0].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(documents.opened.size(), 1U);
  EXPECT_EQ(Shown(), (Lines{"A=1"}));
  // The mark comes from AddPair. A failed Help must neither clear it nor save the pair.
  EXPECT_TRUE(Applications().Modified);
  EXPECT_EQ(window.closeRequests, 0);
}

TEST_F(MainEditorProgramMenu, AboutNamesTheToolAndItsVersion) {
  Open();
  Editor().MenuProgramAboutClick();
  ASSERT_EQ(about.shown.size(), 1U);
  EXPECT_EQ(about.shown[0].caption, "About");
  EXPECT_EQ(about.shown[0].text, std::string("OstrelAdmin\rVersion ") + OSTREL_VERSION);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainEditorToolsMenu, CopyOnTheApplicationsTabTakesUnsavedEditsWithoutAsking) {
  PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("A", "1")});
  Open();
  AddPair("b", "2");
  Editor().MenuToolsCopyApplicationsRestrictionsClick();
  EXPECT_TRUE(messages.shown.empty()) << "unmodified restrictions: no question";
  // B=2 was only in the shown list until now. On this tab the command first takes the list into
  // the applications' Lines and then copies those, so both data sets end with the same two lines.
  EXPECT_EQ(Applications().Lines, (Lines{"A=1", "B=2"}));
  EXPECT_EQ(Restrictions().Lines, (Lines{"A=1", "B=2"}));
  EXPECT_TRUE(Restrictions().Modified);
  // Taking the list into Lines is not a save, so the mark set by AddPair stays.
  EXPECT_TRUE(Applications().Modified);
  EXPECT_EQ(Shown(), (Lines{"A=1", "B=2"}));
  EXPECT_FALSE(KeyExists(registry.Store(), kRestrictionsKeyPath)) << "not saved until asked";
}

TEST_F(MainEditorToolsMenu, CopyOnTheRestrictionsTabTakesTheApplicationsLastKept) {
  PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("A", "1")});
  PutValues(registry.Store(), kRestrictionsKeyPath, {StringValue("R", "1")});
  Open();
  // From here the list shows R=1, so the copy cannot take its source from the list. It has to use
  // the applications' Lines, which hold A=1.
  SwitchTab(kRestrictionsIndex);
  Editor().MenuToolsCopyApplicationsRestrictionsClick();
  // R=1 is replaced without a question because it was loaded and not edited. The question depends
  // on Modified, not on whether there are lines to lose.
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(Shown(), (Lines{"A=1"})) << "the list shows the copied restrictions";
  EXPECT_EQ(Restrictions().Lines, (Lines{"A=1"}));
  EXPECT_TRUE(Restrictions().Modified);
  EXPECT_FALSE(Applications().Modified);
}

TEST_F(MainEditorToolsMenu, CopyOverModifiedRestrictionsAsksFirst) {
  const struct {
    const char* what;
    MsgAnswer answer;
    Lines restrictions;
  } cases[] = {
      {"OK replaces", MsgAnswer::Ok, {"APP=1"}},
      {"Cancel keeps", MsgAnswer::Cancel, {"RULE=1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.shown.clear();
    PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("app", "1")});
    // Nothing is saved in either case, so a new editor starts again with no restrictions and no
    // mark.
    Open();
    SwitchTab(kRestrictionsIndex);
    // This edit marks the restrictions as modified, which is what makes the copy ask.
    AddPair("rule", "1");
    Answer({c.answer});
    Editor().MenuToolsCopyApplicationsRestrictionsClick();
    ASSERT_EQ(messages.Texts(), (Lines{"Changes will be lost. Continue ?"}));
    EXPECT_EQ(messages.shown[0].type, MsgType::Warning);
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(Shown(), c.restrictions) << "the list shows the restrictions";
    // True for two reasons: after OK the copy sets the mark, after Cancel the mark of the edit
    // remains.
    EXPECT_TRUE(Restrictions().Modified);
    if (c.answer == MsgAnswer::Ok) {
      EXPECT_EQ(Restrictions().Lines, c.restrictions);
    } else {
      // RULE=1 was typed into the list and no tab switch has taken it into Lines yet. A refused
      // copy must not take it either.
      EXPECT_TRUE(Restrictions().Lines.empty()) << "Cancel leaves the restrictions' Lines alone";
    }
    EXPECT_EQ(Applications().Lines, (Lines{"APP=1"}));
  }
}

TEST_F(MainEditorToolsMenu, RemoveRestrictionsRemovesTheKeyAndAsksAboutTheWorkingCopy) {
  const struct {
    const char* what;
    bool keyExists;
    // 0 is the Applications tab, 1 the Restrictions tab.
    int tab;
    MsgAnswer answer;
    Lines restrictionLines;
    Lines shown;
    // After No or Cancel the loaded pairs have no counterpart in the registry any more, so they
    // count as unsaved. After Yes nothing is left to save.
    bool modified;
  } cases[] = {
      {"Yes on the Applications tab", true, 0, MsgAnswer::Yes, {}, {"APP=1"}, false},
      {"Yes on the Restrictions tab", true, 1, MsgAnswer::Yes, {}, {}, false},
      {"No keeps the working copy", true, 1, MsgAnswer::No, {"RULE=1"}, {"RULE=1"}, true},
      {"Cancel keeps the working copy", true, 0, MsgAnswer::Cancel, {"RULE=1"}, {"APP=1"}, true},
      {"no key: still asks", false, 0, MsgAnswer::Yes, {}, {"APP=1"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.shown.clear();
    DeleteTree(registry.Store(), kRestrictionsKeyPath);
    PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("app", "1")});
    if (c.keyExists) PutValues(registry.Store(), kRestrictionsKeyPath, {StringValue("rule", "1")});
    Open();
    // With no key to load, the working copy is typed in. Switching back moves RULE=1 from the list
    // into the restrictions' Lines, so Yes has something to clear and a mark to reset.
    if (!c.keyExists) {
      SwitchTab(kRestrictionsIndex);
      AddPair("rule", "1");
      SwitchTab(kApplicationsIndex);
    }
    if (Editor().CurrentTab() != c.tab) SwitchTab(c.tab);
    Answer({c.answer});
    Editor().MenuToolsRemoveRestrictions1Click();
    ASSERT_EQ(messages.Texts(),
              (Lines{"Data in registry cleared. Clear also the data you work on ?"}));
    EXPECT_EQ(messages.shown[0].type, MsgType::Confirm);
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_FALSE(KeyExists(registry.Store(), kRestrictionsKeyPath));
    // Left out for No on the Restrictions tab: there the shown list holds the working copy, and
    // the check of Shown() covers it.
    if (c.tab == 0 || c.answer == MsgAnswer::Yes) {
      EXPECT_EQ(Restrictions().Lines, c.restrictionLines);
    }
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Restrictions().Modified, c.modified);
    EXPECT_FALSE(Applications().Modified);
    EXPECT_TRUE(KeyExists(registry.Store(), kApplicationsKeyPath));
  }
}

TEST_F(MainEditorToolsMenu, RemoveRestrictionsAnsweredNoLetsALaterSaveCreateTheKeyAgain) {
  PutValues(registry.Store(), kRestrictionsKeyPath, {StringValue("rule", "1")});
  Open();
  SwitchTab(kRestrictionsIndex);
  Answer({MsgAnswer::No});
  Editor().MenuToolsRemoveRestrictions1Click();
  ASSERT_FALSE(KeyExists(registry.Store(), kRestrictionsKeyPath));
  EXPECT_TRUE(Restrictions().Modified);
  // The save writes the pairs that No kept in the list. The name comes back as RULE because the
  // editor holds its pairs in upper case.
  Editor().SaveRegButtonClick();
  EXPECT_EQ(ReadValues(registry.Store(), kRestrictionsKeyPath),
            (std::vector<StoredValue>{StringValue("RULE", "1")}));
  EXPECT_FALSE(Restrictions().Modified);
}

TEST_F(MainEditorToolsMenu, AFailedRemovalReportsTheReasonAndChangesNothing) {
  PutValues(registry.Store(), kRestrictionsKeyPath, {StringValue("rule", "1")});
  Open();
  // Set after Open(), so loading is undisturbed and only the removal fails.
  store.FailOn(StoreOp::DeleteKey);
  Editor().MenuToolsRemoveRestrictions1Click();
  // A single message means that the question about the working copy is not asked once the removal
  // has failed.
  ASSERT_EQ(messages.shown.size(), 1U);
  EXPECT_EQ(messages.shown[0].type, MsgType::Error);
  EXPECT_EQ(messages.shown[0].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(messages.shown[0].text,
            "Error writing to registry:\rThe registry key "
            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\restrictions "
            "could not be removed");
  EXPECT_TRUE(KeyExists(registry.Store(), kRestrictionsKeyPath));
  EXPECT_EQ(Restrictions().Lines, (Lines{"RULE=1"}));
  EXPECT_FALSE(Restrictions().Modified);
  EXPECT_TRUE(errors.texts.empty());
}

TEST_F(MainEditorToolsMenu,
       MenuRestrictionsClearEmptiesTheRestrictionsAndMarksThemWhenTheyHeldLines) {
  const struct {
    const char* what;
    std::vector<StoredValue> stored;
    int tab;
    Lines shown;
    bool modified;
  } cases[] = {
      {"lines, Applications tab", {StringValue("R", "1")}, 0, {"APP=1"}, true},
      {"lines, Restrictions tab", {StringValue("R", "1")}, 1, {}, true},
      {"no lines", {}, 1, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("app", "1")});
    // For the case without lines this leaves no key at all, and the last check expects it to be
    // still absent.
    StoreKey(kRestrictionsKeyPath, c.stored);
    Open();
    if (c.tab != 0) SwitchTab(c.tab);
    Editor().MenuRestrictionsClearClick();
    EXPECT_TRUE(Restrictions().Lines.empty());
    EXPECT_EQ(Shown(), c.shown);
    // Clearing R=1 is a change to save; clearing an empty data set is not, so it must not cause a
    // question at closing.
    EXPECT_EQ(Restrictions().Modified, c.modified);
    EXPECT_TRUE(KeyExists(registry.Store(), kRestrictionsKeyPath) == !c.stored.empty())
        << "the registry is not touched";
  }
}

TEST_F(MainEditorToolsMenu, SetProxyServerShowsTheProxyDialog) {
  Open();
  Editor().MenuToolsSetProxyServerClick();
  // Only the request to the window is checked here. Reading and storing the proxy value is
  // ProxyEditor's work and has its own tests.
  EXPECT_EQ(window.proxyDialogShows, 1);
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace ostrel::testing
