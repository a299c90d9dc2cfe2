#include "winui/WinMessageDialog.h"

namespace ostrel::winui {

UINT MessageBoxFlags(MsgType type, MsgButtons buttons) {
  UINT flags = MB_DEFBUTTON1 | MB_TASKMODAL;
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
  // With no owner and task-modal, the box stands centred on the screen and every window of the
  // program waits for it. A lone CR breaks the line, as the text wants.
  switch (::MessageBoxA(nullptr, text.c_str(), MessageBoxCaption(type),
                        MessageBoxFlags(type, buttons))) {
    case IDOK: return MsgAnswer::Ok;
    case IDYES: return MsgAnswer::Yes;
    case IDNO: return MsgAnswer::No;
    default: return MsgAnswer::Cancel;
  }
}

}  // namespace ostrel::winui
