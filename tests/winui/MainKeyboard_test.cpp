// Keys through the program's message loop: the tab order, Enter, the shortcuts that come
// before the focused control, the access keys and the keys that switch tabs.
#include "tests/winui/MainFormFixture.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "core/pairs/DataSets.h"
#include "core/text/win/WideText.h"

namespace ostrel::testing {
namespace {

TEST_F(MainFormTest, TabWalksTheControlsInTheirTabOrder) {
  MakeWindows();
  Focus(IDC_NAMEEDIT);
  // The static texts take no focus; the tab control comes after the last button, as it holds
  // the others.
  const int order[] = {IDC_VALUEEDIT,         IDC_ADDBUTTON,  IDC_BROWSEBUTTON,
                       IDC_LISTBOX,           IDC_DELBUTTON,  IDC_SAVEREGBUTTON,
                       IDC_LOADFROMREGBUTTON, IDC_TABCONTROL, IDC_NAMEEDIT};
  for (int expected : order) {
    PressKey(VK_TAB);
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), expected);
  }
  PressKey(VK_TAB, false, true);
  EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDC_TABCONTROL) << "Shift+Tab goes back";
}

TEST_F(MainFormTest, EnterInAFieldAddsThePair) {
  MakeWindows();
  for (int field : {IDC_NAMEEDIT, IDC_VALUEEDIT}) {
    SCOPED_TRACE(field);
    SetText(IDC_NAMEEDIT, field == IDC_NAMEEDIT ? "notepad" : "calc");
    SetText(IDC_VALUEEDIT, "c:\\win\\x.exe");
    Focus(field);
    PressKey(VK_RETURN);
    EXPECT_EQ(Text(IDC_NAMEEDIT), "");
    EXPECT_EQ(Text(IDC_VALUEEDIT), "");
    EXPECT_EQ(::GetFocus(), Item(IDC_NAMEEDIT));
  }
  EXPECT_EQ(ListLines(),
            (std::vector<std::string>{"CALC=C:\\WIN\\X.EXE", "NOTEPAD=C:\\WIN\\X.EXE"}));
}

TEST_F(MainFormTest, EnterOnAnotherButtonPressesThatButton) {
  MakeWindows();
  SetText(IDC_NAMEEDIT, "notepad");
  Focus(IDC_BROWSEBUTTON);
  files.answers.push_back(std::string("C:\\windows\\notepad.exe"));
  PressKey(VK_RETURN);
  EXPECT_EQ(files.requests.size(), 1u);
  EXPECT_EQ(Text(IDC_VALUEEDIT), "C:\\windows\\notepad.exe");
  EXPECT_TRUE(ListLines().empty());
}

TEST_F(MainFormTest, CtrlXRunsExitInEveryFieldAndCutsNothing) {
  for (int field : {IDC_NAMEEDIT, IDC_VALUEEDIT, IDC_LISTBOX}) {
    SCOPED_TRACE(field);
    MakeWindows();
    SetText(IDC_NAMEEDIT, "typed");
    SetText(IDC_VALUEEDIT, "typed");
    Click(IDC_ADDBUTTON);  // something unsaved, so that Exit asks
    SetText(IDC_NAMEEDIT, "keep");
    SetText(IDC_VALUEEDIT, "keep");
    Focus(field);
    ::SendMessageA(::GetFocus(), EM_SETSEL, 0, -1);
    messages.shown.clear();
    messages.answers = {MsgAnswer::No};
    PressKey('X', true);
    ASSERT_EQ(messages.Texts(),
              (std::vector<std::string>{"Not all data has been saved. Exit anyway ?"}));
    EXPECT_EQ(Text(IDC_NAMEEDIT), "keep") << "nothing was cut";
    EXPECT_EQ(Text(IDC_VALUEEDIT), "keep");
    EXPECT_FALSE(form->Closed());
    messages.answers = {MsgAnswer::Yes};
    PressKey('X', true);
    EXPECT_TRUE(form->Closed());
    proxy.reset();
    form.reset();
  }
}

TEST_F(MainFormTest, F1OpensTheHelpFileFromAField) {
  MakeWindows();
  Focus(IDC_VALUEEDIT);
  PressKey(VK_F1);
  EXPECT_EQ(documents.opened, (std::vector<std::string>{"C:\\ostrel\\OSTREL.TXT"}));
}

TEST_F(MainFormTest, EscInTheMainWindowDoesNothing) {
  MakeWindows();
  SetText(IDC_NAMEEDIT, "typed");
  Focus(IDC_NAMEEDIT);
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(form->Closed());
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(Text(IDC_NAMEEDIT), "typed");
}

// The letter after the "&" of `text`, lowered, or 0 for none.
char AccessKey(const std::string& text) {
  const std::size_t amp = text.find('&');
  if (amp == std::string::npos || amp + 1 == text.size()) return 0;
  const char c = text[amp + 1];
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string MenuText(HMENU menu, UINT position) {
  char text[256] = {};
  ::GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

// Each menu and each item of a menu has a letter of its own; the menus' letters and those of
// the labels, buttons and tabs are all different.
TEST_F(MainFormTest, EveryMenuItemAndControlHasItsOwnAccessKey) {
  MakeWindows();
  HMENU bar = ::GetMenu(Main());
  std::string windowKeys;
  for (int m = 0; m < ::GetMenuItemCount(bar); ++m) {
    const std::string title = MenuText(bar, static_cast<UINT>(m));
    SCOPED_TRACE(title);
    ASSERT_NE(AccessKey(title), 0);
    windowKeys += AccessKey(title);
    HMENU menu = ::GetSubMenu(bar, m);
    std::string itemKeys;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
      const std::string item = MenuText(menu, static_cast<UINT>(i));
      SCOPED_TRACE(item);
      ASSERT_NE(AccessKey(item), 0);
      EXPECT_EQ(itemKeys.find(AccessKey(item)), std::string::npos);
      itemKeys += AccessKey(item);
    }
  }
  std::vector<std::string> texts;
  for (int id : {IDC_STATICTEXT1, IDC_STATICTEXT2, IDC_ADDBUTTON, IDC_DELBUTTON,
                 IDC_LOADFROMREGBUTTON, IDC_SAVEREGBUTTON, IDC_BROWSEBUTTON})
    texts.push_back(Text(id));
  for (int tab = 0; tab < 2; ++tab) {
    wchar_t text[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    ::SendMessageW(Item(IDC_TABCONTROL), TCM_GETITEMW, static_cast<WPARAM>(tab),
                   reinterpret_cast<LPARAM>(&item));
    texts.push_back(win::Utf8FromWide(text));
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    ASSERT_NE(AccessKey(text), 0);
    EXPECT_EQ(windowKeys.find(AccessKey(text)), std::string::npos);
    windowKeys += AccessKey(text);
  }
}

TEST_F(MainFormTest, AccessKeysReachFieldsButtonsAndTabs) {
  MakeWindows();
  // A label's key puts the focus into its field.
  Focus(IDC_LISTBOX);
  PressKey('N', false, false, true);
  EXPECT_EQ(::GetFocus(), Item(IDC_NAMEEDIT));
  PressKey('V', false, false, true);
  EXPECT_EQ(::GetFocus(), Item(IDC_VALUEEDIT));
  // A button's key presses it.
  SetText(IDC_NAMEEDIT, "calc");
  SetText(IDC_VALUEEDIT, "c:\\calc.exe");
  PressKey('A', false, false, true);
  EXPECT_EQ(ListLines(), (std::vector<std::string>{"CALC=C:\\CALC.EXE"}));
  // A tab's key shows its tab.
  PressKey('R', false, false, true);
  EXPECT_EQ(form->Editor().CurrentTab(), kRestrictionsIndex);
  EXPECT_EQ(::SendMessageW(Item(IDC_TABCONTROL), TCM_GETCURSEL, 0, 0), kRestrictionsIndex);
  EXPECT_TRUE(ListLines().empty());
  PressKey('I', false, false, true);
  EXPECT_EQ(form->Editor().CurrentTab(), kApplicationsIndex);
  EXPECT_EQ(ListLines(), (std::vector<std::string>{"CALC=C:\\CALC.EXE"}));
}

// Each key goes to the other tab through the same change as a click: the lines shown, a pair
// added but not saved among them, are kept in the data set left, and the other data set's lines
// are shown.
TEST_F(MainFormTest, CtrlTabAndCtrlPageKeysSwitchTabs) {
  MakeWindows();
  SetText(IDC_NAMEEDIT, "calc");
  SetText(IDC_VALUEEDIT, "1");
  Click(IDC_ADDBUTTON);
  ClickTab(kRestrictionsIndex);
  SetText(IDC_NAMEEDIT, "games");
  SetText(IDC_VALUEEDIT, "no");
  Click(IDC_ADDBUTTON);
  ClickTab(kApplicationsIndex);
  const struct {
    const char* name;
    UINT key;
    bool shift;
  } keys[] = {{"Ctrl+Tab", VK_TAB, false},
              {"Ctrl+Shift+Tab", VK_TAB, true},
              {"Ctrl+PgDn", VK_NEXT, false},
              {"Ctrl+PgUp", VK_PRIOR, false}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    for (int focus : {IDC_NAMEEDIT, IDC_LISTBOX}) {
      Focus(focus);
      const int before = form->Editor().CurrentTab();
      PressKey(k.key, true, k.shift);
      const int after = form->Editor().CurrentTab();
      EXPECT_EQ(after, 1 - before);
      EXPECT_EQ(::SendMessageW(Item(IDC_TABCONTROL), TCM_GETCURSEL, 0, 0), after);
      EXPECT_EQ(ListLines(),
                (std::vector<std::string>{after == kApplicationsIndex ? "CALC=1" : "GAMES=NO"}));
    }
  }
  EXPECT_TRUE(messages.shown.empty()) << "a tab change asks nothing";
}

// F2 in the list puts the selected line into the fields, as a double click does.
TEST_F(MainFormTest, F2InTheListTakesTheSelectedLine) {
  MakeWindows();
  form->Editor().Shown().Assign({"CALC=C:\\CALC.EXE", "PAINT=C:\\PAINT.EXE"});
  Focus(IDC_LISTBOX);
  SelectRow(1);
  PressKey(VK_F2);
  EXPECT_EQ(Text(IDC_NAMEEDIT), "PAINT");
  EXPECT_EQ(Text(IDC_VALUEEDIT), "C:\\PAINT.EXE");
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace ostrel::testing
