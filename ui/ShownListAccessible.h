#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QString>

class QAbstractItemView;
class QObject;

namespace ostrel {

// The main window's list as the accessibility layer shows it: a table of one column whose rows
// are the lines. A screen reader asks a table for its number of rows; of a list it would ask
// every line for its role to count them, which at a million lines keeps it busy for minutes.
// Only the lines asked for get an accessible object, and they go with any change of the lines.
class ShownListAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit ShownListAccessible(QAbstractItemView* view);
  ~ShownListAccessible() override;

  // For QAccessible::installFactory: the object of a ShownListView, else nullptr.
  static QAccessibleInterface* Factory(const QString& className, QObject* object);

  void* interface_cast(QAccessible::InterfaceType type) override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

  // QAccessibleTableInterface
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override;
  int selectedCellCount() const override;
  QList<QAccessibleInterface*> selectedCells() const override;
  QString columnDescription(int) const override { return {}; }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override;
  int columnCount() const override { return 1; }
  int rowCount() const override;
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override;
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int row) const override;
  bool selectRow(int row) override;
  bool selectColumn(int) override { return false; }
  bool unselectRow(int row) override;
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent* event) override;

 private:
  QAbstractItemView& View() const;
  void ForgetLines();

  mutable QHash<int, QAccessible::Id> lines_;  // row: the accessible object of its line
};

}  // namespace ostrel
