/*
 * Connects the controls of the proxy dialog to ProxyEditor. Text goes from the editor to the field
 * when the dialog is built and when the no-proxy button is clicked, and back to the editor on
 * saving. The button handlers and the first filling of the field run inside CatchAtBoundary with
 * the one error handler.
 */
#include "ui/ProxyFormUnit.h"

#include <QPushButton>
#include <QShowEvent>

#include <utility>

#include "ui/CentreOnScreen.h"
#include "ui/DisplayText.h"
#include "ui/ProgramText.h"
#include "ui_ProxyFormUnit.h"

namespace ostrel {
namespace {

// A dialog border with a caption but without any border icons: no system menu, no close box.
constexpr Qt::WindowFlags kBorder = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

}  // namespace

TProxyForm::TProxyForm(RegistryStore& store, MessageDialog& messages, ErrorHandler& errors,
                       std::function<void()> showHelp, QWidget* parent)
    : QDialog(parent, kBorder),
      ui_(std::make_unique<Ui::TProxyForm>()),
      editor_(store, messages),
      errors_(errors),
      showHelp_(std::move(showHelp)) {
  ui_->setupUi(this);
  OnClick(ui_->NoProxyButton, &TProxyForm::NoProxyButtonClick);
  OnClick(ui_->HelpButton, &TProxyForm::HelpButtonClick);
  OnClick(ui_->Cancel, &TProxyForm::CancelClick);
  OnClick(ui_->SaveCLoseButton, &TProxyForm::SaveCLoseButtonClick);
  // Must follow setupUi, since FormCreate writes to the controls made there.
  CatchAtBoundary(errors_, [this] { FormCreate(); });
}

TProxyForm::~TProxyForm() = default;

void TProxyForm::OnClick(QPushButton* button, void (TProxyForm::*handler)()) {
  connect(button, &QPushButton::clicked, this,
          [this, handler] { CatchAtBoundary(errors_, [this, handler] { (this->*handler)(); }); });
}

void TProxyForm::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window; those leave the dialog where it is.
  if (!event->spontaneous()) CentreOnScreen(*this);
  QDialog::showEvent(event);
}

void TProxyForm::FormCreate() {
  ui_->Explanation->setText(DisplayText(kProxyExplanation));
  ui_->ProxyEdit->clear();
  ui_->ProxyEdit->setText(ToQt(editor_.FormCreate()));
}

void TProxyForm::NoProxyButtonClick() {
  ui_->ProxyEdit->setText(ToQt(ProxyEditor::NoProxyButtonClick()));
}

void TProxyForm::HelpButtonClick() {
  if (showHelp_) showHelp_();
}

void TProxyForm::CancelClick() { reject(); }

void TProxyForm::SaveCLoseButtonClick() {
  editor_.SaveCLoseButtonClick(FromQt(ui_->ProxyEdit->text()));
  // An exception from the editor skips this line, so the dialog stays open with the typed text.
  accept();
}

}  // namespace ostrel
