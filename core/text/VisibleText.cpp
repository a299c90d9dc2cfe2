#include "core/text/VisibleText.h"

#include <cstdint>

#include "core/text/Utf8.h"

namespace ostrel {

namespace {

bool IsControlByte(std::uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

// Characters that show nothing themselves but change how the text around them reads: the
// bidirectional controls, which reorder it, and the zero-width characters, which hide between
// letters.
bool IsInvisibleFormat(char32_t c) {
  return c == 0x061C || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// The character at `i` of `text`: how many bytes it takes, and whether it is a control
// character or a byte that is no part of any character; both are shown escaped.
struct Character {
  std::size_t length = 1;
  bool control = false;
  bool malformed = false;
  bool invisible = false;  // a bidirectional control or a zero-width character

  bool Escaped() const { return control || malformed || invisible; }
};

Character CharacterAt(std::string_view text, std::size_t i) {
  const auto byte = static_cast<std::uint8_t>(text[i]);
  if (byte < 0x80) return {1, IsControlByte(byte), false};
  char32_t c = 0;
  const std::size_t length = Utf8SequenceAt(text, i, c);
  if (length == 0) return {1, false, true};
  return {length, c >= 0x80 && c <= 0x9F, false, IsInvisibleFormat(c)};
}

void AppendEscaped(std::string& out, std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    out.append("\\x");
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0xF]);
  }
}

// Whether `text` begins as an escape does after its backslash: "x" and two lower-case hex digits.
bool LooksLikeEscape(std::string_view text) {
  const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  return text.size() >= 3 && text[0] == 'x' && hex(text[1]) && hex(text[2]);
}

}  // namespace

std::string VisibleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\\') {
      std::size_t end = i;
      while (end < text.size() && text[end] == '\\') ++end;
      const bool beforeEscape = end < text.size() && (LooksLikeEscape(text.substr(end)) ||
                                                      CharacterAt(text, end).Escaped());
      out.append((end - i) * (beforeEscape ? 2 : 1), '\\');
      i = end;
      continue;
    }
    const Character character = CharacterAt(text, i);
    if (character.Escaped()) {
      AppendEscaped(out, text.substr(i, character.length));
    } else {
      out.append(text.substr(i, character.length));
    }
    i += character.length;
  }
  return out;
}

bool HasControlCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Character character = CharacterAt(text, i);
    if (character.control) return true;
    i += character.length;
  }
  return false;
}

std::size_t RegistryNameLength(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    std::size_t length = Utf8SequenceAt(text, i, c);
    // A UTF-16 unit without its pair, in its three-byte form, is one unit.
    if (length == 0) length = SurrogateFormAt(text, i, c);
    units += length != 0 && c >= 0x10000 ? 2 : 1;
    i += length != 0 ? length : 1;
  }
  return units;
}

}  // namespace ostrel
