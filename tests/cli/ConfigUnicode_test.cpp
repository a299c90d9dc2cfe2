// ostrel-config on Windows with text beyond ASCII: a UTF-16 file imported, values stored by
// `reg add` exported and imported again, arguments from the wide command line, all checked by
// the registry's own UTF-16 bytes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/text/win/WideText.h"
#include "tests/cli/ConfigFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRegistryStore.h"
#include "tests/support/win/TestRegistryKey.h"

namespace ostrel::testing {
namespace {

namespace fs = std::filesystem;
using RawKey = std::map<std::wstring, RawValue>;

const std::string kApplicationsPath = "\\SOFTWARE\\Vantrel\\ostrel\\applications";

// Pairs in Cyrillic, CJK and an emoji (beyond the basic plane), without lower-case ASCII
// letters, which a load would upper-case.
struct WidePair {
  std::wstring name;
  std::wstring value;
};
const std::vector<WidePair> kPairs = {
    {L"\u041F\u0420\u041E\u0413", L"C:\\\u0440\u0443\u0441.EXE"},
    {L"\u4E2D\u6587", L"\u6D4B\u8BD5"},
    {L"\xD83D\xDE00",
     L"A\xD83D\xDE00"
     L"B"},
};

RawKey Expected(const std::vector<WidePair>& pairs) {
  RawKey key;
  for (const WidePair& pair : pairs) key[pair.name] = {REG_SZ, Utf16Data(pair.value)};
  return key;
}

// `text` as the registry editor writes a version 5 file: UTF-16 little-endian after its mark.
std::string Utf16File(const std::wstring& text) {
  std::string bytes = "\xFF\xFE";
  for (const wchar_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// Writes `bytes` to `path` through its wide name.
void WriteFileAt(const fs::path& path, const std::string& bytes) {
  FILE* out = ::_wfopen(path.c_str(), L"wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

class ConfigUnicode : public ::testing::Test {
 protected:
  ProgramResult Run(TestRegistryStore& registry, std::vector<std::string> args) {
    ProgramRequest request;
    request.args = {"--store", registry.Location()};
    request.args.insert(request.args.end(), args.begin(), args.end());
    return RunProgram(ConfigProgram(), request, scratch_.Path());
  }
  std::optional<RawKey> Applications(TestRegistryStore& registry) {
    return RawValues(registry.Location() + kApplicationsPath);
  }

  TempDir scratch_;
};

TEST_F(ConfigUnicode, ImportOfAUtf16FileStoresEachCharacterAsItWas) {
  std::wstring file =
      L"Windows Registry Editor Version 5.00\r\n\r\n"
      L"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n";
  for (const WidePair& pair : kPairs) {
    std::wstring value;
    for (const wchar_t c : pair.value) {
      if (c == L'\\') value.push_back(c);
      value.push_back(c);
    }
    file += Quoted(pair.name) + L"=" + Quoted(value) + L"\r\n";
  }
  // The file's own name is beyond ASCII too: it reaches the program through the wide command
  // line.
  const fs::path path = scratch_.Path() / fs::path(L"\u0444\u0430\u0439\u043B.reg");
  WriteFileAt(path, Utf16File(file));

  TestRegistryStore registry;
  // A value that another program stored, with a UTF-16 unit without its pair: the import keeps
  // it as it was.
  const std::wstring lone = L"X\xDC00";
  ASSERT_TRUE(
      RawSetValue(registry.Location() + kApplicationsPath, L"LONE", {REG_SZ, Utf16Data(lone)}));
  const ProgramResult imported = Run(registry, {"import", win::Utf8FromWide(path.native())});
  ASSERT_EQ(imported.status, 0) << imported.err;
  RawKey expected = Expected(kPairs);
  expected[L"LONE"] = {REG_SZ, Utf16Data(lone)};
  EXPECT_EQ(Applications(registry), expected);
}

TEST_F(ConfigUnicode, ValuesStoredByRegAddSurviveExportAndImport) {
  TestRegistryStore source;
  for (const WidePair& pair : kPairs) {
    ProgramRequest add;
    add.args = {"add", "HKLM\\" + source.Location() + kApplicationsPath,
                "/v",  win::Utf8FromWide(pair.name),
                "/d",  win::Utf8FromWide(pair.value),
                "/f",  "/reg:32"};
    const ProgramResult added = RunProgram("C:\\windows\\system32\\reg.exe", add, scratch_.Path());
    ASSERT_EQ(added.status, 0) << added.err;
  }
  ASSERT_EQ(Applications(source), Expected(kPairs)) << "stored as asked";

  const std::string file = (scratch_.Path() / "applications.reg").string();
  const ProgramResult exported = Run(source, {"export", "applications", file});
  ASSERT_EQ(exported.status, 0) << exported.err;
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(bytes.rfind(Utf16File(L"Windows Registry Editor Version 5.00\r\n"), 0), 0u)
      << "text beyond ASCII makes the file UTF-16";

  TestRegistryStore target;
  const ProgramResult imported = Run(target, {"import", file});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(Applications(target), Expected(kPairs));
}

TEST_F(ConfigUnicode, ArgumentsComeFromTheWideCommandLineAndOutputIsUtf8) {
  TestRegistryStore registry;
  const std::string name = "\xD0\x96\xD0\xA3\xD0\x9A";       // ЖУК
  const std::string value = "\xE6\xB5\x8B\xF0\x9F\x98\x80";  // 测😀
  const ProgramResult set = Run(registry, {"set", "applications", name, value});
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(Applications(registry),
            (RawKey{{L"\u0416\u0423\u041A", {REG_SZ, Utf16Data(L"\u6D4B\xD83D\xDE00")}}}));
  // Into a file (as into a pipe) the program writes its UTF-8 text as it is.
  const ProgramResult got = Run(registry, {"get", "applications", "\xD0\xB6\xD1\x83\xD0\xBA"});
  EXPECT_EQ(got.status, 0) << got.err;
  EXPECT_EQ(got.out, value + "\n");
}

}  // namespace
}  // namespace ostrel::testing
