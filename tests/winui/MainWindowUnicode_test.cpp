// Text beyond ASCII through the real main window: values that `reg add` stored in Cyrillic, CJK
// and an emoji, and one that another program stored with a UTF-16 unit without its pair, are
// shown, edited and saved back, and the registry then holds the very same UTF-16; and the list
// draws each of these scripts with real glyphs, not the box of a character the font lacks.
#include <windows.h>

#include <commctrl.h>

#include <map>
#include <vector>

#include "core/text/win/WideText.h"
#include "tests/winui/MainFormFixture.h"
#include "winui/ResourceIds.h"
#include "winui/ShownListBox.h"

namespace ostrel::testing {
namespace {

using RawKey = std::map<std::wstring, RawValue>;

// Runs `reg` with `arguments`; its exit code.
DWORD Reg(const std::wstring& arguments) {
  std::wstring command = L"reg.exe " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process)) {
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
      {L"\xD83D\xDE00",
       L"A\xD83D\xDE00"
       L"B"},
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
  expected[L"\u043D\u043E\u0432\u044B\u0439"] = {
      REG_SZ, Utf16Data(L"\u0417\u043D\u0430\u0447\u0435\u043D\u0438\u0435")};
  const auto row =
      std::find(lines.begin(), lines.end(), win::Utf8FromWide(L"\u4E2D\u6587=\u6D4B\u8BD5"));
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

// The pixels of the list's row `row` as the list draws it, on a memory bitmap in the list's font.
std::vector<COLORREF> DrawnRow(HWND main, HWND list, int row) {
  constexpr int kWidth = 200;
  const int height = winui::ShownListBox::LineHeight();
  const HDC screen = ::GetDC(nullptr);
  const HDC dc = ::CreateCompatibleDC(screen);
  const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kWidth, height);
  ::ReleaseDC(nullptr, screen);
  const HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
  const HGDIOBJ oldFont =
      ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0)));
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_LISTVIEW;
  item.CtlID = IDC_LISTBOX;
  item.itemID = static_cast<UINT>(row);
  item.itemAction = ODA_DRAWENTIRE;
  item.hwndItem = list;
  item.hDC = dc;
  item.rcItem = {0, 0, kWidth, height};
  ::SendMessageW(main, WM_DRAWITEM, IDC_LISTBOX, reinterpret_cast<LPARAM>(&item));
  std::vector<COLORREF> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < kWidth; ++x) pixels.push_back(::GetPixel(dc, x, y));
  }
  ::SelectObject(dc, oldFont);
  ::SelectObject(dc, oldBitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  return pixels;
}

// Under Wine, Uniscribe's fallback for the Han script is a font that a Wine prefix lacks; Wine
// lets the user name another, and the test names the one the machine has (fonts-droid-fallback).
// Windows has fonts of its own for every script and ignores the key.
class HanFallbackFont {
 public:
  HanFallbackFont() {
    ::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key_,
                      nullptr);
    const wchar_t face[] = L"Droid Sans Fallback";
    ::RegSetValueExW(key_, kHan, 0, REG_SZ, reinterpret_cast<const BYTE*>(face), sizeof face);
  }
  ~HanFallbackFont() {
    ::RegDeleteValueW(key_, kHan);
    ::RegCloseKey(key_);
  }
  HanFallbackFont(const HanFallbackFont&) = delete;
  HanFallbackFont& operator=(const HanFallbackFont&) = delete;

 private:
  static constexpr const wchar_t* kKey = L"Software\\Wine\\Uniscribe\\Fallback";
  static constexpr const wchar_t* kHan = L"696e6168";  // the script tag "hani"
  HKEY key_ = nullptr;
};

TEST_F(MainFormTest, TheListDrawsEveryScriptWithGlyphsNotTheBoxOfAMissingOne) {
  const HanFallbackFont hanFallback;
  MakeWindows();
  // Each line is one character, "=" and the character again. U+0378 is no character at all:
  // every font draws it as the box of a missing glyph.
  const struct {
    const char* script;
    std::wstring character;
  } lines[] = {
      {"missing", L"\u0378"},     {"Latin", L"A"}, {"Cyrillic", L"\u0416"}, {"CJK", L"\u4E2D"},
      {"emoji", L"\xD83D\xDE00"},
  };
  for (const auto& line : lines) {
    SetWideText(IDC_NAMEEDIT, line.character);
    SetWideText(IDC_VALUEEDIT, line.character);
    Click(IDC_ADDBUTTON);
  }
  const std::vector<std::string> shown = ListLines();
  ASSERT_EQ(shown.size(), std::size(lines));
  const auto drawn = [&](const std::wstring& character) {
    const std::string text = win::Utf8FromWide(character + L"=" + character);
    const auto row = std::find(shown.begin(), shown.end(), text);
    EXPECT_NE(row, shown.end()) << text;
    return DrawnRow(Main(), Item(IDC_LISTBOX), static_cast<int>(row - shown.begin()));
  };
  const std::vector<COLORREF> box = drawn(lines[0].character);
  const std::vector<COLORREF> empty(box.size(), ::GetSysColor(COLOR_WINDOW));
  ASSERT_NE(box, empty) << "the box of a missing glyph is drawn";
  for (const auto& line : lines) {
    if (line.character == lines[0].character) continue;
    SCOPED_TRACE(line.script);
    const std::vector<COLORREF> pixels = drawn(line.character);
    EXPECT_NE(pixels, empty) << "nothing drawn";
    EXPECT_NE(pixels, box) << "drawn as the boxes of missing glyphs";
  }
}

}  // namespace
}  // namespace ostrel::testing
