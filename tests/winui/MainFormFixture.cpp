/*
 * Drives the real windows from the test's own thread. MakeWindows has to come first, as the
 * helpers reach the controls through the form. Most actions send a message, which is handled
 * before the call returns, and then pump the queue for whatever that left behind; keys are posted
 * instead, so that they pass through the program's message loop.
 */
#include "tests/winui/MainFormFixture.h"

#include <windows.h>

#include <commctrl.h>

namespace ostrel::testing {

std::string WindowClass(HWND window) {
  char name[256] = {};
  const int length = ::GetClassNameA(window, name, sizeof name);
  return std::string(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

// Two points mapped together are treated as a rectangle: a control at screen (110, 220) in a
// client area that starts at (100, 200) gives left 10, top 20.
RECT RectIn(HWND parent, HWND control) {
  RECT rect{};
  ::GetWindowRect(control, &rect);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

MainFormTest::MainFormTest() { programFolder.Set("C:\\ostrel\\"); }

// The proxy dialog was made with the main window's handle and a callback into the form, so it goes
// first. The last Pump then runs without a form.
MainFormTest::~MainFormTest() {
  proxy.reset();
  form.reset();
  Pump();
}

void MainFormTest::MakeWindows() {
  HINSTANCE module = ::GetModuleHandleA(nullptr);
  form = std::make_unique<winui::TMainForm>(
      module, MainEditorServices{store, *messageDialog, errors, files, about, documents,
                                 programFolder, saveWait});
  proxy = std::make_unique<winui::TProxyForm>(module, form->Handle(), store, *messageDialog, errors,
                                              [this] { form->Editor().MenuProgramHelpClick(); });
  form->SetProxyForm(proxy.get());
  ::ShowWindow(form->Handle(), SW_SHOW);
  Pump();
}

// WM_QUIT is taken out and dropped, so a test can go on after the form has closed.
void MainFormTest::Pump() {
  MSG message{};
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    winui::DeliverMessage(message, form ? form->Handle() : nullptr,
                          form ? form->Shortcuts() : nullptr);
  }
}

void MainFormTest::SetText(int id, const std::string& text) {
  ::SendMessageA(Item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void MainFormTest::SetWideText(int id, const std::wstring& text) {
  ::SendMessageW(Item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void MainFormTest::Click(int id) {
  ::SendMessageA(Item(id), BM_CLICK, 0, 0);
  Pump();
}

void MainFormTest::Focus(int id) {
  ::SendMessageA(Main(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE);
  Pump();
}

void MainFormTest::Menu(int id) {
  ::SendMessageA(Main(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
  Pump();
}

void MainFormTest::ClickTab(int index) {
  HWND tabs = Item(IDC_TABCONTROL);
  RECT tab{};
  ::SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tab));
  // The middle of the tab, in the tab control's client coordinates: left 0 and right 60 give x =
  // 30.
  const LPARAM at = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
  ::SendMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessageA(tabs, WM_LBUTTONUP, 0, at);
  Pump();
}

void MainFormTest::PressKey(UINT virtualKey, bool control, bool shift, bool alt) {
  BYTE state[256] = {};
  ::GetKeyboardState(state);
  BYTE held[256];
  std::copy(std::begin(state), std::end(state), std::begin(held));
  // The high bit, 0x80, marks a key as down. This state stays in place through both pumps and is
  // restored at the end.
  held[VK_CONTROL] = control ? 0x80 : 0;
  held[VK_SHIFT] = shift ? 0x80 : 0;
  held[VK_MENU] = alt ? 0x80 : 0;
  ::SetKeyboardState(held);
  HWND focus = ::GetFocus();
  // The scan code goes into bits 16 to 23 above a repeat count of 1: scan code 0x0F gives
  // 0x000F0001. The release also sets bits 30 and 31 and goes to the window focused by then, as
  // the press may have moved the focus.
  const UINT scan = ::MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
  // With Alt held the keys come as system keys, marked by their context bit.
  const LPARAM context = alt ? (1u << 29) : 0;
  ::PostMessageA(focus, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey,
                 static_cast<LPARAM>(1 | (scan << 16)) | context);
  Pump();
  ::PostMessageA(::GetFocus(), alt ? WM_SYSKEYUP : WM_KEYUP, virtualKey,
                 static_cast<LPARAM>(1 | (scan << 16) | (3u << 30)) | context);
  Pump();
  ::SetKeyboardState(state);
}

// Only the count comes from the control; the text comes from the editor's list. The loop stops at
// the shorter of the two.
std::vector<std::string> MainFormTest::ListLines() const {
  const ShownList& shown = form->Editor().Shown();
  std::vector<std::string> lines;
  const auto count = static_cast<int>(::SendMessageW(Item(IDC_LISTBOX), LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count && row < shown.Count(); ++row) lines.emplace_back(shown.Line(row));
  EXPECT_EQ(count, shown.Count()) << "the list box shows as many lines as the list holds";
  return lines;
}

void MainFormTest::SelectRow(int row) {
  // As a click selects: the line alone, or none.
  HWND list = Item(IDC_LISTBOX);
  // The state is still zero, so index -1, meaning every row, clears both bits throughout.
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
  if (row < 0) return;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// No backslash is put between the two paths, so one of them has to bring it.
std::string MainFormTest::RegPath(const char* keyPath) const {
  return "HKLM\\" + key.Path() + keyPath;
}

}  // namespace ostrel::testing
