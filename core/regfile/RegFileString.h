#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrel {

// The string rules of registration files: inside double quotes a backslash is written "\\" and a
// double quote "\"".

// `text` as it goes between the double quotes of a registration file: every backslash doubled,
// then every double quote written as \".
std::string EncodeRegString(std::string_view text);

// Appends EncodeRegString(text) to `out`.
void AppendRegString(std::string& out, std::string_view text);

// Reads the quoted string that begins with the double quote at `pos` of `line`: "\\" gives "\",
// "\"" gives a double quote, any other backslash stands for itself. `pos` is left just after the
// closing quote, or at the end of `line` when the string is not closed; the text then runs to
// the end of the line. `flaws`, when given, is told what the registry editor reads otherwise.
struct RegStringFlaws {
  bool unclosed = false;        // no closing quote: the registry editor takes no such string
  bool strayBackslash = false;  // a backslash before anything but \ or ": it drops the backslash
};
std::string DecodeRegString(std::string_view line, std::size_t& pos,
                            RegStringFlaws* flaws = nullptr);
// The same into `out`, which it replaces, so that a reader keeps one buffer from line to line.
void DecodeRegStringInto(std::string& out, std::string_view line, std::size_t& pos,
                         RegStringFlaws* flaws = nullptr);

}  // namespace ostrel
