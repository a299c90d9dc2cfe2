#include "core/regfile/RegFileBuild.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "core/errors/QuotedInMessage.h"
#include "core/regfile/RegFileHexString.h"
#include "core/regfile/RegFileString.h"
#include "core/regfile/TextFileWrite.h"
#include "core/shownlist/ShownList.h"

namespace ostrel {

namespace {

// Appends the file lines of one shown line: "NAME"="VALUE", or "NAME"=hex(1):... over as many
// lines as its bytes take. A line without a name is named in `regFile.malformed` as
// "Malformatted String:" + its escaped text (shortened when long) and still written: a line that
// begins with "=" as ""="VALUE", one without "=" as """LINE". A line whose quoted part before the
// value would hold a control character is named the same way and left out.
void AppendEntry(RegFile& regFile, std::string_view line) {
  StringList& file = regFile.lines;
  const FileTextEncoding encoding = regFile.encoding;
  // Escaping adds no "=", so the first "=" of the line is the first of its escaped text.
  const std::size_t eq = line.find('=');
  const bool badName = NeedsHexString(line.substr(0, eq));
  if (eq == std::string_view::npos || eq == 0 || badName) {
    regFile.malformed.push_back("Malformatted String:" + QuotedInMessage(EncodeRegString(line)));
  }
  if (badName) return;

  std::string entry;
  entry.reserve(line.size() + line.size() / 8 + 6);
  if (eq == std::string_view::npos) {
    entry.append("\"\"\"");
    AppendRegString(entry, line);
    entry.push_back('"');
    file.push_back(std::move(entry));
    return;
  }
  entry.push_back('"');
  AppendRegString(entry, line.substr(0, eq));
  const std::string_view value = line.substr(eq + 1);
  if (NeedsHexString(value)) {
    entry.append("\"=");
    AppendHexStringEntry(file, std::move(entry), value, encoding);
    return;
  }
  entry.append("\"=\"");
  AppendRegString(entry, value);
  entry.push_back('"');
  file.push_back(std::move(entry));
}

// Whether `text` is all ASCII, which every machine reads alike whatever its code page. Eight
// bytes at a time.
bool IsAscii(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, 8);
    if ((word & kHighBits) != 0) return false;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  }
  return true;
}

// REGEDIT4 when every text of the file is ASCII; UTF-16 as soon as one character is beyond it, as
// an 8-bit file would be read in the code page of the machine that imports it.
FileTextEncoding ChooseEncoding(const std::vector<RegFileSection>& sections) {
  for (const RegFileSection& section : sections) {
    if (!IsAscii(section.keyPath)) return FileTextEncoding::Utf16LE;
    for (std::size_t i = 0; i < section.count; ++i) {
      if (!IsAscii(section.line(i))) return FileTextEncoding::Utf16LE;
    }
  }
  return FileTextEncoding::Ansi;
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
  file.encoding = ChooseEncoding(sections);
  std::size_t count = 2;
  for (const RegFileSection& section : sections) count += section.count + 2;
  file.lines.reserve(count);
  file.lines.emplace_back(file.encoding == FileTextEncoding::Utf16LE
                              ? "Windows Registry Editor Version 5.00"
                              : "REGEDIT4");
  for (const RegFileSection& section : sections) {
    file.lines.emplace_back();
    file.lines.push_back("[HKEY_LOCAL_MACHINE" + section.keyPath + "]");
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
  WriteTextFileLines(path, file.lines, file.encoding);
}

std::string RegFileBytes(const RegFile& file) {
  std::string bytes(FileStartBytes(file.encoding));
  for (const std::string& line : file.lines) {
    AppendInFileEncoding(bytes, line, file.encoding);
    AppendInFileEncoding(bytes, "\r\n", file.encoding);
  }
  return bytes;
}

}  // namespace ostrel
