// The registration files that Save As writes, in each of their encodings, imported with the
// registry editor (regedit /s) of the Wine prefix, then read back through the Windows backend and
// as the registry's own UTF-16: every value is the intended text. The program runs twice: in a
// prefix of code page 1252 and in one of another code page (OSTREL_TEST_CODE_PAGE names the one
// it must find), where an 8-bit file beyond ASCII would read as other characters.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/pairs/DataSets.h"
#include "core/registry/win/WinRegistryStore.h"
#include "core/text/win/WideText.h"
#include "tests/support/ExportedRegFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/win/TestRegistryKey.h"

namespace ostrel::testing {
namespace {

std::wstring Wide(const std::string& utf8) { return win::WideFromUtf8(utf8); }

// The backend, like the product, works in the registry's 32-bit view, while the registry editor
// that a double click starts on 64-bit Windows imports into the 64-bit one (which one "regedit.exe"
// starts here depends on the prefix). A registry link makes the product's key of the 64-bit view
// the 32-bit view's key, so that both land in the same place, for as long as the prefix's
// registry lives (it is volatile, and the prefix is thrown away after the tests).
void LinkProductKeyToThe32BitView() {
  static bool linked = false;  // once for every test of the program
  if (linked) return;
  linked = true;
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Vantrel", 0, nullptr,
                            REG_OPTION_VOLATILE | REG_OPTION_CREATE_LINK,
                            KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  const std::wstring target = L"\\Registry\\Machine\\Software\\Wow6432Node\\Vantrel";
  const LONG set = RegSetValueExW(key, L"SymbolicLinkValue", 0, REG_LINK,
                                  reinterpret_cast<const BYTE*>(target.data()),
                                  static_cast<DWORD>(target.size() * sizeof(wchar_t)));
  RegCloseKey(key);
  ASSERT_EQ(set, ERROR_SUCCESS);
  ASSERT_TRUE(RawCreateKey("SOFTWARE\\Vantrel", /*view32=*/true));
}

// Runs the registry editor silently on `file`; returns its exit code.
DWORD ImportWithRegedit(const std::string& file) {
  std::string path = file;
  if (path.starts_with('/')) path = "Z:" + path;  // a path of the machine that runs Wine
  std::replace(path.begin(), path.end(), '/', '\\');
  std::string command = "regedit.exe /s \"" + path + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return static_cast<DWORD>(-1);
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

// The string values of the applications' key in the 32-bit view, with their UTF-16 names and
// text, read around the backend.
std::vector<std::pair<std::wstring, std::wstring>> WideValues() {
  std::vector<std::pair<std::wstring, std::wstring>> values;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Vantrel\\ostrel\\applications", 0,
                    KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS) {
    return values;
  }
  for (DWORD index = 0;; ++index) {
    wchar_t name[512];
    DWORD nameLength = 512;
    BYTE data[4096];
    DWORD dataLength = sizeof data;
    DWORD type = 0;
    if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data, &dataLength) !=
        ERROR_SUCCESS) {
      break;
    }
    std::wstring text(reinterpret_cast<const wchar_t*>(data), dataLength / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    values.emplace_back(std::wstring(name, nameLength), text);
  }
  RegCloseKey(key);
  std::sort(values.begin(), values.end());
  return values;
}

TEST(RegeditImport, TheCodePageIsTheOneAskedFor) {
  const char* wanted = std::getenv("OSTREL_TEST_CODE_PAGE");
  EXPECT_EQ(std::to_string(::GetACP()), wanted != nullptr ? wanted : "1252");
}

TEST(RegeditImport, ExportedFilesOfEveryEncodingGiveTheIntendedValues) {
  LinkProductKeyToThe32BitView();
  WinRegistryStore store;
  for (const ExportedRegFile& kept : ExportedRegFiles()) {
    RawDeleteTree("SOFTWARE\\Vantrel\\ostrel", /*view32=*/true);
    ASSERT_EQ(ImportWithRegedit(ExportedRegFilePath(kept.name)), 0u) << kept.name;

    // Through the backend, as the program's UTF-8 text.
    std::vector<std::pair<std::wstring, std::wstring>> expectedWide;
    const auto reader = store.Open(RegistryRoot::LocalMachine, AccessMode::Read);
    ASSERT_TRUE(reader->OpenKeyReadOnly(kApplicationsKeyPath)) << kept.name;
    for (const std::string& line : kept.lines) {
      const std::size_t eq = line.find('=');
      const std::string name = line.substr(0, eq);
      const std::string value = line.substr(eq + 1);
      expectedWide.emplace_back(Wide(name), Wide(value));
      const std::optional<ValueInfo> info = reader->GetDataInfo(name);
      ASSERT_TRUE(info.has_value()) << kept.name << ": " << line;
      EXPECT_EQ(info->type, RegType::String) << kept.name << ": " << line;
      EXPECT_EQ(reader->ReadData(name), value + '\0') << kept.name << ": " << line;
    }

    // And every line exactly, in the registry's own UTF-16.
    std::sort(expectedWide.begin(), expectedWide.end());
    EXPECT_TRUE(WideValues() == expectedWide) << kept.name;
  }
  RawDeleteTree("SOFTWARE\\Vantrel\\ostrel", /*view32=*/true);
}

// A file as `ostrel-config export --replace` writes it, [-KEY] right before [KEY]: the registry
// editor deletes the key there and makes it again, so that the key holds exactly the file's
// lines.
TEST(RegeditImport, AKeysRemovalBeforeItsSectionLeavesExactlyTheFilesLines) {
  LinkProductKeyToThe32BitView();
  RawDeleteTree("SOFTWARE\\Vantrel\\ostrel", /*view32=*/true);
  TempDir dir;
  const std::string section = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications";
  const auto import = [&dir](const std::string& name, const std::string& text) {
    const std::string file = (dir / name).string();
    std::ofstream(file, std::ios::binary) << text;
    return ImportWithRegedit(file);
  };
  ASSERT_EQ(import("merged.reg", "REGEDIT4\r\n\r\n[" + section +
                                     "]\r\n\"OLD\"=\"1\"\r\n"
                                     "\"A\"=\"0\"\r\n"),
            0u);
  ASSERT_EQ(import("exact.reg",
                   "REGEDIT4\r\n\r\n[-" + section + "]\r\n[" + section + "]\r\n\"A\"=\"1\"\r\n"),
            0u);
  EXPECT_TRUE(WideValues() == (std::vector<std::pair<std::wstring, std::wstring>>{{L"A", L"1"}}));
  RawDeleteTree("SOFTWARE\\Vantrel\\ostrel", /*view32=*/true);
}

}  // namespace
}  // namespace ostrel::testing
