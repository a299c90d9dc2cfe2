// The program: the main window over the machine's registry, then the proxy dialog, then the
// event loop until the main window has closed. With --show-help it only opens the help file,
// as Help (F1) does, and ends: the desktop entry's "Help" action.
#include <QApplication>
#include <QStringList>

#include "core/editor/HelpFile.h"
#include "ui/Main.h"
#include "ui/ProgramWindows.h"
#include "ui/QtDocumentOpener.h"
#include "ui/QtMessageDialog.h"
#include "ui/QtProgramFolder.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("OstrelAdmin"));

  if (QApplication::arguments().contains(QStringLiteral("--show-help"))) {
    ostrel::QtProgramFolder folder;
    ostrel::QtDocumentOpener documents;
    ostrel::QtMessageDialog messages;
    return ostrel::ShowHelpFile(folder, documents, messages) ? 0 : 1;
  }

  ostrel::ProgramWindows windows;
  // The proxy dialog is only ever shown modally over the main window, so the event loop ends
  // when the main window has closed.
  windows.MainForm().show();
  return QApplication::exec();
}
