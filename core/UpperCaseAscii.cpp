#include "core/UpperCaseAscii.h"

namespace ostrel {

std::string UpperCaseAscii(std::string_view text) {
  std::string result(text);
  UpperCaseAsciiInPlace(result);
  return result;
}

void UpperCaseAsciiInPlace(std::string& text) {
  // Without a branch, so that the compiler can do many bytes at a time: a to z lose the bit that
  // sets small letters apart.
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const unsigned small = static_cast<unsigned char>(byte - 'a') < 26 ? 0x20u : 0u;
    c = static_cast<char>(byte ^ small);
  }
}

}  // namespace ostrel
