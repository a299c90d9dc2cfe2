#pragma once

#include <map>
#include <optional>
#include <string>

namespace ostrel::testing {

// A key of its own below HKEY_LOCAL_MACHINE\SOFTWARE (in the registry's 32-bit view, where the
// backend works) for one test, named after the process and a counter so that test programs
// running side by side never meet. It exists empty from construction and is removed with
// everything below it on destruction. Made and removed with other registry functions than the
// backend's own, so that a fault of the backend cannot hide itself.
class TestRegistryKey {
 public:
  TestRegistryKey();
  ~TestRegistryKey();
  TestRegistryKey(const TestRegistryKey&) = delete;
  TestRegistryKey& operator=(const TestRegistryKey&) = delete;

  // The key's path below HKEY_LOCAL_MACHINE, without a leading backslash.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Whether `path` below HKEY_LOCAL_MACHINE exists in the 32-bit view (`view32`) or the 64-bit one.
bool RawKeyExists(const std::string& path, bool view32 = true);

// Creates `path` below HKEY_LOCAL_MACHINE in the 32-bit or the 64-bit view; true on success.
bool RawCreateKey(const std::string& path, bool view32);

// Deletes the tree of `path` below HKEY_LOCAL_MACHINE in the 32-bit or the 64-bit view.
void RawDeleteTree(const std::string& path, bool view32);

// A value as the registry keeps it: its type and its bytes (UTF-16 for a string).
struct RawValue {
  unsigned long type = 0;
  std::string bytes;
  bool operator==(const RawValue&) const = default;
};

// The UTF-16 bytes of `text` followed by one zero unit, as REG_SZ data.
std::string Utf16Data(const std::wstring& text);

// Stores the value `name` of the key `path` below HKEY_LOCAL_MACHINE in the 32-bit view with
// RegSetValueExW, creating the key; true on success.
bool RawSetValue(const std::string& path, const std::wstring& name, const RawValue& value);

// Every value of the key `path` (32-bit view) by its UTF-16 name, read with RegEnumValueW and
// RegQueryValueExW; nothing when the key cannot be opened.
std::optional<std::map<std::wstring, RawValue>> RawValues(const std::string& path);

}  // namespace ostrel::testing
