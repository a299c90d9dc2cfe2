// The program: the main window over the machine's registry, then the proxy dialog, then the
// event loop until the main window has closed.
#include <QApplication>

#include "ui/Main.h"
#include "ui/ProgramWindows.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("OstrelAdmin"));

  ostrel::ProgramWindows windows;
  // The proxy dialog is only ever shown modally over the main window, so the event loop ends
  // when the main window has closed.
  windows.MainForm().show();
  return QApplication::exec();
}
