/*
 * Answers a dialog that blocks the test's thread from a second thread, which looks through the
 * top-level windows every 20 ms until the wanted one is visible. The readers after it walk a
 * dialog's direct children by window class and style, so that an answer can check what is shown
 * before it replies.
 */
#include "tests/winui/AnsweringThread.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "tests/winui/MainFormFixture.h"

namespace ostrel::testing {
namespace {

struct Search {
  const std::string* caption;
  HWND found;
};

// The process check keeps out another program's window with the same caption. FALSE ends the
// enumeration at the first match.
BOOL CALLBACK FindOurs(HWND window, LPARAM lParam) {
  auto& search = *reinterpret_cast<Search*>(lParam);
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window) &&
      WindowText(window) == *search.caption) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

// The lambda owns the caption and the callback, as it outlives the constructor's arguments. found_
// is declared before thread_, so it is initialized before the thread can set it.
AnsweringThread::AnsweringThread(std::string caption, std::function<void(HWND dialog)> answer)
    : thread_([this, caption = std::move(caption), answer = std::move(answer)] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
          Search search{&caption, nullptr};
          ::EnumWindows(&FindOurs, reinterpret_cast<LPARAM>(&search));
          if (search.found != nullptr) {
            // Let the dialog finish setting itself up before looking at it.
            ::Sleep(100);
            found_ = true;
            answer(search.found);
            return;
          }
          ::Sleep(20);
        }
      }) {}

AnsweringThread::~AnsweringThread() {
  // The thread uses this object, so it has to end first; if no dialog comes, that takes the full
  // 20 seconds.
  if (thread_.joinable()) thread_.join();
}

std::vector<DialogButton> ButtonsOf(HWND dialog) {
  std::vector<std::pair<LONG, DialogButton>> found;
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    const auto style = static_cast<DWORD>(::GetWindowLongPtrA(child, GWL_STYLE));
    // Button types are numbers, not flags: BS_AUTOCHECKBOX is 3 and shares a bit with
    // BS_DEFPUSHBUTTON, 1, so the whole masked type is compared.
    const DWORD kind = style & BS_TYPEMASK;
    if (WindowClass(child) != "Button" || !(style & WS_VISIBLE) ||
        (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON))
      continue;
    RECT rect{};
    ::GetWindowRect(child, &rect);
    found.push_back({rect.left, {WindowText(child), child, kind == BS_DEFPUSHBUTTON}});
  }
  // Children come in z-order: left edges 90 and 10 become 10 and 90 here.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<DialogButton> buttons;
  for (auto& [left, button] : found) buttons.push_back(std::move(button));
  return buttons;
}

HICON IconOf(HWND dialog) {
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    const auto style = static_cast<DWORD>(::GetWindowLongPtrA(child, GWL_STYLE));
    if (WindowClass(child) == "Static" && (style & SS_TYPEMASK) == SS_ICON)
      return reinterpret_cast<HICON>(::SendMessageA(child, STM_GETICON, 0, 0));
  }
  return nullptr;
}

std::string MessageOf(HWND dialog) {
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    const auto style = static_cast<DWORD>(::GetWindowLongPtrA(child, GWL_STYLE));
    if (WindowClass(child) == "Static" && (style & SS_TYPEMASK) != SS_ICON &&
        !WindowText(child).empty())
      return WindowText(child);
  }
  return {};
}

}  // namespace ostrel::testing
