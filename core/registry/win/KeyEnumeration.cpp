#include "core/registry/win/KeyEnumeration.h"

#include "core/errors/ConfigError.h"
#include "core/errors/FailureReason.h"
#include "core/registry/win/RegistryReason.h"
#include "core/text/win/WideText.h"

namespace ostrel::win {

namespace {

enum class Listed { SubKeys, Values };

// The failure to list the entries, then a CR and the registry's reason for `code`.
[[noreturn]] void ThrowListFailed(Listed what, LONG code) {
  throw RegistryError(WithReason(what == Listed::SubKeys
                                     ? "Failed to list the subkeys of a registry key"
                                     : "Failed to list the values of a registry key",
                                 RegistryReason(code)));
}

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
  const LONG result =
      ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &longestSubKey, nullptr, &values,
                         &longestValueName, nullptr, nullptr, nullptr);
  if (result != ERROR_SUCCESS) ThrowListFailed(what, result);
  return what == Listed::SubKeys ? KeyCounts{subKeys, longestSubKey}
                                 : KeyCounts{values, longestValueName};
}

// Calls RegEnumKeyExW or RegEnumValueW for entry `index` into `buffer`; `length` is the
// buffer's size in characters on the way in and the name's length on the way out.
LONG EnumerateEntry(HKEY key, Listed what, DWORD index, std::wstring& buffer, DWORD& length) {
  return what == Listed::SubKeys ? ::RegEnumKeyExW(key, index, buffer.data(), &length, nullptr,
                                                   nullptr, nullptr, nullptr)
                                 : ::RegEnumValueW(key, index, buffer.data(), &length, nullptr,
                                                   nullptr, nullptr, nullptr);
}

std::vector<std::string> ListNames(HKEY key, Listed what) {
  const KeyCounts counts = QueryCounts(key, what);
  std::vector<std::string> names;
  names.reserve(counts.count);
  // The reported longest name counts UTF-16 units; a name that grew meanwhile makes the buffer
  // grow.
  std::wstring buffer(static_cast<std::size_t>(counts.longestName) + 1, L'\0');
  for (DWORD index = 0; index < counts.count; ++index) {
    for (;;) {
      DWORD length = static_cast<DWORD>(buffer.size());
      const LONG result = EnumerateEntry(key, what, index, buffer, length);
      if (result == ERROR_SUCCESS) {
        names.push_back(Utf8FromWide(std::wstring_view(buffer.data(), length)));
        break;
      }
      if (result == ERROR_NO_MORE_ITEMS) return names;  // entries went away meanwhile
      if (result != ERROR_MORE_DATA || buffer.size() > 0x100000) ThrowListFailed(what, result);
      buffer.resize(buffer.size() * 2);
    }
  }
  return names;
}

}  // namespace

std::vector<std::string> SubKeyNames(HKEY key) { return ListNames(key, Listed::SubKeys); }

std::vector<std::string> ValueNames(HKEY key) { return ListNames(key, Listed::Values); }

}  // namespace ostrel::win
