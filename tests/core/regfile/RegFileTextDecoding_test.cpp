/*
 * Two table-driven tests pin down how raw file bytes become UTF-8 text. The first checks which
 * encoding DetectTextEncoding picks and how long a byte order mark it reports; the second hands
 * DecodeToUtf8 an encoding directly, so the two steps can fail independently. Malformed input is
 * expected to give replacement characters rather than an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text/TextDecoding.h"

namespace ostrel {
namespace {

// Takes ints so that zeros and values above 0x7F can be listed without narrowing errors; a plain
// literal would end at its first zero when converted to std::string.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (const int v : values) s.push_back(static_cast<char>(v));
  return s;
}

TEST(TextDecoding, DetectsTheEncodingFromMarkOrContent) {
  // Literals are split before "e" because a hex escape swallows following hex digits: "\x9Fe"
  // would be one escape too large for a char.
  const struct {
    std::string bytes;
    TextEncoding encoding;
    std::size_t bomLength;
  } cases[] = {
      {"", TextEncoding::Utf8, 0},
      {"REGEDIT4\r\n", TextEncoding::Utf8, 0},
      {"gr\xC3\xBC\xC3\x9F"
       "e",
       TextEncoding::Utf8, 0},
      {"\xEF\xBB\xBFREGEDIT4", TextEncoding::Utf8, 3},
      {"\xFF\xFEW\0", TextEncoding::Utf16LE, 2},
      {"\xFE\xFF\0W", TextEncoding::Utf16BE, 2},
      {"gr\xFC\xDF"
       "e",
       TextEncoding::Windows1252, 0},
      {"\xC3", TextEncoding::Windows1252, 0},              // cut sequence
      {"\xC0\xAF", TextEncoding::Windows1252, 0},          // overlong "/"
      {"\xED\xA0\x80", TextEncoding::Windows1252, 0},      // a surrogate
      {"\xF4\x90\x80\x80", TextEncoding::Windows1252, 0},  // past U+10FFFF
  };
  for (const auto& c : cases) {
    const auto detected = DetectTextEncoding(c.bytes);
    EXPECT_EQ(detected.encoding, c.encoding) << c.bytes;
    EXPECT_EQ(detected.bomLength, c.bomLength) << c.bytes;
  }
}

TEST(TextDecoding, DecodesEachEncodingToUtf8) {
  // The surrogate pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, hence F0 9F 98
  // 80.
  const struct {
    std::string bytes;
    TextEncoding encoding;
    std::string utf8;
  } cases[] = {
      {"plain", TextEncoding::Utf8, "plain"},
      {"\xE2\x82\xAC \xF0\x9F\x98\x80", TextEncoding::Utf8, "\xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"a\xFF"
       "b",
       TextEncoding::Utf8,
       "a\xEF\xBF\xBD"
       "b"},  // bad byte after a UTF-8 mark
      {"gr\xFC\xDF"
       "e \x80 \x9F \x81",
       TextEncoding::Windows1252,
       "gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC \xC5\xB8 \xC2\x81"},
      {Bytes({'A', 0, 0xFC, 0, 0xAC, 0x20}), TextEncoding::Utf16LE, "A\xC3\xBC\xE2\x82\xAC"},
      {Bytes({0, 'A', 0, 0xFC}), TextEncoding::Utf16BE, "A\xC3\xBC"},
      {Bytes({0x3D, 0xD8, 0x00, 0xDE}), TextEncoding::Utf16LE, "\xF0\x9F\x98\x80"},  // pair
      {Bytes({0x3D, 0xD8, 'x', 0}), TextEncoding::Utf16LE, "\xEF\xBF\xBDx"},  // lone high half
      {Bytes({0x00, 0xDE}), TextEncoding::Utf16LE, "\xEF\xBF\xBD"},           // lone low half
      {Bytes({'A', 0, 'B'}), TextEncoding::Utf16LE, "A\xEF\xBF\xBD"},         // cut file
      {std::string("a\0b", 3), TextEncoding::Utf8, "ab"},                     // NUL dropped
      {std::string("a\0b", 3), TextEncoding::Windows1252, "ab"},
      {Bytes({'a', 0, 0, 0, 'b', 0}), TextEncoding::Utf16LE, "ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeToUtf8(c.bytes, c.encoding), c.utf8) << c.bytes;
  }
}

}  // namespace
}  // namespace ostrel
