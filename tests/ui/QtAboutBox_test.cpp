// The program's About box on a real QMessageBox: its caption, its plain text with CR line
// breaks, the window's icon and one OK button.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/WhileModal.h"
#include "ui/QtAboutBox.h"

namespace ostrel::testing {
namespace {

// Shows the About box over an owner window that has a blue icon and compares what the user would
// see. Show blocks while the box is up, so the first callback copies the caption, text, format,
// icon state and button labels into locals and then closes the box with Return; the expectations
// run on those copies afterwards.
TEST(QtAboutBox, ShowsTheCaptionThePlainTextAndOneOk) {
  QWidget owner;
  QPixmap pixels(16, 16);
  pixels.fill(Qt::blue);
  owner.setWindowIcon(QIcon(pixels));
  QtAboutBox about(&owner);
  QString caption;
  QString text;
  Qt::TextFormat format = Qt::AutoText;
  std::vector<QString> buttons;
  bool hasIcon = false;
  WhileModal(
      [&](QWidget& window) {
        auto* box = qobject_cast<QMessageBox*>(&window);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        hasIcon = !box->iconPixmap().isNull();
        for (QAbstractButton* button : box->buttons()) buttons.push_back(button->text());
        QTest::keyClick(box, Qt::Key_Return);
      },
      [&] {
        about.Show("About", "OstrelAdmin\rVersion <1.0>");
        return 0;
      });
  EXPECT_EQ(caption, QStringLiteral("About"));
  EXPECT_EQ(text, QStringLiteral("OstrelAdmin\nVersion <1.0>"));
  EXPECT_EQ(format, Qt::PlainText) << "the text is never read as markup";
  EXPECT_TRUE(hasIcon);
  ASSERT_EQ(buttons.size(), 1U);
  // Removes the mnemonic mark from the copied label first, so that both "&OK" and "OK" pass.
  EXPECT_EQ(buttons[0].remove(QLatin1Char('&')), QStringLiteral("OK"));
}

}  // namespace
}  // namespace ostrel::testing
