// Every command by keyboard: the access keys of menus, labels, buttons and tabs, F10 for the
// menu bar, the keys that switch tabs, and the key in the list that does what a double click
// does.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <string>
#include <vector>

#include "core/pairs/DataSets.h"
#include "tests/support/RegistryContents.h"
#include "tests/ui/MainFormTest.h"

namespace ostrel::testing {
namespace {

using MainKeyboard = MainFormTest;

// The menu that is open, or nullptr.
QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

void CloseMenu() {
  while (QMenu* menu = OpenMenu()) menu->close();
}

TEST_F(MainKeyboard, AltWithALettersOpensItsMenu) {
  Open();
  const struct {
    Qt::Key key;
    const char* menu;
  } menus[] = {{Qt::Key_P, "MenuProgram"}, {Qt::Key_D, "MenuData"}, {Qt::Key_T, "MenuTools"}};
  for (const auto& m : menus) {
    SCOPED_TRACE(m.menu);
    QTest::keyClick(&NameEdit(), m.key, Qt::AltModifier);
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_EQ(OpenMenu()->objectName(), QString::fromLatin1(m.menu));
    CloseMenu();
  }
}

// Each item's letter, typed in its open menu, runs the item.
TEST_F(MainKeyboard, EveryMenuItemHasItsOwnLetter) {
  TMainForm& window = Open();
  for (QAction* bar : window.menuBar()->actions()) {
    SCOPED_TRACE(bar->text().toStdString());
    std::vector<QChar> letters;
    for (QAction* item : bar->menu()->actions()) {
      const QString text = item->text();
      const qsizetype amp = text.indexOf(QLatin1Char('&'));
      ASSERT_GE(amp, 0) << item->objectName().toStdString() << " has no access key";
      const QChar letter = text.at(amp + 1).toLower();
      EXPECT_EQ(std::count(letters.begin(), letters.end(), letter), 0)
          << item->text().toStdString();
      letters.push_back(letter);
    }
  }
  // One of them run for real: Alt+T, then P, opens the proxy dialog's command.
  bool triggered = false;
  QObject::connect(&Action("MenuToolsSetProxyServer"), &QAction::triggered,
                   [&] { triggered = true; });
  QTest::keyClick(&NameEdit(), Qt::Key_T, Qt::AltModifier);
  ASSERT_NE(OpenMenu(), nullptr);
  QTest::keyClick(OpenMenu(), Qt::Key_P);
  EXPECT_TRUE(triggered);
  CloseMenu();
}

TEST_F(MainKeyboard, F10OpensTheMenuBar) {
  Open();
  QTest::keyClick(&NameEdit(), Qt::Key_F10);
  ASSERT_NE(OpenMenu(), nullptr);
  EXPECT_EQ(OpenMenu()->objectName(), QStringLiteral("MenuProgram"));
  QTest::keyClick(OpenMenu(), Qt::Key_Right);
  ASSERT_NE(OpenMenu(), nullptr);
  EXPECT_EQ(OpenMenu()->objectName(), QStringLiteral("MenuData"));
  CloseMenu();
}

TEST_F(MainKeyboard, AccessKeysReachFieldsButtonsAndTabs) {
  Open();
  // A label's key puts the focus into its field.
  ListBox().setFocus(Qt::TabFocusReason);
  QTest::keyClick(&ListBox(), Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), &NameEdit());
  QTest::keyClick(&NameEdit(), Qt::Key_V, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), &ValueEdit());

  // A button's key presses it.
  Type(NameEdit(), "calc");
  Type(ValueEdit(), "c:\\calc.exe");
  QTest::keyClick(&ValueEdit(), Qt::Key_A, Qt::AltModifier);
  // The button is pressed as a click shows it: released a moment later.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !ListedLines().empty(); }, 2000));
  EXPECT_EQ(ListedLines(), (std::vector<std::string>{"CALC=C:\\CALC.EXE"}));

  // A tab's key shows its tab.
  QTest::keyClick(&ValueEdit(), Qt::Key_R, Qt::AltModifier);
  EXPECT_EQ(Window().Editor().CurrentTab(), kRestrictionsIndex);
  EXPECT_TRUE(ListedLines().empty());
  QTest::keyClick(&ValueEdit(), Qt::Key_I, Qt::AltModifier);
  EXPECT_EQ(Window().Editor().CurrentTab(), kApplicationsIndex);
  EXPECT_EQ(ListedLines(), (std::vector<std::string>{"CALC=C:\\CALC.EXE"}));

  // The window's access keys are all different.
  std::vector<QChar> letters = {QLatin1Char('p'), QLatin1Char('d'), QLatin1Char('t')};
  QStringList texts;
  for (const char* name : {"StaticText1", "StaticText2"}) texts << Find<QLabel>(name).text();
  for (const char* name :
       {"AddButton", "DelButton", "LoadFromRegButton", "SaveRegButton", "BrowseButton"})
    texts << Button(name).text();
  for (int tab = 0; tab < TabControl().count(); ++tab) texts << TabControl().tabText(tab);
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    ASSERT_GE(amp, 0) << "no access key";
    const QChar letter = text.at(amp + 1).toLower();
    EXPECT_EQ(std::count(letters.begin(), letters.end(), letter), 0);
    letters.push_back(letter);
  }
}

// Each key goes to the other tab through the same change as a click: the lines shown, a pair
// added but not saved among them, are kept in the data set left, and the other data set's lines
// are shown.
TEST_F(MainKeyboard, CtrlTabAndCtrlPageKeysSwitchTabs) {
  PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("CALC", "C:\\CALC.EXE")});
  PutValues(registry.Store(), kRestrictionsKeyPath, {StringValue("GAMES", "NO")});
  Open();
  AddPair("NEW", "1");
  ClickTab(kRestrictionsIndex);
  AddPair("NEW", "1");
  ClickTab(kApplicationsIndex);
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {
      {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
      {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
      {"Ctrl+PgDn", Qt::Key_PageDown, Qt::ControlModifier},
      {"Ctrl+PgUp", Qt::Key_PageUp, Qt::ControlModifier},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    for (QWidget* focus : {static_cast<QWidget*>(&NameEdit()), static_cast<QWidget*>(&ListBox())}) {
      focus->setFocus(Qt::TabFocusReason);
      const int before = Window().Editor().CurrentTab();
      QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
      const int after = Window().Editor().CurrentTab();
      EXPECT_EQ(after, 1 - before);
      EXPECT_EQ(TabControl().currentIndex(), after);
      const std::vector<std::string> expected =
          after == kApplicationsIndex ? std::vector<std::string>{"CALC=C:\\CALC.EXE", "NEW=1"}
                                      : std::vector<std::string>{"GAMES=NO", "NEW=1"};
      EXPECT_EQ(ListedLines(), expected);
    }
  }
  EXPECT_TRUE(messages.shown.empty()) << "a tab change asks nothing";
}

// F2 in the list puts the selected line into the fields, as a double click does; Enter there
// still presses "Add to List".
TEST_F(MainKeyboard, F2InTheListTakesTheSelectedLine) {
  PutValues(registry.Store(), kApplicationsKeyPath,
            {StringValue("CALC", "C:\\CALC.EXE"), StringValue("PAINT", "C:\\PAINT.EXE")});
  Open();
  QAbstractItemView& list = ListBox();
  list.setFocus(Qt::TabFocusReason);
  QTest::keyClick(&list, Qt::Key_Down);
  QTest::keyClick(&list, Qt::Key_Down);
  QTest::keyClick(&list, Qt::Key_F2);
  EXPECT_EQ(NameEdit().text(), QStringLiteral("PAINT"));
  EXPECT_EQ(ValueEdit().text(), QStringLiteral("C:\\PAINT.EXE"));
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace ostrel::testing
