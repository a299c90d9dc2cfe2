#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "core/editor/MessageDialog.h"

namespace ostrel::cli {

// The message dialog of the command line: every message goes to standard error as the window
// words it (a failure's reason after a CR), its CR line breaks as line breaks and every other
// control character escaped (VisibleText).
// Nobody is there to answer, so it answers as Enter would (OK, or Yes).
class ConsoleMessages final : public MessageDialog {
 public:
  explicit ConsoleMessages(std::ostream& err) : err_(err) {}

  MsgAnswer Show(MsgType type, const std::string& text, MsgButtons buttons) override;

  // Writes `text` as lines of standard error: a CR breaks the line, other control characters are
  // shown escaped.
  void Print(std::string_view text);

  // How many messages were shown so far.
  int Count() const { return count_; }

 private:
  std::ostream& err_;
  int count_ = 0;
};

}  // namespace ostrel::cli
