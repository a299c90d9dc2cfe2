/*
 * Converts string values to hex data and back. For writing, NeedsHexString tells whether a value
 * needs this form, and AppendHexStringEntry encodes it, adds the terminator and breaks the lines.
 * For reading, DecodeHexString checks the prefix, parses the bytes, cuts them at the first zero
 * character and decodes the rest. Its input must already be joined: a "\" left in the data makes
 * it return nothing.
 */
#include "core/regfile/RegFileHexString.h"

#include <cstdint>
#include <cstring>

#include "core/regfile/RegFileEntry.h"

namespace ostrel {

namespace {

// Compared after a comma is added and before the "\": a continuation line has 2 blanks and 25
// bytes of 3 characters, 77 in all, then the "\" as its 78th.
constexpr std::size_t kLineWidth = 77;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The data after "hex(1):" or "hex(2):", or nothing.
std::optional<std::string_view> StringHexData(std::string_view value) {
  // Seven is the length of "hex(1):", so the indexing below stays in range.
  if (value.size() < 7) return std::nullopt;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  if (lower(value[0]) != 'h' || lower(value[1]) != 'e' || lower(value[2]) != 'x' ||
      value[3] != '(' || (value[4] != '1' && value[4] != '2') || value.substr(5, 2) != "):") {
    return std::nullopt;
  }
  return value.substr(7);
}

// The bytes of comma-separated hex data, blanks around each allowed; a comma may end it. Nothing
// when a byte is not one or two hex digits.
std::optional<std::string> HexBytes(std::string_view data) {
  std::string bytes;
  // No data at all is an empty string value, not an error.
  if (TrimRegFileBlanks(data).empty()) return bytes;
  bytes.reserve(data.size() / 3 + 1);
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = data.find(',', from);
    const bool last = comma == std::string_view::npos;
    // Without a further comma the count is huge, and substr cuts it to what is left.
    const std::string_view digits = TrimRegFileBlanks(data.substr(from, comma - from));
    // "41,00," ends here with two bytes, while "," alone or "41,,00" fails on the next line.
    if (digits.empty() && last && !bytes.empty()) break;  // after a closing comma
    if (digits.empty() || digits.size() > 2) return std::nullopt;
    int byte = 0;
    for (const char c : digits) {
      const int digit = HexDigit(c);
      if (digit < 0) return std::nullopt;
      byte = byte * 16 + digit;
    }
    bytes.push_back(static_cast<char>(byte));
    if (last) break;
    from = comma + 1;
  }
  return bytes;
}

}  // namespace

bool NeedsHexString(std::string_view value) {
  const auto isControl = [](char c) { return static_cast<std::uint8_t>(c) < 0x20 && c != '\t'; };
  // Eight bytes at a time: only a word that holds a byte below 0x20 has its bytes looked at.
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  std::size_t i = 0;
  for (; i + 8 <= value.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, value.data() + i, 8);
    // Taking 0x20 from a byte below it sets the top bit (0x0A gives 0xEA), and ~word rules out
    // bytes of 0x80 and above. A borrow may flag a neighbouring byte wrongly, and tabs are flagged
    // too, so the loop below decides; a control byte is not missed.
    if (((word - 0x20 * kOnes) & ~word & 0x80 * kOnes) == 0) continue;
    for (std::size_t j = i; j < i + 8; ++j) {
      if (isControl(value[j])) return true;
    }
  }
  for (; i < value.size(); ++i) {
    if (isControl(value[i])) return true;
  }
  return false;
}

void AppendHexStringEntry(StringList& lines, std::string start, std::string_view value,
                          FileTextEncoding encoding) {
  std::string bytes;
  AppendInFileEncoding(bytes, value, encoding);
  // The terminator is one whole unit of the encoding. It also means there is a last byte, where
  // the loop below stops without a comma or "\".
  bytes.append(encoding == FileTextEncoding::Utf16LE ? 2 : 1, '\0');

  static constexpr char kDigits[] = "0123456789abcdef";
  std::string line = std::move(start);
  line.append("hex(1):");
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    line.push_back(kDigits[byte >> 4]);
    line.push_back(kDigits[byte & 0xF]);
    if (i + 1 == bytes.size()) break;
    line.push_back(',');
    if (line.size() >= kLineWidth) {
      line.push_back('\\');
      lines.push_back(std::move(line));
      line.assign("  ");
    }
  }
  lines.push_back(std::move(line));
}

std::optional<std::string> DecodeHexString(std::string_view value, TextEncoding fileEncoding) {
  const std::optional<std::string_view> data = StringHexData(value);
  if (!data) return std::nullopt;
  std::optional<std::string> bytes = HexBytes(*data);
  if (!bytes) return std::nullopt;

  const bool utf16 = fileEncoding == TextEncoding::Utf16LE || fileEncoding == TextEncoding::Utf16BE;
  const std::size_t unit = utf16 ? 2 : 1;
  // Steps by whole units so that zeros of two neighbouring characters do not count as the end: in
  // UTF-16, 41,00,00,01 is two characters, not "A" and a terminator.
  for (std::size_t i = 0; i + unit <= bytes->size(); i += unit) {
    if ((*bytes)[i] == '\0' && (*bytes)[i + unit - 1] == '\0') {
      bytes->resize(i);
      break;
    }
  }
  std::string text;
  // Hex data is little-endian even when the file's own text is UTF-16BE.
  DecodeToProgramText(text, *bytes, utf16 ? TextEncoding::Utf16LE : TextEncoding::Windows1252);
  return text;
}

}  // namespace ostrel
