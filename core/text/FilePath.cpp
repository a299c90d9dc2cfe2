/*
 * Converts between the program's UTF-8 text and file-system paths, through the wide form on
 * Windows and with the bytes unchanged elsewhere.
 */
#include "core/text/FilePath.h"

#ifdef _WIN32
#include "core/text/win/WideText.h"
#endif

namespace ostrel {

std::filesystem::path FilePath(std::string_view text) {
#ifdef _WIN32
  return std::filesystem::path(win::WideFromUtf8(text));
#else
  return std::filesystem::path(text);
#endif
}

std::string PathText(const std::filesystem::path& path) {
#ifdef _WIN32
  return win::Utf8FromWide(path.native());
#else
  return path.native();
#endif
}

}  // namespace ostrel
