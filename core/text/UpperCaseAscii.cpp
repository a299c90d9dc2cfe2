#include "core/text/UpperCaseAscii.h"

#include <cstdint>
#include <cstring>

namespace ostrel {

std::string UpperCaseAscii(std::string_view text) {
  std::string result(text);
  UpperCaseAsciiInPlace(result);
  return result;
}

namespace {

constexpr std::uint64_t kEachByte = 0x0101010101010101u;

// The eight bytes of `word` with a to z made capitals: each byte's low seven bits, raised by
// 0x80 - 'a' and by 0x80 - 'z' - 1, reach bit 7 from 'a' and from past 'z' on, without carrying
// into the next byte; bytes of 0x80 and above stay as they are.
std::uint64_t UpperCaseWord(std::uint64_t word) {
  const std::uint64_t low = word & (0x7F * kEachByte);
  const std::uint64_t fromA = low + (0x80 - 'a') * kEachByte;
  const std::uint64_t pastZ = low + (0x80 - 'z' - 1) * kEachByte;
  const std::uint64_t small = fromA & ~pastZ & ~word & (0x80 * kEachByte);
  return word ^ (small >> 2);  // bit 7 moved to bit 5, which sets small letters apart
}

}  // namespace

void UpperCaseAsciiInPlace(std::string& text) {
  char* at = text.data();
  char* const end = at + text.size();
  for (; end - at >= 8; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    word = UpperCaseWord(word);
    std::memcpy(at, &word, 8);
  }
  for (; at != end; ++at) {
    if (*at >= 'a' && *at <= 'z') *at = static_cast<char>(*at - 'a' + 'A');
  }
}

}  // namespace ostrel
