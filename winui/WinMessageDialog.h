#pragma once

#include <windows.h>

#include "core/errors/MessageDialog.h"

namespace ostrel::winui {

// The MessageBoxA flags of a message: the caption and icon of its type ("Warning" with the
// warning icon, "Error" with the error icon, "Confirm" with the question mark) and its buttons
// (OK, Cancel; or Yes, No, Cancel), the first of them the default.
UINT MessageBoxFlags(MsgType type, MsgButtons buttons);
const char* MessageBoxCaption(MsgType type);

// The message dialog as Windows shows it: MessageBoxA, modal to every window of the program
// and centred on the screen. Enter answers the first button; Esc and the close box answer
// Cancel.
class WinMessageDialog final : public MessageDialog {
 public:
  MsgAnswer Show(MsgType type, const std::string& text, MsgButtons buttons) override;
};

}  // namespace ostrel::winui
