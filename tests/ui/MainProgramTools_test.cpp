// The Program menu (Help, About, Exit) and the Tools menu (copy the applications into the
// restrictions, remove the restrictions key, set the proxy server).
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tests/ui/MainFormTest.h"
#include "tests/ui/WhileModal.h"
#include "ui/ProxyFormUnit.h"
#include "ui/QtDocumentOpener.h"

namespace ostrel::testing {
namespace {

using Lines = std::vector<std::string>;
const char* const kHelpFailed =
    "Could not display help file.\rTry to locate and read OSTREL.TXT by yourself.";

using MainProgramMenu = MainFormTest;
using MainToolsMenu = MainFormTest;

TEST_F(MainProgramMenu, HelpOpensTheHelpFileBesideTheProgram) {
  const struct {
    std::string folder;
    std::string file;
  } cases[] = {
      {"/opt/ostrel", "/opt/ostrel/OSTREL.TXT"},
      {"/opt/ostrel/", "/opt/ostrel/OSTREL.TXT"},
      {"C:\\Program Files\\ostrel\\", "C:\\Program Files\\ostrel\\OSTREL.TXT"},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    documents.opened.clear();
    programFolder.Set(c.folder);
    Trigger("MenuProgramHelp");
    EXPECT_EQ(documents.opened, (Lines{c.file}));
  }
  documents.opened.clear();
  QTest::keyClick(&Window(), Qt::Key_F1);
  EXPECT_EQ(documents.opened.size(), 1U) << "F1 is Help";
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainProgramMenu, HelpThatCannotBeShownSaysSoAndChangesNothing) {
  Open();
  AddPair("a", "1");
  documents.opens = false;
  messages.answers = {MsgAnswer::Ok};
  QTest::keyClick(&NameEdit(), Qt::Key_F1);
  ASSERT_EQ(messages.Texts(), (Lines{kHelpFailed}));
  EXPECT_EQ(messages.shown[0].type, MsgType::Error);
  EXPECT_EQ(messages.shown[0].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(ListedLines(), (Lines{"A=1"}));
  EXPECT_TRUE(Applications().Modified);
  EXPECT_TRUE(Window().isVisible());
}

TEST_F(MainProgramMenu, TheDesktopOpenerRefusesAMissingHelpFile) {
  TempDir folder;
  QtDocumentOpener desktop;
  EXPECT_FALSE(desktop.Open((folder / "OSTREL.TXT").string()));
  EXPECT_FALSE(desktop.Open(folder.Path().string())) << "a folder is no help file";

  FixedProgramFolder here(folder.Path().string());
  TMainForm window({store, messages, errors, files, about, desktop, here});
  window.Editor().MenuProgramHelpClick();
  EXPECT_EQ(messages.Texts(), (Lines{kHelpFailed}));
}

TEST_F(MainProgramMenu, AboutNamesTheToolAndItsVersion) {
  Open();
  Trigger("MenuProgramAbout");
  ASSERT_EQ(about.shown.size(), 1U);
  EXPECT_EQ(about.shown[0].caption, "About");
  EXPECT_EQ(about.shown[0].text, std::string("OstrelAdmin\rVersion ") + OSTREL_VERSION);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainToolsMenu, CopyOnTheApplicationsTabTakesUnsavedEditsWithoutAsking) {
  PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("A", "1")});
  Open();
  AddPair("b", "2");
  Trigger("MenuToolsCopyApplicationsRestrictions");
  EXPECT_TRUE(messages.shown.empty()) << "unmodified restrictions: no question";
  EXPECT_EQ(Applications().Lines, (Lines{"A=1", "B=2"}));
  EXPECT_EQ(Restrictions().Lines, (Lines{"A=1", "B=2"}));
  EXPECT_TRUE(Restrictions().Modified);
  EXPECT_TRUE(Applications().Modified);
  EXPECT_EQ(ListedLines(), (Lines{"A=1", "B=2"}));
  EXPECT_FALSE(KeyExists(registry.Store(), kRestrictionsKeyPath)) << "not saved until asked";
}

TEST_F(MainToolsMenu, CopyOverModifiedRestrictionsAsksFirst) {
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
    Open();
    ClickTab(1);
    AddPair("rule", "1");
    messages.answers = {c.answer};
    Trigger("MenuToolsCopyApplicationsRestrictions");
    ASSERT_EQ(messages.Texts(), (Lines{"Changes will be lost. Continue ?"}));
    EXPECT_EQ(messages.shown[0].type, MsgType::Warning);
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(ListedLines(), c.restrictions) << "the list shows the restrictions";
    EXPECT_TRUE(Restrictions().Modified);
    if (c.answer == MsgAnswer::Ok) {
      EXPECT_EQ(Restrictions().Lines, c.restrictions);
    }
    EXPECT_EQ(Applications().Lines, (Lines{"APP=1"}));
  }
}

TEST_F(MainToolsMenu, RemoveRestrictionsRemovesTheKeyAndAsksAboutTheWorkingCopy) {
  const struct {
    const char* what;
    bool keyExists;
    int tab;
    MsgAnswer answer;
    Lines restrictionLines;
    Lines shown;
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
    if (!c.keyExists) {
      ClickTab(1);
      AddPair("rule", "1");
      ClickTab(0);
    }
    ClickTab(c.tab);
    messages.answers = {c.answer};
    Trigger("MenuToolsRemoveRestrictions1");
    ASSERT_EQ(messages.Texts(), (Lines{"Data in registry cleared. Clear also the data you work on ?"}));
    EXPECT_EQ(messages.shown[0].type, MsgType::Confirm);
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_FALSE(KeyExists(registry.Store(), kRestrictionsKeyPath));
    if (c.tab == 0 || c.answer == MsgAnswer::Yes) {
      EXPECT_EQ(Restrictions().Lines, c.restrictionLines);
    }
    EXPECT_EQ(ListedLines(), c.shown);
    EXPECT_EQ(Restrictions().Modified, c.modified);
    EXPECT_FALSE(Applications().Modified);
    EXPECT_TRUE(KeyExists(registry.Store(), kApplicationsKeyPath));
  }
}

TEST_F(MainToolsMenu, RemoveRestrictionsAnsweredNoLetsALaterSaveCreateTheKeyAgain) {
  PutValues(registry.Store(), kRestrictionsKeyPath, {StringValue("rule", "1")});
  Open();
  ClickTab(1);
  messages.answers = {MsgAnswer::No};
  Trigger("MenuToolsRemoveRestrictions1");
  ASSERT_FALSE(KeyExists(registry.Store(), kRestrictionsKeyPath));
  Click("SaveRegButton");
  EXPECT_EQ(ReadValues(registry.Store(), kRestrictionsKeyPath),
            (std::vector<StoredValue>{StringValue("RULE", "1")}));
  EXPECT_FALSE(Restrictions().Modified);
}

TEST_F(MainToolsMenu, AFailedRemovalReportsTheReasonAndChangesNothing) {
  PutValues(registry.Store(), kRestrictionsKeyPath, {StringValue("rule", "1")});
  Open();
  store.FailOn(StoreOp::DeleteKey);
  Trigger("MenuToolsRemoveRestrictions1");
  ASSERT_EQ(messages.shown.size(), 1U);
  EXPECT_EQ(messages.shown[0].type, MsgType::Error);
  EXPECT_EQ(messages.shown[0].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(messages.shown[0].text,
            "Error writing to registry:\rThe registry key \\SOFTWARE\\Vantrel\\ostrel\\restrictions "
            "could not be removed");
  EXPECT_TRUE(KeyExists(registry.Store(), kRestrictionsKeyPath));
  EXPECT_EQ(Restrictions().Lines, (Lines{"RULE=1"}));
  EXPECT_FALSE(Restrictions().Modified);
  EXPECT_TRUE(errors.texts.empty());
}

TEST_F(MainToolsMenu, SetProxyServerShowsTheProxyDialogModally) {
  TMainForm& window = Open();
  TProxyForm proxy(store, messages, errors, [&] { window.Editor().MenuProgramHelpClick(); }, &window);
  window.SetProxyForm(&proxy);
  bool shownModally = false;
  WhileModal(
      [&](QWidget& dialog) {
        shownModally = &dialog == &proxy && proxy.isModal();
        proxy.findChild<QLineEdit*>("ProxyEdit")->setText("proxy.example:8080");
        QTest::mouseClick(proxy.findChild<QPushButton*>("Cancel"), Qt::LeftButton);
      },
      [&] {
        window.Editor().MenuToolsSetProxyServerClick();
        return 0;
      });
  EXPECT_TRUE(shownModally);
  EXPECT_FALSE(proxy.isVisible());
  EXPECT_FALSE(KeyExists(registry.Store(), kProductKeyPath)) << "Cancel writes nothing";
}

}  // namespace
}  // namespace ostrel::testing
