#include "core/regfile/RegFileString.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ostrel {

namespace {

// The first double quote or backslash of `line` from `i` on, or its size: eight bytes at a time
// past the plain text between them.
std::size_t QuoteOrBackslashAt(std::string_view line, std::size_t i) {
  constexpr std::uint64_t kEachByte = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x80 * kEachByte;
  // A byte of zero in `word` sets the high bit of the result's lowest byte that it reaches.
  const auto hasZero = [](std::uint64_t word) { return (word - kEachByte) & ~word & kHigh; };
  for (; line.size() - i >= 8; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, line.data() + i, 8);
    if ((hasZero(word ^ ('"' * kEachByte)) | hasZero(word ^ ('\\' * kEachByte))) != 0) break;
  }
  while (i < line.size() && line[i] != '"' && line[i] != '\\') ++i;
  return i;
}

}  // namespace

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
  for (;; ++i) {
    i = QuoteOrBackslashAt(line, i);
    if (i == line.size() || line[i] == '"') break;
    const char next = i + 1 < line.size() ? line[i + 1] : '\0';
    if (next == '\\' || next == '"') {
      out.append(line, from, i - from);
      from = i + 1;  // the escaped character goes out with the next span
      ++i;
    } else if (flaws != nullptr) {
      flaws->strayBackslash = true;  // a backslash that escapes nothing stands for itself
    }
  }
  if (flaws != nullptr && i == line.size()) flaws->unclosed = true;
  out.append(line, from, i - from);
  pos = i == line.size() ? i : i + 1;
}

}  // namespace ostrel
