// The program's file dialogs on Qt's own QFileDialog: what the windows ask for (title,
// filters, default extension, the question before replacing, existing files only) is what
// the user gets.
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tests/ui/AnsweringModals.h"
#include "ui/QtFileDialogs.h"

namespace ostrel::testing {
namespace {

// Plays scripted acts against the save and open dialogs and checks the path that comes back.
// RegRequest describes a dialog for registry files, and the fixture's Choose runs it while a queue
// of acts answers the modal windows, giving the chosen path or nullopt after a cancel. The acts
// must stand in the order in which the windows need them: a question raised by the file dialog
// takes the act after the one that named the file.
FileDialogRequest RegRequest(FileDialogRequest::Kind kind) {
  FileDialogRequest request;
  request.kind = kind;
  request.title =
      kind == FileDialogRequest::Kind::Save ? "Choose File to Save As" : "Choose File to Open";
  request.filters = {{"Registry Files", {"*.reg"}}, {"All Files", {"*"}}};
  request.defaultExtension = "reg";
  return request;
}

// The zero timer puts the reject off until the event loop turns again, after the act has returned.
// The dialog is also the timer's context, so the call is dropped if the dialog is destroyed first.
// Windows that are no QDialog are left alone.
Act Reject() {
  return [](QWidget& window) {
    if (auto* dialog = qobject_cast<QDialog*>(&window))
      QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
  };
}

class QtFileDialogsTest : public ::testing::Test {
 protected:
  std::optional<std::string> Choose(const FileDialogRequest& request, std::deque<Act> acts) {
    std::optional<std::string> chosen;
    AnsweringModals(std::move(acts), [&] { chosen = dialogs.Choose(request); });
    return chosen;
  }

  TempDir folder;
  QtFileDialogs dialogs;
};

TEST_F(QtFileDialogsTest, SaveOffersTheFiltersAndAppendsTheDefaultExtension) {
  QStringList filters;
  const auto chosen =
      Choose(RegRequest(FileDialogRequest::Kind::Save), {[&](QWidget& window) {
               auto& dialog = dynamic_cast<QFileDialog&>(window);
               filters = dialog.nameFilters();
               EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
               ChooseFile((folder / "apps").string(), "Choose File to Save As")(window);
             }});
  EXPECT_EQ(filters, (QStringList{"Registry Files (*.reg)", "All Files (*)"}));
  // The typed name "apps" has no suffix, so the default extension "reg" turns it into "apps.reg".
  EXPECT_EQ(chosen, (folder / "apps.reg").string());
}

TEST_F(QtFileDialogsTest, SaveAsksBeforeReplacingAnExistingFile) {
  const std::filesystem::path existing = folder / "old.reg";
  // The file has to be on disk before the dialog runs, or there would be nothing to replace and no
  // question for the second act to answer.
  std::ofstream(existing) << "REGEDIT4\r\n";
  EXPECT_EQ(Choose(RegRequest(FileDialogRequest::Kind::Save),
                   {ChooseFile(existing.string(), "Choose File to Save As"), Press("&Yes")}),
            existing.string());
  EXPECT_EQ(
      Choose(RegRequest(FileDialogRequest::Kind::Save),
             {ChooseFile(existing.string(), "Choose File to Save As"), Press("&No"), Reject()}),
      std::nullopt)
      << "No goes back to the dialog, which then was cancelled";
}

TEST_F(QtFileDialogsTest, OpenAcceptsOnlyAFileThatExists) {
  const std::filesystem::path present = folder / "in.reg";
  std::ofstream(present) << "REGEDIT4\r\n";
  EXPECT_EQ(Choose(RegRequest(FileDialogRequest::Kind::Open),
                   {ChooseFile(present.string(), "Choose File to Open")}),
            present.string());
  // Three acts are needed: the missing name brings up a message, OK dismisses it, and the file
  // dialog, still open, is then cancelled, which gives nullopt.
  EXPECT_EQ(Choose(RegRequest(FileDialogRequest::Kind::Open),
                   {ChooseFile((folder / "missing.reg").string(), "Choose File to Open"),
                    Press("OK"), Reject()}),
            std::nullopt);
}

TEST_F(QtFileDialogsTest, OpenStartsWithTheInitialFileSelected) {
  const std::filesystem::path program = folder / "edit.exe";
  std::ofstream(program) << "MZ";
  FileDialogRequest request;
  request.title = "Select something";
  request.filters = {{"Programs", {"*.exe", "*.com", "*.bat", "*.pif"}}, {"All files", {"*"}}};
  request.initialFileName = program.string();
  QStringList selected;
  const auto chosen = Choose(
      request, {[&](QWidget& window) {
        auto& dialog = dynamic_cast<QFileDialog&>(window);
        selected = dialog.selectedFiles();
        EXPECT_EQ(dialog.nameFilters().front(),
                  QStringLiteral("Programs (*.exe *.com *.bat *.pif)"));
        // QFileDialog makes accept protected, while it is public in QDialog. The cast allows the
        // call, and since accept is virtual, QFileDialog's own version still runs.
        QTimer::singleShot(0, &dialog, [&dialog] { static_cast<QDialog&>(dialog).accept(); });
      }});
  EXPECT_EQ(selected, QStringList{QString::fromStdString(program.string())});
  EXPECT_EQ(chosen, program.string());
}

}  // namespace
}  // namespace ostrel::testing
