#include "core/registry/win/KeyEnumeration.h"

#include "core/errors/ConfigError.h"

namespace ostrel::win {

namespace {

enum class Listed { SubKeys, Values };

// Counts and longest name, as the key reports them before the walk.
struct KeyCounts {
  DWORD count = 0;
  DWORD longestName = 0;
};

KeyCounts QueryCounts(HKEY key, Listed what) {
  DWORD subKeys = 0;
  DWORD longestSubKey = 0;
  DWORD values = 0;
  DWORD longestValueName = 0;
  const LONG result = ::RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, &longestSubKey,
                                         nullptr, &values, &longestValueName, nullptr, nullptr,
                                         nullptr);
  if (result != ERROR_SUCCESS) {
    throw RegistryError(what == Listed::SubKeys ? "Failed to list the subkeys of a registry key"
                                                : "Failed to list the values of a registry key");
  }
  return what == Listed::SubKeys ? KeyCounts{subKeys, longestSubKey}
                                 : KeyCounts{values, longestValueName};
}

// Calls RegEnumKeyExA or RegEnumValueA for entry `index` into `buffer`; `length` is the
// buffer's size in characters on the way in and the name's length on the way out.
LONG EnumerateEntry(HKEY key, Listed what, DWORD index, std::string& buffer, DWORD& length) {
  return what == Listed::SubKeys
             ? ::RegEnumKeyExA(key, index, buffer.data(), &length, nullptr, nullptr, nullptr,
                               nullptr)
             : ::RegEnumValueA(key, index, buffer.data(), &length, nullptr, nullptr, nullptr,
                               nullptr);
}

std::vector<std::string> ListNames(HKEY key, Listed what) {
  const KeyCounts counts = QueryCounts(key, what);
  std::vector<std::string> names;
  names.reserve(counts.count);
  // The reported longest name counts characters; an ANSI name may need more bytes, so the
  // buffer grows when an entry does not fit.
  std::string buffer(static_cast<std::size_t>(counts.longestName) + 1, '\0');
  for (DWORD index = 0; index < counts.count; ++index) {
    for (;;) {
      DWORD length = static_cast<DWORD>(buffer.size());
      const LONG result = EnumerateEntry(key, what, index, buffer, length);
      if (result == ERROR_SUCCESS) {
        names.emplace_back(buffer.data(), length);
        break;
      }
      if (result == ERROR_NO_MORE_ITEMS) return names;  // entries went away meanwhile
      if (result != ERROR_MORE_DATA || buffer.size() > 0x100000) {
        throw RegistryError(what == Listed::SubKeys
                                ? "Failed to list the subkeys of a registry key"
                                : "Failed to list the values of a registry key");
      }
      buffer.resize(buffer.size() * 2);
    }
  }
  return names;
}

}  // namespace

std::vector<std::string> SubKeyNames(HKEY key) { return ListNames(key, Listed::SubKeys); }

std::vector<std::string> ValueNames(HKEY key) { return ListNames(key, Listed::Values); }

}  // namespace ostrel::win
