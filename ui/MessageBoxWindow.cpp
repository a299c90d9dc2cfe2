/*
 * Builds a modal dialog whose answer sits in one field shared by the button handlers, reject() and
 * Run(). The constructor measures the text, fixes the label's width only when a line is too wide,
 * and lays out icon, text and buttons. Run() then resets the answer, centres the box and blocks
 * until a button or reject() has set the answer and closed the dialog.
 */
#include "ui/MessageBoxWindow.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "ui/CentreOnScreen.h"

namespace ostrel {
namespace {

// Lines longer than this wrap at spaces, so that a long message does not make a box wider than
// the screen. A single longer word (a file path, a key path) widens the text instead, up to the
// screen's width, so that none of it is cut off.
constexpr int kWidestText = 480;
constexpr int kButtonWidth = 75;

// Empty pieces, as between two separators in a row, measure 0, and so does an empty text.
int WidestPiece(const QFontMetrics& metrics, const QString& text, QChar separator) {
  int widest = 0;
  for (const QString& piece : text.split(separator))
    widest = std::max(widest, metrics.horizontalAdvance(piece));
  return widest;
}

int WidestLine(const QFontMetrics& metrics, const QString& text) {
  return WidestPiece(metrics, text, QLatin1Char('\n'));
}

// Line breaks count as spaces here, so a word never spans two lines.
int WidestWord(const QFontMetrics& metrics, const QString& text) {
  QString words = text;
  words.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return WidestPiece(metrics, words, QLatin1Char(' '));
}

int ScreenWidth(const QWidget& widget) {
  const QScreen* screen = widget.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry().width() : kWidestText * 2;
}

}  // namespace

MessageBoxWindow::MessageBoxWindow(const QString& caption, QStyle::StandardPixmap icon,
                                   const QString& text, std::vector<MessageChoice> choices,
                                   MsgAnswer escapeAnswer, QWidget* parent)
    : QDialog(parent), escapeAnswer_(escapeAnswer), answer_(escapeAnswer) {
  setWindowTitle(caption);
  setModal(true);

  auto* iconLabel = new QLabel(this);
  iconLabel->setObjectName(QStringLiteral("MessageIcon"));
  const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(iconSize, iconSize));
  iconLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  textLabel_ = new QLabel(this);
  textLabel_->setObjectName(QStringLiteral("MessageText"));
  textLabel_->setTextFormat(Qt::PlainText);
  textLabel_->setTextInteractionFlags(Qt::NoTextInteraction);
  textLabel_->setText(text);
  const QFontMetrics metrics = textLabel_->fontMetrics();
  if (WidestLine(metrics, text) > kWidestText) {
    // Room for the icon, the spacing and the margins beside the text.
    const int screenRoom = ScreenWidth(*this) - 120;
    // On a screen 1920 pixels wide the room is 1800: a longest word of 300 gives a width of 480,
    // one of 700 gives 700, and one of 2500 is held to 1800. The outer max keeps 480 even where
    // the room is smaller.
    textLabel_->setWordWrap(true);
    textLabel_->setFixedWidth(
        std::max(kWidestText, std::min(WidestWord(metrics, text), screenRoom)));
  }

  auto* message = new QHBoxLayout;
  message->setSpacing(12);
  message->addWidget(iconLabel, 0, Qt::AlignTop);
  message->addWidget(textLabel_, 1, Qt::AlignVCenter);

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (MessageChoice& choice : choices) {
    auto* button = new QPushButton(choice.text, this);
    button->setMinimumWidth(kButtonWidth);
    const MsgAnswer answer = choice.answer;
    // The answer is captured by value because `choices` ends with the constructor. It is stored
    // before accept(), which lets exec() in Run() return.
    connect(button, &QPushButton::clicked, this, [this, answer] {
      answer_ = answer;
      accept();
    });
    row->addWidget(button);
    buttons_.push_back(button);
  }
  row->addStretch(1);

  auto* whole = new QVBoxLayout(this);
  whole->setSizeConstraint(QLayout::SetFixedSize);
  whole->setSpacing(16);
  whole->addLayout(message);
  whole->addLayout(row);

  if (!buttons_.empty()) {
    buttons_.front()->setDefault(true);
    buttons_.front()->setFocus(Qt::OtherFocusReason);
  }
}

MsgAnswer MessageBoxWindow::Run() {
  // A box may be run again, so the answer of an earlier run must not remain.
  answer_ = escapeAnswer_;
  // The layout fixes the box to the size of its contents; centring needs that final size, so this
  // comes first.
  layout()->activate();
  CentreOnScreen(*this);
  exec();
  return answer_;
}

// QDialog sends Esc and the close box here, so both give the escape answer.
void MessageBoxWindow::reject() {
  answer_ = escapeAnswer_;
  QDialog::reject();
}

}  // namespace ostrel
