#include "core/text/FileTextEncoding.h"

#include <cstdint>

#include "core/text/Utf8.h"
#include "core/text/Windows1252.h"

namespace ostrel {

namespace {

void AppendUtf16LEUnit(std::string& out, char32_t unit) {
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>((unit >> 8) & 0xFF));
}

// Calls `onChar(c)` for each character of UTF-8 text, in order; the three-byte form of a lone
// surrogate is that unit, and a byte that is no part of either is the Windows-1252 character of
// that byte.
template <typename OnChar>
void ForEachChar(std::string_view text, OnChar&& onChar) {
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t c = 0;
    const std::size_t length = Utf8SequenceAt(text, i, c);
    char32_t unit = 0;
    if (length == 0 && SurrogateFormAt(text, i, unit) != 0) {
      onChar(unit);
      i += 3;
    } else if (length == 0) {
      onChar(Windows1252Char(static_cast<std::uint8_t>(text[i])));
      ++i;
    } else {
      onChar(c);
      i += length;
    }
  }
}

// Appends the Windows-1252 bytes of `text` to `bytes`, "?" for a character without one; returns
// whether every character has one.
bool ToWindows1252(std::string_view text, std::string& bytes) {
  bool fits = true;
  ForEachChar(text, [&](char32_t c) {
    const auto byte = Windows1252Byte(c);
    if (!byte) fits = false;
    bytes.push_back(static_cast<char>(byte.value_or('?')));
  });
  return fits;
}

}  // namespace

bool HasAnsiForm(std::string_view text) {
  if (PlainRunAt(text, 0) == text.size()) return true;
  std::string bytes;
  return ToWindows1252(text, bytes);
}

bool FitsAnsiFile(std::string_view text) {
  if (PlainRunAt(text, 0) == text.size()) return true;
  std::string bytes;
  return ToWindows1252(text, bytes) && !IsValidUtf8(bytes);
}

void AppendInFileEncoding(std::string& out, std::string_view text, FileTextEncoding encoding) {
  const std::size_t plain = PlainRunAt(text, 0);
  if (plain == text.size() && encoding == FileTextEncoding::Ansi) {
    out.append(text);
    return;
  }
  if (encoding == FileTextEncoding::Ansi) {
    out.append(text, 0, plain);
    ToWindows1252(text.substr(plain), out);
    return;
  }
  ForEachChar(text, [&](char32_t c) {
    if (c >= 0x10000) {
      AppendUtf16LEUnit(out, 0xD800 + ((c - 0x10000) >> 10));
      AppendUtf16LEUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      AppendUtf16LEUnit(out, c);
    }
  });
}

std::string_view FileStartBytes(FileTextEncoding encoding) {
  return encoding == FileTextEncoding::Utf16LE ? std::string_view("\xFF\xFE", 2)
                                               : std::string_view();
}

}  // namespace ostrel
