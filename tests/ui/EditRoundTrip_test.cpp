// The road of a typical edit through the real windows and dialogs: add a pair, save it to the
// registry, export it as a registration file, clear the list, merge the file back.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/RegistryContents.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempSqliteStore.h"
#include "tests/support/FixedProgramFolder.h"
#include "tests/support/RecordingAboutBox.h"
#include "tests/support/RecordingDocumentOpener.h"
#include "tests/ui/AnsweringModals.h"
#include "tests/support/RecordingErrorHandler.h"
#include "ui/Main.h"
#include "ui/QtFileDialogs.h"
#include "ui/QtMessageDialog.h"

namespace ostrel::testing {
namespace {

using Lines = std::vector<std::string>;
TEST(EditRoundTrip, AddSaveExportClearAndMergeBackGiveTheSameLines) {
  TempSqliteStore registry;
  TempDir folder;
  QtMessageDialog messages;
  QtFileDialogs files;
  RecordingErrorHandler errors;
  RecordingAboutBox about;
  RecordingDocumentOpener documents;
  FixedProgramFolder programFolder;
  TMainForm window({registry.Store(), messages, errors, files, about, documents, programFolder,
                    std::chrono::milliseconds(1)});
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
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
  AnsweringModals({Press("&Yes")},
                  [&] { window.findChild<QAction*>("MenuDataClear")->trigger(); });
  ASSERT_TRUE(window.Editor().Shown().Empty());
  EXPECT_TRUE(window.Editor().DataSets()[kApplicationsIndex].Modified);

  // Merge the file back: first the question about unsaved data, then the file.
  AnsweringModals({Press("&Yes"), ChooseFile(file.string(), "Choose File to Open")},
                  [&] { window.findChild<QAction*>("MenuDataLoad")->trigger(); });
  EXPECT_EQ(window.Editor().Shown().Lines(), saved);
  EXPECT_EQ(window.Editor().DataSets()[kApplicationsIndex].Lines, saved);
  EXPECT_FALSE(window.Editor().DataSets()[kApplicationsIndex].Modified);
  EXPECT_TRUE(errors.texts.empty());

  // Nothing unsaved: the window closes without asking.
  EXPECT_TRUE(window.close());
}

}  // namespace
}  // namespace ostrel::testing
