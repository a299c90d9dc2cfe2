#pragma once

#include <windows.h>

#include "core/editor/ErrorHandler.h"

namespace ostrel::winui {

// The window procedure of the forms (dialogs made with CreateDialogParamW, their object passed
// as the parameter): keeps the object in the window's DWLP_USER from WM_INITDIALOG on, lets it
// take the window, and runs every message through its Handle inside the boundary catch, so that
// a failure goes to the form's error handler and no exception leaves the window procedure.
// Messages before WM_INITDIALOG get the dialog manager's default. `Form` has
// `void Attach(HWND)`, `ErrorHandler& Errors()` and `INT_PTR Handle(UINT, WPARAM, LPARAM)`.
template <typename Form>
INT_PTR CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    ::SetWindowLongPtrW(window, DWLP_USER, lParam);
    reinterpret_cast<Form*>(lParam)->Attach(window);
  }
  auto* form = reinterpret_cast<Form*>(::GetWindowLongPtrW(window, DWLP_USER));
  if (form == nullptr) return FALSE;
  INT_PTR result = FALSE;
  CatchAtBoundary(form->Errors(), [&] { result = form->Handle(message, wParam, lParam); });
  return result;
}

}  // namespace ostrel::winui
