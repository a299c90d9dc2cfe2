// The list and the fields for keyboard and screen-reader users: type-ahead in the focused list,
// typed as keys, and what the accessibility layer (QAccessible) reads of lines, selection and
// fields.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleTableInterface>
#include <QLabel>
#include <QTest>

#include <string>

#include "tests/support/ManyApplicationLines.h"
#include "tests/ui/MainFormTest.h"

namespace ostrel::testing {
namespace {

// The line selected in the list, or "" for none.
std::string SelectedLine(QListView& list) {
  const QModelIndexList selected = list.selectionModel()->selectedIndexes();
  if (selected.size() != 1) return {};
  return selected.front().data().toString().toStdString();
}

class MainListKeysTest : public MainFormTest {
 protected:
  QListView& OpenWithLines(int count) {
    Open();
    Window().Editor().Shown().Assign(ManyApplicationLines(count));
    QListView& list = ListBox();
    list.setFocus(Qt::TabFocusReason);
    return list;
  }
};

TEST_F(MainListKeysTest, TypingSelectsTheFirstLineThatBeginsWithTheKeys) {
  QListView& list = OpenWithLines(100000);
  QTest::keyClicks(&list, "zz");
  EXPECT_EQ(SelectedLine(list), "ZZZAPP=C:\\Z\\ZZZAPP.EXE") << "among 100k lines";
  EXPECT_EQ(list.currentIndex().row(), list.model()->rowCount() - 1);

  QTest::qWait(1100);  // a pause starts a new search
  QTest::keyClicks(&list, "ALPI");
  EXPECT_EQ(SelectedLine(list), "alpine=2") << "letter case ignored";
  QTest::qWait(1100);
  QTest::keyClicks(&list, "app0999");
  EXPECT_EQ(SelectedLine(list), "APP099900=C:\\APPS\\APP99900.EXE");
  QTest::keyClicks(&list, "q");
  EXPECT_EQ(SelectedLine(list), "APP099900=C:\\APPS\\APP99900.EXE") << "nothing begins with it";
}

TEST_F(MainListKeysTest, OneLetterAgainAndAgainStepsThroughItsLines) {
  QListView& list = OpenWithLines(3);
  QTest::keyClicks(&list, "a");
  EXPECT_EQ(SelectedLine(list), "Alpha=1");
  QTest::keyClicks(&list, "a");
  EXPECT_EQ(SelectedLine(list), "alpine=2");
  QTest::keyClicks(&list, "a");
  EXPECT_EQ(SelectedLine(list), "APP000000=C:\\APPS\\APP0.EXE");
  QTest::keyClicks(&list, "aaa");
  EXPECT_EQ(SelectedLine(list), "Alpha=1") << "round to the first";
}

TEST_F(MainListKeysTest, ScreenReadersReadTheLinesTheSelectionAndTheCount) {
  QListView& list = OpenWithLines(2);
  QTest::keyClicks(&list, "zz");
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&list);
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->role(), QAccessible::List);
  QAccessibleTableInterface* table = access->tableInterface();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rowCount(), 6);
  ASSERT_EQ(access->childCount(), 6);
  const char* lines[] = {"Alpha=1", "alpine=2", "APP000000=C:\\APPS\\APP0.EXE",
                         "APP000001=C:\\APPS\\APP1.EXE", "ZEBRA=C:\\Z\\ZEBRA.EXE",
                         "ZZZAPP=C:\\Z\\ZZZAPP.EXE"};
  for (int row = 0; row < 6; ++row) {
    SCOPED_TRACE(row);
    QAccessibleInterface* line = access->child(row);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(QAccessible::Name).toStdString(), lines[row]);
    EXPECT_EQ(line->state().selected, row == 5);
  }
  const QList<QAccessibleInterface*> selected = table->selectedCells();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected.front()->text(QAccessible::Name).toStdString(), "ZZZAPP=C:\\Z\\ZZZAPP.EXE");
}

TEST_F(MainFormTest, TheFieldsAreNamedByTheirLabels) {
  Open();
  struct Field {
    QLineEdit* edit;
    const char* label;
    const char* name;
  };
  for (const Field& field : {Field{&NameEdit(), "StaticText1", "Name"},
                             Field{&ValueEdit(), "StaticText2", "Value"}}) {
    SCOPED_TRACE(field.name);
    EXPECT_EQ(Find<QLabel>(field.label).buddy(), field.edit);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(field.edit);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::EditableText);
    EXPECT_EQ(access->text(QAccessible::Name).toStdString(), field.name);
  }
}

}  // namespace
}  // namespace ostrel::testing
