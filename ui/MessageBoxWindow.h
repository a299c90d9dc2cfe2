#pragma once

#include <QDialog>
#include <QString>
#include <QStyle>

#include <vector>

#include "core/editor/MessageDialog.h"

class QPushButton;
class QLabel;

namespace ostrel {

// One button of a message box: its text ("&" marks the access key) and the answer it gives.
struct MessageChoice {
  QString text;
  MsgAnswer answer;
};

// The window of a message box: an icon beside the text, below them the buttons left to right in
// exactly the order given, whatever the desktop's own button order. The first button is the
// default one (Enter); Esc and the close box answer `escapeAnswer`. The text is shown as plain
// text, never as markup.
class MessageBoxWindow : public QDialog {
  Q_OBJECT

 public:
  MessageBoxWindow(const QString& caption, QStyle::StandardPixmap icon, const QString& text,
                   std::vector<MessageChoice> choices, MsgAnswer escapeAnswer,
                   QWidget* parent = nullptr);

  // Shows the box modally, centred on the screen, and returns the answer.
  MsgAnswer Run();

  // The buttons, left to right.
  const std::vector<QPushButton*>& Buttons() const { return buttons_; }

  // The label that shows the text.
  const QLabel& TextLabel() const { return *textLabel_; }

  void reject() override;

 private:
  std::vector<QPushButton*> buttons_;
  QLabel* textLabel_ = nullptr;
  MsgAnswer escapeAnswer_;
  MsgAnswer answer_;
};

}  // namespace ostrel
