/*
 * Checks both directions of string values kept as hex data. NeedsHexString picks the values that
 * cannot stand in quotes, those with a control character other than tab; AppendHexStringEntry
 * writes such a value as hex(1) bytes, broken over lines; DecodeHexString turns hex(1) and hex(2)
 * data back into UTF-8 text, or gives nothing. The file's encoding decides whether the data is
 * read as single bytes or as units of two.
 */
#include "core/regfile/RegFileHexString.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ostrel {
namespace {

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(RegFileHexString, ValuesWithControlCharactersButTabNeedHexData) {
  for (const char* value : {"a\r\nb", "\n", "\r", "x\x01", "\x1F"}) {
    EXPECT_TRUE(NeedsHexString(value)) << value;
  }
  for (const char* value : {"", "a\tb", "C:\\X \"q\"", "\x7F", "\xC3\xBC"}) {
    EXPECT_FALSE(NeedsHexString(value)) << value;
  }
  // Values are looked at eight bytes at a time: one byte anywhere in a long value, beside bytes
  // just above the controls, DEL and bytes beyond ASCII.
  for (std::size_t at = 0; at < 24; ++at) {
    // Rebuilt for each place, so that the byte put in at `at` is the one control in it. The six
    // bytes repeat against words of eight, which gives the places different neighbours.
    std::string value;
    for (std::size_t i = 0; i < 24; ++i) value.push_back("\x20!\x7F\x80\xA0\xFF"[i % 6]);
    for (const char control : {'\0', '\x01', '\n', '\r', '\x1F'}) {
      value[at] = control;
      EXPECT_TRUE(NeedsHexString(value)) << "byte " << at << ": " << int{control};
    }
    // Overwrites the last control, so the value now holds a tab and no other control.
    value[at] = '\t';
    EXPECT_FALSE(NeedsHexString(value)) << "tab at " << at;
  }
}

TEST(RegFileHexString, WritesTheRegistryEditorsLayout) {
  // The data ends with a zero of the encoding's width: 00 in 8-bit text, 00,00 in UTF-16, where
  // each unit has its low byte first.
  const struct {
    const char* what;
    std::string value;
    FileTextEncoding encoding;
    StringList lines;
  } cases[] = {
      {"short, 8-bit", "a\r\nb", FileTextEncoding::Ansi, {"\"N\"=hex(1):61,0d,0a,62,00"}},
      {"short, UTF-16", "a\n", FileTextEncoding::Utf16LE, {"\"N\"=hex(1):61,00,0a,00,00,00"}},
      // 11 characters before the data, then 22 bytes make the first line reach 77 characters.
      {"broken at 77 characters",
       "\n" + std::string(28, 'a'),
       FileTextEncoding::Ansi,
       {"\"N\"=hex(1):0a," + Repeat("61,", 21) + "\\", "  " + Repeat("61,", 7) + "00"}},
      {"22 bytes in 76 characters: one line",
       "\n" + std::string(20, 'a'),
       FileTextEncoding::Ansi,
       {"\"N\"=hex(1):0a," + Repeat("61,", 20) + "00"}},
  };
  for (const auto& c : cases) {
    // An entry is put after the lines already there, which stay as they are.
    StringList lines = {"before"};
    AppendHexStringEntry(lines, "\"N\"=", c.value, c.encoding);
    StringList expected = {"before"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(lines, expected) << c.what;
  }
}

TEST(RegFileHexString, ReadsStringValuesOfHexData) {
  // An empty optional means that the data is no string, which differs from empty text: "hex(1):"
  // gives "". One comma may end the data, but a lone comma or two in a row are refused. In UTF-16
  // the bytes 16,04 are U+0416, which is D0 96 in UTF-8.
  const struct {
    const char* value;
    TextEncoding file;
    std::optional<std::string> text;
  } cases[] = {
      {"hex(1):61,0d,0a,62,00", TextEncoding::Windows1252, "a\r\nb"},
      {"hex(2):25,53,25,00", TextEncoding::Utf8, "%S%"},
      {"HEX(1):41, 42 ,43,", TextEncoding::Windows1252, "ABC"},
      {"hex(1):fc,00", TextEncoding::Windows1252, "\xC3\xBC"},
      {"hex(1):41,00,42,00", TextEncoding::Windows1252, "A"},  // up to the first zero
      {"hex(1):41,42", TextEncoding::Windows1252, "AB"},       // no terminator
      {"hex(1):", TextEncoding::Windows1252, ""},
      {"hex(1):61,00,0a,00,16,04,00,00", TextEncoding::Utf16LE, "a\n\xD0\x96"},
      {"hex(2):41,00,00,00,42,00", TextEncoding::Utf16BE, "A"},  // registry data is little-endian
      {"hex(1):41,00,00", TextEncoding::Utf16LE, "A\xEF\xBF\xBD"},  // a cut unit
      // Other data, and malformed bytes, are no string.
      {"hex:41,00", TextEncoding::Windows1252, std::nullopt},
      {"hex(7):41,00,00", TextEncoding::Windows1252, std::nullopt},
      {"hex(1):4g", TextEncoding::Windows1252, std::nullopt},
      {"hex(1):411", TextEncoding::Windows1252, std::nullopt},
      {"hex(1):41,,42", TextEncoding::Windows1252, std::nullopt},
      {"hex(1):,", TextEncoding::Windows1252, std::nullopt},
      {"dword:00000001", TextEncoding::Windows1252, std::nullopt},
      {"hex(1)", TextEncoding::Windows1252, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeHexString(c.value, c.file), c.text) << c.value;
}

}  // namespace
}  // namespace ostrel
