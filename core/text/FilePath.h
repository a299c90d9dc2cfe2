#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ostrel {

// A file's path as the program's text (UTF-8 on every platform) and as the file system takes
// it: on Windows the wide form, which reaches every name, where a narrow path would be read in
// the ANSI code page.
std::filesystem::path FilePath(std::string_view text);
std::string PathText(const std::filesystem::path& path);

}  // namespace ostrel
