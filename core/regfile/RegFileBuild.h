#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/pairs/StringList.h"
#include "core/text/FileTextEncoding.h"

namespace ostrel {

class ShownList;

// A registration file as built: its lines in the program's text, to be written in `encoding`.
struct RegFile {
  FileTextEncoding encoding = FileTextEncoding::Ansi;
  // Every line followed by CR LF, which no line holds otherwise.
  std::string text;
  // The message for each line that is malformatted ("Malformatted String:" and the line's
  // escaped text), in the order of the lines: shown to whoever exports the file, as errors.
  StringList malformed;
};

// One section of a registration file to build: the key [HKEY_LOCAL_MACHINE<keyPath>] and its
// pair lines NAME=VALUE, `count` of them, line i given by `line(i)`, in the order written.
struct RegFileSection {
  std::string keyPath;
  std::size_t count = 0;
  std::function<std::string_view(std::size_t)> line;
};

// The section of the shown list's lines, in the order shown, or of a plain list's, in its order.
// The lists must outlive the section.
RegFileSection SectionOf(std::string_view keyPath, const ShownList& lines);
RegFileSection SectionOf(std::string_view keyPath, const StringList& lines);

// A registration file holding `sections`, in their order:
//   REGEDIT4 (or, for a UTF-16 file, Windows Registry Editor Version 5.00), an empty line, and
//   for each section its line [HKEY_LOCAL_MACHINE<keyPath>] and one "NAME"="VALUE" entry per
//   pair line, sections separated by an empty line.
// Inside the quotes backslashes are doubled and double quotes written as \".
//
// The file is REGEDIT4 when all of its text is ASCII, else UTF-16: an 8-bit file beyond ASCII
// would be read in the code page of whichever machine imports it. A value holding a
// line break or another character below U+0020 but tab is written as hex(1): data. A line with
// no name before its "=" is named in `malformed` as "Malformatted String:" + its text so
// escaped, and still written; a line whose name holds such a character cannot be written in any
// form: it is named the same way and left out.
RegFile BuildRegFile(const std::vector<RegFileSection>& sections);

// The file of the one section of `lines`, as Save As writes it.
RegFile BuildRegFile(std::string_view keyPath, const ShownList& lines);

// Writes `file` to `path`, replacing what is there. Throws FileError "Cannot create file %s" or
// "Stream write error".
void WriteRegFile(const std::string& path, const RegFile& file);

// The file's bytes as WriteRegFile writes them.
std::string RegFileBytes(const RegFile& file);

}  // namespace ostrel
