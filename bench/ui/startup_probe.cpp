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
  const std::unique_ptr<ostrel::RegistryStore> store = ostrel::OpenMachineRegistry();
  ostrel::QtMessageDialog messages;
  ostrel::DefaultErrorHandler errors;
  ostrel::QtFileDialogs files;
  ostrel::QtAboutBox about;
  ostrel::QtDocumentOpener documents;
  ostrel::QtProgramFolder programFolder;
  ostrel::TMainForm mainForm({*store, messages, errors, files, about, documents, programFolder});
  files.SetParent(&mainForm);
  about.SetParent(&mainForm);
  ostrel::TProxyForm proxyForm(*store, messages, errors, [&] { mainForm.MenuProgramHelpClick(); },
                               &mainForm);
  mainForm.SetProxyForm(&proxyForm);
  mainForm.show();
  ReportShown(mainForm);
}
