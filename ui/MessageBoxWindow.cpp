#include "ui/MessageBoxWindow.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "ui/CentreOnScreen.h"

namespace ostrel {
namespace {

// Lines longer than this wrap, so that a long message does not make a box wider than the screen.
constexpr int kWidestText = 480;
constexpr int kButtonWidth = 75;

int NaturalWidth(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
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
  if (NaturalWidth(textLabel_->fontMetrics(), text) > kWidestText) {
    textLabel_->setWordWrap(true);
    textLabel_->setFixedWidth(kWidestText);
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
  answer_ = escapeAnswer_;
  layout()->activate();
  CentreOnScreen(*this);
  exec();
  return answer_;
}

void MessageBoxWindow::reject() {
  answer_ = escapeAnswer_;
  QDialog::reject();
}

}  // namespace ostrel
