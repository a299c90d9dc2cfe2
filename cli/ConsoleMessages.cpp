#include "cli/ConsoleMessages.h"

#include "core/text/VisibleText.h"

namespace ostrel::cli {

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
