/*
 * Checks a value name for length, then "=", then control characters. Both scanners walk the text
 * with Utf8SequenceAt. Where it finds no sequence they still advance at least one byte, so
 * malformed input cannot stall them.
 */
#include "core/pairs/PairNameRule.h"

#include <cstdint>

#include "core/text/Utf8.h"

namespace ostrel {

std::size_t RegistryNameLength(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    std::size_t length = Utf8SequenceAt(text, i, c);
    // A UTF-16 unit without its pair, in its three-byte form, is one unit.
    if (length == 0) length = SurrogateFormAt(text, i, c);
    // U+1F600 needs a surrogate pair and adds 2, while U+00E9 takes two bytes in UTF-8 but adds 1.
    units += length != 0 && c >= 0x10000 ? 2 : 1;
    i += length != 0 ? length : 1;
  }
  return units;
}

bool HasControlCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
    if (byte < 0x80) {
      ++i;
      continue;
    }
    char32_t c = 0;
    const std::size_t length = Utf8SequenceAt(text, i, c);
    // C1 characters take two bytes in UTF-8, U+0085 being C2 85, so the single-byte tests above
    // cannot catch them.
    if (length != 0 && c >= 0x80 && c <= 0x9F) return true;
    i += length != 0 ? length : 1;
  }
  return false;
}

std::optional<NameBreach> BreachOfNameRule(std::string_view name) {
  const std::size_t length = RegistryNameLength(name);
  if (length > kLongestValueName) return NameBreach{NameBreach::Kind::TooLong, length};
  if (name.find('=') != std::string_view::npos) return NameBreach{NameBreach::Kind::HoldsEquals};
  if (HasControlCharacter(name)) return NameBreach{NameBreach::Kind::HoldsControl};
  return std::nullopt;
}

}  // namespace ostrel
