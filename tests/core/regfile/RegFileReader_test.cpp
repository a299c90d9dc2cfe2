/*
 * Checks how registration files are read, from raw bytes to the entries handed out. ReadRegFile
 * takes the whole text or a function that delivers it in pieces, and tells a RegFileSink of the
 * sections it meets; the sink's answer decides whether the entries that follow are told to it.
 * ReadRegFileSection picks out one section by name and calls a function for each entry. Read and
 * the two sinks below collect the results in file order for the tests to compare, and
 * RecordingSink also keeps line numbers and the lines not read.
 */
#include "core/regfile/RegFileReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kSection = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications";

// Gives the name and value of each entry in the section, duplicates included. The other fields of
// an entry, such as its line number and whether it is a removal, are lost here, so a removal looks
// like an empty value.
Entries Read(const std::string& bytes, const std::string& section = kSection) {
  Entries entries;
  ReadRegFileSection(bytes, section,
                     [&](const RegFileEntry& e) { entries.emplace_back(e.name, e.value); });
  return entries;
}

// Collects the entries of the applications' section.
class SectionSinkForTest final : public RegFileSink {
 public:
  explicit SectionSinkForTest(Entries& entries) : entries_(entries) {}
  // An exact comparison: unlike ReadRegFileSection, which ignores letter case, this sink wants the
  // name just as kSection spells it.
  bool Section(std::string_view name, std::size_t) override { return name == kSection; }
  void Entry(const RegFileEntry& e) override { entries_.emplace_back(e.name, e.value); }

 private:
  // Owned by the caller, and must outlive the sink.
  Entries& entries_;
};

// Widens each character with a zero high byte, low byte first: "A" gives FF FE 41 00. Pass `bom`
// as false for a piece that goes on from earlier text, where a second mark would become a
// character of it.
std::string Utf16LE(const std::string& ascii, bool bom = true) {
  std::string out = bom ? std::string("\xFF\xFE") : std::string();
  for (const char c : ascii) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

template <std::size_t N>
std::string WithNuls(const char (&text)[N]) {
  // The array's size counts the NULs inside the literal, where a plain const char* would end at
  // the first; N - 1 leaves out the terminator.
  return std::string(text, N - 1);
}

TEST(RegFileReader, ReadsOnlyTheNamedSectionInFileOrder) {
  // Names are compared whole, so applications\sub is not part of applications. CR CR LF makes an
  // empty line, which is skipped. Joined hex data loses the backslashes and the blanks that lead
  // the next line. In the unclosed case, A belongs to applications, still in force; B comes while
  // restrictions is in force, and the unclosed applications line does not bring that section back.
  const struct {
    const char* what;
    std::string file;
    Entries entries;
  } cases[] = {
      {"entries in file order",
       "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n"
       "\"B\"=\"2\"\r\n\"A\"=\"1\"\r\n\"B\"=\"3\"\r\n",
       {{"B", "2"}, {"A", "1"}, {"B", "3"}}},
      {"other sections are passed over",
       "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\restrictions]\n\"R\"=\"x\"\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\n\"A\"=\"1\"\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications\\sub]\n\"S\"=\"y\"\n",
       {{"A", "1"}}},
      {"section names match in any letter case, blanks before the \"]\" trimmed",
       "  [hkey_local_machine\\software\\VANTREL\\ostrel\\Applications ]  \n\"A\"=\"1\"\n",
       {{"A", "1"}}},
      {"a blank after the \"[\" names no key, as the registry editor reads it",
       "[ HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\n\"A\"=\"1\"\n",
       {}},
      {"every section of the name is read",
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\n\"A\"=\"1\"\n"
       "[OTHER]\n\"X\"=\"x\"\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\n\"B\"=\"2\"\n",
       {{"A", "1"}, {"B", "2"}}},
      {"a deletion header is no section to read",
       "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\n\"A\"=\"1\"\n",
       {}},
      {"comments, blank lines and lines without = are skipped",
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\n; \"C\"=\"c\"\n\n"
       "   \nPLAIN\n\"NOEQ\"\n\t\"A\" = \"1\"\t\n",
       {{"A", "1"}}},
      {"line ends CR LF, LF and CR",
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\"A\"=\"1\"\r\n"
       "\"B\"=\"2\"\n\"C\"=\"3\"\r\r\n\"D\"=\"4\"",
       {{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}}},
      {"hex data over several lines is joined, up to the file's end",
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n"
       "\"H\"=hex:41,00,\\\r\n  42,00,\\\r\n  00,00\r\n\"A\"=dword:00000001\r\n"
       "\"T\"=hex:01,\\\r\n",
       {{"H", "hex:41,00,42,00,00,00"}, {"A", "dword:00000001"}, {"T", "hex:01,"}}},
      {"removals and the default value",
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\n\"A\"=-\n@=\"d\"\n",
       {{"A", ""}, {"", "d"}}},
      {"no section at all", "REGEDIT4\r\n\"A\"=\"1\"\r\n", {}},
      {"an unclosed section line leaves the section before it in force",
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\restrictions\n\"A\"=\"1\"\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\restrictions]\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications\n\"B\"=\"2\"\n",
       {{"A", "1"}}},
      {"an empty file", "", {}},
      {"NUL bytes are dropped",
       WithNuls("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\n\"A\0\"=\"1\0\"\n"),
       {{"A", "1"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.file), c.entries) << c.what;
}

TEST(RegFileReader, ReadsEveryEncodingTheRegistryEditorWrites) {
  const std::string body =
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n\"N\"=\"V\"\r\n";
  const Entries expected = {{"N", "V"}};
  EXPECT_EQ(Read(Utf16LE("Windows Registry Editor Version 5.00\r\n\r\n" + body)), expected);
  EXPECT_EQ(Read("\xEF\xBB\xBFREGEDIT4\r\n" + body), expected);

  // Beyond ASCII: UTF-16 and UTF-8 give the same text, 8-bit text is Windows-1252.
  const std::string section = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\n";
  std::string utf16 = Utf16LE(section + "\"");
  // The length is given because the literal holds NULs: FC 00 DF 00 are two units, low byte first.
  utf16 += std::string("\xFC\x00\xDF\x00", 4);  // üß
  utf16 += Utf16LE("\"=\"\\\\srv\\", false);
  utf16 += std::string("\xAC\x20", 2);  // €
  utf16 += Utf16LE("\"\n", false);
  // In the program's own text, UTF-8. (On Windows the 8-bit text is read in the ANSI code page,
  // which is 1252 where the tests run.)
  const Entries nonAscii = {{"\xC3\xBC\xC3\x9F", "\\srv\\\xE2\x82\xAC"}};
  EXPECT_EQ(Read(utf16), nonAscii);
  EXPECT_EQ(Read(section + "\"\xC3\xBC\xC3\x9F\"=\"\\\\srv\\\xE2\x82\xAC\"\n"), nonAscii);
  // The bytes FC, DF and 80 are not valid UTF-8 here, so the line is read as Windows-1252, where
  // 80 is the euro sign.
  EXPECT_EQ(Read(section + "\"\xFC\xDF\"=\"\\\\srv\\\x80\"\n"), nonAscii);
}

TEST(RegFileReader, DamagedFilesGiveWhatTheyHold) {
  // A UTF-16 file cut in the middle of its last character, which becomes U+FFFD.
  std::string cut = Utf16LE(
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n\"A\"=\"1\"\r\n\"B\"=\"2");
  // Takes off the zero high byte of the "2", which leaves half a unit. The entry B is still given,
  // though its closing quote is missing as well.
  cut.pop_back();
  const std::string replacement = "\xEF\xBF\xBD";
  EXPECT_EQ(Read(cut), (Entries{{"A", "1"}, {"B", replacement}}));

  // Binary noise around the section, and a line of a megabyte.
  std::string binary;
  // A fixed pattern, the same in each run: 7919 is odd, so each stretch of 256 steps holds every
  // byte value once, quotes, brackets and line ends among them.
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 7919) & 0xFF));
  const std::string longValue(1 << 20, 'v');
  const std::string file = binary +
                           "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\n"
                           "\"LONG\"=\"" +
                           longValue + "\"\n" + binary;
  const Entries entries = Read(file);
  ASSERT_FALSE(entries.empty());
  // Just the first entry is compared, since the noise after it lies in the same section and may
  // happen to read as entries.
  EXPECT_EQ(entries.front(), (std::pair<std::string, std::string>{"LONG", longValue}));
}

// A sink that wants the sections `wanted` and records what it is told, section lines as [NAME],
// deletions as [-NAME], removals as NAME=-, lines not read as "line N", each with its line
// number after "@".
class RecordingSink final : public RegFileSink {
 public:
  explicit RecordingSink(std::vector<std::string> wanted) : wanted_(std::move(wanted)) {}

  bool Section(std::string_view name, std::size_t line) override {
    told.push_back("[" + std::string(name) + "]@" + std::to_string(line));
    // Compared as it comes, blanks included: a name with a blank before the "]" does not match.
    return std::find(wanted_.begin(), wanted_.end(), name) != wanted_.end();
  }
  void Entry(const RegFileEntry& entry) override {
    // A removal is written as "-" because its value is empty, like that of an entry set to "".
    told.push_back(entry.name + "=" + (entry.removal ? "-" : entry.value) + "@" +
                   std::to_string(entry.line) + (entry.unread.empty() ? "" : " unread"));
  }
  void Deletion(std::string_view name, std::size_t line) override {
    told.push_back("[-" + std::string(name) + "]@" + std::to_string(line));
  }
  void Unread(std::size_t line, std::string_view) override {
    told.push_back("line " + std::to_string(line));
  }

  std::vector<std::string> told;

 private:
  std::vector<std::string> wanted_;
};

TEST(RegFileReader, TellsTheSinkOfEverySectionAndTheEntriesOfThoseItWants) {
  // C is wanted, yet "3" is not told: the deletion line before it starts no section to read. "2"
  // is missing since B is not wanted. Text after the "]" is ignored, and hex(1) data arrives
  // decoded: 78,0a,00 is x and a line feed.
  RecordingSink sink({"HKEY_LOCAL_MACHINE\\A", "HKEY_LOCAL_MACHINE\\C"});
  ReadRegFile(std::string_view("REGEDIT4\r\n\r\n"
                               "[HKEY_LOCAL_MACHINE\\A]\r\n\"1\"=\"a\"\r\n\"5\"=-\r\n"
                               "\"6\"=\"\"\r\n\r\n"
                               "[HKEY_LOCAL_MACHINE\\B]\r\n\"2\"=\"b\"\r\n"
                               "[-HKEY_LOCAL_MACHINE\\C]\r\n\"3\"=\"c\"\r\n"
                               "[HKEY_LOCAL_MACHINE\\C] after\r\n\"4\"=hex(1):78,0a,00\r\n"),
              sink);
  EXPECT_EQ(sink.told,
            (std::vector<std::string>{"[HKEY_LOCAL_MACHINE\\A]@3", "1=a@4", "5=-@5", "6=@6",
                                      "[HKEY_LOCAL_MACHINE\\B]@8", "[-HKEY_LOCAL_MACHINE\\C]@10",
                                      "[HKEY_LOCAL_MACHINE\\C]@12", "4=x\n@13"}));
}

// Lines as the registry editor reads them: a section line that it reads no key in leaves the
// section before it in force; the blanks inside the brackets belong to the name; every line it
// does not read is told with its number, and an entry it reads otherwise is marked.
TEST(RegFileReader, ReadsSectionLinesAndEntriesAsTheRegistryEditorDoes) {
  RecordingSink sink({"HKEY_LOCAL_MACHINE\\A"});
  ReadRegFile(std::string_view("REGEDIT4\n"
                               "[HKEY_LOCAL_MACHINE\\A]\n"
                               "[HKEY_LOCAL_MACHINE\\B\n"  // 3: no "]"
                               "\"1\"=\"a\"\n"
                               "[ HKEY_LOCAL_MACHINE\\B]\n"  // 5: a blank after "["
                               "garbage line here\n"         // 6: no entry
                               "\"2\"=\"unterminated\n"      // 7
                               "\"3\"=dword:00000001\n"      // 8: read, not a string
                               "NAME=VALUE\n"                // 9: name not quoted
                               "\"4\"=\"v\" ; comment\n"     // 10: read
                               "\"5\"=\"v\" junk\n"          // 11
                               "\"6\"=\"C:\\WINDOWS\"\n"     // 12: \W escapes nothing
                               "\"7\"=- ; comment\n"         // 13: read as a removal
                               "; comment\n"
                               "[- HKEY_LOCAL_MACHINE\\A]\n"   // 15
                               "[HKEY_LOCAL_MACHINE\\A ]\n"),  // 16
              sink);
  EXPECT_EQ(sink.told, (std::vector<std::string>{
                           "[HKEY_LOCAL_MACHINE\\A]@2", "line 3", "1=a@4", "line 5", "line 6",
                           "2=unterminated@7 unread", "3=dword:00000001@8", "NAME=VALUE@9 unread",
                           "4=v@10", "5=v@11 unread", "6=C:\\WINDOWS@12 unread", "7=-@13",
                           "[- HKEY_LOCAL_MACHINE\\A]@15", "[HKEY_LOCAL_MACHINE\\A ]@16"}));
}

TEST(RegFileReader, ReadsTheSameWhateverPiecesTheFileComesIn) {
  const std::string section = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]";
  // Between them they hold what a cut may part: CR LF pairs, joined hex lines, two-byte units with
  // their mark, and a last line with no line end.
  const std::string files[] = {
      "REGEDIT4\r\n\r\n" + section +
          "\r\n\"A\"=\"1\"\r\n\"B\"=hex(1):41,\\\r\n  42,00\r\n\"C\"=\"3\"",
      section + "\r\"A\"=\"1\"\r\r\n\n\"B\"=\"2\"\n\r",
      Utf16LE(section + "\r\n\"A\"=\"1\"\r\n\"B\"=hex(1):41,00,\\\r\n  42,00,00,00\r\n"),
      std::string(40, '\0') + "\n" + section + "\n  \t\"A\"=\"\xFC\"\n",
  };
  for (const std::string& file : files) {
    const Entries whole = Read(file);
    // Without this, a reader that finds nothing would pass, as two empty results are equal.
    ASSERT_FALSE(whole.empty()) << file;
    for (const std::size_t piece : {1u, 2u, 3u, 7u}) {
      Entries entries;
      std::string_view rest = file;
      SectionSinkForTest sink(entries);
      ReadRegFile(
          [&](char* buffer, std::size_t size) {
            // No more than the buffer holds, the piece allows or the file has left; at the end of
            // the file this is 0, which tells the reader to stop.
            const std::size_t count = std::min({size, piece, rest.size()});
            rest.copy(buffer, count);
            rest.remove_prefix(count);
            return count;
          },
          sink);
      EXPECT_EQ(entries, whole) << "pieces of " << piece << ": " << file;
    }
  }
}

TEST(RegFileReader, ReadsEachLineOfEightBitTextInItsOwnEncoding) {
  // One line of Windows-1252 among lines of UTF-8 changes how no other line reads.
  const std::string file =
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\n"
      "\"UTF8\"=\"Gr\xC3\xB6\xC3\x9F"
      "e\"\n\"CP1252\"=\"Gr\xF6\xDF"
      "e\"\n\"AGAIN\"=\"\xC3\xBC\"\n";
  // F6 and DF cannot stand in UTF-8 like this, so that line alone is read as Windows-1252 and
  // gives the same text as its neighbour in UTF-8.
  EXPECT_EQ(Read(file), (Entries{{"UTF8",
                                  "Gr\xC3\xB6\xC3\x9F"
                                  "e"},
                                 {"CP1252",
                                  "Gr\xC3\xB6\xC3\x9F"
                                  "e"},
                                 {"AGAIN", "\xC3\xBC"}}));
}

TEST(RegFileReader, ASectionLineOfMoreThanAMegabyteNamesNoKey) {
  const std::string section = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]";
  // 1048577 blanks after the "]" put the line over the limit. No section is in force before it, so
  // A is not given. With 1000 blanks the same line is read, since text after the "]" is ignored.
  EXPECT_EQ(Read(section + std::string((1 << 20) + 1, ' ') + "\n\"A\"=\"1\"\n"), Entries{});
  EXPECT_EQ(Read(section + std::string(1000, ' ') + "\n\"A\"=\"1\"\n"), (Entries{{"A", "1"}}));
}

}  // namespace
}  // namespace ostrel
