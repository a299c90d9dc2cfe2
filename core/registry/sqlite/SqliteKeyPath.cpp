/*
 * Splits a key path into views of the caller's text, which must outlive them.
 */
#include "core/registry/sqlite/SqliteKeyPath.h"

namespace ostrel {

std::vector<std::string_view> KeyPathNames(std::string_view path) {
  std::vector<std::string_view> names;
  while (!path.empty()) {
    const std::size_t end = path.find('\\');
    const std::string_view name = path.substr(0, end);
    if (!name.empty()) names.push_back(name);
    // Going on would wrap npos + 1 to 0 and repeat the last name forever.
    if (end == std::string_view::npos) break;
    path.remove_prefix(end + 1);
  }
  return names;
}

}  // namespace ostrel
