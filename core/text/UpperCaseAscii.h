#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel {

// Replaces every byte from 'a' to 'z' by its capital; every other byte, letters beyond ASCII
// included, stays as it is.
std::string UpperCaseAscii(std::string_view text);
void UpperCaseAsciiInPlace(std::string& text);

// The eight bytes of `word` with a to z made capitals: each byte's low seven bits, raised by
// 0x80 - 'a' and by 0x80 - 'z' - 1, reach bit 7 from 'a' and from past 'z' on, without carrying
// into the next byte; bytes of 0x80 and above stay as they are.
inline std::uint64_t UpperCaseAsciiWord(std::uint64_t word) {
  constexpr std::uint64_t kEachByte = 0x0101010101010101u;
  const std::uint64_t low = word & (0x7F * kEachByte);
  const std::uint64_t fromA = low + (0x80 - 'a') * kEachByte;
  const std::uint64_t pastZ = low + (0x80 - 'z' - 1) * kEachByte;
  const std::uint64_t small = fromA & ~pastZ & ~word & (0x80 * kEachByte);
  return word ^ (small >> 2);  // bit 7 moved to bit 5, which sets small letters apart
}

}  // namespace ostrel
