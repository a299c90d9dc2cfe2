#pragma once

#include <windows.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/editor/MainEditor.h"
#include "core/registry/win/WinRegistryStore.h"
#include "tests/support/EditorStandIns.h"
#include "tests/support/win/TestRegistryKey.h"
#include "winui/Main.h"
#include "winui/MessageLoop.h"
#include "winui/ProxyFormUnit.h"
#include "winui/ResourceIds.h"
#include "winui/WindowText.h"

namespace ostrel::testing {

using winui::WindowText;

// The class name of a window.
std::string WindowClass(HWND window);

// The rectangle of `control` in the client area of `parent`.
RECT RectIn(HWND parent, HWND control);

// The real main window and proxy dialog, made in-process over the real registry (below a key of
// the test's own) with dialogs that the test answers, shown on the virtual display. The test
// drives them by messages, and by keys that go through the program's own message loop.
class MainFormTest : public ::testing::Test, public EditorStandIns {
 protected:
  MainFormTest();
  ~MainFormTest() override;

  // Makes the windows as the program does: the main window (loading both data sets), then the
  // proxy dialog; shows the main window and lets it settle.
  void MakeWindows();

  HWND Main() const { return form->Handle(); }
  HWND Item(int id) const { return ::GetDlgItem(form->Handle(), id); }
  // Delivers every message waiting in the queue through the program's message loop.
  void Pump();
  void SetText(int id, const std::string& text);
  void SetWideText(int id, const std::wstring& text);
  std::string Text(int id) const { return WindowText(Item(id)); }
  void Click(int id);
  // Moves the focus to a control as Tab does.
  void Focus(int id);
  // Chooses a menu item as the menu bar does.
  void Menu(int id);
  // Clicks the tab `index` of the tab control.
  void ClickTab(int index);
  // Presses `key` (a virtual key) in the focused control, with Ctrl, Shift or Alt held as asked,
  // through the message loop; the keyboard state says what is held while it is delivered.
  void PressKey(UINT virtualKey, bool control = false, bool shift = false, bool alt = false);
  // The lines the list box shows, in its order.
  std::vector<std::string> ListLines() const;
  void SelectRow(int row);

  // The data set's registry key in the test's key, as `reg` names it.
  std::string RegPath(const char* keyPath) const;

  TestRegistryKey key;
  WinRegistryStore store{key.Path()};
  // The message dialog that the windows are made with: `messages`, unless a test sets another
  // before MakeWindows.
  MessageDialog* messageDialog = &messages;
  std::chrono::milliseconds saveWait{0};
  std::unique_ptr<winui::TMainForm> form;
  std::unique_ptr<winui::TProxyForm> proxy;
};

}  // namespace ostrel::testing
