#pragma once

#include <string>
#include <vector>

#include "core/pairs/StringList.h"
#include "core/text/FileTextEncoding.h"

namespace ostrel::testing {

// Registration files as Save As writes them, kept in tests/data/exported: the Linux tests check
// that an export of `lines` gives exactly these bytes, and the Windows tests import them with the
// registry editor, in code page 1252 and in another, and read the values back. The lines are
// UTF-8, each NAME=VALUE of the applications' data set. All ASCII makes a REGEDIT4 file; any
// character beyond it, even one that Windows-1252 has, a UTF-16 one.
struct ExportedRegFile {
  const char* name;
  FileTextEncoding encoding;
  StringList lines;
};

inline const std::vector<ExportedRegFile>& ExportedRegFiles() {
  static const std::vector<ExportedRegFile> files = {
      {"ascii.reg",
       FileTextEncoding::Ansi,
       {"NOTEPAD=C:\\WIN\\NOTEPAD.EXE", "NET=\\\\SERVER\\SHARE\\", "QUOTE=say \"hi\"", "EQUALS=a=b",
        "TAB=a\tb", "NOTE=first\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n\"X\"=\"y\"",
        "LF=a\nME\"=v"}},
      {"western.reg",
       FileTextEncoding::Utf16LE,
       {"\xC3\x9C"
        "BER=C:\\PROGRAMME\\Gr\xC3\xB6\xC3\x9F"
        "e.exe",
        "EURO=5 \xE2\x82\xAC", "ZEILEN=erste\r\nzweite \xC3\xBC"}},
      {"utf-16.reg",
       FileTextEncoding::Utf16LE,
       {"\xD0\x9F\xD0\xA0\xD0\x9E\xD0\x93=C:\\\xD1\x80\xD1\x83\xD1\x81.exe",
        "\xE4\xB8\xAD\xE6\x96\x87=\xE6\xB5\x8B\xE8\xAF\x95",
        "\xC3\x9C"
        "BER=Gr\xC3\xB6\xC3\x9F"
        "e",
        "ZEILEN=\xD0\x96\r\n\xC3\xBC"}},
  };
  return files;
}

// The path of the kept file `name`.
inline std::string ExportedRegFilePath(const char* name) {
  return std::string(OSTREL_EXPORTED_REG_FILES) + "/" + name;
}

}  // namespace ostrel::testing
