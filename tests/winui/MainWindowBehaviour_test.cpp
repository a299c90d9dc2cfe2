// The main window's events reach the editor's rules and their results reach the controls: the
// close question on every way of closing, the tabs, the list, "Saving ...", the boundary catch.
#include <windows.h>

#include <commctrl.h>

#include <memory>

#include "core/errors/ConfigError.h"
#include "tests/support/CloseScenarios.h"
#include "tests/winui/MainFormFixture.h"

namespace ostrel::testing {
namespace {

// Every way of closing the main window.
struct CloseWay {
  // Also the last part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; the fixture and the
  // window are passed to them.
  void (*close)(MainFormTest&, HWND);
};

// The fixture brings the windows and the fakes, the parameter interface brings GetParam(). The
// body below runs once for each way of closing.
class MainFormCloseTest : public MainFormTest, public ::testing::WithParamInterface<CloseWay> {};

// The messages are sent, not posted, so each call returns after the window has dealt with it.
// SC_CLOSE reaches the window as a system command, which Windows' default handling turns into
// WM_CLOSE.
const CloseWay kCloseWays[] = {
    {"ExitMenu",
     [](MainFormTest&, HWND main) {
       ::SendMessageA(main, WM_COMMAND, MAKEWPARAM(IDM_PROGRAM_EXIT, 0), 0);
     }},
    {"CloseBox", [](MainFormTest&, HWND main) { ::SendMessageA(main, WM_CLOSE, 0, 0); }},
    {"SystemMenu",
     [](MainFormTest&, HWND main) { ::SendMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0); }},
};

TEST_P(MainFormCloseTest, AsksWithUnsavedChangesAndClosesOnlyOnYes) {
  for (const CloseScenario& c : kCloseScenarios) {
    SCOPED_TRACE(c.name);
    // The record of messages outlives the windows of one scenario, so it is emptied for the next.
    messages.shown.clear();
    MakeWindows();
    if (c.editApplications) {
      SetText(IDC_NAMEEDIT, "a");
      SetText(IDC_VALUEEDIT, "1");
      Click(IDC_ADDBUTTON);
    }
    if (c.editRestrictions) {
      ClickTab(kRestrictionsIndex);
      SetText(IDC_NAMEEDIT, "games");
      SetText(IDC_VALUEEDIT, "no");
      Click(IDC_ADDBUTTON);
    }
    // Closing from the Applications tab shows that unsaved restrictions bring up the question even
    // when their tab is not the current one.
    ClickTab(kApplicationsIndex);
    // A scenario with an answer expects the question, one without expects none. The answer has to
    // be waiting before the close, because the question comes up while the close message is being
    // handled.
    if (c.answer) messages.answers = {*c.answer};
    GetParam().close(*this, Main());
    Pump();
    if (c.answer) {
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_EQ(messages.shown[0].text, kCloseQuestion);
      EXPECT_EQ(messages.shown[0].type, MsgType::Confirm);
      EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNoCancel);
    } else {
      EXPECT_TRUE(messages.shown.empty()) << "nothing unsaved: no question";
    }
    EXPECT_EQ(form->Closed(), c.closes);
    // The proxy dialog's window is owned by the main window and would be destroyed with it, so its
    // object goes first.
    proxy.reset();
    form.reset();
    Pump();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWay, MainFormCloseTest, ::testing::ValuesIn(kCloseWays),
                         [](const auto& way) { return std::string(way.param.name); });

TEST_F(MainFormTest, ClickingATabShowsItsDataSetAndKeepsTheFields) {
  MakeWindows();
  SetText(IDC_NAMEEDIT, "calc");
  SetText(IDC_VALUEEDIT, "calc.exe");
  Click(IDC_ADDBUTTON);
  ClickTab(kRestrictionsIndex);
  EXPECT_EQ(form->Editor().CurrentTab(), kRestrictionsIndex);
  EXPECT_TRUE(ListLines().empty());
  SetText(IDC_NAMEEDIT, "games");
  SetText(IDC_VALUEEDIT, "no");
  Click(IDC_ADDBUTTON);
  // Typed but not added: the text must survive the change of tab and must not turn up in either
  // list.
  SetText(IDC_NAMEEDIT, "typed");
  ClickTab(kApplicationsIndex);
  EXPECT_EQ(ListLines(), (std::vector<std::string>{"CALC=CALC.EXE"}));
  EXPECT_EQ(Text(IDC_NAMEEDIT), "typed");
  ClickTab(kRestrictionsIndex);
  EXPECT_EQ(ListLines(), (std::vector<std::string>{"GAMES=NO"}));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainFormTest, ListFollowsAddsAndDeletesAndTakesTheSelectedLine) {
  MakeWindows();
  // Added out of order, so the expected list shows that lines are sorted and put in capitals.
  for (const char* name : {"b", "a", "c"}) {
    SetText(IDC_NAMEEDIT, name);
    SetText(IDC_VALUEEDIT, std::string(name) + "1");
    Click(IDC_ADDBUTTON);
  }
  EXPECT_EQ(ListLines(), (std::vector<std::string>{"A=A1", "B=B1", "C=C1"}));
  SelectRow(1);
  // A double click on the selected line takes it into the fields.
  HWND list = Item(IDC_LISTBOX);
  RECT line{};
  line.left = LVIR_BOUNDS;
  ::SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&line));
  const LPARAM at = MAKELPARAM(line.left + 5, line.top + 3);
  ::PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::PostMessageW(list, WM_LBUTTONUP, 0, at);
  ::PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  ::PostMessageW(list, WM_LBUTTONUP, 0, at);
  Pump();
  EXPECT_EQ(Text(IDC_NAMEEDIT), "B");
  EXPECT_EQ(Text(IDC_VALUEEDIT), "B1");
  // A double click copies the line into the fields and leaves it in the list; the delete button
  // below takes it out.
  EXPECT_EQ(ListLines().size(), 3u);

  // Emptied so that the "C" expected below can come from the delete button alone.
  SetText(IDC_NAMEEDIT, "");
  SelectRow(2);
  Click(IDC_DELBUTTON);
  EXPECT_EQ(Text(IDC_NAMEEDIT), "C");
  EXPECT_EQ(Text(IDC_VALUEEDIT), "C1");
  EXPECT_EQ(ListLines(), (std::vector<std::string>{"A=A1", "B=B1"}));
  // Nothing selected: nothing happens.
  SelectRow(-1);
  Click(IDC_DELBUTTON);
  EXPECT_EQ(ListLines().size(), 2u);
}

TEST_F(MainFormTest, AddWithoutANameWarnsAndKeepsTheFields) {
  MakeWindows();
  SetText(IDC_VALUEEDIT, "x");
  Click(IDC_ADDBUTTON);
  ASSERT_EQ(messages.Texts(), (std::vector<std::string>{"Cannot add value without name."}));
  EXPECT_EQ(Text(IDC_VALUEEDIT), "x");
}

TEST_F(MainFormTest, StartShowsTheApplicationsOfTheRegistry) {
  HKEY written = nullptr;
  const std::string path = key.Path() + "\\SOFTWARE\\Vantrel\\ostrel\\applications";
  // Written before the windows are made, because the list is expected to be filled from the
  // registry at the start. The flag picks the 32-bit view of the registry.
  ASSERT_EQ(::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &written, nullptr),
            ERROR_SUCCESS);
  // The size of a REG_SZ counts the terminator: four characters of "c:\x" and the zero make 5
  // bytes. The names are written in reverse, so the list has to sort them.
  for (const char* name : {"zed", "Alpha"})
    ::RegSetValueExA(written, name, 0, REG_SZ, reinterpret_cast<const BYTE*>("c:\\x"), 5);
  ::RegCloseKey(written);
  MakeWindows();
  EXPECT_EQ(ListLines(), (std::vector<std::string>{"ALPHA=C:\\X", "ZED=C:\\X"}));
  EXPECT_TRUE(messages.shown.empty());
}

// The real store, watched: records what "Save to Registry" shows while the save writes.
class SaveWatchingStore final : public RegistryStore {
 public:
  // The window's handle is kept by reference because the store exists before the window does. It
  // is read at the time of each opening for writing, and the variable must outlive the store.
  SaveWatchingStore(RegistryStore& inner, const HWND& main) : inner_(inner), main_(main) {}

  std::unique_ptr<RegistryAccessor> Open(RegistryRoot root, AccessMode mode) override {
    // Openings for reading pass straight through, so loading at the start leaves no record and
    // needs no window handle.
    if (mode == AccessMode::Write) {
      HWND button = ::GetDlgItem(main_, IDC_SAVEREGBUTTON);
      captions.push_back(WindowText(button));
      enabled.push_back(::IsWindowEnabled(button) != FALSE);
      // Thrown after the button was recorded, so a failing save is observed as well; the real
      // store is not reached.
      if (fail) throw RegistryError("Failed to open the registry");
    }
    return inner_.Open(root, mode);
  }

  std::vector<std::string> captions;
  std::vector<bool> enabled;
  bool fail = false;

 private:
  RegistryStore& inner_;
  const HWND& main_;
};

class MainFormSaveTest : public MainFormTest {
 protected:
  MainFormSaveTest() : watched(store, mainHandle) {}
  // The form uses the watching store, which is a member here and so is destroyed before the base's
  // members. Dropping the form in the destructor's body ends it while the store still lives.
  ~MainFormSaveTest() override { form.reset(); }

  void MakeWatchedWindows() {
    HINSTANCE module = ::GetModuleHandleA(nullptr);
    form = std::make_unique<winui::TMainForm>(
        module, MainEditorServices{watched, messages, errors, files, about, documents,
                                   programFolder, saveWait});
    // From here on the watching store can find the button, through its reference to this variable.
    mainHandle = form->Handle();
    ::ShowWindow(mainHandle, SW_SHOW);
    Pump();
  }

  HWND mainHandle = nullptr;
  SaveWatchingStore watched;
};

TEST_F(MainFormSaveTest, SaveButtonReadsSavingAndIsDisabledWhileTheSaveWrites) {
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failing save" : "save");
    MakeWatchedWindows();
    watched.captions.clear();
    watched.enabled.clear();
    // Set after the windows are made and before the click, so the failure falls on the save.
    watched.fail = fail;
    SetText(IDC_NAMEEDIT, "calc");
    SetText(IDC_VALUEEDIT, "calc.exe");
    Click(IDC_ADDBUTTON);
    // Disabling a button that has the focus costs it the focus, so the save has to give it back
    // afterwards.
    Focus(IDC_SAVEREGBUTTON);
    Click(IDC_SAVEREGBUTTON);
    ASSERT_FALSE(watched.captions.empty());
    EXPECT_EQ(watched.captions.front(), "Saving ...");
    EXPECT_FALSE(watched.enabled.front());
    EXPECT_EQ(Text(IDC_SAVEREGBUTTON), "&Save to Registry");
    EXPECT_TRUE(::IsWindowEnabled(Item(IDC_SAVEREGBUTTON)));
    EXPECT_EQ(::GetFocus(), Item(IDC_SAVEREGBUTTON)) << "the button has its focus back";
    // A successful save clears the mark of unsaved changes; a failed one must keep it, or closing
    // would no longer ask.
    EXPECT_EQ(form->Editor().DataSets()[kApplicationsIndex].Modified, fail);
    // The save reports its own failure.
    EXPECT_EQ(messages.shown.empty(), !fail);
    EXPECT_TRUE(errors.texts.empty());
    messages.shown.clear();
    form.reset();
  }
}

TEST_F(MainFormTest, AFailureInAHandlerGoesToTheDefaultHandlerAndTheWindowGoesOn) {
  MakeWindows();
  SetText(IDC_NAMEEDIT, "calc");
  SetText(IDC_VALUEEDIT, "calc.exe");
  Click(IDC_ADDBUTTON);
  // The folder does not exist, so creating the export file fails inside the menu's handler.
  files.answers.push_back(std::string("C:\\no such folder\\at all\\export.reg"));
  Menu(IDM_DATA_SAVEAS);
  ASSERT_EQ(errors.texts.size(), 1u);
  EXPECT_NE(errors.texts[0].find("Cannot create file"), std::string::npos) << errors.texts[0];
  // A second line added after the failure shows that the window still handles its events.
  SetText(IDC_NAMEEDIT, "notepad");
  SetText(IDC_VALUEEDIT, "notepad.exe");
  Click(IDC_ADDBUTTON);
  EXPECT_EQ(ListLines().size(), 2u);
}

TEST_F(MainFormTest, AboutAndHelpGoToTheirDialogs) {
  MakeWindows();
  Menu(IDM_PROGRAM_ABOUT);
  ASSERT_EQ(about.shown.size(), 1u);
  EXPECT_EQ(about.shown[0].caption, "About");
  // The fake then reports that the document could not be opened. The path asked for is still
  // recorded, and the message must follow.
  documents.opens = false;
  Menu(IDM_PROGRAM_HELP);
  EXPECT_EQ(documents.opened, (std::vector<std::string>{"C:\\ostrel\\OSTREL.TXT"}));
  EXPECT_EQ(messages.Texts(),
            (std::vector<std::string>{
                "Could not display help file.\rTry to locate and read OSTREL.TXT by yourself."}));
}

}  // namespace
}  // namespace ostrel::testing
