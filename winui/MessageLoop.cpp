/*
 * Runs the thread's messages until the given window is gone, offering each to the shortcuts, then
 * to dialog navigation, then to ordinary dispatch.
 */
#include "winui/MessageLoop.h"

namespace ostrel::winui {

void DeliverMessage(MSG& message, HWND window, HACCEL shortcuts) {
  if (::IsWindow(window)) {
    if (shortcuts != nullptr && ::TranslateAcceleratorW(window, shortcuts, &message)) return;
    if (::IsDialogMessageW(window, &message)) return;
  }
  ::TranslateMessage(&message);
  ::DispatchMessageW(&message);
}

int RunMessageLoop(HWND window, HACCEL shortcuts) {
  MSG message{};
  // Destroying the window ends the loop without WM_QUIT, returning 0.
  while (::IsWindow(window)) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got == -1) return 1;
    DeliverMessage(message, window, shortcuts);
  }
  return 0;
}

}  // namespace ostrel::winui
