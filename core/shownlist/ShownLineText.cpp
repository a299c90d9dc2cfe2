#include "core/shownlist/ShownLineText.h"

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#endif

namespace ostrel {

std::string_view ShownLineText(std::string_view line) {
  if (line.size() <= kShownLineBytes) return line;
#ifdef _WIN32
  std::size_t end = 0;
  while (end < kShownLineBytes) {
    const std::size_t step = IsDBCSLeadByte(static_cast<BYTE>(line[end])) ? 2 : 1;
    if (end + step > kShownLineBytes) break;
    end += step;
  }
#else
  // Back off from the middle of a UTF-8 sequence: never before one of its continuation bytes.
  std::size_t end = kShownLineBytes;
  while (end > 0 && (static_cast<std::uint8_t>(line[end]) & 0xC0) == 0x80) --end;
#endif
  return line.substr(0, end);
}

}  // namespace ostrel
