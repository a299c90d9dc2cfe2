#pragma once

#include <QPointer>
#include <QWidget>

#include "core/editor/MessageDialog.h"

namespace ostrel {

// The program's message dialog: a modal MessageBoxWindow centred on the screen, captioned
// "Warning", "Error" or "Confirm" with the matching standard icon, with the buttons "OK",
// "Cancel" or "&Yes", "&No", "Cancel" in that order. Enter answers OK (Yes); Esc and the close
// box answer Cancel.
class QtMessageDialog final : public MessageDialog {
 public:
  // `parent`, when given, is the window the boxes belong to; it may go away before this does.
  explicit QtMessageDialog(QWidget* parent = nullptr) : parent_(parent) {}

  MsgAnswer Show(MsgType type, const std::string& text, MsgButtons buttons) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace ostrel
