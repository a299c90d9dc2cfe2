#include "core/regfile/RegFileString.h"

#include <algorithm>

namespace ostrel {

void AppendRegString(std::string& out, std::string_view text) {
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' && text[i] != '"') continue;
    out.append(text, from, i - from).push_back('\\');
    from = i;  // the character itself goes out with the next span
  }
  out.append(text, from);
}

std::string EncodeRegString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 2);
  AppendRegString(out, text);
  return out;
}

std::string DecodeRegString(std::string_view line, std::size_t& pos, RegStringFlaws* flaws) {
  std::string out;
  DecodeRegStringInto(out, line, pos, flaws);
  return out;
}

void DecodeRegStringInto(std::string& out, std::string_view line, std::size_t& pos,
                         RegStringFlaws* flaws) {
  out.clear();
  std::size_t from = pos + 1;  // past the opening quote
  std::size_t i = from;
  std::size_t quote = std::min(line.find('"', i), line.size());
  // The text up to the first quote is at most what comes out, and mostly all of it.
  out.reserve(quote - from);
  for (;;) {
    const std::size_t backslash = line.find('\\', i);
    if (backslash >= quote) break;
    const char next = backslash + 1 < line.size() ? line[backslash + 1] : '\0';
    if (next == '\\' || next == '"') {
      out.append(line, from, backslash - from);
      from = backslash + 1;  // the escaped character goes out with the next span
      i = backslash + 2;
      if (backslash + 1 == quote) quote = std::min(line.find('"', i), line.size());
    } else {
      i = backslash + 1;  // a backslash that escapes nothing stands for itself
      if (flaws != nullptr) flaws->strayBackslash = true;
    }
  }
  if (flaws != nullptr && quote == line.size()) flaws->unclosed = true;
  out.append(line, from, quote - from);
  pos = quote == line.size() ? quote : quote + 1;
}

}  // namespace ostrel
