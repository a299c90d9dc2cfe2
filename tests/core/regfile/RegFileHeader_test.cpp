// Which starts of a file make a registration file: the header line after a byte-order mark, in
// the file's encoding, and only a line that ends within the bytes looked at.

#include <gtest/gtest.h>

#include <string>

#include "core/regfile/RegFileHeader.h"

namespace ostrel {
namespace {

std::string Utf16(const std::string& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
  for (const char c : text) bytes.append(bigEndian ? std::string{'\0', c} : std::string{c, '\0'});
  return bytes;
}

// The first kRegFileHeaderBytes bytes of `file`, as a reader hands them over.
std::string StartOf(const std::string& file) { return file.substr(0, kRegFileHeaderBytes); }

TEST(RegFileHeader, TakesEitherHeaderInEveryEncodingAndNothingElse) {
  const std::string section = "\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel]\r\n";
  const std::string v5 = "Windows Registry Editor Version 5.00";
  const struct {
    const char* what;
    std::string file;
    bool header;
  } cases[] = {
      {"REGEDIT4", "REGEDIT4" + section, true},
      {"version 5", v5 + section, true},
      {"LF line end", "REGEDIT4\n[X]\n", true},
      {"a file of the header alone", "REGEDIT4", true},
      {"blanks around it", " \tREGEDIT4 \t\r\n", true},
      {"after a UTF-8 mark", "\xef\xbb\xbfREGEDIT4\r\n", true},
      {"UTF-16LE after its mark", Utf16(v5 + section, false), true},
      {"UTF-16BE after its mark", Utf16(v5 + section, true), true},
      {"UTF-16LE without a mark, as the reader drops NULs", Utf16(v5 + section, false).substr(2),
       true},
      {"empty", "", false},
      {"an empty first line", "\r\nREGEDIT4\r\n", false},
      {"letter case", "regedit4\r\n", false},
      {"longer", "REGEDIT45\r\n", false},
      {"shorter", "REGEDIT\r\n", false},
      {"a section first", section.substr(4), false},
      {"the mark of one encoding, the text of the other",
       "\xff\xfe"
       "REGEDIT4\r\n",
       false},
      {"cut off where the bytes end, as a longer line would be",
       std::string(kRegFileHeaderBytes - 8, ' ') + "REGEDIT4" + "-and-more\r\n", false},
      {"NULs past the bytes looked at", "REGEDIT4" + std::string(200, '\0') + "X\r\n", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BeginsWithRegFileHeader(StartOf(c.file)), c.header) << c.what;
  }
}

}  // namespace
}  // namespace ostrel
