#pragma once

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTabBar>
#include <QTest>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/pairs/DataSets.h"
#include "core/pairs/StringList.h"
#include "tests/support/EditorStandIns.h"
#include "tests/support/FaultInjectingStore.h"
#include "tests/support/RegistryContents.h"
#include "tests/support/TempSqliteStore.h"
#include "ui/Main.h"

namespace ostrel::testing {

// Types `text` at the cursor of `field` as key presses; QTest types ASCII only, so text beyond it
// is inserted as an input method would.
inline void TypeKeys(QLineEdit& field, const std::string& text) {
  const QString typed = QString::fromStdString(text);
  bool ascii = true;
  for (QChar c : typed) ascii = ascii && c.unicode() < 128;
  if (ascii)
    QTest::keyClicks(&field, typed);
  else
    field.insert(typed);
}

// The real main window on the offscreen platform, over a real SQLite store in a temporary file
// (through the fault-injecting store, which passes everything on until told otherwise), with
// its dialogs answered by the test. Controls are found by their names, clicked and typed into
// with QTest.
class MainFormTest : public ::testing::Test, public EditorStandIns {
 public:
  ~MainFormTest() override {
    if (window_) {
      // Leave without the close question: the tests are done with the window.
      window_->hide();
      window_.reset();
    }
  }

  // Creates the window (which loads both data sets), shows it and waits until it is active.
  TMainForm& Open() {
    window_ = std::make_unique<TMainForm>(Services(store, std::chrono::milliseconds(1)));
    window_->show();
    window_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    return *window_;
  }

  TMainForm& Window() { return *window_; }

  template <typename Widget>
  Widget& Find(const char* name) {
    auto* widget = window_->findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) ADD_FAILURE() << "no control " << name;
    return *widget;
  }
  QLineEdit& NameEdit() { return Find<QLineEdit>("NameEdit"); }
  QLineEdit& ValueEdit() { return Find<QLineEdit>("ValueEdit"); }
  QAbstractItemView& ListBox() { return Find<QAbstractItemView>("ListBox"); }
  QTabBar& TabControl() { return Find<QTabBar>("TabControl"); }
  QPushButton& Button(const char* name) { return Find<QPushButton>(name); }
  QAction& Action(const char* name) { return Find<QAction>(name); }

  // Types `text` into `field`, replacing what it held.
  void Type(QLineEdit& field, const std::string& text) {
    field.setFocus(Qt::TabFocusReason);
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Delete);
    TypeKeys(field, text);
  }
  void Click(const char* button) { QTest::mouseClick(&Button(button), Qt::LeftButton); }
  void Trigger(const char* action) { Action(action).trigger(); }

  // Types a pair into the fields and presses "Add to List".
  void AddPair(const std::string& name, const std::string& value) {
    Type(NameEdit(), name);
    Type(ValueEdit(), value);
    Click("AddButton");
  }

  // Clicks the line at `row` of the list.
  void ClickRow(int row) {
    QAbstractItemView& list = ListBox();
    const QModelIndex index = list.model()->index(row, 0);
    list.scrollTo(index);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
  }
  void DoubleClickRow(int row) {
    QAbstractItemView& list = ListBox();
    const QModelIndex index = list.model()->index(row, 0);
    list.scrollTo(index);
    const QPoint at = list.visualRect(index).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
  }

  // Clicks the tab `index`.
  void ClickTab(int index) {
    QTabBar& tabs = TabControl();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(index).center());
  }

  // The lines as the list view shows them, top to bottom.
  std::vector<std::string> ListedLines() {
    std::vector<std::string> lines;
    const QAbstractItemModel* model = ListBox().model();
    for (int row = 0; row < model->rowCount(); ++row)
      lines.push_back(model->index(row, 0).data().toString().toStdString());
    return lines;
  }

  const DataRec& Applications() { return window_->Editor().DataSets()[kApplicationsIndex]; }
  const DataRec& Restrictions() { return window_->Editor().DataSets()[kRestrictionsIndex]; }

  TempSqliteStore registry;
  FaultInjectingStore store{registry.Store()};

 private:
  std::unique_ptr<TMainForm> window_;
};

}  // namespace ostrel::testing
