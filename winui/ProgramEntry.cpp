// The program: the main window over the machine's registry, then the proxy dialog, then the
// message loop until the main window has closed.
#include <windows.h>

#include "core/editor/ErrorHandler.h"
#include "winui/Main.h"
#include "winui/MessageLoop.h"
#include "winui/ProgramWindows.h"
#include "winui/WinDefaultErrorHandler.h"

int WINAPI WinMain(HINSTANCE module, HINSTANCE, LPSTR, int show) {
  ostrel::winui::InitialiseCommonControls();
  int exitCode = 1;
  // A failure before the message loop runs (no window can be made, the registry cannot be
  // reached) is shown like any other, and ends the program.
  ostrel::winui::WinDefaultErrorHandler startErrors;
  ostrel::CatchAtBoundary(startErrors, [&] {
    ostrel::winui::ProgramWindows windows(module);
    ostrel::winui::TMainForm& main = windows.MainForm();
    ::ShowWindow(main.Handle(), show);
    exitCode = ostrel::winui::RunMessageLoop(main.Handle(), main.Shortcuts());
  });
  return exitCode;
}
