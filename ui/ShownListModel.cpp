#include "ui/ShownListModel.h"

#include <QSize>
#include <QString>

#include "core/shownlist/ShownLineText.h"
#include "ui/ProgramText.h"

namespace ostrel {

ShownListModel::ShownListModel(ShownList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list) {
  list_.SetObserver(this);
}

ShownListModel::~ShownListModel() { list_.SetObserver(nullptr); }

int ShownListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : list_.Count();
}

QVariant ShownListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= list_.Count()) return {};
  switch (role) {
    case Qt::DisplayRole:
      // The beginning of a very long line: more than any row can show, and it can be laid out.
      return ToQt(ShownLineText(list_.Line(index.row())));
    case Qt::SizeHintRole:
      // The list view stretches rows across its width; only the height counts.
      return QSize(1, kRowHeight);
    default: return {};
  }
}

void ShownListModel::ShownListAboutToReset() { beginResetModel(); }
void ShownListModel::ShownListReset() { endResetModel(); }
void ShownListModel::ShownListAboutToInsert(int row) { beginInsertRows(QModelIndex(), row, row); }
void ShownListModel::ShownListInserted(int /*row*/) { endInsertRows(); }
void ShownListModel::ShownListAboutToRemove(int row) { beginRemoveRows(QModelIndex(), row, row); }
void ShownListModel::ShownListRemoved(int /*row*/) { endRemoveRows(); }

}  // namespace ostrel
