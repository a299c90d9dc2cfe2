#include "core/TextDecoding.h"

#include <array>
#include <cstdint>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace ostrel {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::uint8_t Byte(std::string_view bytes, std::size_t i) {
  return static_cast<std::uint8_t>(bytes[i]);
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c == 0) return;  // NUL characters are dropped
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The length of the well-formed UTF-8 sequence at `i` and its code point; 0 when ill-formed.
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t i, char32_t& c) {
  const std::uint8_t b0 = Byte(bytes, i);
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    c = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;   // no overlong forms
    if (b0 == 0xED) high = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    c = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;   // no overlong forms
    if (b0 == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (bytes.size() - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const std::uint8_t b = Byte(bytes, i + k);
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  return length;
}

// Windows-1252 at 0x80..0x9F; the five bytes it leaves undefined stand for the C1 controls of
// the same number, as the platform's own conversion does.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The length of the run of ASCII characters other than NUL at `i`: they stand for themselves.
std::size_t PlainRunAt(std::string_view bytes, std::size_t i) {
  constexpr std::uint64_t kLow = 0x0101010101010101ull;
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  std::size_t end = i;
  // Eight bytes at a time while none of them is NUL or has its high bit set.
  while (bytes.size() - end >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + end, 8);
    if (((word - kLow) & ~word & kHigh) != 0 || (word & kHigh) != 0) break;
    end += 8;
  }
  while (end < bytes.size() && Byte(bytes, end) < 0x80 && bytes[end] != '\0') ++end;
  return end - i;
}

// Appends `bytes` to `out`: runs of plain ASCII as they are, and from each other byte on what
// `decodeOther(i)` appends, which returns where the text goes on.
template <typename DecodeOther>
void DecodeByRuns(std::string& out, std::string_view bytes, DecodeOther&& decodeOther) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t run = PlainRunAt(bytes, i);
    out.append(bytes, i, run);
    i += run;
    if (i == bytes.size()) break;
    i = decodeOther(i);
  }
}

void DecodeUtf8(std::string& out, std::string_view bytes) {
  DecodeByRuns(out, bytes, [&](std::size_t i) {
    char32_t c = 0;
    const std::size_t length = Utf8SequenceAt(bytes, i, c);
    if (length == 0) {
      AppendUtf8(out, kReplacement);
      return i + 1;
    }
    if (c != 0) out.append(bytes, i, length);
    return i + length;
  });
}

void DecodeWindows1252(std::string& out, std::string_view bytes) {
  DecodeByRuns(out, bytes, [&](std::size_t i) {
    const std::uint8_t b = Byte(bytes, i);
    AppendUtf8(out, b >= 0x80 && b <= 0x9F ? kWindows1252High[b - 0x80] : b);
    return i + 1;
  });
}

void DecodeUtf16(std::string& out, std::string_view bytes, bool littleEndian) {
  const auto unitAt = [&](std::size_t i) -> char32_t {
    const std::uint8_t first = Byte(bytes, i);
    const std::uint8_t second = Byte(bytes, i + 1);
    return littleEndian ? static_cast<char32_t>(first | (second << 8))
                        : static_cast<char32_t>((first << 8) | second);
  };
  std::size_t i = 0;
  while (i + 1 < bytes.size()) {
    const char32_t unit = unitAt(i);
    i += 2;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < bytes.size()) {
      const char32_t next = unitAt(i);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        i += 2;
        continue;
      }
    }
    AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
  }
  if (i < bytes.size()) AppendUtf8(out, kReplacement);  // a file cut in the middle of a unit
}

// Whether `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Runs of ASCII are the common case.
    i += PlainRunAt(bytes, i);
    if (i == bytes.size()) break;
    if (Byte(bytes, i) < 0x80) {  // NUL
      ++i;
      continue;
    }
    char32_t c = 0;
    const std::size_t length = Utf8SequenceAt(bytes, i, c);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace

DetectedEncoding DetectTextEncoding(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return {TextEncoding::Utf16LE, 2};
  if (bytes.starts_with("\xFE\xFF")) return {TextEncoding::Utf16BE, 2};
  if (bytes.starts_with("\xEF\xBB\xBF")) return {TextEncoding::Utf8, 3};
  return {IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252, 0};
}

void AppendDecodedUtf8(std::string& out, std::string_view bytes, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      DecodeUtf8(out, bytes);
      return;
    case TextEncoding::Utf16LE:
      DecodeUtf16(out, bytes, true);
      return;
    case TextEncoding::Utf16BE:
      DecodeUtf16(out, bytes, false);
      return;
    case TextEncoding::Windows1252:
      DecodeWindows1252(out, bytes);
      return;
  }
}

std::string DecodeToUtf8(std::string_view bytes, TextEncoding encoding) {
  std::string out;
  out.reserve(bytes.size());
  AppendDecodedUtf8(out, bytes, encoding);
  return out;
}

void ConvertUtf8ToProgramText(std::string& text) {
#ifdef _WIN32
  if (text.empty()) return;
  const int inLength = static_cast<int>(text.size());
  const int wideLength = MultiByteToWideChar(CP_UTF8, 0, text.data(), inLength, nullptr, 0);
  if (wideLength <= 0) return;
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), inLength, wide.data(), wideLength);
  const int ansiLength =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (ansiLength <= 0) return;
  text.resize(static_cast<std::size_t>(ansiLength));
  WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, text.data(), ansiLength, nullptr,
                      nullptr);
#else
  (void)text;  // the program's strings are UTF-8
#endif
}

void DecodeToProgramText(std::string& out, std::string_view bytes, TextEncoding encoding) {
  out.clear();
#ifdef _WIN32
  if (encoding == TextEncoding::Windows1252) {
    // Already the program's own encoding: read as Windows-1252 and converted back, text of any
    // other code page would come back changed.
    for (const char c : bytes) {
      if (c != '\0') out.push_back(c);
    }
    return;
  }
#endif
  AppendDecodedUtf8(out, bytes, encoding);
  ConvertUtf8ToProgramText(out);
}

}  // namespace ostrel
