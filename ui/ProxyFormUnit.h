#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "core/editor/ErrorHandler.h"
#include "core/editor/MessageDialog.h"
#include "core/editor/ProxyEditor.h"
#include "core/registry/RegistryAccessor.h"

class QPushButton;
class QShowEvent;

namespace Ui {
class TProxyForm;
}

namespace ostrel {

// The proxy dialog as Qt shows it, over the rules in ProxyEditor: edits the product's "proxy"
// value. Its controls and their places are in ProxyFormUnit.ui. It is made once, at program
// start, and shown modally again and again; the field is read from the registry only when the
// dialog is made and otherwise keeps what it last held, saved or not.
class TProxyForm : public QDialog {
  Q_OBJECT

 public:
  // `showHelp` opens the product's help file (the main window's Help command).
  TProxyForm(RegistryStore& store, MessageDialog& messages, ErrorHandler& errors,
             std::function<void()> showHelp, QWidget* parent = nullptr);
  ~TProxyForm() override;

  TProxyForm(const TProxyForm&) = delete;
  TProxyForm& operator=(const TProxyForm&) = delete;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void NoProxyButtonClick();
  void HelpButtonClick();
  void CancelClick();
  void SaveCLoseButtonClick();

  // Runs `handler` when `button` is clicked, catching at the boundary.
  void OnClick(QPushButton* button, void (TProxyForm::*handler)());

  std::unique_ptr<Ui::TProxyForm> ui_;
  ProxyEditor editor_;
  ErrorHandler& errors_;
  std::function<void()> showHelp_;
};

}  // namespace ostrel
