#pragma once

#include <QPointer>
#include <QWidget>

#include "core/editor/FileDialogs.h"

namespace ostrel {

// The program's file dialogs: Qt's QFileDialog, modal over `parent`.
class QtFileDialogs final : public FileDialogs {
 public:
  explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}

  // The window the dialogs belong to from now on; it may go away before this does.
  void SetParent(QWidget* parent) { parent_ = parent; }

  std::optional<std::string> Choose(const FileDialogRequest& request) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace ostrel
