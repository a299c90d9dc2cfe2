#pragma once

#include <QPointer>
#include <QWidget>

#include "core/editor/AboutBox.h"

namespace ostrel {

// The program's About box: a QMessageBox with the window's icon, the plain text and OK.
class QtAboutBox final : public AboutBox {
 public:
  explicit QtAboutBox(QWidget* parent = nullptr) : parent_(parent) {}

  // The window the dialogs belong to from now on; it may go away before this does.
  void SetParent(QWidget* parent) { parent_ = parent; }

  void Show(const std::string& caption, const std::string& text) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace ostrel
