/*
 * Checks what BuildRegFile makes of NAME=VALUE lines: the file's text, its encoding, and the
 * warnings for malformed lines. The tests fill a ShownList and hand it over with one key path, or
 * pass sections made by SectionOf. LinesOf then splits the text so that whole lines can be
 * compared; the first section's entries begin at index 3, after the header, a blank line and the
 * section line.
 */
#include "core/regfile/RegFileBuild.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/pairs/DataSets.h"
#include "core/shownlist/ShownList.h"

namespace ostrel {
namespace {

// The file's lines: its text split at each CR LF, which ends every line.
StringList LinesOf(const RegFile& file) {
  // The loop below relies on this: with a CR LF at the very end, each search finds one, so `end`
  // is a real position.
  EXPECT_TRUE(file.text.empty() || file.text.ends_with("\r\n"));
  StringList lines;
  for (std::size_t at = 0; at < file.text.size();) {
    const std::size_t end = file.text.find("\r\n", at);
    lines.push_back(file.text.substr(at, end - at));
    // Steps over the two bytes of CR LF. A blank line keeps its place as an empty string:
    // "a\r\n\r\n" gives "a" and "".
    at = end + 2;
  }
  return lines;
}

TEST(BuildRegFile, EmptyListGivesTheThreeHeaderLines) {
  ShownList list;
  const RegFile file = BuildRegFile(kApplicationsKeyPath, list);
  EXPECT_EQ(LinesOf(file),
            (StringList{"REGEDIT4", "",
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]"}));
  EXPECT_TRUE(file.malformed.empty());
}

TEST(BuildRegFile, WritesEachLineAsAQuotedEntry) {
  // The first "=" parts name and value, so A=B=C gives the name A and the value B=C, and blanks on
  // either side of it are kept. Quotes are escaped in names as in values. A line with no "=" is
  // written as an empty quoted name with its quoted text right behind it, and counts as malformed,
  // as does one with an empty name.
  const struct {
    std::string line;
    std::string entry;
    bool malformed;
  } cases[] = {
      {"NAME=VALUE", R"("NAME"="VALUE")", false},
      {"WORD=C:\\WIN\\WINWORD.EXE", R"("WORD"="C:\\WIN\\WINWORD.EXE")", false},
      {"NET=\\\\SERVER\\SHARE", R"("NET"="\\\\SERVER\\SHARE")", false},
      {"Q=say \"hi\"", R"("Q"="say \"hi\"")", false},
      {"A\"B=\\\"", R"("A\"B"="\\\"")", false},
      {"A=B=C", R"("A"="B=C")", false},
      {" SP = x ", R"(" SP "=" x ")", false},
      {"EMPTY=", R"("EMPTY"="")", false},
      {"=VALUE", R"(""="VALUE")", true},
      {"PLAIN", R"("""PLAIN")", true},
      {"", R"("""")", true},
  };
  for (const auto& c : cases) {
    ShownList list;
    list.Add(c.line);
    const RegFile built = BuildRegFile(kApplicationsKeyPath, list);
    const StringList file = LinesOf(built);
    ASSERT_EQ(file.size(), 4u) << c.line;
    EXPECT_EQ(file[3], c.entry) << c.line;
    EXPECT_EQ(built.malformed.size(), c.malformed ? 1u : 0u) << c.line;
  }
}

TEST(BuildRegFile, NamesEveryLineWithoutANameAndStillWritesIt) {
  ShownList list;
  list.Assign({"B=2", "=X\\Y", "A=1", "PLAIN"});
  const RegFile built = BuildRegFile(kRestrictionsKeyPath, list);
  const StringList file = LinesOf(built);
  // Maps a line to its entry, so that the expected file can follow the rows as the list shows
  // them, which need not be the order given to Assign.
  const std::map<std::string, std::string> entryOf = {{"B=2", R"("B"="2")"},
                                                      {"=X\\Y", R"(""="X\\Y")"},
                                                      {"A=1", R"("A"="1")"},
                                                      {"PLAIN", R"("""PLAIN")"}};
  StringList expected = {"REGEDIT4", "",
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\restrictions]"};
  for (int row = 0; row < list.Count(); ++row)
    expected.push_back(entryOf.at(std::string(list.Line(row))));
  EXPECT_EQ(file, expected);  // in the order shown
  // The escaped text follows the warning's colon directly, in the order shown.
  std::vector<std::string> warnings;
  for (int row = 0; row < list.Count(); ++row) {
    if (list.Line(row) == "=X\\Y") warnings.push_back("Malformatted String:=X\\\\Y");
    if (list.Line(row) == "PLAIN") warnings.push_back("Malformatted String:PLAIN");
  }
  EXPECT_EQ(built.malformed, warnings);
}

TEST(BuildRegFile, WritesRegedit4WhenAllIsAsciiElseUtf16) {
  // Literals are split after \x9C and \x9F because a hex escape takes in every hex digit that
  // follows, and B and e are such digits.
  const struct {
    const char* what;
    StringList lines;
    FileTextEncoding encoding;
  } cases[] = {
      {"ASCII", {"A=1", "B=C:\\X"}, FileTextEncoding::Ansi},
      {"ASCII control characters, written as hex(1)", {"A=a\r\nb"}, FileTextEncoding::Ansi},
      // Any character beyond ASCII, even one that Windows-1252 has, would be read in the code
      // page of the machine that imports an 8-bit file.
      {"Western letters",
       {"A=1",
        "\xC3\x9C"
        "BER=Gr\xC3\xB6\xC3\x9F"
        "e"},
       FileTextEncoding::Utf16LE},
      {"one Cyrillic line", {"A=1", "B=\xD0\x96"}, FileTextEncoding::Utf16LE},
      {"a name in CJK", {"\xE4\xB8\xAD=1"}, FileTextEncoding::Utf16LE},
      {"a line that would read back as UTF-8", {"A=\xC3\x83\xC2\xA9"}, FileTextEncoding::Utf16LE},
      {"a stray byte", {"A=\xFC"}, FileTextEncoding::Utf16LE},
      {"beyond ASCII in a hex(1) value only", {"A=\xC3\xBC\r\n"}, FileTextEncoding::Utf16LE},
  };
  for (const auto& c : cases) {
    ShownList list;
    list.Assign(c.lines);
    const RegFile file = BuildRegFile(kApplicationsKeyPath, list);
    EXPECT_EQ(file.encoding, c.encoding) << c.what;
    const StringList lines = LinesOf(file);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.encoding == FileTextEncoding::Ansi
                            ? "REGEDIT4"
                            : "Windows Registry Editor Version 5.00")
        << c.what;
    // One line per entry after the first three: a CR LF inside a value must not add a line, since
    // it is written as 0d,0a.
    EXPECT_EQ(lines.size(), c.lines.size() + 3) << c.what;
  }
  // Lines are looked at eight bytes at a time: one byte beyond ASCII anywhere in a long line.
  for (std::size_t at = 0; at < 24; ++at) {
    for (const char beyond : {'\x80', '\xC3', '\xFF'}) {
      // 24 bytes, three words of eight. Places 0 to 3 lie in the name, 4 replaces the "=" and so
      // leaves a line without a name, and the rest lie in the value; each must force UTF-16.
      std::string line = "NAME=" + std::string(19, 'x');
      line[at] = beyond;
      EXPECT_EQ(BuildRegFile({SectionOf(kApplicationsKeyPath, StringList{line})}).encoding,
                FileTextEncoding::Utf16LE)
          << "byte " << at;
    }
  }
}

TEST(BuildRegFile, WritesControlCharactersOfValuesAsHexAndLeavesOutNamesHoldingThem) {
  ShownList list;
  // A line whose name holds CR or LF is left out and just listed as malformed. The line "=\n" is
  // both written and listed, since its name is merely empty. In the hex data 78 is x, 0d,0a the
  // line break, 79 is y, and 00 ends the string.
  list.Assign({"A=x\r\ny", "B=tab\tstays", "BAD\nNAME=1", "C=2", "NO\rNAME", "=\n"});
  const RegFile file = BuildRegFile(kApplicationsKeyPath, list);
  EXPECT_EQ(
      LinesOf(file),
      (StringList{"REGEDIT4", "", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]",
                  R"(""=hex(1):0a,00)", R"("A"=hex(1):78,0d,0a,79,00)", R"("B"="tab	stays")",
                  R"("C"="2")"}));
  EXPECT_EQ(file.malformed,
            (StringList{"Malformatted String:=\n", "Malformatted String:BAD\nNAME=1",
                        "Malformatted String:NO\rNAME"}));
}

TEST(BuildRegFile, WritesSeveralSectionsInOneFile) {
  const StringList applications = {"B=2", "A=C:\\A.EXE"};
  const StringList product = {"proxy=http://proxy:8080"};
  // Sections keep the order of their entries, here B before A. An empty section still gets its
  // section line, and a blank line parts each section from the next.
  const RegFile file = BuildRegFile({SectionOf(kApplicationsKeyPath, applications),
                                     SectionOf(kRestrictionsKeyPath, StringList{}),
                                     SectionOf("\\SOFTWARE\\Vantrel\\ostrel", product)});
  EXPECT_EQ(
      LinesOf(file),
      (StringList{"REGEDIT4", "", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]",
                  R"("B"="2")", R"("A"="C:\\A.EXE")", "",
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\restrictions]", "",
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel]",
                  R"("proxy"="http://proxy:8080")"}));
}

}  // namespace
}  // namespace ostrel
