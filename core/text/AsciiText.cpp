/*
 * Looks for a set high bit, first in whole words, then in the up to seven bytes left.
 */
#include "core/text/AsciiText.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ostrel {

bool IsAscii(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word = 0;
    // Copied, since the text may start at an address not aligned for a word.
    std::memcpy(&word, text.data() + i, 8);
    if ((word & kHighBits) != 0) return false;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  }
  return true;
}

}  // namespace ostrel
