#include "core/regfile/MergeRegFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/errors/ConfigError.h"
#include "core/pairs/DataSets.h"
#include "core/pairs/PairOps.h"
#include "core/regfile/RegFileBuild.h"
#include "core/shownlist/ShownList.h"
#include "core/shownlist/ShownListPairs.h"
#include "core/text/FilePath.h"
#include "tests/support/MissingFileReason.h"
#include "tests/support/TempDir.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using ::ostrel::testing::TempDir;

void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The lines as the shown list orders them.
StringList Shown(const StringList& lines) {
  ShownList list;
  list.Assign(lines);
  return list.Lines();
}

// Letters beyond ASCII in the program's own text (UTF-8).
constexpr const char* kNonAsciiLine =
    "Gr\xC3\xBC\xC3\x9F"
    "e=Stra\xC3\x9F"
    "e \xE2\x82\xAC \xF0\x9F\x98\x80";

class MergeRegFileTest : public ::testing::Test {
 protected:
  // Merges a file of `bytes` into a shown list holding `lines`; returns the list's lines.
  StringList MergeInto(const StringList& lines, const std::string& bytes) {
    Put(file_, bytes);
    ShownList list;
    list.Assign(lines);
    MergeRegFile(PathText(file_), kApplicationsKeyPath, list);
    return list.Lines();
  }

  // Exports `lines` with BuildRegFile and the file writing, then merges the file into an empty
  // shown list; returns that list's lines.
  StringList RoundTrip(const StringList& lines) {
    ShownList exported;
    exported.Assign(lines);
    WriteRegFile(PathText(file_), BuildRegFile(kApplicationsKeyPath, exported));
    ShownList merged;
    MergeRegFile(PathText(file_), kApplicationsKeyPath, merged);
    return merged.Lines();
  }

  TempDir dir_;
  fs::path file_ = dir_ / "data.reg";
};

TEST_F(MergeRegFileTest, ExportThenMergeGivesBackEveryLine) {
  const struct {
    std::string line;
    std::string back;  // what comes back, when not the line itself
  } cases[] = {
      {"WORD=C:\\WIN\\WINWORD.EXE", {}},
      {"NET=\\\\SERVER\\SHARE", {}},
      {"UNC=\\\\\\\\FOUR", {}},
      {"ENDS=C:\\DIR\\", {}},
      {"QUOTED=say \"hi\" to \"\\\\SRV\\\"", {}},
      {"NAME\"WITH\"QUOTES=1", {}},
      {"BACKSLASH\\NAME\\=2", {}},
      {"EQUALS=a=b==c=", {}},
      {" BLANKS AROUND = padded value ", {}},
      {"\tTAB=\tx\t", {}},
      {"semicolon=;not a comment", {}},
      {"[BRACKETS]=[x]", {}},
      {"-=-", {}},
      {"@=@", {}},
      {"=NO NAME", {}},
      {kNonAsciiLine, {}},
      {"lower=case kept", {}},
      {"\xC3\x9C"
       "BER=C:\\PROGRAMME\\Gr\xC3\xB6\xC3\x9F"
       "e.exe",
       {}},
      {"\xD0\x9F\xD0\xA0\xD0\x9E\xD0\x93=\xD1\x80\xD1\x83\xD1\x81", {}},  // Cyrillic
      {"\xE4\xB8\xAD\xE6\x96\x87=\xE6\xB5\x8B\xE8\xAF\x95", {}},          // CJK
      {"MOJIBAKE=\xC3\x83\xC2\xA9", {}},  // Windows-1252 bytes that would read as UTF-8
      {"\xC3\x83\xC2\xA9=\xFF\n", "\xC3\x83\xC2\xA9=\xC3\xBF\n"},  // so would its name alone
      // A byte that is no UTF-8 comes back as the Windows-1252 character of that byte.
      {"STRAY=a\xFC"
       "b",
       "STRAY=a\xC3\xBC"
       "b"},
      {"CRLF=first\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n\"ME\"=\"v\"", {}},
      {"LF=a\nME\"=v", {}},
      {"CR=a\rb", {}},
      {"CONTROL=\x01\x1F", {}},
      {"LONG=" + std::string(300, 'x') + "\n" + std::string(300, 'y'), {}},
  };
  StringList all;
  StringList allBack;
  for (const auto& c : cases) {
    const std::string& back = c.back.empty() ? c.line : c.back;
    EXPECT_EQ(RoundTrip({c.line}), StringList{back}) << c.line;
    all.push_back(c.line);
    allBack.push_back(back);
  }
  EXPECT_EQ(RoundTrip(all), Shown(allBack));
}

TEST_F(MergeRegFileTest, AFileNamedBeyondAsciiIsWrittenAndMerged) {
  // The program's UTF-8 name of the file reaches the file system whole (on Windows as its wide
  // form).
  file_ = dir_ / FilePath("\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB \xE6\x96\x87.reg");
  EXPECT_EQ(RoundTrip({"A=\xD0\x96", "B=1"}), (StringList{"A=\xD0\x96", "B=1"}));
  EXPECT_TRUE(fs::exists(file_));
}

TEST_F(MergeRegFileTest, EntriesSetTheirNamesAndLeaveEveryOtherLineAsItWas) {
  const StringList before = {
      "KEEP=\\\\SERVER\\SHARE",
      "QUOTE=a \"b\"",
      "name=old",
      "GONE=x",
      "ALSO=y",
      "PLAIN",
      "DUP=1",
      "dup=2",
  };
  const std::string file =
      "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n"
      "\"NAME\"=\"new\"\r\n"  // a quoted name matches the line of that name, any letter case
      "\"GONE\"=-\r\n"        // removal
      "\"ALSO\"=\"\"\r\n"     // an empty value removes too
      "\"dup\"=\"3\"\r\n"     // the first line of a name in shown order
      "\"ADDED\"=\"C:\\\\X\"\r\n"
      "\"MISSING\"=-\r\n";  // removing what is not there changes nothing
  const StringList after = MergeInto(before, file);
  // "DUP=1" is shown before "dup=2", so it is the line that became "dup=3".
  const StringList expected = {"KEEP=\\\\SERVER\\SHARE",
                               "QUOTE=a \"b\"",
                               "NAME=new",
                               "PLAIN",
                               "ADDED=C:\\X",
                               "dup=2",
                               "dup=3"};
  EXPECT_EQ(after, Shown(expected));
}

TEST_F(MergeRegFileTest, LaterEntriesOfANameWin) {
  EXPECT_EQ(MergeInto({},
                      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\n"
                      "\"A\"=\"1\"\n\"a\"=\"2\"\n\"B\"=\"1\"\n\"B\"=-\n"),
            StringList{"a=2"});
}

// Load From merges: a file that the command line's import reads as "exactly these lines"
// (its key's removal [-KEY], then the section) still only sets what its section names.
TEST_F(MergeRegFileTest, AKeysRemovalInTheFileRemovesNoLine) {
  const StringList before = {"KEEP=1", "A=old"};
  EXPECT_EQ(MergeInto(before,
                      "REGEDIT4\r\n\r\n"
                      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n"
                      "\"B\"=\"2\"\r\n"
                      "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n"
                      "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel]\r\n"
                      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n"
                      "\"A\"=\"new\"\r\n"),
            Shown({"KEEP=1", "A=new", "B=2"}));
}
TEST_F(MergeRegFileTest, AFileWithoutTheSectionOrUnreadableChangesNothing) {
  const StringList before = {"NET=\\\\SERVER\\SHARE", "Q=\"x\""};
  EXPECT_EQ(MergeInto(before,
                      "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n"
                      "\"NET\"=\"changed\"\r\n"),
            Shown(before));
  EXPECT_EQ(MergeInto(before, ""), Shown(before));

  // A file that cannot be read says why, and merges nothing.
  const struct {
    fs::path file;
    std::string reason;
  } unreadable[] = {{dir_ / "missing.reg", MissingFileReason()}, {dir_.Path(), "It is a folder"}};
  for (const auto& [file, reason] : unreadable) {
    ShownList list;
    list.Assign(before);
    try {
      MergeRegFile(file.string(), kApplicationsKeyPath, list);
      ADD_FAILURE() << file << " was read";
    } catch (const FileError& failure) {
      EXPECT_EQ(std::string(failure.what()), "Cannot open file " + file.string() + "\r" + reason);
    }
    EXPECT_EQ(list.Lines(), Shown(before)) << file;
  }
}

TEST_F(MergeRegFileTest, MergesAFileOfTheRegistryEditor) {
  // "Windows Registry Editor Version 5.00" files are UTF-16 with a byte-order mark, hold other
  // value types, and break long hex data over lines; string values as hex data are their text.
  const std::string text =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n"
      "\"WORD\"=\"C:\\\\Program Files\\\\Word\\\\WINWORD.EXE\"\r\n"
      "\"COUNT\"=dword:00000002\r\n"
      "\"EXPAND\"=hex(2):25,00,53,00,\\\r\n  00,00\r\n"
      "@=\"default\"\r\n\r\n";
  std::string utf16 = "\xFF\xFE";
  for (const char c : text) {
    utf16.push_back(c);
    utf16.push_back('\0');
  }
  EXPECT_EQ(MergeInto({}, utf16), Shown({"WORD=C:\\Program Files\\Word\\WINWORD.EXE",
                                         "COUNT=dword:00000002", "EXPAND=%S", "=default"}));
}

}  // namespace
}  // namespace ostrel
