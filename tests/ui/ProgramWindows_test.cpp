// The program's windows as the program makes them, over the store that OSTREL_REGISTRY_DB names.
#include "ui/ProgramWindows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>

#include <gtest/gtest.h>

#include "core/pairs/DataSets.h"
#include "tests/support/RegistryContents.h"
#include "tests/support/TempSqliteStore.h"
#include "tests/ui/WhileModal.h"
#include "ui/Main.h"
#include "ui/ProxyFormUnit.h"

namespace ostrel::testing {
namespace {

using ProgramWindowsTest = TempStoreTest;

TEST_F(ProgramWindowsTest, LoadTheMachineRegistryAndShowTheProxyDialogOverTheMainWindow) {
  PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("NOTEPAD", "C:\\NOTEPAD.EXE")});
  PutValues(registry.Store(), kProductKeyPath, {StringValue("proxy", "noproxy")});

  ProgramWindows windows;
  TMainForm& main = windows.MainForm();
  EXPECT_EQ(main.Editor().Shown().Lines(), StringList{"NOTEPAD=C:\\NOTEPAD.EXE"});
  EXPECT_FALSE(main.isVisible()) << "nothing is shown before the program shows it";

  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  std::string field;
  QWidget* parent = nullptr;
  WhileModal(
      [&](QWidget& dialog) {
        parent = dialog.parentWidget();
        field = dialog.findChild<QLineEdit*>("ProxyEdit")->text().toStdString();
        QTest::mouseClick(dialog.findChild<QPushButton*>("Cancel"), Qt::LeftButton);
      },
      [&] {
        main.Editor().MenuToolsSetProxyServerClick();
        return 0;
      });
  EXPECT_EQ(field, "noproxy") << "the proxy dialog read the value when it was made";
  EXPECT_EQ(parent, &main);
  // Going down with the proxy dialog still a child of the main window must free each once.
}

}  // namespace
}  // namespace ostrel::testing
