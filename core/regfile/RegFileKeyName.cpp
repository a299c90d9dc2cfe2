/*
 * Splits a key name at its first "\" and matches the part before it against the full root names.
 */
#include "core/regfile/RegFileKeyName.h"

#include <array>

#include "core/text/TextCompare.h"

namespace ostrel {

std::optional<RegFileKeyName> ReadRegFileKeyName(std::string_view name) {
  static constexpr std::array<std::string_view, 6> kRoots{
      "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER",   "HKEY_CLASSES_ROOT",
      "HKEY_USERS",         "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};
  const std::size_t slash = name.find('\\');
  // Without a "\" the count is npos, so the whole name is the root.
  const std::string_view root = name.substr(0, slash);
  std::string_view path =
      slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1);
  while (path.ends_with('\\')) path.remove_suffix(1);
  for (const std::string_view known : kRoots) {
    // `root` gets the table's spelling, whatever the input's letter case; `path` points into
    // `name`, which must outlive it.
    if (SameTextIgnoreCase(root, known)) return RegFileKeyName{known, path};
  }
  return std::nullopt;
}

}  // namespace ostrel
