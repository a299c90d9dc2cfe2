// Comes up as the program does (mode "program": the main window over the machine's registry,
// then the proxy dialog) or as a bare Qt window holding one list view: empty (mode "bare"), or
// showing one line of text (mode "bare-text"), so that it loads a font as every window with
// text does. Waits until the window is shown and painted, writes "shown" to standard output
// and ends at once.
#include <QApplication>
#include <QListView>
#include <QMainWindow>
#include <QStringListModel>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/Main.h"
#include "ui/ProgramWindows.h"

namespace {

[[noreturn]] void ReportShown(QWidget& window) {
  if (!QTest::qWaitForWindowExposed(&window)) std::_Exit(3);
  QCoreApplication::processEvents();  // the first paint
  std::fputs("shown\n", stdout);
  std::fflush(stdout);
  // Tearing down is no part of the start.
  std::_Exit(0);
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string mode = argc == 2 ? argv[1] : "";
  if (mode != "bare" && mode != "bare-text" && mode != "program") {
    std::fprintf(stderr, "usage: %s bare|bare-text|program\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("OstrelAdmin"));
  if (mode != "program") {
    QMainWindow window;
    auto* list = new QListView;
    if (mode == "bare-text")
      list->setModel(new QStringListModel({QStringLiteral("NOTEPAD=C:\\WIN\\NOTEPAD.EXE")}, list));
    window.setCentralWidget(list);
    window.resize(554, 400);
    window.show();
    ReportShown(window);
  }
  ostrel::ProgramWindows windows;
  windows.MainForm().show();
  ReportShown(windows.MainForm());
}
