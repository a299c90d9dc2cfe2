#include "winui/ResourceString.h"

#include "core/text/win/WideText.h"

namespace ostrel::winui {

std::string ResourceString(HINSTANCE module, UINT id) {
  // A string of the table holds at most 4097 characters.
  wchar_t text[4100];
  const int length =
      ::LoadStringW(module, id, text, static_cast<int>(sizeof text / sizeof text[0]));
  return win::Utf8FromWide(
      std::wstring_view(text, length > 0 ? static_cast<std::size_t>(length) : 0));
}

}  // namespace ostrel::winui
