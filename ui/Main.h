#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <memory>

#include "core/editor/EditorWindow.h"
#include "core/editor/FieldUpdate.h"
#include "core/editor/MainEditor.h"

namespace Ui {
class TMainForm;
}

class QCloseEvent;
class QEvent;
class QKeyEvent;

namespace ostrel {

class ShownListModel;
class TProxyForm;

// The main window as Qt shows it: the form of Main.ui (one tab each for the applications and the
// restrictions over one shared list, Name and Value fields, the pair and registry buttons, the
// Program, Data and Tools menus) over the editor's rules in MainEditor. Each handler hands the
// fields' text and the selected row to its MainEditor member and applies what comes back; every
// failure is caught at the event boundary and goes to the error handler.
class TMainForm final : public QMainWindow, private EditorWindow {
  Q_OBJECT

 public:
  // Creates the window and loads both data sets from the registry.
  explicit TMainForm(const MainEditorServices& services, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The dialog that "Set Proxy Server" shows; not owned.
  void SetProxyForm(TProxyForm* form);

  // The rules and the state they keep: the data sets, the shown list and the current tab.
  MainEditor& Editor() { return editor_; }
  const MainEditor& Editor() const { return editor_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The handlers that hand the fields' text or the selected row to the rules and apply what
  // comes back; every other control goes to its MainEditor member directly.
  void AddButtonClick();
  void DelButtonClick();
  void ListBoxDblClick();
  void BrowseButtonClick();

  // What the rules ask of the window.
  void CloseWindow() override;
  void ShowProxyDialog() override;
  void SaveStarted() override;
  void SaveEnded() noexcept override;

  void SetUpLook();
  // The keys beside the menus' shortcuts and the controls' access keys: F10 for the menu bar,
  // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp for the tabs.
  void SetUpKeys();
  // Names the page and the list after the current tab.
  void NameAfterTab();
  void ConnectHandlers();
  // Connects `signal` of `sender` to `work`, which then runs inside the boundary catch.
  template <typename Sender, typename Signal, typename Work>
  void Handle(Sender* sender, Signal signal, Work work);

  // The row of the selected line, or -1.
  int SelectedRow() const;
  // Puts what a handler gave back into the fields.
  void Apply(const FieldUpdate& update);

  ErrorHandler& errors_;
  std::unique_ptr<Ui::TMainForm> ui_;
  MainEditor editor_;
  ShownListModel* model_ = nullptr;
  QPointer<TProxyForm> proxyForm_;
  // The caption of "Save to Registry" while it reads "Saving ...".
  QString saveCaption_;
};

}  // namespace ostrel
