#include "winui/WinMessageDialog.h"

#include "winui/MessageBoxes.h"

namespace ostrel::winui {

UINT MessageBoxFlags(MsgType type, MsgButtons buttons) {
  UINT flags = MB_DEFBUTTON1;
  switch (type) {
    case MsgType::Warning: flags |= MB_ICONWARNING; break;
    case MsgType::Error: flags |= MB_ICONERROR; break;
    case MsgType::Confirm: flags |= MB_ICONQUESTION; break;
  }
  flags |= buttons == MsgButtons::OkCancel ? MB_OKCANCEL : MB_YESNOCANCEL;
  return flags;
}

const char* MessageBoxCaption(MsgType type) {
  switch (type) {
    case MsgType::Warning: return "Warning";
    case MsgType::Error: return "Error";
    case MsgType::Confirm: break;
  }
  return "Confirm";
}

MsgAnswer WinMessageDialog::Show(MsgType type, const std::string& text, MsgButtons buttons) {
  // Modal to the window that asks, which gets the focus back afterwards, and centred on the
  // screen. A lone CR breaks the line, as the text wants.
  switch (ShowMessageBox(AskingWindow(owner_), text, MessageBoxCaption(type),
                         MessageBoxFlags(type, buttons), BoxPlace::ScreenCentre)) {
    case IDOK: return MsgAnswer::Ok;
    case IDYES: return MsgAnswer::Yes;
    case IDNO: return MsgAnswer::No;
    default: return MsgAnswer::Cancel;
  }
}

}  // namespace ostrel::winui
