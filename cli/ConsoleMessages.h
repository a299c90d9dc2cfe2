#pragma once

#include <ostream>
#include <string_view>

namespace ostrel::cli {

// The program's messages on standard error, worded as the window words them (a failure's reason
// after a CR): each CR a line break, every other control character escaped (VisibleText).
class ConsoleMessages final {
 public:
  explicit ConsoleMessages(std::ostream& err) : err_(err) {}

  // Writes `text` as lines of standard error.
  void Print(std::string_view text);

 private:
  std::ostream& err_;
};

}  // namespace ostrel::cli
