// The window loads at creation, switches tabs by mouse and keyboard, asks on every way of
// closing, and takes Ctrl+X and Enter as the menu and the default button.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/CloseScenarios.h"
#include "tests/ui/MainFormTest.h"

namespace ostrel::testing {
namespace {

using Lines = std::vector<std::string>;

using MainWindowStart = MainFormTest;

TEST_F(MainWindowStart, ReportsAReadFailureOnceForEachDataSetBeforeTheWindowShows) {
  PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("A", "1")});
  PutValues(registry.Store(), kRestrictionsKeyPath, {StringValue("B", "2")});
  // The fault has to be sticky: a fault that ends after one call would spare the second data set,
  // and only one of the two expected messages would appear.
  store.FailOn(StoreOp::GetValueNames, 1, std::nullopt, /*sticky=*/true);
  // Nothing calls show() here, so the messages checked below must come from the constructor.
  TMainForm window({store, messages, errors, files, about, documents, programFolder});
  EXPECT_FALSE(window.isVisible());
  const std::string shown =
      "Error reading from registry\rInjected failure: the value names cannot be listed";
  EXPECT_EQ(messages.Texts(), (Lines{shown, shown}));
  EXPECT_EQ(messages.shown[0].type, MsgType::Warning);
  // A failed load must not count as an edit, or closing the window would ask about changes that
  // the user did not make.
  EXPECT_FALSE(window.Editor().DataSets()[0].Modified);
  EXPECT_FALSE(window.Editor().DataSets()[1].Modified);
  EXPECT_TRUE(errors.texts.empty());
  // Also on the failing path every accessor that was opened must be released again.
  EXPECT_EQ(store.LiveAccessors(), 0);
}

TEST_F(MainWindowStart, AnUnusableRegistryIsAReadFailureAndTheWindowStillOpens) {
  // Here the store cannot even be opened, so the reading fails one step earlier than in the test
  // above. The heading is the same and the store's own text follows it.
  store.FailOn(StoreOp::Open, 1, std::string("The registry store lacks its tables"), true);
  Open();
  const std::string shown = "Error reading from registry\rThe registry store lacks its tables";
  EXPECT_EQ(messages.Texts(), (Lines{shown, shown}));
  EXPECT_TRUE(Window().isVisible());
  EXPECT_TRUE(ListedLines().empty());
}

// Switching the tab by mouse and by keyboard keeps each data set's working copy.
TEST_F(MainWindowStart, SwitchingTabsKeepsEachDataSetsUnsavedLines) {
  const struct { const char* how; } ways[] = {{"mouse"}, {"keyboard"}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    TempSqliteStore fresh;
    PutValues(fresh.Store(), kApplicationsKeyPath, {StringValue("Saved", "s")});
    FaultInjectingStore through(fresh.Store());
    RecordingMessageDialog asked;
    TMainForm window({through, asked, errors, files, about, documents, programFolder});
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* name = window.findChild<QLineEdit*>("NameEdit");
    auto* value = window.findChild<QLineEdit*>("ValueEdit");
    auto* add = window.findChild<QPushButton*>("AddButton");
    auto* tabs = window.findChild<QTabBar*>("TabControl");
    auto addPair = [&](const char* n, const char* v) {
      name->setText(n);
      value->setText(v);
      QTest::mouseClick(add, Qt::LeftButton);
    };
    auto switchTo = [&](int tab) {
      // The name is a plain C string, so it is compared through std::string; comparing two
      // pointers would not compare the text.
      if (way.how == std::string("mouse")) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
      } else {
        tabs->setFocus(Qt::TabFocusReason);
        // The arrow keys step from the current tab to its neighbour. With two tabs, Right from tab
        // 0 reaches tab 1 and Left leads back.
        QTest::keyClick(tabs, tab == 1 ? Qt::Key_Right : Qt::Key_Left);
      }
    };

    addPair("app", "new");
    // This text is typed but not added, so the checks can tell the fields, which both tabs share,
    // from the lines, which each data set has for itself.
    name->setText("kept");
    switchTo(1);
    ASSERT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(window.Editor().CurrentTab(), 1);
    // The fresh store holds no restrictions, so any line shown here would have been left over from
    // the other tab.
    EXPECT_TRUE(window.Editor().Shown().Empty());
    EXPECT_EQ(window.Editor().DataSets()[0].Lines, (Lines{"APP=NEW", "SAVED=S"}));
    EXPECT_EQ(name->text(), QStringLiteral("kept")) << "the fields keep their text";
    addPair("rule", "1");
    switchTo(0);
    EXPECT_EQ(window.Editor().Shown().Lines(), (Lines{"APP=NEW", "SAVED=S"}));
    EXPECT_EQ(window.Editor().DataSets()[1].Lines, (Lines{"RULE=1"}));
    // The third switch checks the way back to the second tab too: RULE=1 was added there and has
    // not been saved.
    switchTo(1);
    EXPECT_EQ(window.Editor().Shown().Lines(), (Lines{"RULE=1"}));
    EXPECT_TRUE(window.Editor().DataSets()[0].Modified) << "switching changes no flag";
    EXPECT_TRUE(window.Editor().DataSets()[1].Modified);
    EXPECT_TRUE(asked.shown.empty()) << "switching asks nothing";
    window.hide();
  }
}

// Every way of closing goes through the question.
TEST_F(MainWindowStart, AsksBeforeClosingWithUnsavedChanges) {
  const struct {
    const char* how;
    // The functions take the fixture and not a widget, because the loop opens a window anew for
    // each scenario and the fields must be looked up in the current one.
    std::function<void(MainFormTest&)> close;
  } ways[] = {
      {"Exit", [](MainFormTest& t) { t.Trigger("MenuProgramExit"); }},
      {"close box", [](MainFormTest& t) { t.Window().close(); }},
      {"Ctrl+X in Name",
       [](MainFormTest& t) {
         t.NameEdit().setFocus(Qt::OtherFocusReason);
         QTest::keyClick(&t.NameEdit(), Qt::Key_X, Qt::ControlModifier);
       }},
      {"Ctrl+X in Value",
       [](MainFormTest& t) {
         t.ValueEdit().setFocus(Qt::OtherFocusReason);
         QTest::keyClick(&t.ValueEdit(), Qt::Key_X, Qt::ControlModifier);
       }},
  };
  for (const auto& way : ways) {
    for (const CloseScenario& c : kCloseScenarios) {
      SCOPED_TRACE(std::string(way.how) + ": " + c.name);
      // The messages of the previous round are cleared first, so the single question expected
      // below belongs to this scenario.
      messages.shown.clear();
      Open();
      if (c.editApplications) AddPair("a", "1");
      if (c.editRestrictions) {
        // AddPair works on the visible data set, so the tab has to be switched before the pair for
        // the restrictions is added.
        ClickTab(1);
        AddPair("r", "1");
      }
      ClickTab(0);
      const Lines shownBefore = Window().Editor().Shown().Lines();
      // An answer is queued only where a question is expected. In the other scenarios a question
      // would show up in the recorded messages and fail the check.
      if (c.answer) messages.answers = {*c.answer};
      way.close(*this);
      if (c.answer) {
        ASSERT_EQ(messages.Texts(), (Lines{kCloseQuestion}));
        EXPECT_EQ(messages.shown[0].type, MsgType::Confirm);
        EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNoCancel);
      } else {
        EXPECT_TRUE(messages.shown.empty());
      }
      EXPECT_EQ(Window().isVisible(), !c.closes);
      if (!c.closes) {
        EXPECT_EQ(Window().Editor().Shown().Lines(), shownBefore) << "staying open changes nothing";
        // Staying open must keep both flags as they were; a flag that was lost here would let the
        // next attempt to close drop the edits without asking.
        EXPECT_EQ(Applications().Modified, c.editApplications);
        EXPECT_EQ(Restrictions().Modified, c.editRestrictions);
      }
    }
  }
}

TEST_F(MainWindowStart, CtrlXInAnEditFieldRunsExitAndCutsNothing) {
  // Known text on the clipboard makes a cut visible, because it would be replaced by the text of
  // the field.
  QApplication::clipboard()->setText(QStringLiteral("before"));
  Open();
  // The unsaved pair makes Exit ask, and the question is the sign that Exit ran. The answer No
  // keeps the window open, so the second field can be tried in the same window.
  AddPair("a", "1");
  for (QLineEdit* field : {&NameEdit(), &ValueEdit()}) {
    SCOPED_TRACE(field->objectName().toStdString());
    messages.shown.clear();
    messages.answers = {MsgAnswer::No};
    field->setText(QStringLiteral("some text"));
    field->setFocus(Qt::OtherFocusReason);
    // A cut takes the selected text. With nothing selected it would change neither the field nor
    // the clipboard, and the test would prove nothing.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(messages.Texts(), (Lines{kCloseQuestion})) << "Ctrl+X ran Exit";
    EXPECT_EQ(field->text(), QStringLiteral("some text")) << "and did not cut";
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_TRUE(Window().isVisible());
  }
}

TEST_F(MainWindowStart, EnterInAFieldPressesAddToList) {
  Open();
  Type(NameEdit(), "edit");
  Type(ValueEdit(), "vi");
  // No button is clicked here: the key goes to the Value field, and the pair is added because "Add
  // to List" is the default button.
  QTest::keyClick(&ValueEdit(), Qt::Key_Return);
  EXPECT_EQ(ListedLines(), (Lines{"EDIT=VI"}));
  EXPECT_TRUE(NameEdit().hasFocus());
}

}  // namespace
}  // namespace ostrel::testing
