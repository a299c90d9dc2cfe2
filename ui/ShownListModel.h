#pragma once

#include <QAbstractListModel>

#include "core/shownlist/ShownList.h"

namespace ostrel {

// The shown list as Qt's list view reads it: one row per line, every row of the same height.
// It follows every change of the list, so a view never reads a row that is gone; nothing is
// done for rows the view does not ask for.
class ShownListModel final : public QAbstractListModel, private ShownListObserver {
  Q_OBJECT

 public:
  // The height of every row, in pixels.
  static constexpr int kRowHeight = 13;

  // Follows `list` until destroyed; `list` must outlive it.
  explicit ShownListModel(ShownList& list, QObject* parent = nullptr);
  ~ShownListModel() override;

  // The list shown.
  const ShownList& List() const { return list_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  void ShownListAboutToReset() override;
  void ShownListReset() override;
  void ShownListAboutToInsert(int row) override;
  void ShownListInserted(int row) override;
  void ShownListAboutToRemove(int row) override;
  void ShownListRemoved(int row) override;

  ShownList& list_;
};

}  // namespace ostrel
