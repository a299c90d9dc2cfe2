#include "ui/ProgramWindows.h"

#include "core/registry/MachineRegistry.h"
#include "ui/Main.h"
#include "ui/ProxyFormUnit.h"

namespace ostrel {

ProgramWindows::ProgramWindows() : store_(OpenMachineRegistry()) {
  mainForm_ = std::make_unique<TMainForm>(MainEditorServices{
      *store_, messages_, errors_, files_, about_, documents_, programFolder_, kSaveWait});
  // The file dialogs and the About box belong to the main window (the About box shows its
  // icon); the message boxes stand on their own, centred on the screen.
  files_.SetParent(mainForm_.get());
  about_.SetParent(mainForm_.get());
  proxyForm_ = std::make_unique<TProxyForm>(
      *store_, messages_, errors_, [this] { mainForm_->Editor().MenuProgramHelpClick(); },
      mainForm_.get());
  mainForm_->SetProxyForm(proxyForm_.get());
}

ProgramWindows::~ProgramWindows() = default;

}  // namespace ostrel
