// The main window's list with a million lines, on Qt's offscreen platform: scrolling to the
// far end, selecting a line and paging must cost the same as with a handful of lines, since
// only the visible rows are ever read or painted. Also the time to create the window over a
// registry holding that many applications.
#include <QApplication>
#include <QListView>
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
    list = window->findChild<QListView*>(QStringLiteral("ListBox"));
    if (list == nullptr || list->model()->rowCount() != lines) std::abort();
  }
  LoadedWindow loaded;
  std::unique_ptr<ostrel::TMainForm> window;
  QListView* list = nullptr;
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
  QListView& list = *Shown(static_cast<int>(state.range(0))).list;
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
  QListView& list = *Shown(lines).list;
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
  QListView& list = *Shown(lines).list;
  list.setFocus();
  int pages = 0;
  for (auto _ : state) {
    if (pages++ % 20 == 0) list.setCurrentIndex(list.model()->index(lines / 2, 0));
    QTest::keyClick(&list, Qt::Key_PageDown);
    list.viewport()->repaint();
  }
}

}  // namespace

BENCHMARK(CreateWindowOverAMillionApplications)->Unit(benchmark::kMillisecond)->Iterations(3);
// A thousand lines against a million: the figures should match.
BENCHMARK(ScrollToTheEndAndPaint)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(kMillion);
BENCHMARK(SelectAFarLineAndPaint)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(kMillion);
BENCHMARK(PageDownAndPaint)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(kMillion);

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
