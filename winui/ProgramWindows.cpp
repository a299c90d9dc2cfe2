#include "winui/ProgramWindows.h"

#include <commctrl.h>

#include "core/registry/MachineRegistry.h"
#include "winui/Main.h"
#include "winui/ProxyFormUnit.h"

namespace ostrel::winui {

ProgramWindows::ProgramWindows(HINSTANCE module) : store_(OpenMachineRegistry()) {
  mainForm_ = std::make_unique<TMainForm>(
      module, MainEditorServices{*store_, messages_, errors_, files_, about_, documents_,
                                 programFolder_, kSaveWait});
  // The file dialogs, the help viewer, the About box and the error box belong to the main
  // window; the message boxes to the window that asks (the main window or the proxy dialog),
  // centred on the screen.
  HWND main = mainForm_->Handle();
  messages_.SetOwner(main);
  errors_.SetOwner(main);
  files_.SetOwner(main);
  about_.SetOwner(main);
  documents_.SetOwner(main);
  proxyForm_ = std::make_unique<TProxyForm>(module, main, *store_, messages_, errors_,
                                            [this] { mainForm_->Editor().MenuProgramHelpClick(); });
  mainForm_->SetProxyForm(proxyForm_.get());
}

ProgramWindows::~ProgramWindows() = default;

void InitialiseCommonControls() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES | ICC_BAR_CLASSES |
                                                     ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&controls);
}

}  // namespace ostrel::winui
