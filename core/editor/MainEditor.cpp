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

const TDataSets& MainEditor::DataSets() const {
  for (DataRec& dataSet : dataSets_) StoredLines(dataSet);
  return dataSets_;
}

StringList& MainEditor::StoredLines(DataRec& dataSet) const {
  const int index = Index(dataSet);
  if (!filled_[index]) {
    if (index == currentTab_) {
      dataSet.Lines = sinceTaken_.Undo(shown_);
      sinceTaken_.Stop();
    } else {
      // The hidden list keeps them too, for the next tab change.
      dataSet.Lines = hidden_.Lines();
    }
    filled_[index] = true;
  }
  return dataSet.Lines;
}

void MainEditor::SetLines(DataRec& dataSet, StringList lines) {
  const int index = Index(dataSet);
  dataSet.Lines = std::move(lines);
  filled_[index] = true;
  if (index == currentTab_) {
    sinceTaken_.Stop();
  } else {
    hiddenHolds_ = false;
    hidden_.Clear();
  }
}

void MainEditor::LinesTakeShown() {
  DataRec& dataSet = Current();
  dataSet.Lines = StringList();
  filled_[currentTab_] = false;
  sinceTaken_.Start();
}

void MainEditor::SetShownPair(const std::string& name, const std::string& value) {
  if (sinceTaken_.Active()) {
    const int row = shown_.FindPairName(name);
    if (row >= 0) sinceTaken_.Removed(shown_.Line(row));
    if (!value.empty()) sinceTaken_.Added(MakePairLine(name, value));
  }
  SetPairValue(shown_, name, value);
}

// ---------------------------------------------------------------------------------------------
// Start, tabs and closing

void MainEditor::FormCreate() {
  dataSets_[kApplicationsIndex].KeyPath = kApplicationsKeyPath;
  dataSets_[kRestrictionsIndex].KeyPath = kRestrictionsKeyPath;
  sinceTaken_.Stop();
  hiddenHolds_ = false;
  hidden_.Clear();
  filled_ = {true, true};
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
  LinesTakeShown();
  return true;
}

void MainEditor::TabControlChange(int newTab) {
  if (newTab != kApplicationsIndex && newTab != kRestrictionsIndex)
    throw std::out_of_range("no tab " + std::to_string(newTab));
  if (newTab == currentTab_) {
    if (!filled_[currentTab_] && sinceTaken_.Unchanged()) {
      shown_.SwapContent(shown_);  // the list shows what it holds: only told as a reset
    } else {
      shown_.Assign(StoredLines(Current()));
    }
    return;
  }
  DataRec& left = Current();
  DataRec& next = dataSets_[static_cast<std::size_t>(newTab)];
  if (!hiddenHolds_) hidden_.Assign(next.Lines);
  // The list left becomes the hidden one, and holds the left data set's Lines when they were
  // taken from it with nothing changed since.
  const bool leftInList = !filled_[currentTab_] && sinceTaken_.Unchanged();
  if (!leftInList) StoredLines(left);
  shown_.SwapContent(hidden_);
  sinceTaken_.Stop();
  currentTab_ = newTab;
  hiddenHolds_ = leftInList;
  if (!hiddenHolds_) hidden_.Clear();
  if (!filled_[newTab]) sinceTaken_.Start();
}

// ---------------------------------------------------------------------------------------------
// Pair editing and the registry buttons

FieldUpdate MainEditor::AddButtonClick(const std::string& nameText, const std::string& valueText) {
  if (!CanAddName(nameText)) {
    services_.messages.Show(MsgType::Warning, kAddWithoutNameText, MsgButtons::OkCancel);
    return {};
  }
  SetShownPair(UpperCaseAscii(nameText), UpperCaseAscii(valueText));
  Current().Modified = true;
  return {std::string(), std::string(), true};
}

FieldUpdate MainEditor::DelButtonClick(int selectedRow) {
  if (!IsRow(selectedRow)) return {};
  FieldUpdate taken = ListBoxDblClick(selectedRow);
  if (sinceTaken_.Active()) sinceTaken_.Removed(shown_.Line(selectedRow));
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
  // A key that is not there leaves the Lines as they are.
  LoadRegistryList(services_.store, services_.messages, dataSet.RootKey, dataSet.KeyPath,
                   StoredLines(dataSet));
  shown_.Assign(dataSet.Lines);
  dataSet.Modified = false;
}

void MainEditor::SaveRegButtonClick() {
  DataRec& dataSet = Current();
  SetLines(dataSet, shown_.Lines());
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
  if (!StoredLines(dataSet).empty()) dataSet.Modified = true;
  SetLines(dataSet, StringList());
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
  // A merge that fails may leave the list changed: the Lines it had taken stay as they were.
  StoredLines(dataSet);
  MergeRegFile(*file, dataSet.KeyPath, shown_);
  // Lines typed before and never saved are still in the list, beside the file's: a data set
  // that was modified stays so, and closing the window still asks.
  LinesTakeShown();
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
    LinesTakeShown();
    throw;
  }
  LinesTakeShown();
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
  if (currentTab_ == kApplicationsIndex) LinesTakeShown();
  if (restrictions.Modified &&
      services_.messages.Show(MsgType::Warning, "Changes will be lost. Continue ?",
                              MsgButtons::OkCancel) != MsgAnswer::Ok)
    return;
  SetLines(restrictions, StoredLines(applications));
  restrictions.Modified = true;
  if (currentTab_ == kRestrictionsIndex) shown_.Assign(restrictions.Lines);
}

void MainEditor::MenuToolsRemoveRestrictions1Click() {
  try {
    RemoveRegistryKey(services_.store, kRestrictionsKeyPath);
  } catch (const ConfigError& failure) {
    services_.messages.Show(MsgType::Error, std::string(kRegistryWriteFailedText) + failure.what(),
                            MsgButtons::OkCancel);
    return;
  }
  const MsgAnswer answer = services_.messages.Show(
      MsgType::Confirm, "Data in registry cleared. Clear also the data you work on ?",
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
  if (!StoredLines(restrictions).empty()) restrictions.Modified = true;
  SetLines(restrictions, StringList());
  if (currentTab_ == kRestrictionsIndex) shown_.Clear();
}

void MainEditor::MenuToolsSetProxyServerClick() { window_.ShowProxyDialog(); }

}  // namespace ostrel
