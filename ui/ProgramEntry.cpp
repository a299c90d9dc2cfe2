// The program: the main window over the machine's registry, then the proxy dialog, then the
// event loop until the main window has closed. With --show-help it only opens the help file,
// as Help (F1) does, and ends: the desktop entry's "Help" action. --help and --version, and a
// start without a display, are answered before Qt starts.
#include <QApplication>
#include <QStringList>

#include <iostream>
#include <memory>

#include "core/editor/HelpFile.h"
#include "ui/Main.h"
#include "ui/ProgramOptions.h"
#include "ui/ProgramWindows.h"
#include "ui/QtDocumentOpener.h"
#include "ui/QtMessageDialog.h"
#include "ui/QtProgramFolder.h"

namespace {

// The application, or the end of the program with exit status 1 when Qt cannot start.
std::unique_ptr<QApplication> StartQt(int& argc, char** argv) {
  const ostrel::StartFailureExit startFailureExits;
  return std::make_unique<QApplication>(argc, argv);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (const std::optional<int> status =
          ostrel::AnswerWithoutWindow(argc, argv, std::cout, std::cerr)) {
    return *status;
  }
  const std::unique_ptr<QApplication> app = StartQt(argc, argv);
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
