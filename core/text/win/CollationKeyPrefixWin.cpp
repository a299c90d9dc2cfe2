#include <string>
#include <string_view>

#include "core/text/TextCompare.h"

namespace ostrel {

// The Windows sort key is made in one call, so its prefix is cut from the whole key.
std::string CollationKeyPrefix(std::string_view text, std::size_t length) {
  std::string key = CollationKey(text);
  if (key.size() > length) key.resize(length);
  return key;
}

void CollationKeyPrefixInto(std::string_view text, std::size_t length, std::string& out) {
  out = CollationKeyPrefix(text, length);
}

}  // namespace ostrel
