/*
 * Converts text between UTF-8 and UTF-16 by appending to a caller's string; the two functions that
 * return a string start from an empty one. Towards UTF-16, a position is tried as a plain run,
 * then as a UTF-8 sequence, then as a surrogate form, and a byte that fits none of them is taken
 * alone, so the loop moves on whatever the input. Towards UTF-8, a high unit joins a low one right
 * after it, and other units are converted singly.
 */
#include "core/text/win/WideText.h"

#include <cstdint>

#include "core/text/Utf8.h"
#include "core/text/Windows1252.h"

namespace ostrel::win {

namespace {

void AppendUnits(std::wstring& out, char32_t c) {
  if (c >= 0x10000) {
    // U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give D83D, its lower ten bits 0x200 give
    // DE00.
    out.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
  } else {
    out.push_back(static_cast<wchar_t>(c));
  }
}

// The UTF-8 form of `c`, NUL included (AppendUtf8 leaves NUL out), a lone surrogate as its
// three-byte form.
void AppendBytes(std::string& out, char32_t c) {
  if (c == 0) {
    out.push_back('\0');  // the caller decides about it
  } else {
    AppendUtf8(out, c);
  }
}

}  // namespace

void AppendWideFromUtf8(std::wstring& out, std::string_view utf8) {
  // No UTF-8 form here has fewer bytes than the UTF-16 units it becomes, so one reservation is
  // enough.
  out.reserve(out.size() + utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t plain = PlainRunAt(utf8, i);
    for (std::size_t end = i + plain; i < end; ++i) out.push_back(static_cast<wchar_t>(utf8[i]));
    if (i == utf8.size()) break;
    char32_t c = 0;
    if (std::size_t length = Utf8SequenceAt(utf8, i, c); length != 0) {
      AppendUnits(out, c);
      i += length;
    } else if ((length = SurrogateFormAt(utf8, i, c)) != 0) {
      out.push_back(static_cast<wchar_t>(c));
      i += length;
    } else {
      AppendUnits(out, Windows1252Char(static_cast<std::uint8_t>(utf8[i])));
      ++i;
    }
  }
}

std::wstring WideFromUtf8(std::string_view utf8) {
  std::wstring wide;
  AppendWideFromUtf8(wide, utf8);
  return wide;
}

void AppendUtf8FromWide(std::string& out, std::wstring_view wide) {
  out.reserve(out.size() + wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const char32_t unit = static_cast<char16_t>(wide[i]);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size()) {
      const char32_t next = static_cast<char16_t>(wide[i + 1]);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        AppendBytes(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendBytes(out, unit);  // a lone surrogate too: its three-byte form
  }
}

std::string Utf8FromWide(std::wstring_view wide) {
  std::string utf8;
  AppendUtf8FromWide(utf8, wide);
  return utf8;
}

}  // namespace ostrel::win
