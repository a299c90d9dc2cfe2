#pragma once

#include <windows.h>

#include "core/editor/MessageDialog.h"

namespace ostrel::winui {

// The MessageBoxW flags of a message: the caption and icon of its type ("Warning" with the
// warning icon, "Error" with the error icon, "Confirm" with the question mark) and its buttons
// (OK, Cancel; or Yes, No, Cancel), the first of them the default.
UINT MessageBoxFlags(MsgType type, MsgButtons buttons);
const char* MessageBoxCaption(MsgType type);

// The message dialog as Windows shows it: MessageBoxW, owned by the window that asks (the
// thread's active window, else the owner set here) and centred on the screen; when it closes the
// focus is back where it was. Enter answers the first button; Esc and the close box answer
// Cancel.
class WinMessageDialog final : public MessageDialog {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }

  MsgAnswer Show(MsgType type, const std::string& text, MsgButtons buttons) override;

 private:
  HWND owner_ = nullptr;
};

}  // namespace ostrel::winui
