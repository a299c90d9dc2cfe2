#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrel {

// Appends the UTF-8 form of the code point `c`; NUL is dropped, as no registry string holds one.
void AppendUtf8(std::string& out, char32_t c);

// The length of the well-formed UTF-8 sequence at `i` of `bytes` (no overlong forms, no
// surrogates, nothing past U+10FFFF) and its code point in `c`; 0 when the bytes there are no
// such sequence.
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t i, char32_t& c);

// The length of the three-byte form (ED A0..BF 80..BF) of a lone UTF-16 surrogate unit at `i`
// of `bytes`, and the unit in `unit`; 0 when there is none. It is no well-formed UTF-8, but the
// program's text holds it for a unit that Windows keeps without its pair, so that the unit comes
// back as it was.
std::size_t SurrogateFormAt(std::string_view bytes, std::size_t i, char32_t& unit);

// The length of the run of ASCII characters other than NUL at `i`: they stand for themselves in
// UTF-8, in Windows-1252 and in the program's text on every platform.
std::size_t PlainRunAt(std::string_view bytes, std::size_t i);

// Whether `bytes` is well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

}  // namespace ostrel
