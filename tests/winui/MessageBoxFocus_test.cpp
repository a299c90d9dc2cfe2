// Windows' own message boxes over the real main window: owned by it, fitting the screen, and
// when they close, the focus is back on the control that had it, so that typing goes on there
// through the program's message loop.
#include "tests/winui/AnsweringThread.h"
#include "tests/winui/MainFormFixture.h"
#include "winui/WinMessageDialog.h"

namespace ostrel::testing {
namespace {

class MessageBoxFocusTest : public MainFormTest {
 protected:
  MessageBoxFocusTest() { messageDialog = &real_; }

  void MakeRealWindows() {
    MakeWindows();
    real_.SetOwner(Main());
    ::SetForegroundWindow(Main());
    Pump();
  }

  // Runs `ask` while a user answers the box captioned `caption` with Enter; what the box showed.
  struct Seen {
    HWND owner = nullptr;
    std::string text;
    RECT place{};
  };
  template <typename Ask>
  Seen AnswerWithEnter(const char* caption, Ask&& ask) {
    Seen seen;
    AnsweringThread user(caption, [&](HWND box) {
      seen.owner = ::GetWindow(box, GW_OWNER);
      seen.text = MessageOf(box);
      ::GetWindowRect(box, &seen.place);
      ::PostMessageA(box, WM_KEYDOWN, VK_RETURN, 1);
    });
    ask();
    EXPECT_TRUE(user.Found());
    return seen;
  }

  // Types `text` as the keyboard would (SendInput): one Unicode character after the other into
  // whatever has the focus, each delivered by the message loop.
  void TypeText(const std::wstring& text) {
    for (const wchar_t c : text) {
      INPUT keys[2] = {};
      for (INPUT& input : keys) {
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = c;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
      }
      keys[1].ki.dwFlags |= KEYEVENTF_KEYUP;
      ::SendInput(2, keys, sizeof(INPUT));
      Pump();
    }
  }

 private:
  winui::WinMessageDialog real_;
};

TEST_F(MessageBoxFocusTest, AfterTheWarningClosesWithEnterTypingReachesTheNameField) {
  MakeRealWindows();
  Focus(IDC_NAMEEDIT);
  // Enter in the empty Name field presses "Add to List", which warns.
  const Seen seen = AnswerWithEnter("Warning", [&] { PressKey(VK_RETURN); });
  EXPECT_EQ(seen.text, "Cannot add value without name.");
  EXPECT_EQ(seen.owner, Main());
  EXPECT_EQ(::GetFocus(), Item(IDC_NAMEEDIT));
  TypeText(L"\u0416\u0443\u043A 1");
  EXPECT_EQ(Text(IDC_NAMEEDIT), "\xD0\x96\xD1\x83\xD0\xBA 1");
}

TEST_F(MessageBoxFocusTest, AfterTheClearQuestionTheFocusIsWhereItWas) {
  MakeRealWindows();
  SetText(IDC_NAMEEDIT, "a");
  Click(IDC_ADDBUTTON);
  Focus(IDC_VALUEEDIT);
  const Seen seen = AnswerWithEnter("Confirm", [&] { Menu(IDM_DATA_CLEAR); });
  EXPECT_EQ(seen.owner, Main());
  EXPECT_EQ(::GetFocus(), Item(IDC_VALUEEDIT));
  TypeText(L"x");
  EXPECT_EQ(Text(IDC_VALUEEDIT), "x");
}

TEST_F(MessageBoxFocusTest, AFailedSaveOfAVeryLongNameSaysWhyInABoxThatFitsTheScreen) {
  MakeRealWindows();
  // Longer than any name the registry keeps, so that the save fails at it.
  SetWideText(IDC_NAMEEDIT, std::wstring(17000, L'N'));
  SetText(IDC_VALUEEDIT, "v");
  Click(IDC_ADDBUTTON);
  const Seen seen = AnswerWithEnter("Error", [&] { Click(IDC_SAVEREGBUTTON); });
  const std::string first = "Error writing to registry:\rFailed to set data for '" +
                            std::string(60, 'N') + "\xE2\x80\xA6 (17000 characters)'\r";
  ASSERT_TRUE(seen.text.starts_with(first)) << seen.text.substr(0, 200);
  EXPECT_GT(seen.text.size(), first.size()) << "the registry's reason follows";
  RECT screen{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
  EXPECT_GE(seen.place.left, screen.left);
  EXPECT_LE(seen.place.right, screen.right);
  EXPECT_GE(seen.place.top, screen.top);
  EXPECT_LE(seen.place.bottom, screen.bottom);
}

}  // namespace
}  // namespace ostrel::testing
