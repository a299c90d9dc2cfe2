#pragma once

#include <array>
#include <chrono>
#include <string>

#include "core/editor/EditsSinceCopy.h"
#include "core/editor/FieldUpdate.h"
#include "core/editor/MessageDialog.h"
#include "core/pairs/DataSets.h"
#include "core/registry/RegistryAccessor.h"
#include "core/registry/RegistryList.h"
#include "core/shownlist/ShownList.h"

namespace ostrel {

class AboutBox;
class DocumentOpener;
class EditorWindow;
class ErrorHandler;
class FileDialogs;
class ProgramFolder;

// What the editor works with. The program passes the machine's registry and its toolkit's
// dialogs; tests pass a store of their own and dialogs they answer themselves.
struct MainEditorServices {
  RegistryStore& store;
  MessageDialog& messages;
  // Where a failure while loading at start goes; every other handler leaves its failures to the
  // front-end's catch at the event boundary.
  ErrorHandler& errors;
  FileDialogs& files;
  AboutBox& about;
  DocumentOpener& documents;
  ProgramFolder& programFolder;
  // The pause inside a save to the registry, between deleting the key and creating it again.
  std::chrono::milliseconds saveWait = kSaveWait;
};

// The rules of the main window, whatever toolkit shows it: the two data sets (applications,
// restrictions), the shown list and the current tab, and one member per handler, in the order
// of questions and calls each handler makes.
//
// The shown list is the working copy of the current tab's data set; each data set's Lines are
// its stored copy. They are made equal at fixed moments: at start (list from the applications),
// when the tab changes (old tab's Lines from the list, then the list from the new tab's Lines),
// and by the commands below. Each data set's Modified says whether its working copy differs from
// what was last loaded or saved.
//
// A tab change copies no line: each data set keeps its lines in a sorted list of its own, the
// one left becomes the hidden list and the hidden one the shown list. A data set's Lines taken
// from the shown list are filled only when they are read: the hidden set's from the hidden list,
// the current set's by undoing the edits made since they were taken.
//
// The front-end hands in the Name and Value fields' text and the selected row (-1 for none), and
// applies the FieldUpdate that comes back. Registry and file failures that a rule does not report
// itself are thrown as ConfigError, for the front-end's catch at the event boundary.
class MainEditor {
 public:
  // Nothing is loaded until FormCreate. `window` is told to close, to show the proxy dialog and
  // to show a save in progress; it must outlive the editor.
  MainEditor(const MainEditorServices& services, EditorWindow& window);
  MainEditor(const MainEditor&) = delete;
  MainEditor& operator=(const MainEditor&) = delete;

  // The data sets, indexed by tab: kApplicationsIndex, kRestrictionsIndex. Fills the Lines that
  // were taken from a list without a copy.
  const TDataSets& DataSets() const;
  // The list shown, the working copy of the current tab's data set. A view follows it through
  // ShownList::SetObserver; it changes only through the handlers below.
  const ShownList& Shown() const { return shown_; }
  ShownList& Shown() { return shown_; }
  int CurrentTab() const { return currentTab_; }

  // Start, tabs and closing.
  // Loads both data sets from the registry and shows the applications.
  void FormCreate();
  // Whether the main window may close: asks first when either data set holds unsaved changes.
  bool FormClose();
  // The tab is about to change: the current data set takes the shown list. Always allowed.
  bool TabControlChanging();
  // The tab `newTab` is now current: the list shows its data set. The fields keep their text.
  void TabControlChange(int newTab);

  // Pair editing and the registry buttons.
  FieldUpdate AddButtonClick(const std::string& nameText, const std::string& valueText);
  FieldUpdate DelButtonClick(int selectedRow);
  FieldUpdate ListBoxDblClick(int selectedRow);
  FieldUpdate BrowseButtonClick(const std::string& valueText);
  void LoadFromRegButtonClick();
  void SaveRegButtonClick();

  // Data menu.
  void MenuDataClearClick();
  void MenuDataLoadClick();
  void MenuDataSaveAsClick();

  // Program menu. Help is also the proxy dialog's Help button.
  void MenuProgramHelpClick();
  void MenuProgramAboutClick();
  void MenuProgramExitClick();

  // Tools menu.
  void MenuToolsCopyApplicationsRestrictionsClick();
  void MenuToolsRemoveRestrictions1Click();
  void MenuToolsSetProxyServerClick();
  // Empties the restrictions; only "Remove Restrictions" uses it.
  void MenuRestrictionsClearClick();

 private:
  DataRec& Current() { return dataSets_[static_cast<std::size_t>(currentTab_)]; }
  int Index(const DataRec& dataSet) const { return &dataSet == &dataSets_[0] ? 0 : 1; }
  // `dataSet`'s Lines, filled first if they are held by a list.
  StringList& StoredLines(DataRec& dataSet) const;
  // `dataSet`'s Lines are `lines` from now on (for the hidden data set, no longer its list's).
  void SetLines(DataRec& dataSet, StringList lines);
  // The current data set's Lines take the shown list, without a copy.
  void LinesTakeShown();
  // Changes the shown list by one pair, noting the lines it adds and removes.
  void SetShownPair(const std::string& name, const std::string& value);
  // Whether `row` is a line of the shown list.
  bool IsRow(int row) const { return row >= 0 && row < shown_.Count(); }

  MainEditorServices services_;
  EditorWindow& window_;
  // Lines of a data set are left empty (not filled) while a list holds them.
  mutable TDataSets dataSets_;
  mutable std::array<bool, 2> filled_{true, true};
  ShownList shown_;
  // The other data set's lines in shown order, while hiddenHolds_; then its Lines are those.
  ShownList hidden_;
  bool hiddenHolds_ = false;
  // While the current data set's Lines are not filled, they are the shown list less these edits.
  mutable EditsSinceCopy sinceTaken_;
  int currentTab_ = kApplicationsIndex;
};

}  // namespace ostrel
