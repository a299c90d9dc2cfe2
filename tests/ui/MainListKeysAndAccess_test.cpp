// The list and the fields for keyboard and screen-reader users: type-ahead in the focused list,
// typed as keys, and what the accessibility layer (QAccessible) reads of lines, selection and
// fields.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleTableInterface>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ManyApplicationLines.h"
#include "core/pairs/DataSets.h"
#include "tests/ui/MainFormTest.h"

namespace ostrel::testing {
namespace {

// The line selected in the list, or "" for none.
std::string SelectedLine(QAbstractItemView& list) {
  // The list has one column, so one selected line gives one index. Several selected lines also
  // return "", which lets a comparison with a line's text fail instead of picking one of them.
  const QModelIndexList selected = list.selectionModel()->selectedIndexes();
  if (selected.size() != 1) return {};
  return selected.front().data().toString().toStdString();
}

class MainListKeysTest : public MainFormTest {
 protected:
  // Opens the window and puts the lines straight into the shown list, without the fields or the
  // registry. `count` is the number of numbered APP lines; four fixed ones surround them, so a
  // count of 2 gives 6 rows. The list gets the focus because the keys are meant for it, and the
  // reference holds until the window is replaced.
  QAbstractItemView& OpenWithLines(int count) {
    Open();
    Window().Editor().Shown().Assign(ManyApplicationLines(count));
    QAbstractItemView& list = ListBox();
    list.setFocus(Qt::TabFocusReason);
    return list;
  }
};

TEST_F(MainListKeysTest, TypingSelectsTheFirstLineThatBeginsWithTheKeys) {
  QAbstractItemView& list = OpenWithLines(100000);
  QTest::keyClicks(&list, "zz");
  EXPECT_EQ(SelectedLine(list), "ZZZAPP=C:\\Z\\ZZZAPP.EXE") << "among 100k lines";
  // The match is the very last row, so the search had to get past all the numbered lines.
  EXPECT_EQ(list.currentIndex().row(), list.model()->rowCount() - 1);

  QTest::qWait(1100);  // a pause starts a new search
  QTest::keyClicks(&list, "ALPI");
  EXPECT_EQ(SelectedLine(list), "alpine=2") << "letter case ignored";
  QTest::qWait(1100);
  QTest::keyClicks(&list, "app0999");
  // The numbers have six digits, so "app0999" fits APP099900 to APP099999, and the first of these
  // is selected.
  EXPECT_EQ(SelectedLine(list), "APP099900=C:\\APPS\\APP99900.EXE");
  // No pause comes before this key, so it extends the search to "app0999q". With no match the
  // selection has to stay where it was.
  QTest::keyClicks(&list, "q");
  EXPECT_EQ(SelectedLine(list), "APP099900=C:\\APPS\\APP99900.EXE") << "nothing begins with it";
}

// The same letter repeated without a pause steps to the next line that begins with it; it is not
// taken as the longer prefix "aa", which no line here has.
TEST_F(MainListKeysTest, OneLetterAgainAndAgainStepsThroughItsLines) {
  QAbstractItemView& list = OpenWithLines(3);
  QTest::keyClicks(&list, "a");
  EXPECT_EQ(SelectedLine(list), "Alpha=1");
  QTest::keyClicks(&list, "a");
  EXPECT_EQ(SelectedLine(list), "alpine=2");
  QTest::keyClicks(&list, "a");
  EXPECT_EQ(SelectedLine(list), "APP000000=C:\\APPS\\APP0.EXE");
  // From APP000000 the three keys go to APP000001, then APP000002, then past the two Z lines and
  // round to Alpha.
  QTest::keyClicks(&list, "aaa");
  EXPECT_EQ(SelectedLine(list), "Alpha=1") << "round to the first";
}

TEST_F(MainListKeysTest, TypingAnAccentedLetterReachesItsLinePastPlainOnes) {
  Open();
  Window().Editor().Shown().Assign(AccentedBehindPlainLines());
  QAbstractItemView& list = ListBox();
  list.setFocus(Qt::TabFocusReason);
  // QTest types ASCII only: the key comes as the keyboard sends it.
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("\xC3\xA9"));
  // sendEvent delivers the key before it returns, so the event can live on the stack and the
  // selection can be read at once.
  QApplication::sendEvent(&list, &key);
  // The key carries the small letter and the line begins with the capital one, so letter case has
  // to be ignored beyond ASCII too.
  EXPECT_EQ(SelectedLine(list), "\xC3\x89Z=1");
}

TEST_F(MainListKeysTest, ScreenReadersReadTheLinesTheSelectionAndTheCount) {
  QAbstractItemView& list = OpenWithLines(2);
  // Selects the last of the six lines, row 5, which the state, focus and selection checks below
  // rely on.
  QTest::keyClicks(&list, "zz");
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&list);
  ASSERT_NE(access, nullptr);
  // A table of one column, which a screen reader counts by its rows, not line by line.
  EXPECT_EQ(access->role(), QAccessible::Table);
  QAccessibleTableInterface* table = access->tableInterface();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rowCount(), 6);
  ASSERT_EQ(access->childCount(), 6);
  const char* lines[] = {"Alpha=1",
                         "alpine=2",
                         "APP000000=C:\\APPS\\APP0.EXE",
                         "APP000001=C:\\APPS\\APP1.EXE",
                         "ZEBRA=C:\\Z\\ZEBRA.EXE",
                         "ZZZAPP=C:\\Z\\ZZZAPP.EXE"};
  for (int row = 0; row < 6; ++row) {
    SCOPED_TRACE(row);
    QAccessibleInterface* line = access->child(row);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(QAccessible::Name).toStdString(), lines[row]);
    EXPECT_EQ(line->state().selected, row == 5);
    // Parent and index are checked as well as the child, since a screen reader also moves upwards
    // and sideways from a line.
    EXPECT_EQ(line->parent(), access);
    EXPECT_EQ(access->indexOfChild(line), row);
    EXPECT_EQ(line->tableCellInterface()->rowIndex(), row);
  }
  // Rows run from 0 to 5, so 6 is the first index past the end and must give no interface.
  EXPECT_EQ(access->child(6), nullptr);
  // This compares pointers, so asking twice for the same line must give the same interface object.
  EXPECT_EQ(access->focusChild(), access->child(5));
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
  for (const Field& field :
       {Field{&NameEdit(), "StaticText1", "Name"}, Field{&ValueEdit(), "StaticText2", "Value"}}) {
    SCOPED_TRACE(field.name);
    // The buddy link is what lets the label's access key move the focus to the field.
    EXPECT_EQ(Find<QLabel>(field.label).buddy(), field.edit);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(field.edit);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::EditableText);
    // The label's text holds an "&" for its access key; the name read aloud must come without it.
    EXPECT_EQ(access->text(QAccessible::Name).toStdString(), field.name);
  }
}

// What a screen reader finds walking down from the window, as it does: every control with its
// role and its name, each at its place in its parent's children.
TEST_F(MainFormTest, TheWholeWindowIsInTheAccessibilityTree) {
  Open();
  std::vector<std::pair<QAccessible::Role, std::string>> found;
  // A lambda cannot call itself by name, so it is handed to itself as `self`. The return type is
  // void because ASSERT needs a plain return, and a failed ASSERT ends just the branch it is in.
  auto walk = [&](auto& self, QAccessibleInterface* node, int depth) -> void {
    // The depth limit ends the walk if the tree should ever lead back into itself.
    ASSERT_LT(depth, 12);
    // The node is recorded before the table check, so the list itself is found although its lines
    // are not visited.
    found.emplace_back(node->role(), node->text(QAccessible::Name).toStdString());
    if (node->role() == QAccessible::Table) return;  // its lines are read by the list's test
    for (int i = 0; i < node->childCount(); ++i) {
      QAccessibleInterface* child = node->child(i);
      ASSERT_NE(child, nullptr);
      EXPECT_EQ(node->indexOfChild(child), i) << child->text(QAccessible::Name).toStdString();
      EXPECT_EQ(child->parent(), node) << child->text(QAccessible::Name).toStdString();
      self(self, child, depth + 1);
    }
  };
  walk(walk, QAccessible::queryAccessibleInterface(&Window()), 0);
  // Role and name must match in the same node. Order and additional nodes don't matter, so a new
  // control does not break the test until it is added to the expected ones.
  auto has = [&](QAccessible::Role role, const std::string& name) {
    return std::find(found.begin(), found.end(), std::pair{role, name}) != found.end();
  };
  const std::pair<QAccessible::Role, std::string> expected[] = {
      {QAccessible::MenuBar, ""},
      {QAccessible::MenuItem, "Program"},
      {QAccessible::MenuItem, "Data"},
      {QAccessible::MenuItem, "Tools"},
      {QAccessible::PageTabList, "Applications"},
      {QAccessible::PageTab, "Applications"},
      {QAccessible::PageTab, "Restrictions"},
      {QAccessible::Client, "Applications"},  // the page
      {QAccessible::Table, "Applications"},   // the list
      {QAccessible::StaticText, "Name"},
      {QAccessible::EditableText, "Name"},
      {QAccessible::StaticText, "Value"},
      {QAccessible::EditableText, "Value"},
      {QAccessible::Button, "Add to List"},
      {QAccessible::Button, "Delete from List"},
      {QAccessible::Button, "Load from Registry"},
      {QAccessible::Button, "Save to Registry"},
      {QAccessible::Button, "Browse"},
  };
  for (const auto& [role, name] : expected) EXPECT_TRUE(has(role, name)) << role << " " << name;

  // The page and the list take their names from the current tab, so both must follow when it
  // changes.
  ClickTab(kRestrictionsIndex);
  for (QWidget* named : {&Find<QWidget>("TabPage"), static_cast<QWidget*>(&ListBox())}) {
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(named);
    EXPECT_EQ(access->text(QAccessible::Name).toStdString(), "Restrictions");
  }
}

}  // namespace
}  // namespace ostrel::testing
