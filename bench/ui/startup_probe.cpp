// Comes up as the program does (mode "program": the main window over the machine's registry,
// then the proxy dialog) or as a bare Qt window holding one list view: empty (mode "bare"), or
// showing one line of text (mode "bare-text"), so that it loads a font as every window with
// text does. Mode "floor" is the least any program showing the store's values can do: a raw
// SELECT of every value of the store file named by OSTREL_REGISTRY_DB into NAME=VALUE lines, a
// fill of the shown list with them, and the bare window showing one line. Waits until the
// window is shown and painted, writes "shown" to standard output and ends at once.
#include <QApplication>
#include <QListView>
#include <QMainWindow>
#include <QStringListModel>
#include <QTest>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/RawSqliteLines.h"
#include "core/shownlist/ShownList.h"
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

// Every value of the store file as a NAME=VALUE line, read by one raw SELECT.
ostrel::StringList SelectAllValues() {
  const char* file = std::getenv("OSTREL_REGISTRY_DB");
  sqlite3* db = nullptr;
  if (file == nullptr || sqlite3_open_v2(file, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    std::_Exit(4);
  }
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name, CAST(data AS BLOB) FROM reg_values ORDER BY id", -1,
                         &select, nullptr) != SQLITE_OK) {
    std::_Exit(4);
  }
  ostrel::StringList lines = ostrel::bench::StepIntoLines(select);
  sqlite3_finalize(select);
  sqlite3_close(db);
  return lines;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string mode = argc == 2 ? argv[1] : "";
  if (mode != "bare" && mode != "bare-text" && mode != "floor" && mode != "program") {
    std::fprintf(stderr, "usage: %s bare|bare-text|floor|program\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("OstrelAdmin"));
  if (mode != "program") {
    // Held until the end, as the program holds its lines.
    auto shown = std::make_unique<ostrel::ShownList>();
    const ostrel::StringList lines = mode == "floor" ? SelectAllValues() : ostrel::StringList();
    shown->Assign(lines);
    QMainWindow window;
    auto* list = new QListView;
    if (mode == "bare-text" || mode == "floor")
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
