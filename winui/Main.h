#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "core/editor/EditorWindow.h"
#include "core/editor/FieldUpdate.h"
#include "core/editor/MainEditor.h"
#include "winui/GdiFont.h"
#include "winui/ShownListBox.h"

namespace ostrel::winui {

class TProxyForm;

// The main window as Windows shows it: the form IDD_MAINFORM of Main.rc (a modeless dialog with
// the menu bar IDR_MAINMENU, laid out in pixels), with the editor's rules behind every control.
// The window procedure (FormProcedure) hands each event to MainEditor and catches every failure
// at its boundary for the default error handler. It is made hidden, with both data sets loaded; the
// program shows it and runs RunMessageLoop(Handle(), Shortcuts()).
class TMainForm final : public EditorWindow {
 public:
  TMainForm(HINSTANCE module, const MainEditorServices& services);
  ~TMainForm() override;
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  HWND Handle() const { return window_; }
  // F1 and Ctrl+X.
  HACCEL Shortcuts() const { return shortcuts_; }
  // The window has closed (its close question, if any, was answered Yes).
  bool Closed() const { return window_ == nullptr; }

  // The dialog that "Set Proxy Server" shows; not owned.
  void SetProxyForm(TProxyForm* form) { proxyForm_ = form; }

  MainEditor& Editor() { return editor_; }

  // EditorWindow
  void CloseWindow() override;
  void ShowProxyDialog() override;
  void SaveStarted() override;
  void SaveEnded() noexcept override;

 private:
  template <typename Form>
  friend INT_PTR CALLBACK FormProcedure(HWND, UINT, WPARAM, LPARAM);
  void Attach(HWND window) { window_ = window; }
  ErrorHandler& Errors() { return errors_; }
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void SetUp();
  // Destroys the window (if it is still there) and the shortcuts.
  void Release() noexcept;
  void Command(int id, int code);
  INT_PTR Notify(const NMHDR& header);
  // Goes to the tab `index` as a click on it does, when it is not the current one.
  void ShowTab(int index);
  HWND Item(int id) const { return ::GetDlgItem(window_, id); }
  std::string Text(int id) const;
  void Apply(const FieldUpdate& update);

  HINSTANCE module_;
  ErrorHandler& errors_;
  MainEditor editor_;
  HWND window_ = nullptr;
  HACCEL shortcuts_ = nullptr;
  std::unique_ptr<GdiFont> font_;
  std::unique_ptr<ShownListBox> list_;
  TProxyForm* proxyForm_ = nullptr;
  // "Save to Registry" while a save runs: its caption and focus before.
  std::string saveCaption_;
  bool saveHadFocus_ = false;
};

}  // namespace ostrel::winui
