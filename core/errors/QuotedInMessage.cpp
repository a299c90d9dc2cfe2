#include "core/errors/QuotedInMessage.h"

namespace ostrel {

namespace {

// The bytes that begin a character: all but UTF-8's continuation bytes.
bool BeginsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

}  // namespace

std::string QuotedInMessage(std::string_view text) {
  // A little beyond the shortened form's own length, a text is shown whole.
  constexpr std::size_t kWhole = kQuotedCharacters + 20;
  std::size_t characters = 0;
  std::size_t startEnd = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!BeginsCharacter(text[i])) continue;
    if (characters == kQuotedCharacters) startEnd = i;
    ++characters;
  }
  if (characters <= kWhole) return std::string(text);
  return std::string(text.substr(0, startEnd)) + "\xE2\x80\xA6 (" + std::to_string(characters) +
         " characters)";
}

}  // namespace ostrel
