#pragma once

#include <windows.h>

#include <string_view>

namespace ostrel::winui {

enum class BoxPlace { OverOwner, ScreenCentre };

// MessageBoxW with the program's UTF-8 `text` and `caption`, owned by `owner` (modal to it, and
// shown above it), returning the button pressed. With ScreenCentre the box stands in the centre
// of the screen (the work area of the owner's monitor) rather than over its owner: a hook of
// this thread moves it as it is first activated. When the box has closed, the keyboard focus is
// back on the control that had it: the reactivated owner gives it back, and the control that had
// it is given it again should it have gone anywhere else meanwhile.
int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT flags,
                   BoxPlace place);

// The window that the box of a message this thread is asked to show belongs to: the active
// window of the thread (the proxy dialog while it is shown, else the main window), or
// `fallback` when none of the thread's windows is active.
HWND AskingWindow(HWND fallback);

}  // namespace ostrel::winui
