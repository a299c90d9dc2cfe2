// Keys through the program's message loop: the tab order, Enter, and the shortcuts that come
// before the focused control.
#include "tests/winui/MainFormFixture.h"

namespace ostrel::testing {
namespace {

TEST_F(MainFormTest, TabWalksTheControlsInTheirTabOrder) {
  MakeWindows();
  Focus(IDC_NAMEEDIT);
  // The static texts take no focus; the tab control comes after the last button, as it holds
  // the others.
  const int order[] = {IDC_VALUEEDIT,    IDC_ADDBUTTON,   IDC_BROWSEBUTTON,
                       IDC_LISTBOX,      IDC_DELBUTTON,   IDC_SAVEREGBUTTON,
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
  EXPECT_EQ(ListLines(), (std::vector<std::string>{"CALC=C:\\WIN\\X.EXE", "NOTEPAD=C:\\WIN\\X.EXE"}));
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
    ASSERT_EQ(messages.Texts(), (std::vector<std::string>{"Not all data has been saved. Exit anyway ?"}));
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

}  // namespace
}  // namespace ostrel::testing
