#pragma once

#include <string_view>
#include <vector>

namespace ostrel {

// The key names along a registry key path, from the root down. Backslashes separate them; a
// leading or trailing backslash and empty names between two backslashes name nothing, so
// "\SOFTWARE\Vantrel\ostrel\" and "SOFTWARE\\Vantrel\ostrel" name the same key. An empty path
// is the root itself.
std::vector<std::string_view> KeyPathNames(std::string_view path);

}  // namespace ostrel
