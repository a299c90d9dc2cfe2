#include "cli/ConsoleMessages.h"

#include "cli/VisibleText.h"

namespace ostrel::cli {

namespace {

MsgAnswer EnterAnswer(MsgButtons buttons) {
  return buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes : MsgAnswer::Ok;
}

}  // namespace

MsgAnswer ConsoleMessages::Show(MsgType type, const std::string& text, MsgButtons buttons) {
  static_cast<void>(type);
  ++count_;
  Print(text);
  return EnterAnswer(buttons);
}

void ConsoleMessages::Print(std::string_view text) {
  // Each CR is a line break; what lies between them may come from a file or the registry.
  for (;;) {
    const std::size_t cr = text.find('\r');
    err_ << VisibleText(text.substr(0, cr)) << '\n';
    if (cr == std::string_view::npos) break;
    text.remove_prefix(cr + 1);
  }
  err_.flush();
}

}  // namespace ostrel::cli
