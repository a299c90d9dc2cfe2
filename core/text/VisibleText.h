#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrel {

// Text from the registry, from a file or from the arguments, as it is shown to a person, so that
// no byte of it can steer the terminal and what is read is what is stored:
// - every control character (C0, DEL, and the C1 characters U+0080 to U+009F) and every byte
//   that is no part of well-formed UTF-8 (on Windows, the form of a UTF-16 unit without its
//   pair) becomes \xHH, each of its bytes as a backslash, "x" and two lower-case hex digits: an
//   escape character shows as \x1b;
// - so does every bidirectional control (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to
//   U+2069) and zero-width character (U+200B to U+200D, U+2060 to U+2064, U+FEFF), which would
//   make a line read otherwise than it is stored: U+202E shows as \xe2\x80\xae;
// - a run of backslashes right before what reads as such an escape ("x" and two lower-case hex
//   digits) or before an escaped character is shown doubled, so that \x1b always stands for the
//   one character and \\x1b for the four characters \, x, 1 and b;
// - everything else, backslashes in paths included (C:\x.reg), is shown as it is.
std::string VisibleText(std::string_view text);

// Whether `text` holds a control character, as VisibleText shows escaped.
bool HasControlCharacter(std::string_view text);

// How many characters the Windows registry counts in `text` (UTF-16 code units); a byte that is
// no part of a character counts as one.
std::size_t RegistryNameLength(std::string_view text);

// The longest value name that the Windows registry takes, in those characters.
inline constexpr std::size_t kLongestRegistryName = 16383;

}  // namespace ostrel
