// Help by its key and through the desktop's opener, and the proxy dialog shown modally over the
// main window.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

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

TEST_F(MainProgramMenu, F1IsHelp) {
  Open();
  // The folder is set after the window is open, so the expected path shows that it is looked up
  // when F1 is pressed and not remembered from the start.
  programFolder.Set("/opt/ostrel/");
  QTest::keyClick(&Window(), Qt::Key_F1);
  EXPECT_EQ(documents.opened, (Lines{"/opt/ostrel/OSTREL.TXT"}));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainProgramMenu, F1InAFieldThatCannotShowHelpSaysSoAndChangesNothing) {
  Open();
  AddPair("a", "1");
  documents.opens = false;
  messages.answers = {MsgAnswer::Ok};
  // The key goes to the field and not to the window, to show that the shortcut also works while
  // the user is typing.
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

  // The folder exists but holds no help file, so the real opener refuses and the message must be
  // the same as with the recording one.
  FixedProgramFolder here(folder.Path().string());
  TMainForm window({store, messages, errors, files, about, desktop, here});
  window.Editor().MenuProgramHelpClick();
  EXPECT_EQ(messages.Texts(), (Lines{kHelpFailed}));
}

TEST_F(MainToolsMenu, SetProxyServerShowsTheProxyDialogModally) {
  TMainForm& window = Open();
  // The dialog is a local object and also a child of the window. It is destroyed at the end of the
  // test, while the window still lives, and a QObject removes itself from its parent then, so it
  // is not deleted twice.
  TProxyForm proxy(
      store, messages, errors, [&] { window.Editor().MenuProgramHelpClick(); }, &window);
  window.SetProxyForm(&proxy);
  bool shownModally = false;
  // The second callback opens the dialog and does not return until it closes, so the first one has
  // to end it; the click on Cancel does that.
  WhileModal(
      [&](QWidget& dialog) {
        shownModally = &dialog == &proxy && proxy.isModal();
        // The text is changed first so that Cancel has something to discard.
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
