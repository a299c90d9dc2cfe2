/*
 * Makes capitals of ASCII letters, eight bytes at a time and then singly for the last few.
 */
#include "core/text/UpperCaseAscii.h"

#include <cstdint>
#include <cstring>

namespace ostrel {

std::string UpperCaseAscii(std::string_view text) {
  std::string result(text);
  UpperCaseAsciiInPlace(result);
  return result;
}

void UpperCaseAsciiInPlace(std::string& text) {
  char* at = text.data();
  char* const end = at + text.size();
  for (; end - at >= 8; at += 8) {
    std::uint64_t word;
    // Copied in and out with memcpy, since the text need not be aligned for a 64-bit access.
    std::memcpy(&word, at, 8);
    word = UpperCaseAsciiWord(word);
    std::memcpy(at, &word, 8);
  }
  for (; at != end; ++at) {
    if (*at >= 'a' && *at <= 'z') *at = static_cast<char>(*at - 'a' + 'A');
  }
}

}  // namespace ostrel
