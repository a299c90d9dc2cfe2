#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "core/editor/ErrorHandler.h"
#include "core/editor/ProxyEditor.h"
#include "winui/AccessibleName.h"
#include "winui/GdiFont.h"

namespace ostrel::winui {

// The proxy dialog as Windows shows it: the form IDD_PROXYFORM of ProxyFormUnit.rc, laid out in
// pixels, over ProxyEditor. It is made once, hidden, after the main window (its owner), and reads
// the proxy value then; ShowModal shows it centred on the screen again and again, the owner
// taking no input until it closes. Enter is "Save && Close", Esc is "Cancel".
class TProxyForm {
 public:
  // `showHelp` opens the product's help file (the main window's Help command).
  TProxyForm(HINSTANCE module, HWND owner, RegistryStore& store, MessageDialog& messages,
             ErrorHandler& errors, std::function<void()> showHelp);
  ~TProxyForm();
  TProxyForm(const TProxyForm&) = delete;
  TProxyForm& operator=(const TProxyForm&) = delete;

  HWND Handle() const { return window_; }

  // Shows the dialog and returns once it has closed.
  void ShowModal();

 private:
  template <typename Form>
  friend INT_PTR CALLBACK FormProcedure(HWND, UINT, WPARAM, LPARAM);
  void Attach(HWND window) { window_ = window; }
  ErrorHandler& Errors() { return errors_; }
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void FormCreate();
  void Command(int id);
  // Takes the label's access key to the field; whether `message` was it.
  bool LabelKey(const MSG& message);
  void Close() { modalRunning_ = false; }

  HINSTANCE module_;
  ProxyEditor editor_;
  ErrorHandler& errors_;
  std::function<void()> showHelp_;
  HWND window_ = nullptr;
  std::unique_ptr<GdiFont> font_;
  // The field is named after its label, which the tab order does not put before it.
  std::unique_ptr<AccessibleName> fieldName_;
  bool modalRunning_ = false;
};

}  // namespace ostrel::winui
