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
  const std::string t = EncodeRegString(line);
  const std::size_t eq = t.find('=');  // escaping adds no "=", so this is the line's first one
  if (eq == std::string::npos || eq == 0) {
    dialog.Show(MsgType::Error, "Malformatted String:" + t, MsgButtons::OkCancel);
  }
  std::string entry;
  entry.reserve(t.size() + 4);
  if (eq == std::string::npos) {
    entry.append("\"\"\"").append(t).append("\"");
  } else {
    entry.append("\"").append(t, 0, eq).append("\"=\"").append(t, eq + 1).append("\"");
  }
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
