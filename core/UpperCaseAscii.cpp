#include "core/UpperCaseAscii.h"

namespace ostrel {

std::string UpperCaseAscii(std::string_view text) {
  std::string result(text);
  UpperCaseAsciiInPlace(result);
  return result;
}

void UpperCaseAsciiInPlace(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

}  // namespace ostrel
