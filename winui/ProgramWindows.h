#pragma once

#include <windows.h>

#include <memory>

#include "core/registry/RegistryAccessor.h"
#include "winui/WinAboutBox.h"
#include "winui/WinDefaultErrorHandler.h"
#include "winui/WinDocumentOpener.h"
#include "winui/WinFileDialogs.h"
#include "winui/WinMessageDialog.h"
#include "winui/WinProgramFolder.h"

namespace ostrel::winui {

class TMainForm;
class TProxyForm;

// The program's two windows as it runs them: the main window over the machine's registry with
// Windows' own dialogs, made first (it loads both data sets), then the proxy dialog (it reads
// the proxy value), which "Set Proxy Server" shows. Nothing is shown yet.
class ProgramWindows {
 public:
  explicit ProgramWindows(HINSTANCE module);
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  TMainForm& MainForm() { return *mainForm_; }

 private:
  std::unique_ptr<RegistryStore> store_;
  WinMessageDialog messages_;
  WinDefaultErrorHandler errors_;
  WinFileDialogs files_;
  WinAboutBox about_;
  WinDocumentOpener documents_;
  WinProgramFolder programFolder_;
  std::unique_ptr<TMainForm> mainForm_;
  // Owned by the main window, so declared after it: it goes first.
  std::unique_ptr<TProxyForm> proxyForm_;
};

// Registers the common controls that the forms use (the tab control, tooltips).
void InitialiseCommonControls();

}  // namespace ostrel::winui
