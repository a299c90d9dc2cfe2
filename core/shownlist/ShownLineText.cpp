#include "core/shownlist/ShownLineText.h"

#include <cstdint>

namespace ostrel {

std::string_view ShownLineText(std::string_view line) {
  if (line.size() <= kShownLineBytes) return line;
  // Back off from the middle of a UTF-8 sequence: never before one of its continuation bytes.
  std::size_t end = kShownLineBytes;
  while (end > 0 && (static_cast<std::uint8_t>(line[end]) & 0xC0) == 0x80) --end;
  return line.substr(0, end);
}

}  // namespace ostrel
