#include "core/text/TextBeginsWith.h"

#include <algorithm>

#include "core/text/AsciiText.h"
#include "core/text/TextCompare.h"

namespace ostrel {

namespace {


char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameAsciiIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

// A byte that continues a UTF-8 sequence: no character starts there.
bool ContinuesCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

bool BeginsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  if (prefix.empty()) return true;
  // Plain ASCII on both sides, the usual case: letters pair with letters one to one.
  if (IsAscii(prefix) && text.size() >= prefix.size() && IsAscii(text.substr(0, prefix.size())) &&
      (text.size() == prefix.size() || static_cast<unsigned char>(text[prefix.size()]) < 0x80)) {
    return SameAsciiIgnoreCase(text.substr(0, prefix.size()), prefix);
  }
  // Letter case may change a character's length ("ß" and "SS", "K" and the Kelvin sign): try the
  // leading parts of `text` from as long as `prefix` outwards, within a third and three times
  // its length, each ending where a character may end.
  if (SameTextIgnoreCase(text.substr(0, prefix.size()), prefix)) return true;
  const std::size_t shortest = std::max<std::size_t>(1, prefix.size() / 3);
  const std::size_t longest = std::min(text.size(), 3 * prefix.size() + 3);
  for (std::size_t length = shortest; length <= longest; ++length) {
    if (length == prefix.size()) continue;
    if (length < text.size() && ContinuesCharacter(text[length])) continue;
    if (SameTextIgnoreCase(text.substr(0, length), prefix)) return true;
  }
  return false;
}

}  // namespace ostrel
