// The least an import of a registration file can do where the product's save replaces the whole
// key: read every value of the key with its data (RegEnumValueW), wait the save's 1000 ms, then
// write as many values into a fresh key (a bare loop of RegSetValueExW on one open key) and
// delete that key again, as a save drops the old values. bench/win/cli_against_reg.sh times it
// beside ostrel-config.exe import and reg.exe import.
//
//   import_floor.exe KEY
//
// KEY is the path below HKEY_LOCAL_MACHINE, in the registry's 32-bit view; the values are
// written below HKEY_LOCAL_MACHINE\SOFTWARE\OstrelAdminFloor.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/registry/win/KeyHandle.h"
#include "core/text/win/WideText.h"

namespace {

using ostrel::win::KeyHandle;

constexpr REGSAM kView = KEY_WOW64_32KEY;
// The fresh key, below HKEY_LOCAL_MACHINE\SOFTWARE.
constexpr const wchar_t* kFloorKey = L"OstrelAdminFloor";

struct Value {
  std::wstring name;
  std::string data;
};

int Fail(const char* what, LONG result) {
  std::fprintf(stderr, "%s: error %ld\n", what, result);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: import_floor.exe KEY\n");
    return 2;
  }
  KeyHandle key;
  if (const LONG result = key.Open(HKEY_LOCAL_MACHINE, argv[1], KEY_READ | kView);
      result != ERROR_SUCCESS) {
    return Fail("open", result);
  }
  DWORD count = 0;
  DWORD longestName = 0;
  DWORD longestData = 0;
  if (const LONG result =
          ::RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             &count, &longestName, &longestData, nullptr, nullptr);
      result != ERROR_SUCCESS) {
    return Fail("query", result);
  }
  std::vector<Value> values(count);
  std::wstring name(longestName + 1, L'\0');
  std::string data(longestData, '\0');
  for (DWORD index = 0; index < count; ++index) {
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD dataSize = static_cast<DWORD>(data.size());
    if (const LONG result =
            ::RegEnumValueW(key.Get(), index, name.data(), &nameLength, nullptr, nullptr,
                            reinterpret_cast<BYTE*>(data.data()), &dataSize);
        result != ERROR_SUCCESS) {
      return Fail("read", result);
    }
    values[index] = {name.substr(0, nameLength), data.substr(0, dataSize)};
  }
  key.Reset();
  ::Sleep(1000);
  KeyHandle software;
  if (const LONG result = software.Open(HKEY_LOCAL_MACHINE, "SOFTWARE", KEY_ALL_ACCESS | kView);
      result != ERROR_SUCCESS) {
    return Fail("open SOFTWARE", result);
  }
  KeyHandle floor;
  if (const LONG result = floor.Create(software.Get(), ostrel::win::Utf8FromWide(kFloorKey),
                                       KEY_ALL_ACCESS | kView);
      result != ERROR_SUCCESS) {
    return Fail("create", result);
  }
  for (const Value& value : values) {
    if (const LONG result = ::RegSetValueExW(floor.Get(), value.name.c_str(), 0, REG_SZ,
                                             reinterpret_cast<const BYTE*>(value.data.data()),
                                             static_cast<DWORD>(value.data.size()));
        result != ERROR_SUCCESS) {
      return Fail("write", result);
    }
  }
  floor.Reset();
  if (const LONG result = ::RegDeleteKeyW(software.Get(), kFloorKey); result != ERROR_SUCCESS) {
    return Fail("delete", result);
  }
  return 0;
}
