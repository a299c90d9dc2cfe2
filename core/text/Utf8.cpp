/*
 * Writes, reads and checks UTF-8 one character at a time. Utf8SequenceAt is the strict reader on
 * which IsValidUtf8 rests; SurrogateFormAt takes up a three-byte form that it refuses, and
 * PlainRunAt passes quickly over ASCII. Utf8SequenceAt needs an index inside the text, while the
 * other two also accept its end and return 0 there.
 */
#include "core/text/Utf8.h"

#include <cstdint>
#include <cstring>

namespace ostrel {

namespace {

std::uint8_t Byte(std::string_view bytes, std::size_t i) {
  return static_cast<std::uint8_t>(bytes[i]);
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
  if (c == 0) return;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // U+20AC becomes E2 82 AC. A surrogate is not refused here: 0xD800 becomes ED A0 80, the form
    // that SurrogateFormAt reads.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t i, char32_t& c) {
  const std::uint8_t b0 = Byte(bytes, i);
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  std::size_t length = 0;
  // These bounds hold for the second byte only, later ones may be anything from 80 to BF: E0 80 AF
  // is refused because 80 lies below A0.
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  // C0 and C1 are left out, as they could only begin overlong forms of ASCII.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    c = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;   // no overlong forms
    if (b0 == 0xED) high = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    c = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;   // no overlong forms
    if (b0 == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (bytes.size() - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const std::uint8_t b = Byte(bytes, i + k);
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return 0;
    // `c` has already been changed when a later byte turns out wrong, so callers must go by the
    // returned length.
    c = (c << 6) | (b & 0x3F);
  }
  return length;
}

std::size_t SurrogateFormAt(std::string_view bytes, std::size_t i, char32_t& unit) {
  if (bytes.size() - i < 3) return 0;
  const std::uint8_t b0 = Byte(bytes, i);
  const std::uint8_t b1 = Byte(bytes, i + 1);
  const std::uint8_t b2 = Byte(bytes, i + 2);
  if (b0 != 0xED || b1 < 0xA0 || b1 > 0xBF || (b2 & 0xC0) != 0x80) return 0;
  // ED A0 80 gives 0xD000 | (0x20 << 6) | 0 = 0xD800; with the second byte from A0 to BF the unit
  // stays within D800 to DFFF.
  unit = 0xD000 | (static_cast<char32_t>(b1 & 0x3F) << 6) | (b2 & 0x3F);
  return 3;
}

std::size_t PlainRunAt(std::string_view bytes, std::size_t i) {
  constexpr std::uint64_t kLow = 0x0101010101010101ull;
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  std::size_t end = i;
  // Eight bytes at a time while none of them is NUL or has its high bit set.
  while (bytes.size() - end >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + end, 8);
    // Taking 1 from a zero byte borrows and sets its high bit, and `~word` rules out bytes that
    // had it set before. A borrow can mark a neighbour wrongly, but only when a zero byte is
    // there, and the loop below finds the exact place.
    if (((word - kLow) & ~word & kHigh) != 0 || (word & kHigh) != 0) break;
    end += 8;
  }
  while (end < bytes.size() && Byte(bytes, end) < 0x80 && bytes[end] != '\0') ++end;
  return end - i;
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    i += PlainRunAt(bytes, i);  // runs of ASCII are the common case
    if (i == bytes.size()) break;
    if (Byte(bytes, i) < 0x80) {  // NUL
      ++i;
      continue;
    }
    char32_t c = 0;
    const std::size_t length = Utf8SequenceAt(bytes, i, c);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace ostrel
