#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// One value line of a registration file's section, decoded.
struct RegFileEntry {
  std::string name;      // empty for the default value, written @
  std::string value;     // empty for a removal, written -
  bool removal = false;  // the value was written -: it is to be removed, not set empty
  // The value is string data: written in quotes, or hex(1): or hex(2): data read as its text.
  // Any other value (dword:..., hex:...) is kept as the text it is written as.
  bool isString = false;
  // The value is hex data (hex:..., hex(n):...) whose line ended in "\": it goes on in the
  // next line, which ContinueRegFileEntry joins to it.
  bool continues = false;
  // The number of the file's line it begins on, from 1; 0 when it was read from no file.
  std::size_t line = 0;
  // Why the registry editor would not take the line as this entry (a name not in quotes, a
  // quote left open, text after the value, a backslash that escapes nothing); empty when it
  // would. The window's Load From takes the entry all the same; import leaves it out.
  std::string unread;
};

// Reads one line of a section, blanks around it already trimmed:
//   "NAME"="VALUE"   quoted name and value, decoded by the string rules (\\ and \")
//   @="VALUE"        the default value: the empty name
//   "NAME"=-         the value's removal: an empty value, marked as a removal
//   "NAME"=dword:1   a value not in quotes is taken as the text it is
//   NAME=VALUE       a name not in quotes is the text before the first "=", trimmed
// Blanks are trimmed outside quotes only, and text after a closing quote is ignored. A line
// without "=" after its name is no entry. Where the registry editor reads the line otherwise or
// not at all, `unread` says why.
std::optional<RegFileEntry> ParseRegFileEntry(std::string_view line);
// The same into `entry`, which it replaces, keeping its memory for the texts: a reader passes
// one entry from line to line. False, `entry` then unspecified, for a line that is no entry.
bool ParseRegFileEntry(std::string_view line, RegFileEntry& entry);

// Joins the next line (trimmed) to an entry whose hex data goes on, and says whether it goes on
// further.
void ContinueRegFileEntry(RegFileEntry& entry, std::string_view line);

// `text` without the blanks (spaces and tabs) at its start and end.
std::string_view TrimRegFileBlanks(std::string_view text);

}  // namespace ostrel
