#pragma once

#include <QElapsedTimer>
#include <QListView>
#include <QString>

#include "core/shownlist/TypeAhead.h"

namespace ostrel {

// The main window's list: a list view whose type-ahead is the shown list's own (TypeAhead over
// ShownList::FindPrefix), which finds a line in logarithmic time where the view's own search
// would ask the model for row after row. Over any other model it searches as a list view does.
class ShownListView final : public QListView {
  Q_OBJECT

 public:
  explicit ShownListView(QWidget* parent = nullptr);

  void keyboardSearch(const QString& search) override;

 private:
  TypeAhead typeAhead_;
  QElapsedTimer clock_;
};

}  // namespace ostrel
