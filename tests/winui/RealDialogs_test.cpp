// Windows' own message boxes and file dialogs as the program calls them, answered by a thread of
// the test as a user would: their captions, icons, buttons in order, the default button, and what
// each way of answering returns.
#include <windows.h>

#include <commdlg.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/editor/EditorFileRequests.h"
#include "core/errors/ConfigError.h"
#include "tests/support/TempDir.h"
#include "tests/winui/AnsweringThread.h"
#include "tests/winui/MainFormFixture.h"
#include "winui/WinAboutBox.h"
#include "winui/WinDefaultErrorHandler.h"
#include "winui/WinFileDialogs.h"
#include "winui/WinMessageDialog.h"

namespace ostrel::testing {
namespace {

// The ways a user can end a box. Enter takes the default button, Esc and the close box go through
// Cancel where there is one, and ClickSecond presses the button at index 1, which is "No" in a
// Yes/No/Cancel box but "Cancel" in an OK/Cancel one.
enum class Answer { Enter, Esc, CloseBox, ClickSecond };

// Runs on the answering thread while the box's own modal loop runs on the test's thread. Every
// answer is posted, not sent, so this call returns at once and does not wait for the box to act on
// it and close. ClickSecond needs a box with at least two buttons: at(1) throws otherwise.
void AnswerWith(HWND dialog, Answer answer) {
  switch (answer) {
    case Answer::Enter: ::PostMessageA(dialog, WM_KEYDOWN, VK_RETURN, 1); break;
    case Answer::Esc: ::PostMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 1); break;
    case Answer::CloseBox: ::PostMessageA(dialog, WM_CLOSE, 0, 0); break;
    case Answer::ClickSecond: ::PostMessageA(ButtonsOf(dialog).at(1).window, BM_CLICK, 0, 0); break;
  }
}

// A plain top-level window of 200 by 100 pixels in the top left corner of the screen, shown and
// active, destroyed with this object.
struct OwnerWindow {
  // STATIC is a class the system registers itself, so no window class has to be set up for the
  // test. The window belongs to the thread that constructs this object.
  OwnerWindow()
      : window(::CreateWindowExW(0, L"STATIC", L"Asking", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 200, 100, nullptr, nullptr, ::GetModuleHandleW(nullptr),
                                 nullptr)) {
    ::SetForegroundWindow(window);
  }
  // A window can be destroyed only by the thread that created it, so the object has to end on the
  // thread it began on.
  ~OwnerWindow() { ::DestroyWindow(window); }
  // A copy would hold the same handle and destroy the window a second time.
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;
  HWND window;
};

// One box to show, how it is answered, and what must be seen and returned. The icon is the id of a
// system icon, and buttonTexts holds the captions from left to right with their access key marks.
struct BoxCase {
  const char* name;
  MsgType type;
  MsgButtons buttons;
  Answer answer;
  MsgAnswer expected;
  const char* caption;
  LPCSTR icon;
  std::vector<std::string> buttonTexts;
};

class RealMessageBoxTest : public ::testing::TestWithParam<BoxCase> {};

// Together the rows cover both button sets and all four ways of answering. The close box is tried
// on OK/Cancel and Esc on Yes/No/Cancel; both must come back as Cancel.
const BoxCase kBoxCases[] = {
    {"ConfirmEnterIsYes",
     MsgType::Confirm,
     MsgButtons::YesNoCancel,
     Answer::Enter,
     MsgAnswer::Yes,
     "Confirm",
     IDI_QUESTION,
     {"&Yes", "&No", "Cancel"}},
    {"ConfirmSecondIsNo",
     MsgType::Confirm,
     MsgButtons::YesNoCancel,
     Answer::ClickSecond,
     MsgAnswer::No,
     "Confirm",
     IDI_QUESTION,
     {"&Yes", "&No", "Cancel"}},
    {"ConfirmEscIsCancel",
     MsgType::Confirm,
     MsgButtons::YesNoCancel,
     Answer::Esc,
     MsgAnswer::Cancel,
     "Confirm",
     IDI_QUESTION,
     {"&Yes", "&No", "Cancel"}},
    {"ConfirmCloseBoxIsCancel",
     MsgType::Confirm,
     MsgButtons::OkCancel,
     Answer::CloseBox,
     MsgAnswer::Cancel,
     "Confirm",
     IDI_QUESTION,
     {"OK", "Cancel"}},
    {"WarningEnterIsOk",
     MsgType::Warning,
     MsgButtons::OkCancel,
     Answer::Enter,
     MsgAnswer::Ok,
     "Warning",
     IDI_WARNING,
     {"OK", "Cancel"}},
    {"ErrorSecondIsCancel",
     MsgType::Error,
     MsgButtons::OkCancel,
     Answer::ClickSecond,
     MsgAnswer::Cancel,
     "Error",
     IDI_ERROR,
     {"OK", "Cancel"}},
};

TEST_P(RealMessageBoxTest, ShowsItsCaptionIconAndButtonsAndReturnsTheAnswer) {
  const BoxCase& c = GetParam();
  std::vector<DialogButton> buttons;
  HICON icon = nullptr;
  std::string text;
  HWND owner = nullptr;
  RECT place{};
  MsgAnswer answer;
  // The window that asks, in the top left corner of the screen, where a box centred over it
  // would not be centred on the screen.
  const OwnerWindow asking;
  {
    // The thread has to be waiting before Show is called, since Show returns only after the box is
    // answered. What it sees goes into variables declared outside this block, which outlive the
    // thread object and are compared after it is gone.
    AnsweringThread user(c.caption, [&](HWND box) {
      buttons = ButtonsOf(box);
      icon = IconOf(box);
      text = MessageOf(box);
      owner = ::GetWindow(box, GW_OWNER);
      ::GetWindowRect(box, &place);
      // Answering comes last: once the box closes, its handle no longer yields buttons, icon, text
      // or place.
      AnswerWith(box, c.answer);
    });
    winui::WinMessageDialog dialog;
    dialog.SetOwner(asking.window);
    answer = dialog.Show(c.type, "First line\rSecond line", c.buttons);
    // Stops here if no box was met, before values that nobody filled in are compared.
    ASSERT_TRUE(user.Found());
  }
  EXPECT_EQ(answer, c.expected);
  ASSERT_EQ(buttons.size(), c.buttonTexts.size());
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i].text, c.buttonTexts[i]);
    EXPECT_EQ(buttons[i].isDefault, i == 0) << "the first button is the default";
  }
  // System icons are shared, so loading the same id again gives the very handle the box shows, and
  // comparing handles is enough.
  EXPECT_EQ(icon, ::LoadIconA(nullptr, c.icon));
  EXPECT_EQ(text, "First line\rSecond line");
  EXPECT_EQ(owner, asking.window) << "owned by the window that asks";
  RECT screen{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
  // Halving whole pixels can put the two centres one apart: a box 301 wide in a work area from 0
  // to 1024 may span 361 to 662, whose centre comes to 511 against 512.
  EXPECT_NEAR((place.left + place.right) / 2, (screen.left + screen.right) / 2, 1)
      << "centred on the screen";
  EXPECT_NEAR((place.top + place.bottom) / 2, (screen.top + screen.bottom) / 2, 1)
      << "centred on the screen";
}

// Each case is named after its row, so the names must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, RealMessageBoxTest, ::testing::ValuesIn(kBoxCases),
                         [](const auto& box) { return std::string(box.param.name); });

TEST(RealMessageBoxes, AboutIsAPlainBoxWithOneOkButton) {
  std::vector<DialogButton> buttons;
  // Starts as a value that is not null, so that the null expected below can only come from the box
  // having been looked at.
  HICON icon = reinterpret_cast<HICON>(1);
  {
    AnsweringThread user("About", [&](HWND box) {
      buttons = ButtonsOf(box);
      icon = IconOf(box);
      ::PostMessageA(box, WM_KEYDOWN, VK_RETURN, 1);
    });
    winui::WinAboutBox().Show("About", "OstrelAdmin\rVersion 1");
    ASSERT_TRUE(user.Found());
  }
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].text, "OK");
  EXPECT_EQ(icon, nullptr);
}

TEST(RealMessageBoxes, DefaultErrorHandlerShowsTheFailureWithItsFullStopAndItsReason) {
  struct Case {
    const char* message;
    const char* reason;
    const char* shown;
  };
  // A message ending in a letter gains a full stop, one ending in a quotation mark stays as it is,
  // and a reason, when there is one, follows on a line of its own after "\r".
  for (const Case& c :
       {Case{"Cannot create file C:\\x\\y.reg", "", "Cannot create file C:\\x\\y.reg."},
        Case{"Failed to set data for 'x'", "", "Failed to set data for 'x'"},
        Case{"Cannot create file Z:\\no\\x.reg", "Path not found.",
             "Cannot create file Z:\\no\\x.reg.\rPath not found."}}) {
    std::string text;
    std::vector<DialogButton> buttons;
    HICON icon = nullptr;
    {
      AnsweringThread user("OstrelAdmin", [&](HWND box) {
        text = MessageOf(box);
        buttons = ButtonsOf(box);
        icon = IconOf(box);
        ::PostMessageA(box, WM_KEYDOWN, VK_RETURN, 1);
      });
      winui::WinDefaultErrorHandler().HandleException(FileError(c.message, c.reason));
      ASSERT_TRUE(user.Found());
    }
    EXPECT_EQ(text, c.shown);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].text, "OK");
    EXPECT_EQ(icon, ::LoadIconA(nullptr, IDI_ERROR));
  }
}

// The file name field and the filter list of the common file dialog.
constexpr int kFileNameField = 0x47C;  // cmb13
constexpr int kFileNameEdit = 0x480;   // edt1
constexpr int kFilterList = 0x470;     // cmb1

// The text is sent, so it is in the field before the posted OK is handled, and the caller's string
// need not outlive the call.
void TypeFileNameAndConfirm(HWND dialog, const std::string& name) {
  HWND field = ::GetDlgItem(dialog, kFileNameField);
  // A dialog without the combo box has a plain edit field in its place.
  if (field == nullptr) field = ::GetDlgItem(dialog, kFileNameEdit);
  ::SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
  ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// Gives an empty list when the dialog has no filter list, as a message to a null window returns 0.
// CB_GETLBTEXT is told no buffer size, so a label has to fit in 256 characters with its
// terminator.
std::vector<std::string> FilterChoices(HWND dialog) {
  HWND list = ::GetDlgItem(dialog, kFilterList);
  std::vector<std::string> choices;
  const auto count = static_cast<int>(::SendMessageA(list, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    ::SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    choices.push_back(text);
  }
  return choices;
}

TEST(RealFileDialogs, SaveOffersItsFiltersAndAppendsTheDefaultExtension) {
  TempDir folder;
  // Typed without an extension, so that the ".reg" in the result can only have been appended. The
  // test creates no such file, which would bring up the overwrite question.
  const std::string typed = (folder / "export").string();
  std::vector<std::string> choices;
  std::optional<std::string> chosen;
  {
    AnsweringThread user("Choose File to Save As", [&](HWND dialog) {
      choices = FilterChoices(dialog);
      TypeFileNameAndConfirm(dialog, typed);
    });
    chosen = winui::WinFileDialogs().Choose(RegFileRequest(FileDialogRequest::Kind::Save));
    ASSERT_TRUE(user.Found());
  }
  EXPECT_EQ(choices, (std::vector<std::string>{"Registry Files", "All Files"}));
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, typed + ".reg");
}

TEST(RealFileDialogs, OpenReturnsTheChosenFileAndCancelReturnsNothing) {
  TempDir folder;
  const std::string file = (folder / "calc.exe").string();
  // The open dialog accepts only a file that exists. The temporary stream closes at the end of
  // this statement, before the dialog looks for it.
  std::ofstream(file) << "x";
  std::optional<std::string> chosen;
  std::vector<std::string> choices;
  {
    AnsweringThread user("Select something", [&](HWND dialog) {
      choices = FilterChoices(dialog);
      TypeFileNameAndConfirm(dialog, file);
    });
    chosen = winui::WinFileDialogs().Choose(BrowseRequest("C:\\old\\value.exe"));
    ASSERT_TRUE(user.Found());
  }
  EXPECT_EQ(choices, (std::vector<std::string>{"Programs", "All files"}));
  EXPECT_EQ(chosen, file);
  {
    AnsweringThread user("Choose File to Open", [](HWND dialog) {
      ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    // chosen still holds the file from the first dialog, so the empty result below shows that
    // cancelling replaced it.
    chosen = winui::WinFileDialogs().Choose(RegFileRequest(FileDialogRequest::Kind::Open));
    ASSERT_TRUE(user.Found());
  }
  EXPECT_EQ(chosen, std::nullopt);
}

// Browse and Open differ only in OFN_SHAREAWARE; Save asks before overwriting instead of demanding
// that the file exists.
TEST(FileDialogOptions, FlagsAndFilterMatchTheRequestOneToOne) {
  EXPECT_EQ(winui::FileDialogFlags(BrowseRequest("")),
            static_cast<DWORD>(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST |
                               OFN_SHAREAWARE | OFN_ENABLESIZING));
  EXPECT_EQ(winui::FileDialogFlags(RegFileRequest(FileDialogRequest::Kind::Open)),
            static_cast<DWORD>(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST |
                               OFN_ENABLESIZING));
  EXPECT_EQ(winui::FileDialogFlags(RegFileRequest(FileDialogRequest::Kind::Save)),
            static_cast<DWORD>(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST |
                               OFN_ENABLESIZING));
  // The length is given because the string has zeros inside, at which a plain conversion would
  // stop after "Programs". The 48 counts 9 + 24 + 10 + 4 characters for the four parts with their
  // terminators, and one more zero that ends the list.
  EXPECT_EQ(winui::FileFilterString(BrowseRequest("").filters),
            std::string("Programs\0*.exe;*.com;*.bat;*.pif\0All files\0*.*\0\0", 48));
}

}  // namespace
}  // namespace ostrel::testing
