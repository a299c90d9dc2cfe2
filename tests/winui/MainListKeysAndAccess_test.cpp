// The list and the fields for keyboard and screen-reader users: type-ahead in the focused list,
// typed as keys through the program's message loop, and what the accessibility layer reads of
// the lines, the selection, the count and the fields.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <string>

#include "tests/support/ManyApplicationLines.h"
#include "tests/winui/MainFormFixture.h"

namespace ostrel::testing {
namespace {

// IAccessible's interface id, spelled out: the import library's IID_IAccessible is not it.
constexpr GUID kIAccessible = {
    0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// Each UTF-16 unit of 128 or more becomes one '?', so a comparison through this helper can prove
// plain ASCII text only. The text must not be null.
std::string Narrow(const wchar_t* text) {
  std::string out;
  for (; *text != 0; ++text) out.push_back(*text < 128 ? static_cast<char>(*text) : '?');
  return out;
}

class MainListKeysTest : public MainFormTest {
 protected:
  // The list gets four lines more than the count: 2 gives 6 lines, 100 gives 104. The focus is set
  // last because the typed keys are meant for the focused window.
  void OpenWithLines(int count) {
    MakeWindows();
    form->Editor().Shown().Assign(ManyApplicationLines(count));
    Focus(IDC_LISTBOX);
  }
  HWND List() const { return Item(IDC_LISTBOX); }
  // Types letters and digits as their keys, without Shift: small letters.
  void TypeKeys(const char* keys) {
    // A letter's virtual key is the code of its capital: 'z' is 122 - 97 + 65 = 90, 'Z'. A digit's
    // key is its own character code. Passed as it stands, 'a' would be the numeric keypad's 1.
    for (const char* k = keys; *k != 0; ++k)
      PressKey(static_cast<UINT>(*k >= 'a' && *k <= 'z' ? *k - 'a' + 'A' : *k));
  }
  // Starting at -1 lets the search include row 0. The result is -1 when no line is selected.
  int SelectedRow() const {
    return static_cast<int>(
        ::SendMessageW(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  }
  // The text of a line as the accessibility layer asks the list view for it.
  std::string ItemText(int row) const {
    // Zeroed, so a request the list does not answer reads as an empty string.
    wchar_t text[512] = {};
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = 512;
    ::SendMessageW(List(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&item));
    return Narrow(text);
  }
  std::string SelectedText() const {
    const int row = SelectedRow();
    return row < 0 ? std::string() : ItemText(row);
  }
};

TEST_F(MainListKeysTest, TypingSelectsTheFirstLineThatBeginsWithTheKeys) {
  OpenWithLines(100000);
  TypeKeys("zz");
  EXPECT_EQ(SelectedText(), "ZZZAPP=C:\\Z\\ZZZAPP.EXE") << "among 100k lines";
  const int row = SelectedRow();
  // 100000 + 4 lines, counted from 0, make 100003 the last row.
  EXPECT_EQ(row, 100003);
  const auto top = static_cast<int>(::SendMessageW(List(), LVM_GETTOPINDEX, 0, 0));
  EXPECT_LE(top, row);
  EXPECT_GT(top + 20, row) << "scrolled into view";
  // Selection and focus are separate states in a list view. The arrow keys move from the focused
  // line, so type-ahead has to carry both.
  EXPECT_EQ(::SendMessageW(List(), LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_FOCUSED),
            LVIS_FOCUSED);

  ::Sleep(1100);  // a pause starts a new search
  // Alpha=1 shares "alp", so the selection must move on to the next line at the "i".
  TypeKeys("alpi");
  EXPECT_EQ(SelectedText(), "alpine=2") << "letter case ignored";
  // Typed without a pause, so the search text is now "alpiq". A search without a match leaves the
  // selection where it was.
  TypeKeys("q");
  EXPECT_EQ(SelectedText(), "alpine=2") << "nothing begins with it";
}

TEST_F(MainListKeysTest, TypingAnAccentedLetterReachesItsLinePastPlainOnes) {
  MakeWindows();
  form->Editor().Shown().Assign(AccentedBehindPlainLines());
  Focus(IDC_LISTBOX);
  ::PostMessageW(List(), WM_CHAR, 0xE9, 1);  // "é", as the keyboard's translation sends it
  Pump();
  EXPECT_EQ(::SendMessageW(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 100);
  // The bytes are UTF-8 for the capital É while the small é was typed, so letter case has to be
  // ignored beyond ASCII too. The line is read from the editor because Narrow would turn its first
  // letter into '?'.
  EXPECT_EQ(form->Editor().Shown().Line(100), "\xC3\x89Z=1");
}

// Without a pause, the repeated letter must step onward and not build the prefix "aa", which no
// line has. Five lines begin with "a", so the sixth press wraps round to the first.
TEST_F(MainListKeysTest, OneLetterAgainAndAgainStepsThroughItsLines) {
  OpenWithLines(3);
  const char* expected[] = {"Alpha=1",
                            "alpine=2",
                            "APP000000=C:\\APPS\\APP0.EXE",
                            "APP000001=C:\\APPS\\APP1.EXE",
                            "APP000002=C:\\APPS\\APP2.EXE",
                            "Alpha=1"};
  for (const char* line : expected) {
    TypeKeys("a");
    EXPECT_EQ(SelectedText(), line);
  }
}

// The list view is a virtual one and keeps its selection by row number. ZZZAPP stands at row 6 of
// 7, moves to row 7 when AAA comes in before it and back to 6 when AAA goes, so the selected row
// has to be moved with it.
TEST_F(MainListKeysTest, TheSelectionStaysOnItsLineWhileLinesComeAndGo) {
  OpenWithLines(3);
  TypeKeys("zz");
  ASSERT_EQ(SelectedText(), "ZZZAPP=C:\\Z\\ZZZAPP.EXE");
  SetText(IDC_NAMEEDIT, "aaa");
  SetText(IDC_VALUEEDIT, "1");
  Click(IDC_ADDBUTTON);
  EXPECT_EQ(SelectedText(), "ZZZAPP=C:\\Z\\ZZZAPP.EXE") << "a line came in before it";
  SetText(IDC_NAMEEDIT, "aaa");
  // An empty value under a name already in the list takes that line out.
  SetText(IDC_VALUEEDIT, "");
  Click(IDC_ADDBUTTON);
  EXPECT_EQ(SelectedText(), "ZZZAPP=C:\\Z\\ZZZAPP.EXE") << "a line went before it";
  Click(IDC_DELBUTTON);
  EXPECT_EQ(Text(IDC_NAMEEDIT), "ZZZAPP");
  EXPECT_EQ(SelectedRow(), -1) << "the selected line went";
}

TEST_F(MainListKeysTest, TheArrowsPagesHomeAndEndMoveTheOneSelectedLine) {
  OpenWithLines(100);  // 104 lines, 20 to a page
  // With nothing selected, Down lands on row 0. A page key moves 19 rows, one less than a page: 1
  // to 20, 102 to 83, 0 to 19. At either end the key leaves the row as it is, as Down does at 103
  // and Up at 0.
  const struct {
    UINT key;
    int row;
  } steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1},   {VK_NEXT, 20}, {VK_END, 103}, {VK_DOWN, 103},
               {VK_UP, 102}, {VK_PRIOR, 83}, {VK_HOME, 0},  {VK_UP, 0},    {VK_NEXT, 19}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.key);
    PressKey(step.key);
    EXPECT_EQ(SelectedRow(), step.row);
    EXPECT_EQ(::SendMessageW(List(), LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(::SendMessageW(List(), LVM_GETITEMSTATE, static_cast<WPARAM>(step.row), LVIS_FOCUSED),
              LVIS_FOCUSED);
    const auto top = static_cast<int>(::SendMessageW(List(), LVM_GETTOPINDEX, 0, 0));
    EXPECT_LE(top, step.row);
    EXPECT_GT(top + 20, step.row) << "in view";
  }
  // A click on another line in view selects it alone.
  const int other = static_cast<int>(::SendMessageW(List(), LVM_GETTOPINDEX, 0, 0)) + 2;
  // A click on the line already selected would prove nothing.
  ASSERT_NE(other, SelectedRow());
  RECT line{};
  // LVM_GETITEMRECT reads from "left" which rectangle is wanted, then overwrites it with the
  // answer, so it must be set before each request.
  line.left = LVIR_BOUNDS;
  ::SendMessageW(List(), LVM_GETITEMRECT, static_cast<WPARAM>(other),
                 reinterpret_cast<LPARAM>(&line));
  const LPARAM at = MAKELPARAM(line.left + 5, line.top + 3);
  ::PostMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::PostMessageW(List(), WM_LBUTTONUP, 0, at);
  // Both messages are queued before the pump, so the button's release is already waiting when the
  // list handles the press.
  Pump();
  EXPECT_EQ(SelectedRow(), other);
  EXPECT_EQ(::SendMessageW(List(), LVM_GETSELECTEDCOUNT, 0, 0), 1);
}

TEST_F(MainListKeysTest, ADoubleClickBelowTheLastLineTakesTheSelectedLine) {
  OpenWithLines(2);
  TypeKeys("zz");
  // Six lines of 13 pixels end at 78, so y = 118 lies 40 pixels below the last one and still
  // inside the list.
  const LPARAM below = MAKELPARAM(50, 13 * 6 + 40);
  ::PostMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, below);
  ::PostMessageW(List(), WM_LBUTTONUP, 0, below);
  ::PostMessageW(List(), WM_LBUTTONDBLCLK, MK_LBUTTON, below);
  ::PostMessageW(List(), WM_LBUTTONUP, 0, below);
  Pump();
  // A list view left to itself drops the selection on a click in its empty space.
  EXPECT_EQ(SelectedText(), "ZZZAPP=C:\\Z\\ZZZAPP.EXE");
  EXPECT_EQ(Text(IDC_NAMEEDIT), "ZZZAPP");
  EXPECT_EQ(Text(IDC_VALUEEDIT), "C:\\Z\\ZZZAPP.EXE");
}

TEST_F(MainListKeysTest, ScreenReadersReadTheLinesTheSelectionAndTheCount) {
  OpenWithLines(2);
  TypeKeys("zz");
  EXPECT_EQ(::SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0), 6);
  const char* lines[] = {"Alpha=1",
                         "alpine=2",
                         "APP000000=C:\\APPS\\APP0.EXE",
                         "APP000001=C:\\APPS\\APP1.EXE",
                         "ZEBRA=C:\\Z\\ZEBRA.EXE",
                         "ZZZAPP=C:\\Z\\ZZZAPP.EXE"};
  for (int row = 0; row < 6; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(ItemText(row), lines[row]);
    EXPECT_EQ(::SendMessageW(List(), LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED),
              row == 5 ? LVIS_SELECTED : 0);
  }
  EXPECT_EQ(::SendMessageW(List(), LVM_GETSELECTEDCOUNT, 0, 0), 1);
  EXPECT_EQ(SelectedText(), "ZZZAPP=C:\\Z\\ZZZAPP.EXE");
  // A search for a line that begins with a text, as the accessibility layer may ask it.
  LVFINDINFOW find{};
  find.flags = LVFI_PARTIAL | LVFI_STRING;
  // Small letters find "ZEBRA=..." at row 4, so this search must ignore letter case as type-ahead
  // does.
  find.psz = L"zeb";
  EXPECT_EQ(::SendMessageW(List(), LVM_FINDITEMW, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(&find)),
            4);
}

TEST_F(MainFormTest, TheFieldsAreNamedByTheirLabels) {
  MakeWindows();
  // S_FALSE, for a thread already initialised, counts as success too and needs its CoUninitialize
  // just the same.
  ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
  struct Field {
    int id;
    int label;
    const char* name;
  };
  for (const Field& field : {Field{IDC_NAMEEDIT, IDC_STATICTEXT1, "Name"},
                             Field{IDC_VALUEEDIT, IDC_STATICTEXT2, "Value"}}) {
    SCOPED_TRACE(field.name);
    // The label stands just before its field in the window order.
    EXPECT_EQ(::GetWindow(Item(field.id), GW_HWNDPREV), Item(field.label));
    IAccessible* access = nullptr;
    ASSERT_EQ(::AccessibleObjectFromWindow(Item(field.id), static_cast<DWORD>(OBJID_CLIENT),
                                           kIAccessible, reinterpret_cast<void**>(&access)),
              S_OK);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    EXPECT_EQ(access->get_accName(self, &name), S_OK);
    // The label's text is "&Name", and the accessible name comes without the ampersand. A null
    // name is turned into an empty string first, since Narrow would read through it.
    EXPECT_EQ(name == nullptr ? std::string() : Narrow(name), field.name);
    ::SysFreeString(name);
    VARIANT role{};
    EXPECT_EQ(access->get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);
    access->Release();
  }
  ::CoUninitialize();
}

}  // namespace
}  // namespace ostrel::testing
