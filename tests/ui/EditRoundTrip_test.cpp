// The road of a typical edit through the real windows and dialogs: add a pair, save it to the
// registry, export it as a registration file, clear the list, merge the file back.
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/FixedProgramFolder.h"
#include "tests/support/RecordingAboutBox.h"
#include "tests/support/RecordingDocumentOpener.h"
#include "tests/support/RecordingErrorHandler.h"
#include "tests/support/RegistryContents.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempSqliteStore.h"
#include "tests/ui/AnsweringModals.h"
#include "ui/Main.h"
#include "ui/QtFileDialogs.h"
#include "ui/QtMessageDialog.h"

namespace ostrel::testing {
namespace {

using Lines = std::vector<std::string>;

// The real windows with the real Qt dialogs, over a real store in a temporary file.
class EditRoundTrip : public ::testing::Test {
 protected:
  // Creates the main window, which loads what the store holds, and waits until it is active.
  TMainForm& Open() {
    window_ = std::make_unique<TMainForm>(MainEditorServices{registry.Store(), messages, errors,
                                                             files, about, documents, programFolder,
                                                             std::chrono::milliseconds(1)});
    window_->show();
    window_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    return *window_;
  }

  TempSqliteStore registry;
  TempDir folder;
  QtMessageDialog messages;
  QtFileDialogs files;
  RecordingErrorHandler errors;
  RecordingAboutBox about;
  RecordingDocumentOpener documents;
  FixedProgramFolder programFolder;

 private:
  std::unique_ptr<TMainForm> window_;
};

TEST_F(EditRoundTrip, AddSaveExportClearAndMergeBackGiveTheSameLines) {
  TMainForm& window = Open();
  auto* name = window.findChild<QLineEdit*>("NameEdit");
  auto* value = window.findChild<QLineEdit*>("ValueEdit");

  // Add a pair and save it.
  name->setFocus();
  QTest::keyClicks(name, "notepad");
  value->setFocus();
  QTest::keyClicks(value, "c:\\win\\notepad.exe");
  QTest::mouseClick(window.findChild<QPushButton*>("AddButton"), Qt::LeftButton);
  QTest::mouseClick(window.findChild<QPushButton*>("SaveRegButton"), Qt::LeftButton);
  const Lines saved = {"NOTEPAD=C:\\WIN\\NOTEPAD.EXE"};
  ASSERT_EQ(window.Editor().Shown().Lines(), saved);
  EXPECT_EQ(ReadValues(registry.Store(), kApplicationsKeyPath),
            (std::vector<StoredValue>{StringValue("NOTEPAD", "C:\\WIN\\NOTEPAD.EXE")}));
  EXPECT_FALSE(window.Editor().DataSets()[kApplicationsIndex].Modified);

  // Export it; the typed name gets the default extension.
  auto* saveAs = window.findChild<QAction*>("MenuDataSaveAs");
  AnsweringModals({ChooseFile((folder / "apps").string(), "Choose File to Save As")},
                  [&] { saveAs->trigger(); });
  const std::filesystem::path file = folder / "apps.reg";
  ASSERT_TRUE(std::filesystem::exists(file));

  // Clear the list.
  AnsweringModals({Press("&Yes")}, [&] { window.findChild<QAction*>("MenuDataClear")->trigger(); });
  ASSERT_TRUE(window.Editor().Shown().Empty());
  EXPECT_TRUE(window.Editor().DataSets()[kApplicationsIndex].Modified);

  // Type a pair, then merge the file back: first the question about unsaved data, then the file.
  name->setFocus();
  QTest::keyClicks(name, "calc");
  value->setFocus();
  QTest::keyClicks(value, "calc.exe");
  QTest::mouseClick(window.findChild<QPushButton*>("AddButton"), Qt::LeftButton);
  AnsweringModals({Press("&Yes"), ChooseFile(file.string(), "Choose File to Open")},
                  [&] { window.findChild<QAction*>("MenuDataLoad")->trigger(); });
  const Lines merged = {"CALC=CALC.EXE", "NOTEPAD=C:\\WIN\\NOTEPAD.EXE"};
  EXPECT_EQ(window.Editor().Shown().Lines(), merged);
  EXPECT_EQ(window.Editor().DataSets()[kApplicationsIndex].Lines, merged);
  EXPECT_TRUE(errors.texts.empty());

  // The typed pair is beside the file's and saved nowhere: closing asks first.
  EXPECT_TRUE(window.Editor().DataSets()[kApplicationsIndex].Modified);
  bool closed = false;
  AnsweringModals({Press("&Yes")}, [&] { closed = window.close(); });
  EXPECT_TRUE(closed);
}

TEST_F(EditRoundTrip, ExportClearAndMergeBackKeepEveryScriptLineBreakAndLongLine) {
  // Lines as a store that other programs wrote may hold them.
  const std::string longValue(1 << 20, 'L');
  const std::vector<StoredValue> stored = {
      StringValue("\xC3\x9C"
                  "BER",
                  "C:\\PROGRAMME\\Gr\xC3\xB6\xC3\x9F"
                  "e.exe"),
      StringValue("\xD0\x9F\xD0\xA0\xD0\x9E\xD0\x93", "\xD1\x80\xD1\x83\xD1\x81"),
      StringValue("\xE4\xB8\xAD\xE6\x96\x87", "\xE6\xB5\x8B"),
      StringValue("NOTE", "first\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n\"X\"=\"y\""),
      StringValue("LF", "a\nME\"=v"),
      StringValue("TAB", "a\tb"),
      StringValue("LONG", longValue),
  };
  PutValues(registry.Store(), kApplicationsKeyPath, stored);
  TMainForm& window = Open();
  const Lines loaded = window.Editor().Shown().Lines();
  ASSERT_EQ(loaded.size(), stored.size());

  // Save As: text beyond Windows-1252 makes it the registry editor's UTF-16 file.
  const std::filesystem::path file = folder / "apps.reg";
  AnsweringModals({ChooseFile(file.string(), "Choose File to Save As")},
                  [&] { window.findChild<QAction*>("MenuDataSaveAs")->trigger(); });
  {
    std::ifstream in(file, std::ios::binary);
    char mark[2] = {};
    in.read(mark, 2);
    EXPECT_EQ(std::string(mark, 2), "\xFF\xFE");
  }

  AnsweringModals({Press("&Yes")}, [&] { window.findChild<QAction*>("MenuDataClear")->trigger(); });
  ASSERT_TRUE(window.Editor().Shown().Empty());
  AnsweringModals({Press("&Yes"), ChooseFile(file.string(), "Choose File to Open")},
                  [&] { window.findChild<QAction*>("MenuDataLoad")->trigger(); });
  EXPECT_EQ(window.Editor().Shown().Lines(), loaded);
  EXPECT_TRUE(errors.texts.empty());

  // The list shows the beginning of the long line; the line itself is whole.
  auto* view = window.findChild<QAbstractItemView*>("ListBox");
  ASSERT_NE(view, nullptr);
  bool seen = false;
  for (int row = 0; row < view->model()->rowCount(); ++row) {
    const QString shown = view->model()->index(row, 0).data().toString();
    if (!shown.startsWith("LONG=")) continue;
    seen = true;
    EXPECT_LT(shown.size(), 8192);
    EXPECT_GT(shown.size(), 1000);
  }
  EXPECT_TRUE(seen);
  window.hide();
}

}  // namespace
}  // namespace ostrel::testing
