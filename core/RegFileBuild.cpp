#include "core/RegFileBuild.h"

#include <string>

#include "core/RegFileString.h"
#include "core/ShownList.h"

namespace ostrel {

namespace {

// One shown line as a file entry: "NAME"="VALUE". A line without a name is shown as
// "Malformatted String:" + its escaped text and still written: a line that begins with "=" as
// ""="VALUE", one without "=" as """LINE".
std::string EntryLine(std::string_view line, MessageDialog& dialog) {
  // Escaping adds no "=", so the first "=" of the line is the first of its escaped text.
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    dialog.Show(MsgType::Error, "Malformatted String:" + EncodeRegString(line),
                MsgButtons::OkCancel);
  }
  std::string entry;
  entry.reserve(line.size() + line.size() / 8 + 6);
  if (eq == std::string_view::npos) {
    entry.append("\"\"\"");
    AppendRegString(entry, line);
  } else {
    entry.push_back('"');
    AppendRegString(entry, line.substr(0, eq));
    entry.append("\"=\"");
    AppendRegString(entry, line.substr(eq + 1));
  }
  entry.push_back('"');
  return entry;
}

}  // namespace

StringList BuildRegFile(std::string_view keyPath, const ShownList& lines, MessageDialog& dialog) {
  StringList file;
  file.reserve(static_cast<std::size_t>(lines.Count()) + 3);
  file.emplace_back("REGEDIT4");
  file.emplace_back();
  file.push_back("[HKEY_LOCAL_MACHINE" + std::string(keyPath) + "]");
  for (int row = 0; row < lines.Count(); ++row) file.push_back(EntryLine(lines.Line(row), dialog));
  return file;
}

}  // namespace ostrel
