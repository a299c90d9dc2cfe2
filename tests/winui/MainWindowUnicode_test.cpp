// Text beyond ASCII through the real main window: values that `reg add` stored in Cyrillic, CJK
// and an emoji, and one that another program stored with a UTF-16 unit without its pair, are
// shown, edited and saved back, and the registry then holds the very same UTF-16.
#include <windows.h>

#include <commctrl.h>

#include <map>

#include "core/text/win/WideText.h"
#include "tests/winui/MainFormFixture.h"

namespace ostrel::testing {
namespace {

using RawKey = std::map<std::wstring, RawValue>;

// Runs `reg` with `arguments`; its exit code.
DWORD Reg(const std::wstring& arguments) {
  std::wstring command = L"reg.exe " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &process)) {
    return static_cast<DWORD>(-1);
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return code;
}

struct WidePair {
  std::wstring name;
  std::wstring value;
};

TEST_F(MainFormTest, TextBeyondAsciiSurvivesLoadAndSaveByteForByte) {
  const std::string path = key.Path() + kApplicationsKeyPath;
  // Without lower-case ASCII letters, which a load upper-cases.
  const std::vector<WidePair> stored = {
      {L"\u041F\u0420\u041E\u0413", L"C:\\\u0440\u0443\u0441.EXE"},
      {L"\u4E2D\u6587", L"\u6D4B\u8BD5"},
      {L"\xD83D\xDE00", L"A\xD83D\xDE00" L"B"},
  };
  RawKey expected;
  for (const WidePair& pair : stored) {
    ASSERT_EQ(Reg(L"add \"HKLM\\" + win::WideFromUtf8(path) + L"\" /v \"" + pair.name +
                  L"\" /d \"" + pair.value + L"\" /f /reg:32"),
              0u);
    expected[pair.name] = {REG_SZ, Utf16Data(pair.value)};
  }
  const std::wstring loneName = L"LONE\xD800";
  const std::wstring loneValue = L"A\xDC00";
  ASSERT_TRUE(RawSetValue(path, loneName, {REG_SZ, Utf16Data(loneValue)}));
  expected[loneName] = {REG_SZ, Utf16Data(loneValue)};
  ASSERT_EQ(RawValues(path), expected) << "stored as asked";

  MakeWindows();
  const std::vector<std::string> lines = ListLines();
  ASSERT_EQ(lines.size(), 4u);
  for (const WidePair& pair : stored) {
    const std::string line = win::Utf8FromWide(pair.name + L"=" + pair.value);
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  }

  // A pair typed in Cyrillic, and one taken into the fields by a double click and added back.
  SetWideText(IDC_NAMEEDIT, L"\u043D\u043E\u0432\u044B\u0439");
  SetWideText(IDC_VALUEEDIT, L"\u0417\u043D\u0430\u0447\u0435\u043D\u0438\u0435");
  Click(IDC_ADDBUTTON);
  expected[L"\u043D\u043E\u0432\u044B\u0439"] = {REG_SZ, Utf16Data(L"\u0417\u043D\u0430\u0447\u0435\u043D\u0438\u0435")};
  const auto row = std::find(lines.begin(), lines.end(), win::Utf8FromWide(L"\u4E2D\u6587=\u6D4B\u8BD5"));
  const std::vector<std::string> now = ListLines();
  const int at = static_cast<int>(std::find(now.begin(), now.end(), *row) - now.begin());
  SelectRow(at);
  NMITEMACTIVATE doubleClick{};
  doubleClick.hdr.hwndFrom = Item(IDC_LISTBOX);
  doubleClick.hdr.idFrom = IDC_LISTBOX;
  doubleClick.hdr.code = NM_DBLCLK;
  doubleClick.iItem = at;
  ::SendMessageW(Main(), WM_NOTIFY, IDC_LISTBOX, reinterpret_cast<LPARAM>(&doubleClick));
  Pump();
  wchar_t shown[64] = {};
  ::GetWindowTextW(Item(IDC_NAMEEDIT), shown, 64);
  EXPECT_EQ(std::wstring(shown), L"\u4E2D\u6587");
  ::GetWindowTextW(Item(IDC_VALUEEDIT), shown, 64);
  EXPECT_EQ(std::wstring(shown), L"\u6D4B\u8BD5");
  Click(IDC_ADDBUTTON);

  Click(IDC_SAVEREGBUTTON);
  EXPECT_FALSE(form->Editor().DataSets()[kApplicationsIndex].Modified);
  EXPECT_EQ(RawValues(path), expected);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(errors.texts.empty());
}

}  // namespace
}  // namespace ostrel::testing
