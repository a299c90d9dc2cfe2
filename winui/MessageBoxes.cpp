#include "winui/MessageBoxes.h"

#include <optional>
#include <string>

#include "core/text/win/WideText.h"

namespace ostrel::winui {

namespace {

// The box to centre, while the hook waits for it: one at a time on a thread.
thread_local HHOOK centringHook = nullptr;
thread_local HWND centringOwner = nullptr;

void CentreOnScreen(HWND box, HWND owner) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  RECT area{};
  if (::GetMonitorInfoW(::MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
    area = monitor.rcWork;
  } else {
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  }
  RECT boxRect{};
  ::GetWindowRect(box, &boxRect);
  const int width = boxRect.right - boxRect.left;
  const int height = boxRect.bottom - boxRect.top;
  const int x = area.left + (area.right - area.left - width) / 2;
  const int y = area.top + (area.bottom - area.top - height) / 2;
  ::SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK CentringProcedure(int code, WPARAM wParam, LPARAM lParam) {
  const HHOOK hook = centringHook;
  if (code == HCBT_ACTIVATE && hook != nullptr) {
    // The first window activated while the box is being shown is the box.
    CentreOnScreen(reinterpret_cast<HWND>(wParam), centringOwner);
    ::UnhookWindowsHookEx(hook);
    centringHook = nullptr;
  }
  return ::CallNextHookEx(hook, code, wParam, lParam);
}

// Unhooks on every path, should the box never have been activated.
class CentringHook {
 public:
  explicit CentringHook(HWND owner) {
    if (centringHook != nullptr) return;  // a box is being centred already
    centringOwner = owner;
    centringHook = ::SetWindowsHookExW(WH_CBT, &CentringProcedure, nullptr, ::GetCurrentThreadId());
  }
  ~CentringHook() {
    if (centringHook != nullptr) ::UnhookWindowsHookEx(centringHook);
    centringHook = nullptr;
  }
  CentringHook(const CentringHook&) = delete;
  CentringHook& operator=(const CentringHook&) = delete;
};

}  // namespace

int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT flags,
                   BoxPlace place) {
  const HWND focus = ::GetFocus();
  const std::wstring wideText = win::WideFromUtf8(text);
  const std::wstring wideCaption = win::WideFromUtf8(caption);
  int answer = 0;
  {
    std::optional<CentringHook> hook;
    if (place == BoxPlace::ScreenCentre) hook.emplace(owner);
    answer = ::MessageBoxW(owner, wideText.c_str(), wideCaption.c_str(), flags);
  }
  if (focus != nullptr && ::IsWindow(focus) && ::IsWindowEnabled(focus) &&
      ::IsWindowVisible(focus)) {
    ::SetFocus(focus);
  }
  return answer;
}

HWND AskingWindow(HWND fallback) {
  const HWND active = ::GetActiveWindow();
  return active != nullptr ? active : fallback;
}

}  // namespace ostrel::winui
