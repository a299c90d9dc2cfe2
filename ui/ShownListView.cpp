/*
 * Draws a flat list of equally high rows and finds their places by arithmetic alone, so the cost
 * of painting or hit testing depends on the rows in sight and not on the length of the list. The
 * vertical scroll bar's value is the number of the top row; RowHeight turns it into a pixel
 * offset, from which RowsBetween and visualRect convert between pixels and rows. Hence the scroll
 * range must follow each change of the row count before rows are painted. Typed keys go to a
 * type-ahead search over the ShownList, and focus and selection changes are reported to the
 * accessibility layer.
 */
#include "ui/ShownListView.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QHoverEvent>
#include <QItemSelectionModel>
#include <QModelIndex>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVariant>

#include <algorithm>
#include <chrono>

#include "ui/ProgramText.h"
#include "ui/ShownListAccessible.h"
#include "ui/ShownListModel.h"

namespace ostrel {

ShownListView::ShownListView(QWidget* parent) : QAbstractItemView(parent) {
  // The accessibility layer shows the list as a table, once for every such list.
  static const bool accessibleAsTable = [] {
    QAccessible::installFactory(&ShownListAccessible::Factory);
    return true;
  }();
  (void)accessibleAsTable;
  setSelectionMode(SingleSelection);
  // Makes one scroll bar step one row, which TopRow and SetScrollRange rely on.
  setVerticalScrollMode(ScrollPerItem);
  // Never restarted: keyboardSearch passes the elapsed time as the moment of each key.
  clock_.start();
}

int ShownListView::RowCount() const {
  return model() == nullptr ? 0 : model()->rowCount(rootIndex());
}

// Measures the first row and applies it to all. The result is at least 1, even for an empty list,
// because callers divide by it.
int ShownListView::RowHeight() const {
  const QModelIndex first = Row(0);
  if (!first.isValid()) return 1;
  // The height the model gives, which the item delegate takes as it is; else the delegate's.
  const QVariant hint = first.data(Qt::SizeHintRole);
  return std::max(1, hint.isValid() ? hint.toSize().height() : sizeHintForIndex(first).height());
}

int ShownListView::TopRow() const { return verticalScrollBar()->value(); }

int ShownListView::verticalOffset() const { return TopRow() * RowHeight(); }

QModelIndex ShownListView::Row(int row) const {
  return model() == nullptr ? QModelIndex() : model()->index(row, 0, rootIndex());
}

// Gives the first and last row touched by a band of viewport pixels, both inclusive; first > last
// means none. With 13-pixel rows and top row 2 the offset is 26, so pixels 0 to 29 give 26 / 13 =
// 2 and 55 / 13 = 4, rows 2 to 4.
std::pair<int, int> ShownListView::RowsBetween(int top, int bottom) const {
  const int height = RowHeight();
  const int offset = verticalOffset();
  // Integer division rounds towards zero, so a band just above row 0 would otherwise count as
  // touching it.
  if (bottom + offset < 0) return {0, -1};
  return {std::max(0, top + offset) / height, std::min(RowCount() - 1, (bottom + offset) / height)};
}

// The rectangle is not clipped: a row above the viewport gets a negative top. An index of another
// model, parent or column gets an empty one.
QRect ShownListView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() ||
      index.column() != 0)
    return {};
  const int height = RowHeight();
  return {0, index.row() * height - verticalOffset(), viewport()->width(), height};
}

QModelIndex ShownListView::indexAt(const QPoint& point) const {
  if (point.x() < 0 || point.x() >= viewport()->width()) return {};
  // Below the last row, first exceeds last, and the result is an invalid index.
  const auto [first, last] = RowsBetween(point.y(), point.y());
  return first <= last ? Row(first) : QModelIndex();
}

void ShownListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!visualRect(index).isValid()) return;
  const int row = index.row();
  // Counts whole rows only. In a viewport of 100 pixels with 13-pixel rows that is 7; with top row
  // 5, rows 5 to 11 are whole, and EnsureVisible for row 12 sets the top to 12 - 7 + 1 = 6.
  const int shown = std::max(1, viewport()->height() / RowHeight());
  int top = TopRow();
  switch (hint) {
    case EnsureVisible:
      if (row < top)
        top = row;
      else if (row >= top + shown)
        top = row - shown + 1;
      break;
    case PositionAtTop: top = row; break;
    case PositionAtBottom: top = row - shown + 1; break;
    case PositionAtCenter: top = row - shown / 2; break;
  }
  // The scroll bar clamps the value to its range, so a negative or too large top needs no check
  // above.
  verticalScrollBar()->setValue(top);
}

QModelIndex ShownListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const int count = RowCount();
  if (count == 0) return {};
  const QModelIndex current = currentIndex();
  // With no current row, whichever key was pressed leads to the first row.
  if (!current.isValid()) return Row(0);
  // A page is a viewport less one pixel line, as in a list view: one row stays in sight.
  const int page = std::max(1, (viewport()->height() - 1) / RowHeight());
  const int row = current.row();
  switch (action) {
    case MoveUp:
    case MovePrevious: return Row(std::max(0, row - 1));
    case MoveDown:
    case MoveNext: return Row(std::min(count - 1, row + 1));
    // In a viewport of 91 pixels with 13-pixel rows, page is 90 / 13 = 6 although 7 rows fit.
    case MovePageUp: return Row(std::max(0, row - page));
    case MovePageDown: return Row(std::min(count - 1, row + page));
    case MoveHome: return Row(0);
    case MoveEnd: return Row(count - 1);
    case MoveLeft:
    case MoveRight: break;
  }
  return current;
}

void ShownListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  if (selectionModel() == nullptr) return;
  // A rectangle dragged upwards or leftwards has negative extents; normalising puts its top above
  // its bottom.
  const QRect area = rect.normalized();
  QItemSelection selection;
  if (area.right() >= 0 && area.left() < viewport()->width()) {
    const auto [first, last] = RowsBetween(area.top(), area.bottom());
    if (first <= last) selection.select(Row(first), Row(last));
  }
  // Applied even when empty, so that a clearing command on the space below the lines deselects.
  selectionModel()->select(selection, command);
}

QRegion ShownListView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  // Limits each range to the rows in sight; a long selection then costs one rectangle instead of
  // one per row.
  const auto [top, bottom] = RowsBetween(0, viewport()->height() - 1);
  for (const QItemSelectionRange& range : selection) {
    if (!range.isValid() || range.parent() != rootIndex() || range.left() > 0) continue;
    const int first = std::max(range.top(), top);
    const int last = std::min(range.bottom(), bottom);
    if (first <= last)
      region += visualRect(Row(first)).united(visualRect(Row(last)));
  }
  return region;
}

// The row count is a parameter because the model still counts the leaving rows when a removal is
// announced. For 100 rows with 7 shown the range is 0 to 93, so the last position shows rows 93 to
// 99; a list that fits gets 0 to 0.
void ShownListView::SetScrollRange(int rows) {
  const int shown = std::max(1, viewport()->height() / RowHeight());
  verticalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setPageStep(shown);
  verticalScrollBar()->setRange(0, std::max(0, rows - shown));
  horizontalScrollBar()->setRange(0, 0);
}

void ShownListView::updateGeometries() {
  SetScrollRange(RowCount());
  QAbstractItemView::updateGeometries();
}

// The scroll bar follows each change of the lines at once (it shows or hides itself after it),
// and the rows are painted anew.
void ShownListView::reset() {
  QAbstractItemView::reset();
  SetScrollRange(RowCount());
}

// The distances passed in are scroll bar steps, that is rows and not pixels, so the viewport is
// repainted rather than shifted by them.
void ShownListView::scrollContentsBy(int, int) { viewport()->update(); }

void ShownListView::rowsInserted(const QModelIndex& parent, int start, int end) {
  if (parent == rootIndex()) {
    // By now the model already counts the new rows.
    SetScrollRange(RowCount());
    viewport()->update();
  }
  QAbstractItemView::rowsInserted(parent, start, end);
}

void ShownListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  if (parent == rootIndex()) {
    // Both ends are inclusive: removing rows 3 to 4 of 10 leaves 10 - (4 - 3 + 1) = 8.
    SetScrollRange(RowCount() - (end - start + 1));
    viewport()->update();
  }
  QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
}

void ShownListView::initViewItemOption(QStyleOptionViewItem* option) const {
  QAbstractItemView::initViewItemOption(option);
  // Without an icon size set on the view, the style's size for list views applies.
  if (!iconSize().isValid()) {
    const int side = style()->pixelMetric(QStyle::PM_ListViewIconSize, nullptr, this);
    option->decorationSize = QSize(side, side);
  }
  option->decorationPosition = QStyleOptionViewItem::Left;
  option->viewItemPosition = QStyleOptionViewItem::OnlyOne;
}

bool ShownListView::viewportEvent(QEvent* event) {
  QModelIndex hover = hover_;
  switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
      hover = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
      break;
    case QEvent::HoverLeave:
    case QEvent::Leave: hover = QModelIndex(); break;
    default: break;
  }
  // Only the row left and the row entered change their look, so just these are repainted; an
  // invalid index has an empty rectangle and repaints nothing.
  if (hover != hover_) {
    viewport()->update(visualRect(hover_));
    viewport()->update(visualRect(hover));
    hover_ = hover;
  }
  return QAbstractItemView::viewportEvent(event);
}

void ShownListView::paintEvent(QPaintEvent* event) {
  if (model() == nullptr || itemDelegate() == nullptr) return;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  QPainter painter(viewport());
  const QModelIndex current = currentIndex();
  const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
  // One option object serves all rows, so each row starts again from this state; otherwise a
  // selected or focused row would pass its flags on to the next.
  const QStyle::State state = option.state;
  const bool enabled = state.testFlag(QStyle::State_Enabled);
  // Only rows that touch the area to be repainted are drawn.
  const auto [first, last] = RowsBetween(event->rect().top(), event->rect().bottom());
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = Row(row);
    option.rect = visualRect(index);
    option.state = state;
    if (selectionModel() != nullptr && selectionModel()->isSelected(index))
      option.state |= QStyle::State_Selected;
    // In a disabled view the rows keep the disabled look, whatever their own flags say.
    if (enabled) {
      const bool rowEnabled = model()->flags(index).testFlag(Qt::ItemIsEnabled);
      option.state.setFlag(QStyle::State_Enabled, rowEnabled);
      option.palette.setCurrentColorGroup(rowEnabled ? QPalette::Normal : QPalette::Disabled);
    }
    if (focus && index == current) option.state |= QStyle::State_HasFocus;
    option.state.setFlag(QStyle::State_MouseOver, index == hover_);
    itemDelegateForIndex(index)->paint(&painter, option, index);
  }
}

void ShownListView::TellAccessibility(QAccessible::Event type, const QModelIndex& index) {
  if (!QAccessible::isActive() || !index.isValid()) return;
  QAccessibleEvent event(this, type);
  // The child number is the row, matching how ShownListAccessible::child numbers its lines.
  event.setChild(index.row());
  QAccessible::updateAccessibility(&event);
}

// A screen reader hears of the line that gets the focus and of the lines selected and
// deselected, each by its row.
void ShownListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (hasFocus()) TellAccessibility(QAccessible::Focus, current);
  QAbstractItemView::currentChanged(current, previous);
}

void ShownListView::selectionChanged(const QItemSelection& selected,
                                     const QItemSelection& deselected) {
  // value(0) gives an invalid index for an empty list, and TellAccessibility ignores that. One
  // index is enough with single selection.
  TellAccessibility(QAccessible::SelectionAdd, selected.indexes().value(0));
  TellAccessibility(QAccessible::SelectionRemove, deselected.indexes().value(0));
  QAbstractItemView::selectionChanged(selected, deselected);
}

void ShownListView::keyboardSearch(const QString& search) {
  const auto* shown = qobject_cast<const ShownListModel*>(model());
  // The type-ahead reads the ShownList directly, so any other model gets Qt's own search.
  if (shown == nullptr) {
    QAbstractItemView::keyboardSearch(search);
    return;
  }
  if (search.isEmpty()) {
    typeAhead_.Reset();
    return;
  }
  // The view makes the first row current when it gets the focus, selected or not: a search
  // starts after the selected line, from the top when none is.
  const QModelIndex current = currentIndex();
  const bool selected = current.isValid() && selectionModel()->isSelected(current);
  // Passing -1 makes the search begin at the top.
  const int row = typeAhead_.Type(shown->List(), FromQt(search), selected ? current.row() : -1,
                                  std::chrono::milliseconds(clock_.elapsed()));
  // Without a match the current line and the selection stay as they were.
  if (row < 0) return;
  const QModelIndex found = model()->index(row, 0);
  selectionModel()->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect);
  scrollTo(found);
  // A screen reader speaks the line that gets the focus; the line that already had it, only
  // now selected, is told as getting it anew.
  if (found == current && !selected && hasFocus()) TellAccessibility(QAccessible::Focus, found);
}

}  // namespace ostrel
