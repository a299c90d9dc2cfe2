/*
 * Escapes text for a quoted registration file string and reads such a string back, moving the
 * caller's position past the closing quote.
 */
#include "core/RegFileString.h"

namespace ostrel {

std::string EncodeRegString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 2);
  for (const char c : text) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::string DecodeRegString(std::string_view line, std::size_t& pos) {
  std::string out;
  std::size_t i = pos + 1;  // past the opening quote
  while (i < line.size()) {
    const char c = line[i];
    if (c == '"') {
      pos = i + 1;
      return out;
    }
    // A backslash before any other character stands for itself: a\\b gives a\b, and a\b stays a\b.
    if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '\\' || line[i + 1] == '"')) {
      out.push_back(line[i + 1]);
      i += 2;
      continue;
    }
    out.push_back(c);
    ++i;
  }
  pos = line.size();
  return out;
}

}  // namespace ostrel
