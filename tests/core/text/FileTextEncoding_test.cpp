/*
 * Checks how UTF-8 text becomes the bytes of a Windows-1252 or UTF-16 file, row by row from one
 * table. Each row states whether the text fits Windows-1252, the bytes if it does, and its UTF-16
 * bytes, which are compared for every row. The mark that opens a file is tested apart, since
 * converted text carries none.
 */
#include "core/text/FileTextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrel {
namespace {

std::string Encoded(const std::string& text, FileTextEncoding encoding) {
  std::string out;
  AppendInFileEncoding(out, text, encoding);
  return out;
}

std::string Utf16LE(std::initializer_list<char16_t> units) {
  std::string out;
  for (const char16_t unit : units) {
    // Low byte first, whatever the byte order of the machine: 0x20AC becomes AC 20.
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  }
  return out;
}

TEST(FileTextEncoding, WritesUtf8TextAsWindows1252OrUtf16) {
  // Some literals below are split after a hex escape because the escape takes in every hex digit
  // that follows: "\xDF" and "e" joined would read as \xDFe.
  const struct {
    const char* what;
    std::string text;
    bool fitsAnsi;
    std::string ansi;  // when it fits
    std::string utf16;
  } cases[] = {
      {"ASCII", "A=C:\\X", true, "A=C:\\X", Utf16LE({'A', '=', 'C', ':', '\\', 'X'})},
      {"Western letters and the euro sign",
       "\xC3\x9C"
       "=Gr\xC3\xB6\xC3\x9F"
       "e \xE2\x82\xAC",
       true,
       "\xDC=Gr\xF6\xDF"
       "e \x80",
       Utf16LE({0xDC, '=', 'G', 'r', 0xF6, 0xDF, 'e', ' ', 0x20AC})},
      {"an undefined byte's control character", "\xC2\x81", true, "\x81", Utf16LE({0x81})},
      {"Cyrillic", "\xD0\x96", false, "", Utf16LE({0x416})},
      {"a C1 control without a byte", "\xC2\x80", false, "", Utf16LE({0x80})},
      {"beyond the basic plane", "\xF0\x9F\x98\x80", false, "", Utf16LE({0xD83D, 0xDE00})},
      // Its Windows-1252 bytes C3 A9 would read back as UTF-8 "é".
      {"bytes that would read as UTF-8", "\xC3\x83\xC2\xA9", false, "", Utf16LE({0xC3, 0xA9})},
      // Bytes that are no UTF-8 are the Windows-1252 characters of those bytes.
      {"stray bytes",
       "a\xFC"
       "b\x80",
       true,
       "a\xFC"
       "b\x80",
       Utf16LE({'a', 0xFC, 'b', 0x20AC})},
      {"a cut sequence", "\xE2\x82", true, "\xE2\x82", Utf16LE({0xE2, 0x201A})},
      // A UTF-16 unit without its pair, as Windows may keep it, is that unit again.
      {"a lone surrogate", "a\xED\xA0\xBD", false, "", Utf16LE({'a', 0xD83D})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitsAnsiFile(c.text), c.fitsAnsi) << c.what;
    // Goes by the expected value, since rows that do not fit leave `ansi` empty as a mere filler.
    if (c.fitsAnsi) {
      EXPECT_EQ(Encoded(c.text, FileTextEncoding::Ansi), c.ansi) << c.what;
    }
    EXPECT_EQ(Encoded(c.text, FileTextEncoding::Utf16LE), c.utf16) << c.what;
  }
}

TEST(FileTextEncoding, OnlyUtf16FilesStartWithAMark) {
  EXPECT_EQ(FileStartBytes(FileTextEncoding::Ansi), "");
  // U+FEFF, low byte first.
  EXPECT_EQ(FileStartBytes(FileTextEncoding::Utf16LE), "\xFF\xFE");
}

}  // namespace
}  // namespace ostrel
