#pragma once

#include <windows.h>

namespace ostrel::winui {

// Delivers one message of the thread's queue the way the program's message loop does: keys go
// first to the shortcuts of `window` (so that F1 and Ctrl+X work in every control, and an edit
// field never sees Ctrl+X), then to the dialog navigation of `window` (Tab, Enter, Esc), and
// only then to the control.
void DeliverMessage(MSG& message, HWND window, HACCEL shortcuts);

// Runs the message loop for `window` until it has been destroyed or WM_QUIT arrives; returns
// the program's exit code.
int RunMessageLoop(HWND window, HACCEL shortcuts);

}  // namespace ostrel::winui
