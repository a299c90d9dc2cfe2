#include "core/editor/MainEditor.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/config/NameRules.h"
#include "core/editor/AboutBox.h"
#include "core/editor/EditorFileRequests.h"
#include "core/editor/EditorWindow.h"
#include "core/editor/ErrorHandler.h"
#include "core/editor/FileDialogs.h"
#include "core/editor/HelpFile.h"
#include "core/editor/RegistryListMessages.h"
#include "core/errors/ConfigError.h"
#include "core/pairs/PairOps.h"
#include "core/regfile/MergeRegFile.h"
#include "core/regfile/RegFileBuild.h"
#include "core/registry/RegistryKeyRemoval.h"
#include "core/shownlist/ShownListPairs.h"
#include "core/text/UpperCaseAscii.h"

namespace ostrel {
namespace {

constexpr const char* kAboutCaption = "About";

// The window shows a save in progress from the start of the write to its end, on every path.
class SaveInProgress {
 public:
  explicit SaveInProgress(EditorWindow& window) : window_(window) { window_.SaveStarted(); }
  ~SaveInProgress() { window_.SaveEnded(); }
  SaveInProgress(const SaveInProgress&) = delete;
  SaveInProgress& operator=(const SaveInProgress&) = delete;

 private:
  EditorWindow& window_;
};

}  // namespace

MainEditor::MainEditor(const MainEditorServices& services, EditorWindow& window)
    : services_(services), window_(window) {}

// ---------------------------------------------------------------------------------------------
// Start, tabs and closing

void MainEditor::FormCreate() {
  dataSets_[kApplicationsIndex].KeyPath = kApplicationsKeyPath;
  dataSets_[kRestrictionsIndex].KeyPath = kRestrictionsKeyPath;
  for (DataRec& dataSet : dataSets_) {
    dataSet.Lines.clear();
    dataSet.RootKey = RegistryRoot::LocalMachine;
    // A failure of one data set leaves the other to load.
    CatchAtBoundary(services_.errors, [&] {
      LoadRegistryList(services_.store, services_.messages, dataSet.RootKey, dataSet.KeyPath,
                       dataSet.Lines);
    });
    dataSet.Modified = false;
  }
  shown_.Assign(dataSets_[kApplicationsIndex].Lines);
}

bool MainEditor::FormClose() {
  if (!dataSets_[kApplicationsIndex].Modified && !dataSets_[kRestrictionsIndex].Modified)
    return true;
  return services_.messages.Show(MsgType::Confirm, "Not all data has been saved. Exit anyway ?",
                                 MsgButtons::YesNoCancel) == MsgAnswer::Yes;
}

bool MainEditor::TabControlChanging() {
  Current().Lines = shown_.Lines();
  return true;
}

void MainEditor::TabControlChange(int newTab) {
  if (newTab != kApplicationsIndex && newTab != kRestrictionsIndex)
    throw std::out_of_range("no tab " + std::to_string(newTab));
  currentTab_ = newTab;
  shown_.Assign(Current().Lines);
}

// ---------------------------------------------------------------------------------------------
// Pair editing and the registry buttons

FieldUpdate MainEditor::AddButtonClick(const std::string& nameText, const std::string& valueText) {
  if (!CanAddName(nameText)) {
    services_.messages.Show(MsgType::Warning, kAddWithoutNameText, MsgButtons::OkCancel);
    return {};
  }
  SetPairValue(shown_, UpperCaseAscii(nameText), UpperCaseAscii(valueText));
  Current().Modified = true;
  return {std::string(), std::string(), true};
}

FieldUpdate MainEditor::DelButtonClick(int selectedRow) {
  if (!IsRow(selectedRow)) return {};
  FieldUpdate taken = ListBoxDblClick(selectedRow);
  shown_.Remove(selectedRow);
  Current().Modified = true;
  return taken;
}

FieldUpdate MainEditor::ListBoxDblClick(int selectedRow) {
  if (!IsRow(selectedRow)) return {};
  std::string name = PairName(shown_.Line(selectedRow));
  // The value of the first line of that name, which is the selected one unless an earlier line
  // bears the same name.
  std::string value = PairValue(shown_, name);
  return {std::move(name), std::move(value), false};
}

FieldUpdate MainEditor::BrowseButtonClick(const std::string& valueText) {
  std::optional<std::string> chosen = services_.files.Choose(BrowseRequest(valueText));
  if (!chosen) return {};
  return {std::nullopt, std::move(chosen), false};
}

void MainEditor::LoadFromRegButtonClick() {
  DataRec& dataSet = Current();
  if (dataSet.Modified &&
      services_.messages.Show(MsgType::Confirm, "Your changes will be lost. Continue ?",
                              MsgButtons::OkCancel) != MsgAnswer::Ok)
    return;
  LoadRegistryList(services_.store, services_.messages, dataSet.RootKey, dataSet.KeyPath,
                   dataSet.Lines);
  shown_.Assign(dataSet.Lines);
  dataSet.Modified = false;
}

void MainEditor::SaveRegButtonClick() {
  DataRec& dataSet = Current();
  dataSet.Lines = shown_.Lines();
  bool written = false;
  {
    SaveInProgress busy(window_);
    // Until the write reports success the registry may hold anything: count a failure that
    // escapes it as a failed save.
    dataSet.Modified = true;
    written = SaveRegistryList(services_.store, services_.messages, dataSet.RootKey,
                               dataSet.KeyPath, dataSet.Lines, services_.saveWait);
  }
  dataSet.Modified = !written;
}

// ---------------------------------------------------------------------------------------------
// Data menu

void MainEditor::MenuDataClearClick() {
  if (services_.messages.Show(MsgType::Confirm, "Are you sure you want to clear the current data ?",
                              MsgButtons::YesNoCancel) != MsgAnswer::Yes)
    return;
  DataRec& dataSet = Current();
  if (!dataSet.Lines.empty()) dataSet.Modified = true;
  dataSet.Lines.clear();
  shown_.Clear();
}

void MainEditor::MenuDataLoadClick() {
  DataRec& dataSet = Current();
  if (dataSet.Modified &&
      services_.messages.Show(MsgType::Confirm, "Current data not saved. Continue loading ?",
                              MsgButtons::YesNoCancel) != MsgAnswer::Yes)
    return;
  const std::optional<std::string> file =
      services_.files.Choose(RegFileRequest(FileDialogRequest::Kind::Open));
  if (!file) return;
  // A file that cannot be read changes nothing, and its failure goes on to the default handler.
  MergeRegFile(*file, dataSet.KeyPath, shown_);
  // Lines typed before and never saved are still in the list, beside the file's: a data set
  // that was modified stays so, and closing the window still asks.
  dataSet.Lines = shown_.Lines();
}

void MainEditor::MenuDataSaveAsClick() {
  DataRec& dataSet = Current();
  try {
    const std::optional<std::string> file =
        services_.files.Choose(RegFileRequest(FileDialogRequest::Kind::Save));
    if (file) {
      const RegFile built = BuildRegFile(dataSet.KeyPath, shown_);
      for (const std::string& malformed : built.malformed) {
        services_.messages.Show(MsgType::Error, malformed, MsgButtons::OkCancel);
      }
      WriteRegFile(*file, built);
      dataSet.Modified = false;
    }
  } catch (...) {
    // Written or not, the list is what the data set holds from now on; the failure itself
    // goes on to the default handler.
    dataSet.Lines = shown_.Lines();
    throw;
  }
  dataSet.Lines = shown_.Lines();
}

// ---------------------------------------------------------------------------------------------
// Program menu

void MainEditor::MenuProgramHelpClick() {
  ShowHelpFile(services_.programFolder, services_.documents, services_.messages);
}

void MainEditor::MenuProgramAboutClick() {
  services_.about.Show(kAboutCaption, std::string("OstrelAdmin\rVersion ") + OSTREL_VERSION);
}

void MainEditor::MenuProgramExitClick() { window_.CloseWindow(); }

// ---------------------------------------------------------------------------------------------
// Tools menu

void MainEditor::MenuToolsCopyApplicationsRestrictionsClick() {
  DataRec& applications = dataSets_[kApplicationsIndex];
  DataRec& restrictions = dataSets_[kRestrictionsIndex];
  if (currentTab_ == kApplicationsIndex) applications.Lines = shown_.Lines();
  if (restrictions.Modified &&
      services_.messages.Show(MsgType::Warning, "Changes will be lost. Continue ?",
                              MsgButtons::OkCancel) != MsgAnswer::Ok)
    return;
  restrictions.Lines = applications.Lines;
  restrictions.Modified = true;
  if (currentTab_ == kRestrictionsIndex) shown_.Assign(restrictions.Lines);
}

void MainEditor::MenuToolsRemoveRestrictions1Click() {
  try {
    RemoveRegistryKey(services_.store, kRestrictionsKeyPath);
  } catch (const ConfigError& failure) {
    services_.messages.Show(MsgType::Error,
                            std::string(kRegistryWriteFailedText) + failure.what(),
                            MsgButtons::OkCancel);
    return;
  }
  const MsgAnswer answer =
      services_.messages.Show(MsgType::Confirm,
                              "Data in registry cleared. Clear also the data you work on ?",
                              MsgButtons::YesNoCancel);
  DataRec& restrictions = dataSets_[kRestrictionsIndex];
  if (answer == MsgAnswer::Yes) {
    MenuRestrictionsClearClick();
    // Registry and working copy are both empty now.
    restrictions.Modified = false;
  } else {
    // The working copy now differs from the registry.
    restrictions.Modified = true;
  }
}

void MainEditor::MenuRestrictionsClearClick() {
  DataRec& restrictions = dataSets_[kRestrictionsIndex];
  if (!restrictions.Lines.empty()) restrictions.Modified = true;
  restrictions.Lines.clear();
  if (currentTab_ == kRestrictionsIndex) shown_.Clear();
}

void MainEditor::MenuToolsSetProxyServerClick() { window_.ShowProxyDialog(); }

}  // namespace ostrel
