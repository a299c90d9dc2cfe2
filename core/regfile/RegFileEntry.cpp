/*
 * Splits one trimmed section line into name, "=" and value, moving a position from left to right,
 * and records apart from that why the registry editor would refuse the line. Such a line still
 * yields an entry; false means that no "=" was found where the name ends. Hex data that ends in
 * "\" comes back with `continues` set, and the caller then feeds following lines to
 * ContinueRegFileEntry until it clears.
 */
#include "core/regfile/RegFileEntry.h"

#include "core/regfile/RegFileString.h"
#include "core/text/TextBeginsWith.h"

namespace ostrel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::size_t SkipBlanks(std::string_view line, std::size_t pos) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  return pos;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// hex: or hex(n): data, which the registry editor breaks over lines ending in "\".
bool IsHexData(std::string_view value) {
  // The prefix test below reads value[0] to value[3], so shorter text has to leave here.
  if (value.size() < 4) return false;
  if (LowerAscii(value[0]) != 'h' || LowerAscii(value[1]) != 'e' || LowerAscii(value[2]) != 'x') {
    return false;
  }
  return value[3] == ':' || value[3] == '(';
}

// Takes the hex data's closing "\" off the value; returns whether there was one.
bool TakeContinuation(std::string& value) {
  // IsHexData comes first: it guarantees at least four characters, so back() has something to
  // read.
  if (!IsHexData(value) || value.back() != '\\') return false;
  value.pop_back();
  while (!value.empty() && IsBlank(value.back())) value.pop_back();
  return true;
}

// Whether `rest`, what follows a value, is nothing or a comment: the registry editor reads no
// other text there.
bool EndsValue(std::string_view rest) {
  rest = TrimRegFileBlanks(rest);
  return rest.empty() || rest[0] == ';';
}

// dword: or hex data, the other values that the registry editor reads.
bool IsDwordOrHexData(std::string_view value) {
  return BeginsWithIgnoreCase(value, "dword:") || IsHexData(value);
}

// An open quote outranks a stray backslash; without either flaw the text is empty, which callers
// store as "no objection".
std::string FlawText(const RegStringFlaws& flaws, const char* what) {
  if (flaws.unclosed) return std::string(what) + " has no closing quote";
  if (flaws.strayBackslash) {
    return std::string(what) +
           " holds a backslash before neither a backslash nor a quote, which the registry "
           "editor does not keep (write \\\\ for one backslash)";
  }
  return {};
}

}  // namespace

std::string_view TrimRegFileBlanks(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  // The result points into `text` and lives no longer than it; text of blanks alone gives an empty
  // view.
  return text.substr(begin, end - begin);
}

std::optional<RegFileEntry> ParseRegFileEntry(std::string_view line) {
  RegFileEntry entry;
  if (!ParseRegFileEntry(line, entry)) return std::nullopt;
  return entry;
}

bool ParseRegFileEntry(std::string_view line, RegFileEntry& entry) {
  // Callers reuse one entry from line to line, so each field is reset here, or a removal or flaw
  // of the previous line would carry over.
  entry.name.clear();
  entry.value.clear();
  entry.unread.clear();
  entry.removal = false;
  entry.isString = false;
  entry.continues = false;
  entry.line = 0;
  std::size_t pos = 0;
  if (!line.empty() && line[0] == '"') {
    RegStringFlaws flaws;
    DecodeRegStringInto(entry.name, line, pos, &flaws);
    entry.unread = FlawText(flaws, "the name");
    pos = SkipBlanks(line, pos);
  } else if (!line.empty() && line[0] == '@' && SkipBlanks(line, 1) < line.size() &&
             line[SkipBlanks(line, 1)] == '=') {
    // The name stays empty here. A line such as @x=1, where no "=" follows the "@", goes to the
    // unquoted branch and gets the name "@x".
    pos = SkipBlanks(line, 1);
  } else {
    // The first "=" divides the line: a=b=c gives the name "a" and the value "b=c".
    pos = line.find('=');
    if (pos == std::string_view::npos) return false;
    entry.name.assign(TrimRegFileBlanks(line.substr(0, pos)));
    entry.unread = "the name is not in quotes";
  }
  // Matters after a quoted name, which may be followed by nothing or by other text; the other two
  // branches already stand on "=".
  if (pos >= line.size() || line[pos] != '=') return false;
  pos = SkipBlanks(line, pos + 1);

  const std::string_view rest = TrimRegFileBlanks(line.substr(pos));
  // Keeps the first reason found, so a flaw in the name is not replaced by one in the value.
  const auto unread = [&entry](std::string why) {
    if (entry.unread.empty()) entry.unread = std::move(why);
  };
  if (!rest.empty() && rest[0] == '"') {
    std::size_t valuePos = 0;
    RegStringFlaws flaws;
    DecodeRegStringInto(entry.value, rest, valuePos, &flaws);
    entry.isString = true;
    unread(FlawText(flaws, "the value"));
    if (!EndsValue(rest.substr(valuePos))) unread("text follows the value's closing quote");
  } else if (rest == "-" || (rest.starts_with('-') && EndsValue(rest.substr(1)))) {
    entry.removal = true;  // a comment may follow, as the registry editor reads it
  } else {
    entry.value.assign(rest);
    entry.continues = TakeContinuation(entry.value);
    if (!IsDwordOrHexData(entry.value)) {
      unread("the value is neither in quotes nor -, dword: or hex data");
    }
  }
  return true;
}

void ContinueRegFileEntry(RegFileEntry& entry, std::string_view line) {
  // Joined without a separator, since the comma before the "\" was kept: "hex:01," and "02,\"
  // become "hex:01,02,", still continuing. The value keeps its hex prefix, which TakeContinuation
  // looks for.
  entry.value.append(TrimRegFileBlanks(line));
  entry.continues = TakeContinuation(entry.value);
}

}  // namespace ostrel
