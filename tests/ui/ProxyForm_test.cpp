// The proxy dialog, shown modally on the offscreen platform over a real SQLite store in a
// temporary file.
#include "ui/ProxyFormUnit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/pairs/DataSets.h"
#include "tests/support/FaultInjectingStore.h"
#include "tests/support/RecordingMessageDialog.h"
#include "tests/support/RegistryContents.h"
#include "tests/support/TempSqliteStore.h"
#include "tests/ui/WhileModal.h"

namespace ostrel::testing {
namespace {

// Records what reaches the boundary instead of showing it.
class RecordingErrorHandler final : public ErrorHandler {
 public:
  // The exception's message is copied and nothing is rethrown, so an empty texts after a test
  // shows that no exception arrived here.
  void HandleException(const std::exception& failure) override { texts.push_back(failure.what()); }
  std::vector<std::string> texts;
};

// The "proxy" value as stored, or nullopt when there is none.
std::optional<StoredValue> StoredProxy(RegistryStore& store) {
  return ReadValue(store, kProductKeyPath, "proxy");
}

// findChild searches the whole widget tree below the form and matches on type as well as object
// name. A control with the right name but another class therefore ends in the throw too, and
// callers get a reference they need not check.
template <typename T>
T& Child(QWidget& form, const char* name) {
  T* child = form.findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) throw std::runtime_error(std::string("no control ") + name);
  return *child;
}

QLineEdit& Edit(QWidget& form) { return Child<QLineEdit>(form, "ProxyEdit"); }
QPushButton& Button(QWidget& form, const char* name) { return Child<QPushButton>(form, name); }

// A user's doing while the dialog is up.
using Act = std::function<void(QWidget&)>;

// The act keeps only the pointer, so the text has to outlive it; the callers pass string literals.
// Because selectAll runs before the typing, the first character replaces what the field held: with
// "stored.example.com:80" in it, typing "edited.example.com:8080" leaves just the new text.
Act TypeText(const char* text) {
  return [text](QWidget& form) {
    Edit(form).setFocus();
    Edit(form).selectAll();
    QTest::keyClicks(&Edit(form), QString::fromLatin1(text));
  };
}
// The target is looked up when the act runs, not when it is built. After TypeText the focus is in
// the edit field, so the key goes there as it would for a user; the form itself gets the key only
// when no widget has the focus.
Act Press(Qt::Key key) {
  return [key](QWidget& form) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
    QTest::keyClick(target, key);
  };
}
// The button is searched for at the time of the click, and with no position given the click lands
// on its centre.
Act Click(const char* button) {
  return [button](QWidget& form) { QTest::mouseClick(&Button(form, button), Qt::LeftButton); };
}
// Waits until the dialog has closed (a button pressed by its shortcut clicks a moment later).
void WaitClosed(QWidget& form) {
  // qWaitFor goes on processing events while it polls, which is what lets a delayed click arrive.
  // If the dialog stays open, the wait ends at its default timeout and the expectation fails.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }));
}

// The controls as the dialog shows them: kind, place, text and font.
void CheckControls(QWidget& form) {
  const struct {
    const char* name;
    const char* kind;
    QRect geometry;
    QString text;
  } controls[] = {
      {"StaticText1", "QLabel", {7, 7, 30, 17}, "&Proxy"},
      {"ProxyEdit", "QLineEdit", {46, 5, 306, 21}, ""},
      {"Explanation",
       "QLabel",
       {7, 33, 345, 59},
       "Enter proxy (example: proxy.example.com:8080).\nLeave blank to cause ostrel to try to "
       "automatically determine it's proxy settings from the Windows Internet Settings."},
      {"NoProxyButton", "QPushButton", {7, 104, 60, 20}, "&No Proxy"},
      {"HelpButton", "QPushButton", {78, 104, 61, 20}, "&Help"},
      {"SaveCLoseButton", "QPushButton", {195, 104, 85, 20}, "&Save && Close"},
      {"Cancel", "QPushButton", {293, 104, 60, 20}, "&Cancel"},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    // Fetching the control as a plain QWidget lets one loop serve labels, edits and buttons. The
    // className comparison then pins down the class, and the text is read as a property because
    // QWidget has no text method of its own.
    QWidget& control = Child<QWidget>(form, c.name);
    EXPECT_STREQ(control.metaObject()->className(), c.kind);
    EXPECT_EQ(control.geometry(), c.geometry);
    EXPECT_EQ(control.property("text").toString(), c.text);
    EXPECT_EQ(control.font().pixelSize(), 10);
    // A child counts as visible only while its window is shown too, so this function has to run as
    // an act while the dialog is up.
    EXPECT_TRUE(control.isVisible());
  }
  // The default button is the one that Return triggers from the edit field, which the saving tests
  // rely on.
  EXPECT_TRUE(Button(form, "SaveCLoseButton").isDefault());
  // The explanation fits its fixed box.
  const QLabel& explanation = Child<QLabel>(form, "Explanation");
  EXPECT_EQ(explanation.textFormat(), Qt::PlainText);
  // 345 and 59 are the width and height of the Explanation box in the table above. The wrapped
  // text may need at most that height, or its last line would be cut off.
  EXPECT_LE(explanation.heightForWidth(345), 59);
}

// Holds the recorders that the form reports to, a count of help requests and the form itself. A
// test obtains a form with Form, plays acts on it with ShowAndDo, and then looks at the store, the
// recorders and the field.
class ProxyFormTest : public TempStoreTest {
 protected:
  // The fixture keeps a single form, and a further call destroys it before building the next one.
  // A reference from an earlier call must not be used after that.
  TProxyForm& Form(RegistryStore& store) {
    form_.reset();
    form_.emplace(store, messages, errors, [this] { ++helpShown; });
    return *form_;
  }
  TProxyForm& Form() { return Form(registry.Store()); }

  // Shows `form` modally, does `acts` in order, and waits until it closes.
  int ShowAndDo(TProxyForm& form, const std::vector<Act>& acts) {
    // The first callback plays the acts on the open window and the second blocks in exec, whose
    // result is returned. The last act has to close the dialog, since WaitClosed follows it and
    // fails otherwise.
    return WhileModal(
        [&](QWidget& window) {
          for (const Act& act : acts) act(window);
          WaitClosed(window);
        },
        [&] { return form.exec(); });
  }

  RecordingMessageDialog messages;
  RecordingErrorHandler errors;
  int helpShown = 0;

 private:
  // Declared last so that it is destroyed first, while the recorders and the counter it uses still
  // exist.
  std::optional<TProxyForm> form_;
};

TEST_F(ProxyFormTest, FieldStartsWithTheStoredValue) {
  // The form is not shown in this test: the field must be filled by construction alone. That is
  // why a second form is built after PutValues.
  EXPECT_EQ(Edit(Form()).text(), "") << "no value";
  PutValues(registry.Store(), kProductKeyPath, {StringValue("proxy", "proxy.example.com:8080")});
  EXPECT_EQ(Edit(Form()).text(), "proxy.example.com:8080");
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(errors.texts.empty());
}

TEST_F(ProxyFormTest, SaveAndCloseStoresTheFieldAsItIs) {
  // An empty field is expected to be stored as an empty string, which is different from having no
  // value: the comparison below would fail on nullopt. Spaces around the text must survive as
  // typed.
  const struct {
    const char* what;
    std::vector<Act> acts;
    std::string stored;
  } cases[] = {
      {"empty field", {Click("SaveCLoseButton")}, ""},
      {"host and port, Enter",
       {TypeText("proxy.example.com:3128"), Press(Qt::Key_Return)},
       "proxy.example.com:3128"},
      {"No Proxy, then Save", {Click("NoProxyButton"), Click("SaveCLoseButton")}, "noproxy"},
      {"No Proxy replaces what was typed",
       {TypeText("old:1"), Click("NoProxyButton"), Click("SaveCLoseButton")},
       "noproxy"},
      {"Enter right away", {Press(Qt::Key_Return)}, ""},
      {"keypad Enter in the field", {TypeText("k:1"), Press(Qt::Key_Enter)}, "k:1"},
      {"untrimmed", {TypeText("  spaced:8080 "), Click("SaveCLoseButton")}, "  spaced:8080 "},
      {"cleared field", {TypeText("x"), Press(Qt::Key_Backspace), Click("SaveCLoseButton")}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without a stored value, and so with an empty field. Without this, "Enter
    // right away" would open with the "noproxy" saved by the case before it and store that again
    // instead of "".
    DeleteTree(registry.Store(), kProductKeyPath);
    TProxyForm& form = Form();
    EXPECT_EQ(ShowAndDo(form, c.acts), QDialog::Accepted);
    EXPECT_EQ(StoredProxy(registry.Store()), StringValue("proxy", c.stored));
    // The form object outlives its showing, so the field can still be read after the dialog has
    // closed.
    EXPECT_EQ(Edit(form).text(), QString::fromStdString(c.stored));
  }
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(errors.texts.empty());
}

TEST_F(ProxyFormTest, NoProxyOnlyFillsTheField) {
  TProxyForm& form = Form();
  bool stillOpen = false;
  WhileModal(
      [&](QWidget& window) {
        Click("NoProxyButton")(window);
        // Visibility and the store are checked between the two clicks, because after Cancel a
        // closed dialog would no longer show whether No Proxy had closed it or written anything.
        stillOpen = window.isVisible();
        EXPECT_FALSE(StoredProxy(registry.Store()).has_value());
        Click("Cancel")(window);
      },
      [&] { return form.exec(); });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(Edit(form).text(), "noproxy");
  // Stricter than a missing value: not even the key may have been created.
  EXPECT_FALSE(KeyExists(registry.Store(), kProductKeyPath));
}

TEST_F(ProxyFormTest, CancelWritesNothingAndKeepsTheTextForTheNextShowing) {
  const struct {
    const char* what;
    Act close;
  } ways[] = {
      {"Cancel button", Click("Cancel")},
      {"Esc in the field", Press(Qt::Key_Escape)},
      {"Esc on a button",
       [](QWidget& form) {
         // With the focus moved off the field, Esc has to reach the dialog from a button as well.
         Button(form, "HelpButton").setFocus();
         QTest::keyClick(&Button(form, "HelpButton"), Qt::Key_Escape);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    PutValues(registry.Store(), kProductKeyPath, {StringValue("proxy", "stored.example.com:80")});
    TProxyForm& form = Form();
    EXPECT_EQ(ShowAndDo(form, {TypeText("edited.example.com:8080"), way.close}), QDialog::Rejected);
    // The field held the edited address when the dialog closed, so finding the old one here shows
    // that the edit was not written.
    EXPECT_EQ(StoredProxy(registry.Store()), StringValue("proxy", "stored.example.com:80"));

    QString shownAgain;
    // Shows the same form object a second time. The first act copies the field before Cancel
    // closes the dialog; the text must be the abandoned edit, not a fresh read of the stored
    // value.
    ShowAndDo(form, {[&](QWidget& window) { shownAgain = Edit(window).text(); }, Click("Cancel")});
    EXPECT_EQ(shownAgain, "edited.example.com:8080");
  }
  EXPECT_EQ(helpShown, 0);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ProxyFormTest, FailedWriteShowsTheErrorAndStillCloses) {
  PutValues(registry.Store(), kProductKeyPath, {StringValue("proxy", "stored.example.com:80")});
  // Wraps the real store, so the form writes through the faulty one while the test goes on reading
  // the real one directly.
  FaultInjectingStore faulty(registry.Store());
  TProxyForm& form = Form(faulty);
  // Armed after the form has been built, so that the fault is aimed at the save and not at loading
  // the field.
  faulty.FailOn(StoreOp::WriteString);
  // Supplies the answer for the one message that the failed write is expected to raise.
  messages.answers = {MsgAnswer::Ok};
  // The result is Accepted although nothing was saved: a failed write does not keep the dialog
  // open.
  EXPECT_EQ(ShowAndDo(form, {TypeText("new.example.com:8080"), Click("SaveCLoseButton")}),
            QDialog::Accepted);
  EXPECT_EQ(
      messages.Texts(),
      (std::vector<std::string>{"Error writing to registry:\rFailed to set data for 'proxy'"}));
  EXPECT_EQ(StoredProxy(registry.Store()), StringValue("proxy", "stored.example.com:80"));
  EXPECT_EQ(Edit(form).text(), "new.example.com:8080") << "the field keeps the unsaved text";
  EXPECT_TRUE(errors.texts.empty());
}

TEST_F(ProxyFormTest, HelpRunsTheHelpCommandAndKeepsTheDialogOpen) {
  TProxyForm& form = Form();
  bool stillOpen = false;
  // The middle act runs after the Help click and before Cancel, the only moment at which
  // visibility tells whether Help closed the dialog.
  ShowAndDo(form, {Click("HelpButton"), [&](QWidget& window) { stillOpen = window.isVisible(); },
                   Click("Cancel")});
  EXPECT_EQ(helpShown, 1);
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(KeyExists(registry.Store(), kProductKeyPath));
}

TEST_F(ProxyFormTest, LayoutAndTextsAsShown) {
  TProxyForm& form = Form();
  ShowAndDo(form, {[](QWidget& window) {
                     EXPECT_EQ(window.windowTitle(), "Proxy Configuration");
                     EXPECT_EQ(window.size(), QSize(358, 130));
                     // Equal minimum and maximum sizes mean that the user cannot resize the
                     // window.
                     EXPECT_EQ(window.minimumSize(), QSize(358, 130));
                     EXPECT_EQ(window.maximumSize(), QSize(358, 130));
                     const Qt::WindowFlags flags = window.windowFlags();
                     EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
                     EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
                     EXPECT_FALSE(flags.testFlag(Qt::WindowMinMaxButtonsHint));
                     EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
                     CheckControls(window);
                   },
                   Click("Cancel")});
}

TEST_F(ProxyFormTest, TabOrderAndPlaceOnTheScreen) {
  // The main window it belongs to sits in a corner; the dialog still centres on the screen.
  QWidget mainWindow;
  mainWindow.setGeometry(10, 10, 200, 150);
  mainWindow.show();
  // Built here and not through Form, because the test needs a parent window. The help command does
  // nothing, as it is not used.
  TProxyForm form(
      registry.Store(), messages, errors, [] {}, &mainWindow);
  std::vector<std::string> order;
  QPoint centre;
  QRect area;
  ShowAndDo(form, {[&](QWidget& window) {
                     centre = window.geometry().center();
                     area = window.screen()->availableGeometry();
                     Button(window, "NoProxyButton").setFocus(Qt::TabFocusReason);
                     // The name is noted before Tab is pressed, so the five stops fill the first
                     // five entries and the sixth shows that the order wraps round to
                     // NoProxyButton.
                     for (int i = 0; i < 6; ++i) {
                       order.push_back(QApplication::focusWidget()->objectName().toStdString());
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                     }
                   },
                   Click("Cancel")});
  EXPECT_EQ(order, (std::vector<std::string>{"NoProxyButton", "SaveCLoseButton", "Cancel",
                                             "HelpButton", "ProxyEdit", "NoProxyButton"}));
  // The main window's centre is at about (109, 84), so a dialog centred on its parent would miss
  // the screen's centre on any screen much larger than that window. Up to 20 pixels of difference
  // are accepted on either axis.
  EXPECT_LE(std::abs(centre.x() - area.center().x()), 20);
  EXPECT_LE(std::abs(centre.y() - area.center().y()), 20);
}

}  // namespace
}  // namespace ostrel::testing
