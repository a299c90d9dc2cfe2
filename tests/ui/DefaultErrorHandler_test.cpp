// The handler of failures that no handler of their own catches: its real box.
#include "ui/DefaultErrorHandler.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors/ConfigError.h"
#include "tests/ui/WhileModal.h"
#include "ui/MessageBoxWindow.h"

namespace ostrel::testing {
namespace {

TEST(DefaultErrorHandler, ShowsTheFailureInAnErrorBoxWithOk) {
  DefaultErrorHandler handler;
  QString caption;
  QString text;
  std::vector<QString> buttons;
  QImage icon;
  QImage critical;
  // The first function gets the open box and the second opens it. HandleException returns only
  // after the box is dismissed, so whatever is checked later is copied out while the box still
  // exists.
  WhileModal(
      [&](QWidget& window) {
        auto* box = qobject_cast<MessageBoxWindow*>(&window);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->TextLabel().text();
        for (QPushButton* button : box->findChildren<QPushButton*>())
          buttons.push_back(button->text());
        icon = box->findChild<QLabel*>(QStringLiteral("MessageIcon"))->pixmap().toImage();
        // The expected icon is drawn from the box's own style at that style's size, so that the
        // two images can be compared pixel by pixel.
        const int size = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
        critical = box->style()
                       ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, box)
                       .pixmap(size, size)
                       .toImage();
        // Return activates the default button, which ends the modal call.
        QTest::keyClick(box, Qt::Key_Return);
      },
      [&] {
        // The carriage return should be shown as a line break, and a full stop added at the end.
        handler.HandleException(RegistryError("Error reading key\rAccess denied"));
        return 0;
      });
  EXPECT_EQ(caption, QStringLiteral("OstrelAdmin"));
  EXPECT_EQ(text, QStringLiteral("Error reading key\nAccess denied."));
  EXPECT_EQ(buttons, std::vector<QString>{QStringLiteral("OK")});
  EXPECT_EQ(icon, critical);
}

TEST(DefaultErrorHandler, EscAndTheCloseBoxDismissTheBox) {
  const std::function<void(QWidget&)> ways[] = {
      [](QWidget& box) { QTest::keyClick(&box, Qt::Key_Escape); },
      [](QWidget& box) { box.windowHandle()->close(); },
  };
  // Nothing is asserted about the box here; the test passes when HandleException returns after
  // each way of closing.
  for (const auto& way : ways) {
    DefaultErrorHandler handler;
    WhileModal(way, [&] {
      handler.HandleException(std::runtime_error("boom"));
      // The value has no meaning in this test.
      return 0;
    });
  }
}

}  // namespace
}  // namespace ostrel::testing
