#include "core/regfile/RegFileBuild.h"

#include <string>

#include "core/errors/QuotedInMessage.h"
#include "core/regfile/RegFileHexString.h"
#include "core/regfile/RegFileString.h"
#include "core/regfile/TextFileWrite.h"
#include "core/shownlist/ShownList.h"
#include "core/text/AsciiText.h"

namespace ostrel {

namespace {

// Appends the file lines of one shown line: "NAME"="VALUE", or "NAME"=hex(1):... over as many
// lines as its bytes take. A line without a name is named in `regFile.malformed` as
// "Malformatted String:" + its escaped text (shortened when long) and still written: a line that
// begins with "=" as ""="VALUE", one without "=" as """LINE". A line whose quoted part before the
// value would hold a control character is named the same way and left out.
void AppendEntry(RegFile& regFile, std::string_view line) {
  std::string& file = regFile.text;
  // Escaping adds no "=", so the first "=" of the line is the first of its escaped text.
  const std::size_t eq = line.find('=');
  const bool badName = NeedsHexString(line.substr(0, eq));
  if (eq == std::string_view::npos || eq == 0 || badName) {
    regFile.malformed.push_back("Malformatted String:" + QuotedInMessage(EncodeRegString(line)));
  }
  if (badName) return;

  if (eq == std::string_view::npos) {
    file.append("\"\"\"");
    AppendRegString(file, line);
    file.append("\"\r\n");
    return;
  }
  const std::string_view value = line.substr(eq + 1);
  if (NeedsHexString(value)) {
    std::string entry = "\"";
    AppendRegString(entry, line.substr(0, eq));
    entry.append("\"=");
    StringList hexLines;
    AppendHexStringEntry(hexLines, std::move(entry), value, regFile.encoding);
    for (const std::string& hexLine : hexLines) file.append(hexLine).append("\r\n");
    return;
  }
  file.push_back('"');
  AppendRegString(file, line.substr(0, eq));
  file.append("\"=\"");
  AppendRegString(file, value);
  file.append("\"\r\n");
}

// REGEDIT4 when every text of the file is ASCII; UTF-16 as soon as one character is beyond it, as
// an 8-bit file would be read in the code page of the machine that imports it. Adds the size of
// every text to `size`.
FileTextEncoding ChooseEncoding(const std::vector<RegFileSection>& sections, std::size_t& size) {
  bool ascii = true;
  for (const RegFileSection& section : sections) {
    size += section.keyPath.size();
    ascii = ascii && IsAscii(section.keyPath);
    for (std::size_t i = 0; i < section.count; ++i) {
      const std::string_view line = section.line(i);
      size += line.size();
      ascii = ascii && IsAscii(line);
    }
  }
  return ascii ? FileTextEncoding::Ansi : FileTextEncoding::Utf16LE;
}

}  // namespace

RegFileSection SectionOf(std::string_view keyPath, const ShownList& lines) {
  return {std::string(keyPath), static_cast<std::size_t>(lines.Count()),
          [&lines](std::size_t i) { return lines.Line(static_cast<int>(i)); }};
}

RegFileSection SectionOf(std::string_view keyPath, const StringList& lines) {
  return {std::string(keyPath), lines.size(),
          [&lines](std::size_t i) { return std::string_view(lines[i]); }};
}

RegFile BuildRegFile(const std::vector<RegFileSection>& sections) {
  RegFile file;
  std::size_t size = 0;
  file.encoding = ChooseEncoding(sections, size);
  // Room for the lines as they are, an eighth more for their escapes, and their quotes and ends.
  std::size_t lines = 2;
  for (const RegFileSection& section : sections) lines += section.count + 2;
  file.text.reserve(64 + size + size / 8 + 8 * lines);
  file.text.append(file.encoding == FileTextEncoding::Utf16LE
                       ? "Windows Registry Editor Version 5.00\r\n"
                       : "REGEDIT4\r\n");
  for (const RegFileSection& section : sections) {
    file.text.append("\r\n[HKEY_LOCAL_MACHINE").append(section.keyPath).append("]\r\n");
    for (std::size_t i = 0; i < section.count; ++i) {
      AppendEntry(file, section.line(i));
    }
  }
  return file;
}

RegFile BuildRegFile(std::string_view keyPath, const ShownList& lines) {
  return BuildRegFile({SectionOf(keyPath, lines)});
}

void WriteRegFile(const std::string& path, const RegFile& file) {
  // A REGEDIT4 file is all ASCII: its text is its bytes.
  if (file.encoding == FileTextEncoding::Ansi) {
    WriteFileBytes(path, file.text);
  } else {
    WriteFileBytes(path, RegFileBytes(file));
  }
}

std::string RegFileBytes(const RegFile& file) {
  std::string bytes(FileStartBytes(file.encoding));
  AppendInFileEncoding(bytes, file.text, file.encoding);
  return bytes;
}

}  // namespace ostrel
