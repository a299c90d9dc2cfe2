// The main window's list against Qt's list view of rows of one height, side by side over the same
// lines at the window's size: keys move to the same rows, the same rows come into sight, a click
// picks the same row, a change of the lines leaves the same scroll range, and the lines look the
// same.
#include <QApplication>
#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/shownlist/ShownList.h"
#include "ui/ShownListModel.h"
#include "ui/ShownListView.h"

namespace ostrel::testing {
namespace {

StringList NumberedLines(int count) {
  StringList lines;
  for (int row = 0; row < count; ++row) {
    char name[16];
    std::snprintf(name, sizeof name, "APP%05d=X", row);
    lines.push_back(name);
  }
  return lines;
}

// Both views over one model in one window, each in the form's frame and size (540 by 264, a
// panel of 2).
class ShownListViewAgainstListView : public ::testing::Test {
 protected:
  void Show(int lines) {
    list.Assign(NumberedLines(lines));
    for (QAbstractItemView* view : Views()) {
      view->setFrameShape(QFrame::Panel);
      view->setFrameShadow(QFrame::Sunken);
      view->setLineWidth(2);
      view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      view->setSelectionBehavior(QAbstractItemView::SelectRows);
      view->setEditTriggers(QAbstractItemView::NoEditTriggers);
      view->setModel(&model);
      view->setGeometry(view == &ours ? 0 : 550, 0, 540, 264);
    }
    qts.setUniformItemSizes(true);
    qts.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QApplication::processEvents();
  }
  std::vector<QAbstractItemView*> Views() { return {&ours, &qts}; }
  // Row of the current line, and the top row in sight, of each view.
  static std::pair<int, int> Place(QAbstractItemView& view) {
    return {view.currentIndex().row(), view.verticalScrollBar()->value()};
  }
  // Each view gets the focus and the key, as when it is the window's focus.
  void Key(Qt::Key key) {
    for (QAbstractItemView* view : Views()) {
      view->setFocus();
      QTest::keyClick(view, key);
    }
  }
  void Current(int row) {
    ours.setCurrentIndex(model.index(row, 0));
    qts.setCurrentIndex(model.index(row, 0));
  }

  ShownList list;
  ShownListModel model{list};
  QWidget window;
  ShownListView& ours = *new ShownListView(&window);
  QListView& qts = *new QListView(&window);
};

TEST_F(ShownListViewAgainstListView, KeysMoveToTheSameRowsAndScrollTheSameWay) {
  struct Case {
    const char* what;
    int lines;
    int from;  // -1: no current line yet
    std::vector<Qt::Key> keys;
  };
  const Case cases[] = {
      {"down from nothing", 100, -1, {Qt::Key_Down}},
      {"down and up", 100, 0, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}},
      {"up at the top", 100, 0, {Qt::Key_Up}},
      {"down at the end", 100, 99, {Qt::Key_Down}},
      {"down past the page", 100, 0, std::vector<Qt::Key>(25, Qt::Key_Down)},
      {"page down twice", 100, 0, {Qt::Key_PageDown, Qt::Key_PageDown}},
      {"page up from the middle", 100, 50, {Qt::Key_PageUp}},
      {"page up near the top", 100, 5, {Qt::Key_PageUp}},
      {"page down near the end", 100, 90, {Qt::Key_PageDown}},
      {"end then home", 100, 3, {Qt::Key_End, Qt::Key_Home}},
      {"end", 100, 3, {Qt::Key_End}},
      {"left and right", 100, 7, {Qt::Key_Left, Qt::Key_Right}},
      {"fewer lines than a page", 5, 1, {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_End}},
      {"a page and one", 21, 0, {Qt::Key_End}},
  };
  for (const Case& c : cases) {
    Show(c.lines);
    if (c.from >= 0) Current(c.from);
    for (const Qt::Key key : c.keys) {
      Key(key);
      ASSERT_EQ(Place(ours), Place(qts)) << c.what;
    }
    EXPECT_EQ(ours.selectionModel()->selectedRows(), qts.selectionModel()->selectedRows())
        << c.what;
    EXPECT_EQ(ours.verticalScrollBar()->maximum(), qts.verticalScrollBar()->maximum()) << c.what;
    if (c.lines > 20) {  // with fewer lines nothing scrolls, and the list view's page is theirs
      EXPECT_EQ(ours.verticalScrollBar()->pageStep(), qts.verticalScrollBar()->pageStep())
          << c.what;
    }
  }
}

TEST_F(ShownListViewAgainstListView, PlacesAndPicksTheSameRowsWhereverScrolled) {
  Show(1000);
  for (const int top : {0, 1, 500, 980}) {
    ours.verticalScrollBar()->setValue(top);
    qts.verticalScrollBar()->setValue(top);
    for (const int row : {top, top + 1, top + 19})
      EXPECT_EQ(ours.visualRect(model.index(row, 0)), qts.visualRect(model.index(row, 0)))
          << top << " " << row;
    for (const QPoint at : {QPoint(0, 0), QPoint(10, 12), QPoint(10, 13), QPoint(535, 259),
                            QPoint(10, -1), QPoint(-1, 5), QPoint(536, 5)})
      EXPECT_EQ(ours.indexAt(at), qts.indexAt(at)) << top << " " << at.x() << "," << at.y();
  }
  ours.verticalScrollBar()->setValue(500);
  qts.verticalScrollBar()->setValue(500);
  QTest::mouseClick(ours.viewport(), Qt::LeftButton, {}, QPoint(30, 3 * 13 + 6));
  QTest::mouseClick(qts.viewport(), Qt::LeftButton, {}, QPoint(30, 3 * 13 + 6));
  EXPECT_EQ(Place(ours), Place(qts));
  EXPECT_EQ(ours.currentIndex().row(), 503);
}

// After each change and one turn of the event loop, as after a tab switch: the same range, the
// same top row, and the scroll bar shown or hidden alike.
TEST_F(ShownListViewAgainstListView, ChangesOfTheLinesLeaveTheSameScrollRange) {
  Show(100);
  Current(99);
  ours.scrollTo(model.index(99, 0));
  qts.scrollTo(model.index(99, 0));
  auto expectSameScrolling = [&](const char* what) {
    QApplication::processEvents();
    EXPECT_EQ(ours.verticalScrollBar()->maximum(), qts.verticalScrollBar()->maximum()) << what;
    EXPECT_EQ(Place(ours), Place(qts)) << what;
    EXPECT_EQ(ours.verticalScrollBar()->isVisible(), qts.verticalScrollBar()->isVisible())
        << what;
  };
  for (int removed = 0; removed < 85; ++removed) list.Remove(0);
  expectSameScrolling("fewer lines than a page");
  list.Assign(NumberedLines(3000));
  expectSameScrolling("many lines");
  list.Clear();
  expectSameScrolling("none");
  EXPECT_FALSE(ours.verticalScrollBar()->isVisible());
  EXPECT_FALSE(ours.indexAt(QPoint(10, 5)).isValid());
  list.Assign(NumberedLines(3000));
  expectSameScrolling("many lines again");
  EXPECT_TRUE(ours.verticalScrollBar()->isVisible());
  for (const char* line : {"ZZ1=A", "ZZ2=B", "ZZ3=C"}) list.Add(line);
  for (QAbstractItemView* view : Views()) {
    view->scrollTo(model.index(list.Count() - 1, 0));  // before the event loop turns
  }
  EXPECT_EQ(ours.verticalScrollBar()->value(), qts.verticalScrollBar()->value());
  EXPECT_EQ(ours.verticalScrollBar()->value(), 3003 - 20);
}

TEST_F(ShownListViewAgainstListView, PaintsTheSameLinesAsTheListViewWithAndWithoutTheFocus) {
  Show(100);
  for (const bool focused : {false, true}) {
    for (QAbstractItemView* view : Views()) {
      view->verticalScrollBar()->setValue(40);
      view->setCurrentIndex(model.index(42, 0));
    }
    std::vector<QImage> images;
    for (QAbstractItemView* view : Views()) {
      if (focused)
        view->setFocus();
      else
        view->clearFocus();
      images.push_back(view->viewport()->grab().toImage());
    }
    EXPECT_EQ(images[0], images[1]) << (focused ? "focused" : "not focused");
    EXPECT_NE(images[0].pixelColor(images[0].width() - 4, 2 * 13 + 6),
              images[0].pixelColor(images[0].width() - 4, 3 * 13 + 6))
        << "the selected line is highlighted";
  }
}

}  // namespace
}  // namespace ostrel::testing
