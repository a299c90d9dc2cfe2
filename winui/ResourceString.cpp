#include "winui/ResourceString.h"

namespace ostrel::winui {

std::string ResourceString(HINSTANCE module, UINT id) {
  // A string of the table holds at most 4097 characters.
  char text[4100];
  const int length = ::LoadStringA(module, id, text, sizeof text);
  return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

}  // namespace ostrel::winui
