#pragma once

#include <QMainWindow>
#include <QPointer>

#include <chrono>
#include <memory>

#include "core/DataSets.h"
#include "core/MessageDialog.h"
#include "core/RegistryAccessor.h"
#include "core/RegistryList.h"
#include "core/ShownList.h"

namespace Ui {
class TMainForm;
}

class QCloseEvent;
class QEvent;
class QKeyEvent;

namespace ostrel {

class AboutBox;
class DocumentOpener;
class ErrorHandler;
class FileDialogs;
class ProgramFolder;
class ShownListModel;
class TProxyForm;

// What the main window works with. The program passes the machine's registry and Qt's dialogs;
// tests pass a store in a temporary file and dialogs they answer themselves.
struct MainFormServices {
  RegistryStore& store;
  MessageDialog& messages;
  ErrorHandler& errors;
  FileDialogs& files;
  AboutBox& about;
  DocumentOpener& documents;
  ProgramFolder& programFolder;
  // The pause inside a save to the registry, between deleting the key and creating it again.
  std::chrono::milliseconds saveWait = kSaveWait;
};

// The main window: the two data sets (applications, restrictions), one tab each over one shared
// list with Name and Value fields, the buttons that edit pairs and move the visible data set to
// and from the registry, and the Program, Data and Tools menus.
//
// The list shown is the working copy of the current tab's data set; each data set's Lines are
// its stored copy. They are made equal at fixed moments: at start (list from the applications),
// when the tab changes (old tab's Lines from the list, then the list from the new tab's Lines),
// and by the commands below.
class TMainForm final : public QMainWindow {
  Q_OBJECT

 public:
  // Creates the window and loads both data sets from the registry.
  explicit TMainForm(const MainFormServices& services, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The dialog that "Set Proxy Server" shows; not owned.
  void SetProxyForm(TProxyForm* form);

  // The data sets, indexed by tab: kApplicationsIndex, kRestrictionsIndex.
  const TDataSets& DataSets() const { return dataSets_; }
  // The list shown, the working copy of the current tab's data set.
  const ShownList& Shown() const { return shown_; }
  int CurrentTab() const { return currentTab_; }

  // Pair editing and the registry buttons.
  void AddButtonClick();
  void DelButtonClick();
  void ListBoxDblClick();
  void BrowseButtonClick();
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

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  // Whether the window may close: asks first when a data set holds unsaved changes.
  bool FormClose();
  void TabControlChanging();
  void TabControlChange();

  void SetUpLook();
  void ConnectHandlers();
  // Connects `signal` of `sender` to `handler`, which then runs inside the boundary catch.
  template <typename Sender, typename Signal>
  void Handle(Sender* sender, Signal signal, void (TMainForm::*handler)());

  DataRec& Current() { return dataSets_[static_cast<std::size_t>(currentTab_)]; }
  // The row of the selected line, or -1.
  int SelectedRow() const;

  MainFormServices services_;
  std::unique_ptr<Ui::TMainForm> ui_;
  TDataSets dataSets_;
  ShownList shown_;
  ShownListModel* model_ = nullptr;
  // The tab whose data set the list shows; kept here since the tab bar reports a change only
  // once it has happened.
  int currentTab_ = kApplicationsIndex;
  QPointer<TProxyForm> proxyForm_;
};

}  // namespace ostrel
