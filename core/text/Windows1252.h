#pragma once

#include <cstdint>
#include <optional>

namespace ostrel {

// Windows-1252, the 8-bit encoding of registration files written on Linux. Its five undefined
// bytes 81, 8D, 8F, 90 and 9D stand for the control characters of the same number, as the
// Windows conversion does, so that every byte has a character and back.

// The character of `byte`.
char32_t Windows1252Char(std::uint8_t byte);

// The byte of the character `c`, or nothing when Windows-1252 has no such character.
std::optional<std::uint8_t> Windows1252Byte(char32_t c);

}  // namespace ostrel
