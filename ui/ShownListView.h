#pragma once

#include <QAbstractItemView>
#include <QAccessible>
#include <QElapsedTimer>
#include <QPersistentModelIndex>
#include <QString>

#include <utility>

#include "core/editor/TypeAhead.h"

namespace ostrel {

// The main window's list: one column of rows of one height, the rows laid out by arithmetic
// (row times height), so that a new model, a reset or a change of the number of rows costs the
// same at a million lines as at ten; a list view lays out every row anew each time. The height is
// that of the first row. It scrolls by whole rows (the scroll bar's value is the top row), keys
// move as in a list view, and its type-ahead is the shown list's own (TypeAhead over
// ShownList::FindPrefix), which finds a line in logarithmic time where a view's own search would
// ask the model for row after row. Over any other model it searches as an item view does.
class ShownListView final : public QAbstractItemView {
  Q_OBJECT

 public:
  explicit ShownListView(QWidget* parent = nullptr);

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  void keyboardSearch(const QString& search) override;
  void reset() override;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override { return 0; }
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex&) const override { return false; }
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void initViewItemOption(QStyleOptionViewItem* option) const override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected,
                        const QItemSelection& deselected) override;

 private:
  int RowCount() const;
  int RowHeight() const;
  int TopRow() const;
  // The scroll bar's range and page for `rows` lines.
  void SetScrollRange(int rows);
  // The rows of the viewport's pixel lines `top` to `bottom`, clipped to the rows there are;
  // first > last when there are none.
  std::pair<int, int> RowsBetween(int top, int bottom) const;
  QModelIndex Row(int row) const;
  // The accessibility layer hears `event` for the line of `index`, when it listens.
  void TellAccessibility(QAccessible::Event event, const QModelIndex& index);

  QPersistentModelIndex hover_;  // the line under the mouse, which a style may paint apart
  TypeAhead typeAhead_;
  QElapsedTimer clock_;
};

}  // namespace ostrel
