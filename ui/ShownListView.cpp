#include "ui/ShownListView.h"

#include <QAccessible>
#include <QItemSelectionModel>
#include <QModelIndex>

#include <chrono>

#include "ui/ProgramText.h"
#include "ui/ShownListAccessible.h"
#include "ui/ShownListModel.h"

namespace ostrel {

ShownListView::ShownListView(QWidget* parent) : QListView(parent) {
  // The accessibility layer shows the list as a table, once for every such list.
  static const bool accessibleAsTable = [] {
    QAccessible::installFactory(&ShownListAccessible::Factory);
    return true;
  }();
  (void)accessibleAsTable;
  clock_.start();
}

void ShownListView::keyboardSearch(const QString& search) {
  const auto* shown = qobject_cast<const ShownListModel*>(model());
  if (shown == nullptr) {
    QListView::keyboardSearch(search);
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
  const int row = typeAhead_.Type(shown->List(), FromQt(search), selected ? current.row() : -1,
                                  std::chrono::milliseconds(clock_.elapsed()));
  if (row < 0) return;
  const QModelIndex found = model()->index(row, 0);
  selectionModel()->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect);
  scrollTo(found);
  // A screen reader speaks the line that gets the focus; the line that already had it, only
  // now selected, is told as getting it anew.
  if (found == current && !selected && hasFocus()) {
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
  }
}

}  // namespace ostrel
