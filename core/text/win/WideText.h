#pragma once

#include <string>
#include <string_view>

namespace ostrel::win {

// The program's text is UTF-8 on every platform; Windows' wide functions take UTF-16. The two
// conversions are exact inverses on everything Windows can hold: a UTF-16 unit that is no part
// of a surrogate pair (which the registry and edit controls accept) becomes the three-byte form
// of its code point and comes back as the same unit, so that names and values nobody changed
// are written back as they were.
//
// UTF-8 bytes that form no character (never made by Utf8FromWide) become the Windows-1252
// character of each byte, as 8-bit text is read everywhere in the program.
std::wstring WideFromUtf8(std::string_view utf8);
void AppendWideFromUtf8(std::wstring& out, std::string_view utf8);

std::string Utf8FromWide(std::wstring_view wide);
void AppendUtf8FromWide(std::string& out, std::wstring_view wide);

}  // namespace ostrel::win
