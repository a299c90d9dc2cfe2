// The program: the main window over the machine's registry, then the proxy dialog, then the
// event loop until the main window has closed.
#include <QApplication>

#include <memory>

#include "core/MachineRegistry.h"
#include "ui/DefaultErrorHandler.h"
#include "ui/Main.h"
#include "ui/ProxyFormUnit.h"
#include "ui/QtAboutBox.h"
#include "ui/QtDocumentOpener.h"
#include "ui/QtFileDialogs.h"
#include "ui/QtMessageDialog.h"
#include "ui/QtProgramFolder.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("OstrelAdmin"));

  const std::unique_ptr<ostrel::RegistryStore> store = ostrel::OpenMachineRegistry();
  ostrel::QtMessageDialog messages;
  ostrel::DefaultErrorHandler errors;
  ostrel::QtFileDialogs files;
  ostrel::QtAboutBox about;
  ostrel::QtDocumentOpener documents;
  ostrel::QtProgramFolder programFolder;

  ostrel::TMainForm mainForm(
      {*store, messages, errors, files, about, documents, programFolder, ostrel::kSaveWait});
  // The file dialogs and the About box belong to the main window (the About box shows its
  // icon); the message boxes stand on their own, centred on the screen.
  files.SetParent(&mainForm);
  about.SetParent(&mainForm);
  ostrel::TProxyForm proxyForm(*store, messages, errors, [&] { mainForm.MenuProgramHelpClick(); },
                               &mainForm);
  mainForm.SetProxyForm(&proxyForm);

  // The proxy dialog is only ever shown modally over the main window, so the event loop ends
  // when the main window has closed.
  mainForm.show();
  return QApplication::exec();
}
