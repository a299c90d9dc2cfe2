// The list model over the shown list: every change of the list reaches the view in the order
// Qt's model rules demand, and rows read back as the list holds them.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSize>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/pairs/PairOps.h"
#include "core/shownlist/ShownList.h"
#include "core/shownlist/ShownListPairs.h"
#include "ui/ShownListModel.h"

namespace ostrel::testing {
namespace {

std::vector<std::string> Rows(const ShownListModel& model) {
  std::vector<std::string> rows;
  for (int row = 0; row < model.rowCount(); ++row)
    rows.push_back(model.index(row, 0).data().toString().toStdString());
  return rows;
}

TEST(ShownListModel, FollowsEveryKindOfChangeUnderTheModelTester) {
  ShownList list;
  ShownListModel model(list);
  // Fails the test through Qt's warnings on any broken model rule, as the changes happen.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

  list.Assign({"b=2", "A=1", "c=3"});
  EXPECT_EQ(Rows(model), (std::vector<std::string>{"A=1", "b=2", "c=3"}));
  EXPECT_EQ(reset.count(), 1);

  SetPairValue(list, "B", "20");  // replaces b=2, which keeps its place
  SetPairValue(list, "aa", "x");  // sorts in after A=1
  EXPECT_EQ(Rows(model), (std::vector<std::string>{"A=1", "aa=x", "B=20", "c=3"}));
  EXPECT_GE(inserted.count(), 1);

  list.Remove(0);
  SetPairValue(list, "c", "");
  EXPECT_EQ(Rows(model), (std::vector<std::string>{"aa=x", "B=20"}));
  EXPECT_GE(removed.count(), 2);

  list.Clear();
  EXPECT_EQ(model.rowCount(), 0);
}

TEST(ShownListModel, GivesEveryRowTheSameHeightAndReadsOnlyValidRows) {
  ShownList list;
  list.Assign({"caf\xc3\xa9=1", "Z=2"});
  ShownListModel model(list);
  EXPECT_EQ(model.index(0, 0).data(Qt::SizeHintRole).toSize().height(), 13);
  EXPECT_EQ(model.index(1, 0).data(Qt::SizeHintRole).toSize().height(), 13);
  EXPECT_EQ(model.index(0, 0).data().toString(), QString::fromUtf8("caf\xc3\xa9=1"));
  EXPECT_FALSE(model.index(2, 0).isValid());
  EXPECT_FALSE(model.data(model.index(0, 0).siblingAtRow(5)).isValid());
}

TEST(ShownListModel, StopsFollowingTheListWhenDestroyed) {
  ShownList list;
  {
    ShownListModel model(list);
    list.Add("A=1");
  }
  list.Add("B=2");  // must not reach the destroyed model
  EXPECT_EQ(list.Count(), 2);
}

}  // namespace
}  // namespace ostrel::testing
