#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace ostrel::testing {

// Answering the real modal windows (message boxes, file dialogs) that a command opens one after
// the other.

using Act = std::function<void(QWidget&)>;

// Each answer is posted to the event loop rather than given at once, so that a modal window
// which an answer opens in its turn (the question before replacing a file) is answered too.

// Runs `run`, answering the modal windows it opens, one after the other, with `acts`. Fails
// the test (and closes the window) when a modal window waits for more than a few seconds.
inline void AnsweringModals(std::deque<Act> acts, const std::function<void()>& run) {
  QWidget* handled = nullptr;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "a modal window was left open";
      if (modal != nullptr) modal->close();
      return;
    }
    if (modal == nullptr || modal == handled || !modal->isVisible() || acts.empty()) return;
    handled = modal;
    Act act = std::move(acts.front());
    acts.pop_front();
    act(*modal);
  });
  poll.start();
  run();
  poll.stop();
  EXPECT_TRUE(acts.empty()) << acts.size() << " modal windows never came";
}

// Presses the button reading `text` in a message box.
inline Act Press(const char* text) {
  return [text](QWidget& box) {
    for (QPushButton* button : box.findChildren<QPushButton*>()) {
      if (button->text() == QString::fromLatin1(text)) {
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        return;
      }
    }
    std::string buttons;
    for (QPushButton* button : box.findChildren<QPushButton*>())
      buttons += " [" + button->text().toStdString() + "]";
    ADD_FAILURE() << "no button " << text << " in " << box.windowTitle().toStdString() << ":"
                  << buttons;
    box.close();
  };
}

// Types `path` into a file dialog's name field and presses Enter.
inline Act ChooseFile(std::string path, std::string expectedTitle) {
  return [path, expectedTitle](QWidget& window) {
    auto* dialog = qobject_cast<QFileDialog*>(&window);
    if (dialog == nullptr) {
      ADD_FAILURE() << "expected a file dialog, got " << window.windowTitle().toStdString();
      window.close();
      return;
    }
    EXPECT_EQ(dialog->windowTitle().toStdString(), expectedTitle);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(path));
    QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
  };
}

}  // namespace ostrel::testing
