// The real message dialog, driven while it runs modally on the offscreen platform.
#include "ui/QtMessageDialog.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/WhileModal.h"
#include "ui/MessageBoxWindow.h"

namespace ostrel::testing {
namespace {

// Runs the message dialog modally and checks its look, buttons, answers, wrapping and place on the
// screen. Show returns only once the box is closed, so a callback reaches the live window through
// Box, reads or operates it and closes it. What it reads is copied into locals, and the
// expectations on them follow after Show has returned. Box throws if the modal window is of
// another class.
MessageBoxWindow& Box(QWidget& window) {
  auto* box = qobject_cast<MessageBoxWindow*>(&window);
  if (box == nullptr) throw std::runtime_error("the modal window is no message box");
  return *box;
}

// The label must match exactly, mnemonic mark included: "&Yes" is found, "Yes" is not. The result
// is null when no button matches, so callers have to check it.
QPushButton* ButtonNamed(MessageBoxWindow& box, const QString& text) {
  for (QPushButton* button : box.Buttons())
    if (button->text() == text) return button;
  return nullptr;
}

struct LookCase {
  MsgType type;
  QString caption;
  QStyle::StandardPixmap icon;
};
// GoogleTest finds this by argument lookup and prints the caption for a parameter instead of its
// raw bytes.
void PrintTo(const LookCase& c, std::ostream* out) { *out << c.caption.toStdString(); }

class MessageDialogLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(MessageDialogLook, CaptionAndIconFollowTheType) {
  const LookCase& c = GetParam();
  QtMessageDialog dialog;
  QString caption;
  QImage shownIcon;
  QImage expectedIcon;
  bool modal = false;
  WhileModal(
      [&](QWidget& window) {
        MessageBoxWindow& box = Box(window);
        caption = box.windowTitle();
        modal = box.windowModality() == Qt::ApplicationModal;
        const auto* icon = box.findChild<QLabel*>(QStringLiteral("MessageIcon"));
        ASSERT_NE(icon, nullptr);
        shownIcon = icon->pixmap().toImage();
        // The expected picture comes from the same style and the same size metric as the running
        // box, so the comparison does not depend on which style is active.
        const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        expectedIcon =
            box.style()->standardIcon(c.icon, nullptr, &box).pixmap(size, size).toImage();
        box.reject();
      },
      [&] { return dialog.Show(c.type, "Some text", MsgButtons::OkCancel); });
  EXPECT_EQ(caption, c.caption);
  EXPECT_TRUE(modal);
  // Two null images compare equal, so without this check a missing icon could pass the comparison
  // below.
  ASSERT_FALSE(expectedIcon.isNull());
  EXPECT_EQ(shownIcon, expectedIcon);
}

INSTANTIATE_TEST_SUITE_P(
    Types, MessageDialogLook,
    ::testing::Values(LookCase{MsgType::Warning, "Warning", QStyle::SP_MessageBoxWarning},
                      LookCase{MsgType::Error, "Error", QStyle::SP_MessageBoxCritical},
                      LookCase{MsgType::Confirm, "Confirm", QStyle::SP_MessageBoxQuestion}),
    [](const ::testing::TestParamInfo<LookCase>& param) {
      // The caption becomes the end of the test's name, as in "/Warning". GoogleTest requires
      // these names to be unique and free of spaces.
      return param.param.caption.toStdString();
    });

TEST(MessageDialogButtons, ComeInTheFixedOrderLeftToRight) {
  const struct {
    MsgButtons buttons;
    std::vector<QString> texts;
  } cases[] = {
      {MsgButtons::OkCancel, {"OK", "Cancel"}},
      {MsgButtons::YesNoCancel, {"&Yes", "&No", "Cancel"}},
  };
  for (const auto& c : cases) {
    QtMessageDialog dialog;
    std::vector<QString> texts;
    std::vector<int> lefts;
    QString defaultText;
    WhileModal(
        [&](QWidget& window) {
          MessageBoxWindow& box = Box(window);
          for (QPushButton* button : box.findChildren<QPushButton*>()) {
            texts.push_back(button->text());
            // Mapped to the box's coordinates, so the positions can be compared even if the
            // buttons sit inside a nested widget.
            lefts.push_back(button->mapTo(&box, QPoint(0, 0)).x());
            if (button->isDefault()) defaultText = button->text();
          }
          box.reject();
        },
        [&] { return dialog.Show(MsgType::Confirm, "Question ?", c.buttons); });
    EXPECT_EQ(texts, c.texts);
    // is_sorted alone accepts equal neighbours such as 10, 10. Having adjacent_find find none
    // makes the order strictly increasing, so no two buttons share a left edge.
    EXPECT_TRUE(std::is_sorted(lefts.begin(), lefts.end()) &&
                std::adjacent_find(lefts.begin(), lefts.end()) == lefts.end())
        << "buttons not left to right in order";
    EXPECT_EQ(defaultText, c.texts.front());
  }
}

TEST(MessageDialogAnswers, KeysCloseBoxAndButtons) {
  const std::function<void(MessageBoxWindow&)> enter = [](MessageBoxWindow& box) {
    QTest::keyClick(&box, Qt::Key_Return);
  };
  const std::function<void(MessageBoxWindow&)> keypadEnter = [](MessageBoxWindow& box) {
    QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier);
  };
  const std::function<void(MessageBoxWindow&)> escape = [](MessageBoxWindow& box) {
    QTest::keyClick(&box, Qt::Key_Escape);
  };
  const std::function<void(MessageBoxWindow&)> closeBox = [](MessageBoxWindow& box) {
    // Closes the native window rather than the widget, the way a click on the title bar's close
    // box arrives.
    box.windowHandle()->close();
  };
  // Builds an act from a button label. The inner function returns nothing, as ASSERT_NE requires,
  // and the label pointer must stay valid until the act runs; the table passes literals.
  const auto click = [](const char* text) {
    return std::function<void(MessageBoxWindow&)>([text](MessageBoxWindow& box) {
      QPushButton* button = ButtonNamed(box, QString::fromLatin1(text));
      ASSERT_NE(button, nullptr) << text;
      QTest::mouseClick(button, Qt::LeftButton);
    });
  };
  // The same key can mean different answers: Enter gives Ok with OkCancel but Yes with
  // YesNoCancel, following the first button. Esc and the close box give Cancel in both sets.
  const struct {
    const char* what;
    MsgButtons buttons;
    std::function<void(MessageBoxWindow&)> act;
    MsgAnswer expected;
  } cases[] = {
      {"Enter", MsgButtons::OkCancel, enter, MsgAnswer::Ok},
      {"keypad Enter", MsgButtons::OkCancel, keypadEnter, MsgAnswer::Ok},
      {"Esc", MsgButtons::OkCancel, escape, MsgAnswer::Cancel},
      {"close box", MsgButtons::OkCancel, closeBox, MsgAnswer::Cancel},
      {"OK", MsgButtons::OkCancel, click("OK"), MsgAnswer::Ok},
      {"Cancel", MsgButtons::OkCancel, click("Cancel"), MsgAnswer::Cancel},
      {"Enter", MsgButtons::YesNoCancel, enter, MsgAnswer::Yes},
      {"Esc", MsgButtons::YesNoCancel, escape, MsgAnswer::Cancel},
      {"close box", MsgButtons::YesNoCancel, closeBox, MsgAnswer::Cancel},
      {"Yes", MsgButtons::YesNoCancel, click("&Yes"), MsgAnswer::Yes},
      {"No", MsgButtons::YesNoCancel, click("&No"), MsgAnswer::No},
      {"Cancel", MsgButtons::YesNoCancel, click("Cancel"), MsgAnswer::Cancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QtMessageDialog dialog;
    const MsgAnswer answer =
        WhileModal([&](QWidget& window) { c.act(Box(window)); },
                   [&] { return dialog.Show(MsgType::Confirm, "Sure ?", c.buttons); });
    EXPECT_EQ(answer, c.expected);
  }
}

TEST(MessageDialogText, CrBreaksTheLineAndMarkupStaysText) {
  // CRs are turned into line feeds one for one, so "\r\r" keeps its blank line. The last case is
  // UTF-8: the two bytes c3 a9 must show as one character.
  const struct {
    std::string text;
    QString shown;
  } cases[] = {
      {"Error writing to registry:\rFailed to create key \\SOFTWARE",
       "Error writing to registry:\nFailed to create key \\SOFTWARE"},
      {"two\r\rbreaks", "two\n\nbreaks"},
      {"<b>not bold</b> & <i>", "<b>not bold</b> & <i>"},
      {"caf\xc3\xa9", QString::fromUtf8("caf\xc3\xa9")},
  };
  for (const auto& c : cases) {
    QtMessageDialog dialog;
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    WhileModal(
        [&](QWidget& window) {
          MessageBoxWindow& box = Box(window);
          shown = box.TextLabel().text();
          format = box.TextLabel().textFormat();
          box.reject();
        },
        [&] { return dialog.Show(MsgType::Error, c.text, MsgButtons::OkCancel); });
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(format, Qt::PlainText);
  }
}

TEST(MessageDialogText, LongTextWrapsAndLongWordsShowWhole) {
  // The path ends in a single word of 75 characters (a slash, 65 letters and "/file.reg") that
  // offers no space to wrap at, while the prose below is 200 characters of short words.
  const std::string path = "Could not open /" + std::string(65, 'p') + "/file.reg";
  const std::string prose = [] {
    std::string words;
    for (int i = 0; i < 40; ++i) words += "word ";
    return words;
  }();
  for (const std::string& text : {path, prose}) {
    QtMessageDialog dialog;
    bool wraps = false;
    int labelWidth = 0;
    int widestWord = 0;
    int boxWidth = 0;
    int screenWidth = 0;
    WhileModal(
        [&](QWidget& window) {
          MessageBoxWindow& box = Box(window);
          const QLabel& label = box.TextLabel();
          wraps = label.wordWrap();
          labelWidth = label.width();
          // Measures the words in the label's own font. Wrapping at spaces cannot shorten a word,
          // so the label has to be at least as wide as the widest one to show it whole.
          for (const QString& word : label.text().split(QLatin1Char(' ')))
            widestWord = std::max(widestWord, label.fontMetrics().horizontalAdvance(word));
          boxWidth = box.width();
          screenWidth = box.screen()->availableGeometry().width();
          box.reject();
        },
        [&] { return dialog.Show(MsgType::Error, text, MsgButtons::OkCancel); });
    EXPECT_TRUE(wraps) << text;
    EXPECT_GE(labelWidth, widestWord) << text;
    // The box may grow for a long word, but not beyond the usable width of the screen.
    EXPECT_LE(boxWidth, screenWidth) << text;
  }
}

TEST(MessageDialogPlace, CentredOnTheScreenNotOnItsWindow) {
  QWidget mainWindow;
  mainWindow.setGeometry(10, 10, 200, 150);
  mainWindow.show();
  // 400 characters without a space, to check the centring of a very wide text as well as of a
  // short one.
  const std::string longLine(400, 'x');
  for (const std::string& text : {std::string("short"), longLine}) {
    QtMessageDialog dialog(&mainWindow);
    QPoint centre;
    QRect area;
    WhileModal(
        [&](QWidget& window) {
          // Read before the window is closed, together with the area of the screen it is actually
          // on. The main window sits in a corner, so centring on it would show up as a large
          // distance.
          centre = window.geometry().center();
          area = window.screen()->availableGeometry();
          window.close();
        },
        [&] { return dialog.Show(MsgType::Warning, text, MsgButtons::OkCancel); });
    EXPECT_LE(std::abs(centre.x() - area.center().x()), 20) << text.size();
    EXPECT_LE(std::abs(centre.y() - area.center().y()), 20) << text.size();
  }
}

}  // namespace
}  // namespace ostrel::testing
