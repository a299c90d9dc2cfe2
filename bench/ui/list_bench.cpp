// The main window's list with a million lines, on Qt's offscreen platform: scrolling to the
// far end, selecting a line, paging, a tab switch and a line added and deleted must cost the same
// as with a handful of lines, since only the visible rows are ever read or painted. Also the time
// to create the window over a registry holding that many applications, and a type-ahead key at a
// thousand lines against a million (the shown list's ordered search) beside an item view's own
// search, which scans.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>

#include "bench/ui/RegistrySeed.h"
#include "core/registry/sqlite/SqliteRegistryStore.h"
#include "ui/DefaultErrorHandler.h"
#include "ui/Main.h"
#include "ui/ShownListModel.h"
#include "ui/QtAboutBox.h"
#include "ui/QtDocumentOpener.h"
#include "ui/QtFileDialogs.h"
#include "ui/QtMessageDialog.h"
#include "ui/QtProgramFolder.h"

namespace {

constexpr int kMillion = 1000000;

// The real main window over a registry holding `lines` applications.
struct LoadedWindow {
  explicit LoadedWindow(int lines) : seeded(lines), store(seeded.File()) {}
  std::unique_ptr<ostrel::TMainForm> Create() {
    return std::make_unique<ostrel::TMainForm>(ostrel::MainEditorServices{
        store, messages, errors, files, about, documents, programFolder});
  }
  ostrel::bench::SeededStoreFile seeded;
  ostrel::SqliteRegistryStore store;
  ostrel::QtMessageDialog messages;
  ostrel::DefaultErrorHandler errors;
  ostrel::QtFileDialogs files;
  ostrel::QtAboutBox about;
  ostrel::QtDocumentOpener documents;
  ostrel::QtProgramFolder programFolder;
};

// The window over `lines` applications, shown, with its list.
struct ShownWindow {
  explicit ShownWindow(int lines) : loaded(lines), window(loaded.Create()) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) std::abort();
    list = window->findChild<QAbstractItemView*>(QStringLiteral("ListBox"));
    if (list == nullptr || list->model()->rowCount() != lines) std::abort();
  }
  LoadedWindow loaded;
  std::unique_ptr<ostrel::TMainForm> window;
  QAbstractItemView* list = nullptr;
};

// Windows made once per size and kept for every benchmark; gone before the application is.
std::map<int, std::unique_ptr<ShownWindow>>& Windows() {
  static std::map<int, std::unique_ptr<ShownWindow>> windows;
  return windows;
}

ShownWindow& Shown(int lines) {
  auto& window = Windows()[lines];
  if (!window) window = std::make_unique<ShownWindow>(lines);
  return *window;
}

void CreateWindowOverAMillionApplications(benchmark::State& state) {
  LoadedWindow& loaded = Shown(kMillion).loaded;
  for (auto _ : state) {
    auto window = loaded.Create();
    benchmark::DoNotOptimize(window.get());
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
}

void ScrollToTheEndAndPaint(benchmark::State& state) {
  QAbstractItemView& list = *Shown(static_cast<int>(state.range(0))).list;
  bool atEnd = false;
  for (auto _ : state) {
    if (atEnd)
      list.scrollToTop();
    else
      list.scrollToBottom();
    atEnd = !atEnd;
    list.viewport()->repaint();
  }
}

void SelectAFarLineAndPaint(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  QAbstractItemView& list = *Shown(lines).list;
  int row = 0;
  for (auto _ : state) {
    row = row == 0 ? lines - 1 : 0;
    list.setCurrentIndex(list.model()->index(row, 0));
    list.scrollTo(list.currentIndex());
    list.viewport()->repaint();
  }
}

void PageDownAndPaint(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  QAbstractItemView& list = *Shown(lines).list;
  list.setFocus();
  int pages = 0;
  for (auto _ : state) {
    if (pages++ % 20 == 0) list.setCurrentIndex(list.model()->index(lines / 2, 0));
    QTest::keyClick(&list, Qt::Key_PageDown);
    list.viewport()->repaint();
  }
}

// The restrictions tab and back to the applications, the list painted after each: a switch must
// cost the same whatever the number of applications (compare 1,000 with 1,000,000).
void TabSwitchThereAndBackAndPaint(benchmark::State& state) {
  ShownWindow& shown = Shown(static_cast<int>(state.range(0)));
  auto* tabs = shown.window->findChild<QTabBar*>(QStringLiteral("TabControl"));
  if (tabs == nullptr) std::abort();
  for (auto _ : state) {
    // Whatever the view puts off to the event loop (its layout) counts too.
    tabs->setCurrentIndex(1);
    QCoreApplication::processEvents();
    shown.list->viewport()->repaint();
    if (shown.list->model()->rowCount() != 0) std::abort();  // the restrictions are empty
    tabs->setCurrentIndex(0);
    QCoreApplication::processEvents();
    shown.list->viewport()->repaint();
  }
  if (shown.list->model()->rowCount() != state.range(0)) std::abort();
}

// A line added through the Name and Value fields and the Add button, then selected and taken out
// with the Delete button, the list painted after each, whatever the view puts off to the event
// loop included: the same cost at a million lines as at a thousand.
void AddAndDeleteALineAndPaint(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  ShownWindow& shown = Shown(lines);
  auto* name = shown.window->findChild<QLineEdit*>(QStringLiteral("NameEdit"));
  auto* value = shown.window->findChild<QLineEdit*>(QStringLiteral("ValueEdit"));
  auto* add = shown.window->findChild<QPushButton*>(QStringLiteral("AddButton"));
  auto* remove = shown.window->findChild<QPushButton*>(QStringLiteral("DelButton"));
  const auto* model = qobject_cast<const ostrel::ShownListModel*>(shown.list->model());
  if (name == nullptr || value == nullptr || add == nullptr || remove == nullptr || model == nullptr)
    std::abort();
  // Sorts in beside the middle line.
  const QString added = QStringLiteral("APP%1X").arg(lines / 2, 7, 10, QChar('0'));
  for (auto _ : state) {
    name->setText(added);
    value->setText(QStringLiteral("C:\\TOOLS\\X.EXE"));
    add->click();
    QCoreApplication::processEvents();
    shown.list->viewport()->repaint();
    const int row = model->List().FindPairName(added.toStdString());
    if (row < 0) std::abort();
    shown.list->setCurrentIndex(model->index(row, 0));
    remove->click();
    QCoreApplication::processEvents();
    shown.list->viewport()->repaint();
  }
  if (shown.list->model()->rowCount() != lines) std::abort();
}

// A key typed in the focused list, continuing a search for a line's name (its row's line is
// painted): each name is typed key by key, and a new name starts a new search.
void TypeAheadKeyAndPaint(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  QAbstractItemView& list = *Shown(lines).list;
  list.setFocus();
  const QString names[] = {QStringLiteral("app0000777"),
                           QStringLiteral("app%1").arg(lines - 3, 7, 10, QChar('0')),
                           QStringLiteral("app%1").arg(lines / 2, 7, 10, QChar('0'))};
  int name = 0;
  int key = 0;
  for (auto _ : state) {
    if (key == names[name].size()) {
      state.PauseTiming();
      list.keyboardSearch(QString());  // a new search, as after a pause
      name = (name + 1) % 3;
      key = 0;
      state.ResumeTiming();
    }
    QTest::keyClick(&list, names[name].at(key++).toLatin1());
    list.viewport()->repaint();
  }
}

// For comparison: an item view's own search (QAbstractItemView::keyboardSearch), which asks the
// model for the rows one by one from the current one, for a line far below it.
void QtOwnKeyboardSearchForAFarLine(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  QAbstractItemView& list = *Shown(lines).list;
  const QString far = QStringLiteral("APP%1").arg(lines - 3, 7, 10, QChar('0'));
  for (auto _ : state) {
    state.PauseTiming();
    list.setCurrentIndex(list.model()->index(0, 0));
    state.ResumeTiming();
    list.QAbstractItemView::keyboardSearch(far);
    state.PauseTiming();
    list.QAbstractItemView::keyboardSearch(QString());
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(CreateWindowOverAMillionApplications)->Unit(benchmark::kMillisecond)->Iterations(3);
// A thousand lines against a million: the figures should match.
BENCHMARK(ScrollToTheEndAndPaint)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(kMillion);
BENCHMARK(SelectAFarLineAndPaint)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(kMillion);
BENCHMARK(PageDownAndPaint)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(kMillion);
BENCHMARK(TabSwitchThereAndBackAndPaint)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(kMillion);
BENCHMARK(AddAndDeleteALineAndPaint)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(kMillion);
BENCHMARK(TypeAheadKeyAndPaint)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(kMillion);
BENCHMARK(QtOwnKeyboardSearchForAFarLine)
    ->Unit(benchmark::kMillisecond)
    ->Arg(1000)
    ->Arg(kMillion)
    ->Iterations(5);

int main(int argc, char* argv[]) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Windows().clear();
  return 0;
}
