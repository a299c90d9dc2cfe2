#pragma once

#include <memory>

#include "core/registry/RegistryAccessor.h"
#include "ui/DefaultErrorHandler.h"
#include "ui/QtAboutBox.h"
#include "ui/QtDocumentOpener.h"
#include "ui/QtFileDialogs.h"
#include "ui/QtMessageDialog.h"
#include "ui/QtProgramFolder.h"

namespace ostrel {

class TMainForm;
class TProxyForm;

// The program's two windows as it runs them: the main window over the machine's registry with
// Qt's dialogs, created first (it loads both data sets), then the proxy dialog (it reads the
// proxy value), which "Set Proxy Server" shows. Needs the QApplication; nothing is shown yet.
class ProgramWindows {
 public:
  ProgramWindows();
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  TMainForm& MainForm() { return *mainForm_; }

 private:
  std::unique_ptr<RegistryStore> store_;
  QtMessageDialog messages_;
  DefaultErrorHandler errors_;
  QtFileDialogs files_;
  QtAboutBox about_;
  QtDocumentOpener documents_;
  QtProgramFolder programFolder_;
  std::unique_ptr<TMainForm> mainForm_;
  // A child of the main window, so declared after it: it goes first.
  std::unique_ptr<TProxyForm> proxyForm_;
};

}  // namespace ostrel
