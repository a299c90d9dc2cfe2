#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrel {

// How the bytes of a text file are to be read.
enum class TextEncoding {
  Utf8,         // UTF-8, with or without a byte-order mark
  Utf16LE,      // UTF-16, little-endian, after its byte-order mark FF FE
  Utf16BE,      // UTF-16, big-endian, after its byte-order mark FE FF
  Windows1252,  // 8-bit text that is not valid UTF-8 (read in the ANSI code page on Windows)
};

struct DetectedEncoding {
  TextEncoding encoding;
  std::size_t bomLength;  // bytes of the byte-order mark at the start, to be skipped
};

// Decides the encoding of a whole file's bytes: a UTF-16 or UTF-8 byte-order mark decides;
// without one, bytes that are valid UTF-8 are UTF-8 and anything else is Windows-1252.
DetectedEncoding DetectTextEncoding(std::string_view bytes);

// The bytes of one piece of text, without byte-order mark, as UTF-8. Ill-formed sequences
// (unpaired surrogates, a lone last byte of UTF-16, bad UTF-8 after a UTF-8 mark) become U+FFFD.
// NUL characters are dropped: no registry string can hold one.
std::string DecodeToUtf8(std::string_view bytes, TextEncoding encoding);

// Appends DecodeToUtf8(bytes, encoding) to `out`.
void AppendDecodedUtf8(std::string& out, std::string_view bytes, TextEncoding encoding);

// Turns UTF-8 text into the encoding of the program's own strings, which are UTF-8 on every
// platform: nothing to do.
void ConvertUtf8ToProgramText(std::string& text);

// Replaces `out` by the bytes of one piece of text, without byte-order mark, in the encoding of
// the program's own strings (UTF-8); NUL characters are dropped. On Windows 8-bit text is read
// in the ANSI code page, as the machine's registry editor reads it; everywhere else as
// Windows-1252.
void DecodeToProgramText(std::string& out, std::string_view bytes, TextEncoding encoding);

}  // namespace ostrel
