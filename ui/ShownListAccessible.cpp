/*
 * Presents a ShownListView to assistive tools as a one-column table. Factory makes the table
 * object, and cellAt creates a line object the first time a row is asked for, registers it with
 * QAccessible and remembers its id in lines_. A line object stores only the view and its row, and
 * reads text, place and state from the view at each call. Because a stored row means nothing once
 * lines move, a model change discards all line objects, as does the table's destruction. Selection
 * requests go through the view's own selection model, so the view and the table agree.
 */
#include "ui/ShownListAccessible.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QModelIndex>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QWindow>

#include <utility>

#include "ui/ShownListView.h"

namespace ostrel {
namespace {

// One line of the list: a cell of the table's one column.
class ShownLineAccessible final : public QAccessibleInterface,
                                  public QAccessibleTableCellInterface {
 public:
  ShownLineAccessible(QAbstractItemView* view, int row) : view_(view), row_(row) {}

  bool isValid() const override {
    // A tool may still hold this object after the view is destroyed, which turns view_ null, or
    // after the list has shrunk below this row.
    return view_ != nullptr && view_->model() != nullptr && row_ < view_->model()->rowCount();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    // QAccessible returns the interface already cached for the view, which is what lets
    // indexOfChild compare a line's parent with its own address.
    return QAccessible::queryAccessibleInterface(view_);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QString text(QAccessible::Text type) const override {
    if (!isValid() || (type != QAccessible::Name && type != QAccessible::Value)) return {};
    return Index().data().toString();
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!isValid()) return {};
    const QRect place = view_->visualRect(Index());
    // visualRect is relative to the viewport, while accessibility works in screen coordinates;
    // only the corner needs mapping, as the size stays the same.
    return QRect(view_->viewport()->mapToGlobal(place.topLeft()), place.size());
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) return state;
    state.selectable = true;
    state.focusable = true;
    state.selected = isSelected();
    state.focused = view_->hasFocus() && view_->currentIndex().row() == row_;
    // A row scrolled out of sight is still a valid line and is only flagged invisible.
    state.invisible = !view_->viewport()->rect().intersects(view_->visualRect(Index()));
    return state;
  }
  // Without this cast tableCellInterface() would give null, and the table's indexOfChild could not
  // learn the row.
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TableCellInterface
               ? static_cast<QAccessibleTableCellInterface*>(this)
               : nullptr;
  }

  bool isSelected() const override {
    return isValid() && view_->selectionModel() != nullptr &&
           view_->selectionModel()->isSelected(Index());
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return 0; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  // Callers check isValid() first, since the view and its model are used here unchecked.
  QModelIndex Index() const { return view_->model()->index(row_, 0); }

  QPointer<QAbstractItemView> view_;
  int row_;
};

}  // namespace

ShownListAccessible::ShownListAccessible(QAbstractItemView* view)
    : QAccessibleWidget(view, QAccessible::Table) {}

// The line objects belong to QAccessible's registry and would outlive the table if not deleted
// here.
ShownListAccessible::~ShownListAccessible() { ForgetLines(); }

QAccessibleInterface* ShownListAccessible::Factory(const QString& className, QObject* object) {
  // Qt calls a factory with the names of an object's base classes too, so only the exact class
  // name is accepted.
  if (className != QLatin1String(ShownListView::staticMetaObject.className())) return nullptr;
  auto* view = qobject_cast<ShownListView*>(object);
  return view == nullptr ? nullptr : new ShownListAccessible(view);
}

QAbstractItemView& ShownListAccessible::View() const {
  return *static_cast<QAbstractItemView*>(widget());
}

void ShownListAccessible::ForgetLines() {
  // Deleting by id both removes the registry entry and destroys the object. The ids in lines_ are
  // dead afterwards, hence the clear.
  for (const QAccessible::Id id : std::as_const(lines_)) QAccessible::deleteAccessibleInterface(id);
  lines_.clear();
}

void* ShownListAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

int ShownListAccessible::rowCount() const {
  return View().model() == nullptr ? 0 : View().model()->rowCount();
}

int ShownListAccessible::childCount() const { return rowCount(); }

QAccessibleInterface* ShownListAccessible::child(int index) const { return cellAt(index, 0); }

// Repeated requests for a row return the same object until the lines change, so a tool can
// recognise it again. A row or column out of range gives null.
QAccessibleInterface* ShownListAccessible::cellAt(int row, int column) const {
  if (column != 0 || row < 0 || row >= rowCount()) return nullptr;
  if (const auto known = lines_.constFind(row); known != lines_.constEnd())
    return QAccessible::accessibleInterface(*known);
  QAccessibleInterface* line = new ShownLineAccessible(&View(), row);
  // Registration hands the object to QAccessible; from here on it may be freed only through its
  // id.
  lines_.insert(row, QAccessible::registerAccessibleInterface(line));
  return line;
}

int ShownListAccessible::indexOfChild(const QAccessibleInterface* child) const {
  // The parent check rejects cells of other tables, whose row numbers would be meaningless here.
  if (child == nullptr || child->role() != QAccessible::Cell || child->parent() != this) return -1;
  // The interface is ours: its table cell knows its row.
  auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
  return cell == nullptr ? -1 : cell->rowIndex();
}

QAccessibleInterface* ShownListAccessible::childAt(int x, int y) const {
  // The point arrives in screen coordinates, whereas indexAt expects viewport ones. A point beside
  // or below the lines gives an invalid index and so no child.
  const QModelIndex index = View().indexAt(View().viewport()->mapFromGlobal(QPoint(x, y)));
  return index.isValid() ? cellAt(index.row(), 0) : nullptr;
}

QAccessibleInterface* ShownListAccessible::focusChild() const {
  const QModelIndex current = View().currentIndex();
  return current.isValid() ? cellAt(current.row(), 0) : nullptr;
}

QList<int> ShownListAccessible::selectedRows() const {
  QList<int> rows;
  // A view without a model may have no selection model, and then reports no selected rows.
  if (const QItemSelectionModel* selection = View().selectionModel(); selection != nullptr)
    for (const QModelIndex& index : selection->selectedRows()) rows.append(index.row());
  return rows;
}

int ShownListAccessible::selectedRowCount() const {
  return static_cast<int>(selectedRows().size());
}

int ShownListAccessible::selectedCellCount() const { return selectedRowCount(); }

QList<QAccessibleInterface*> ShownListAccessible::selectedCells() const {
  QList<QAccessibleInterface*> cells;
  for (const int row : selectedRows()) cells.append(cellAt(row, 0));
  return cells;
}

bool ShownListAccessible::isRowSelected(int row) const { return selectedRows().contains(row); }

bool ShownListAccessible::selectRow(int row) {
  // A row that passes the range check implies a model, because rowCount() is 0 without one; the
  // selection model needs its own check.
  if (row < 0 || row >= rowCount() || View().selectionModel() == nullptr) return false;
  // Moves the current line as well as the selection, and drops the former selection, as a
  // single-selection list requires.
  View().selectionModel()->setCurrentIndex(View().model()->index(row, 0),
                                           QItemSelectionModel::ClearAndSelect);
  return true;
}

bool ShownListAccessible::unselectRow(int row) {
  // Also covers a missing selection model, for which no row counts as selected. The current line
  // stays where it is.
  if (!isRowSelected(row)) return false;
  View().selectionModel()->select(View().model()->index(row, 0), QItemSelectionModel::Deselect);
  return true;
}

// Lines come and go: the rows of the objects handed out no longer hold.
void ShownListAccessible::modelChange(QAccessibleTableModelChangeEvent*) { ForgetLines(); }

}  // namespace ostrel
