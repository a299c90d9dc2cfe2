#include "cli/ConsoleMessages.h"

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
  for (const char c : text) err_.put(c == '\r' ? '\n' : c);
  err_.put('\n');
  err_.flush();
}

}  // namespace ostrel::cli
