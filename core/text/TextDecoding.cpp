/*
 * Finds out how a file's bytes are encoded and turns pieces of them into UTF-8. The encoding from
 * DetectTextEncoding picks the decoder in AppendDecodedUtf8; the caller skips the byte-order mark
 * first, since no decoder looks for one. The UTF-8 and Windows-1252 decoders share DecodeByRuns,
 * which copies ASCII in bulk, while UTF-16 is read unit by unit. DecodeToProgramText takes a way
 * of its own on Windows for 8-bit text and otherwise ends in AppendDecodedUtf8 too.
 */
#include "core/text/TextDecoding.h"

#include <cstdint>

#include "core/text/Utf8.h"
#include "core/text/Windows1252.h"

#ifdef _WIN32
#include <windows.h>

#include <climits>

#include "core/text/win/WideText.h"
#endif

namespace ostrel {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::uint8_t Byte(std::string_view bytes, std::size_t i) {
  return static_cast<std::uint8_t>(bytes[i]);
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
    // The byte at `i` is NUL or at least 0x80 here; `decodeOther` must return an index past it, or
    // the loop would not end.
    i = decodeOther(i);
  }
}

void DecodeUtf8(std::string& out, std::string_view bytes) {
  DecodeByRuns(out, bytes, [&](std::size_t i) {
    char32_t c = 0;
    const std::size_t length = Utf8SequenceAt(bytes, i, c);
    if (length == 0) {
      AppendUtf8(out, kReplacement);
      // Only one byte is passed over, so that a good character after a broken sequence is still
      // read: C3 41 gives U+FFFD and then "A".
      return i + 1;
    }
    // PlainRunAt stops at NUL, which Utf8SequenceAt accepts as a character of one byte; this test
    // is what drops it.
    if (c != 0) out.append(bytes, i, length);
    return i + length;
  });
}

void DecodeWindows1252(std::string& out, std::string_view bytes) {
  DecodeByRuns(out, bytes, [&](std::size_t i) {
    const std::uint8_t b = Byte(bytes, i);
    AppendUtf8(out, Windows1252Char(b));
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
    // A high surrogate counts only with a low one right after it: D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = U+1F600. Any other unit after it is left in place and read on its own in
    // the next round.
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

}  // namespace

DetectedEncoding DetectTextEncoding(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return {TextEncoding::Utf16LE, 2};
  if (bytes.starts_with("\xFE\xFF")) return {TextEncoding::Utf16BE, 2};
  if (bytes.starts_with("\xEF\xBB\xBF")) return {TextEncoding::Utf8, 3};
  // Empty input and plain ASCII count as valid UTF-8, so they come out as Utf8.
  return {IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252, 0};
}

void AppendDecodedUtf8(std::string& out, std::string_view bytes, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8: DecodeUtf8(out, bytes); return;
    case TextEncoding::Utf16LE: DecodeUtf16(out, bytes, true); return;
    case TextEncoding::Utf16BE: DecodeUtf16(out, bytes, false); return;
    case TextEncoding::Windows1252: DecodeWindows1252(out, bytes); return;
  }
}

std::string DecodeToUtf8(std::string_view bytes, TextEncoding encoding) {
  std::string out;
  out.reserve(bytes.size());
  AppendDecodedUtf8(out, bytes, encoding);
  return out;
}

void ConvertUtf8ToProgramText(std::string& text) {
  (void)text;  // the program's strings are UTF-8 on every platform
}

void DecodeToProgramText(std::string& out, std::string_view bytes, TextEncoding encoding) {
  out.clear();
#ifdef _WIN32
  // MultiByteToWideChar takes its length as an int and fails on a length of zero; such input, and
  // text it cannot convert, goes to AppendDecodedUtf8 below.
  if (encoding == TextEncoding::Windows1252 && !bytes.empty() &&
      bytes.size() <= static_cast<std::size_t>(INT_MAX)) {
    // 8-bit text is read in the ANSI code page, as the registry editor of this machine reads it.
    const int length = static_cast<int>(bytes.size());
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
    if (wideLength > 0) {
      std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
      MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, wide.data(), wideLength);
      std::erase(wide, L'\0');
      win::AppendUtf8FromWide(out, wide);
      return;
    }
  }
#endif
  AppendDecodedUtf8(out, bytes, encoding);
}

}  // namespace ostrel
