/*
 * Works on the registry directly through the Windows API, so that tests can prepare and check keys
 * without the store's accessors. TestRegistryKey owns one key for its lifetime, while the Raw
 * functions are independent helpers that open and close their handles within a single call. The
 * view is chosen by a flag at each open or create: TestRegistryKey, RawSetValue and RawValues use
 * the 32-bit view, the others let the caller choose.
 */
#include "tests/support/win/TestRegistryKey.h"

#include <windows.h>

#include <atomic>
#include <stdexcept>

namespace ostrel::testing {

namespace {

// Every test key lies directly below SOFTWARE, so that test programs running side by side share
// no parent that one of them could remove while another creates a key below it.
constexpr const char* kParent = "SOFTWARE";

std::string UniqueLeaf() {
  // The counter separates keys within one process, and the process id separates processes running
  // at the same time.
  static std::atomic<unsigned> counter{0};
  return "OstrelAdminTests-" + std::to_string(::GetCurrentProcessId()) + "-" +
         std::to_string(++counter);
}

}  // namespace

TestRegistryKey::TestRegistryKey() : path_(std::string(kParent) + "\\" + UniqueLeaf()) {
  HKEY key = nullptr;
  if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
    // Throwing stops the test before it runs without its key; the destructor does not run in that
    // case.
    throw std::runtime_error("cannot create the test key " + path_);
  }
  ::RegCloseKey(key);
}

TestRegistryKey::~TestRegistryKey() {
  HKEY parent = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kParent, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &parent) !=
      ERROR_SUCCESS) {
    return;
  }
  // Deletion goes through the open parent and needs the last part alone:
  // SOFTWARE\OstrelAdminTests-12-1 gives OstrelAdminTests-12-1.
  const std::string leaf = path_.substr(path_.rfind('\\') + 1);
  ::RegDeleteTreeA(parent, leaf.c_str());
  ::RegDeleteKeyA(parent, leaf.c_str());
  ::RegCloseKey(parent);
}

bool RawKeyExists(const std::string& path, bool view32) {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0,
                      KEY_READ | (view32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY),
                      &key) != ERROR_SUCCESS) {
    return false;
  }
  ::RegCloseKey(key);
  return true;
}

bool RawCreateKey(const std::string& path, bool view32) {
  HKEY key = nullptr;
  // Succeeds as well when the key is already there, which is then just opened.
  if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS | (view32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY), nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  ::RegCloseKey(key);
  return true;
}

void RawDeleteTree(const std::string& path, bool view32) {
  const std::size_t split = path.rfind('\\');
  // SOFTWARE\A\B splits into the parent SOFTWARE\A and the leaf B. A path without a backslash gets
  // an empty parent, which opens HKEY_LOCAL_MACHINE itself.
  const std::string parentPath = split == std::string::npos ? std::string() : path.substr(0, split);
  const std::string leaf = split == std::string::npos ? path : path.substr(split + 1);
  HKEY parent = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, parentPath.c_str(), 0,
                      KEY_ALL_ACCESS | (view32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY),
                      &parent) != ERROR_SUCCESS) {
    return;
  }
  ::RegDeleteTreeA(parent, leaf.c_str());
  ::RegDeleteKeyA(parent, leaf.c_str());
  ::RegCloseKey(parent);
}

std::string Utf16Data(const std::wstring& text) {
  // The buffer starts zeroed with room for one more unit, and the copy leaves that unit alone as
  // the terminator: "ab" gives (2 + 1) * 2 = 6 bytes.
  std::string bytes((text.size() + 1) * sizeof(wchar_t), '\0');
  text.copy(reinterpret_cast<wchar_t*>(bytes.data()), text.size());
  return bytes;
}

bool RawSetValue(const std::string& path, const std::wstring& name, const RawValue& value) {
  HKEY key = nullptr;
  if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // The wide function stores string bytes as given; the ANSI one would convert them first.
  const LONG result = ::RegSetValueExW(key, name.c_str(), 0, value.type,
                                       reinterpret_cast<const BYTE*>(value.bytes.data()),
                                       static_cast<DWORD>(value.bytes.size()));
  ::RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

std::optional<std::map<std::wstring, RawValue>> RawValues(const std::string& path) {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &key) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::map<std::wstring, RawValue> values;
  for (DWORD index = 0;; ++index) {
    wchar_t name[16384];
    // Set anew for each value, because the call replaces the capacity with the length of the name
    // it found.
    DWORD nameLength = 16384;
    if (::RegEnumValueW(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    const std::wstring wideName(name, nameLength);
    RawValue value;
    DWORD type = 0;
    // The first query has no buffer and only reports the type and size; the second fills a buffer
    // of that size.
    DWORD size = 0;
    ::RegQueryValueExW(key, wideName.c_str(), nullptr, &type, nullptr, &size);
    value.bytes.assign(size, '\0');
    ::RegQueryValueExW(key, wideName.c_str(), nullptr, &type,
                       reinterpret_cast<BYTE*>(value.bytes.data()), &size);
    value.bytes.resize(size);
    value.type = type;
    values[wideName] = value;
  }
  ::RegCloseKey(key);
  return values;
}

}  // namespace ostrel::testing
