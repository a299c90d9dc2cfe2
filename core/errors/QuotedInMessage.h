#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// A name or value as a message quotes it: as it is when it is short; else its first
// kQuotedCharacters characters, "…" and its length, such as "NOTEPAD… (17000 characters)", so
// that a message box holding it fits the screen and its start can still be read. Characters are
// counted as the UTF-8 text's code points, and none is cut in two.
inline constexpr std::size_t kQuotedCharacters = 60;
std::string QuotedInMessage(std::string_view text);

}  // namespace ostrel
