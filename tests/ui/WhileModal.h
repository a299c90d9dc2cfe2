#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace ostrel::testing {

// Runs `run`, which opens a modal window and waits for it (exec()), and acts on that window
// with `act` once it is up and active. Should `act` leave the window open, it is closed after a
// few seconds so that the run cannot hang, and the test fails.
template <typename Run>
auto WhileModal(std::function<void(QWidget&)> act, Run&& run) {
  bool acted = false;
  QTimer::singleShot(0, [&] {
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr) return;
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    acted = true;
    act(*window);
  });
  bool forced = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (QWidget* window = QApplication::activeModalWidget()) {
      forced = true;
      window->close();
    }
  });
  guard.start(5000);
  auto result = std::forward<Run>(run)();
  EXPECT_TRUE(acted) << "no modal window opened";
  EXPECT_FALSE(forced) << "the modal window stayed open";
  return result;
}

}  // namespace ostrel::testing
