#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// The encodings in which the program writes text files for other machines.
enum class FileTextEncoding {
  Ansi,     // 8-bit text in Windows-1252
  Utf16LE,  // UTF-16, little-endian, after the byte-order mark FF FE
};

// Whether every character of the program's text `text` (UTF-8) has a form in an Ansi file: a
// Windows-1252 byte.
bool HasAnsiForm(std::string_view text);

// Whether the program's text `text`, as one line, can go into an Ansi file and be read back from
// it unchanged: every character needs a Windows-1252 form, and the Windows-1252 bytes, when any
// is beyond ASCII, must not happen to be valid UTF-8, or a reader that takes a line of valid
// UTF-8 for UTF-8 would read other characters.
//
// Bytes of the text that are no part of valid UTF-8 (text that another program stored) are
// taken as the Windows-1252 character of that byte, here and when encoding; the three-byte form
// of a lone surrogate (SurrogateFormAt) is that UTF-16 unit.
bool FitsAnsiFile(std::string_view text);

// Appends the program's text `text` in `encoding`. An Ansi file gets each character's
// Windows-1252 byte (a character without one gets "?"; FitsAnsiFile tells beforehand).
void AppendInFileEncoding(std::string& out, std::string_view text, FileTextEncoding encoding);

// The bytes that begin a file of `encoding`: its byte-order mark, if any.
std::string_view FileStartBytes(FileTextEncoding encoding);

}  // namespace ostrel
