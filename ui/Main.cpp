#include "ui/Main.h"

#include <QAction>
#include <QCloseEvent>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>
#include <QVariant>

#include <string>
#include <utility>

#include "core/ConfigError.h"
#include "core/HelpFile.h"
#include "core/MergeRegFile.h"
#include "core/PairOps.h"
#include "core/RegFileBuild.h"
#include "core/RegistryKeyRemoval.h"
#include "core/UpperCaseAscii.h"
#include "core/AboutBox.h"
#include "core/DocumentOpener.h"
#include "core/ErrorHandler.h"
#include "core/FileDialogs.h"
#include "core/ProgramFolder.h"
#include "ui/ProgramText.h"
#include "ui/ProxyFormUnit.h"
#include "ui/ShownListModel.h"
#include "ui_Main.h"

// The window's icon lives in a resource of the ui library, which the linker keeps only when it
// is asked for by name.
static void LoadWindowResources() { Q_INIT_RESOURCE(OstrelAdmin); }

namespace ostrel {
namespace {

constexpr int kFirstLeft = 232;
constexpr int kFirstTop = 276;
// The controls' font: its character height in pixels. (A .ui file gives fonts in points only.)
constexpr int kFontPixelHeight = 10;

constexpr const char* kSavingCaption = "Saving ...";
constexpr const char* kAboutCaption = "About";

// "Save to Registry" while a save runs: reads "Saving ..." and cannot be pressed; its caption
// and state come back when the save ends, on every path.
class BusyButton {
 public:
  explicit BusyButton(QPushButton& button) : button_(button), caption_(button.text()) {
    button_.setText(QString::fromLatin1(kSavingCaption));
    button_.setEnabled(false);
    // The save blocks the event loop: paint the new caption now, or it is never seen.
    button_.repaint();
  }
  ~BusyButton() {
    button_.setText(caption_);
    button_.setEnabled(true);
  }
  BusyButton(const BusyButton&) = delete;
  BusyButton& operator=(const BusyButton&) = delete;

 private:
  QPushButton& button_;
  QString caption_;
};

FileDialogRequest BrowseRequest(const std::string& initialFileName) {
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::Open;
  request.title = "Select something";
  request.filters = {{"Programs", {"*.exe", "*.com", "*.bat", "*.pif"}}, {"All files", {"*"}}};
  request.initialFileName = initialFileName;
  return request;
}

FileDialogRequest RegFileRequest(FileDialogRequest::Kind kind) {
  FileDialogRequest request;
  request.kind = kind;
  request.title = kind == FileDialogRequest::Kind::Open ? "Choose File to Open"
                                                         : "Choose File to Save As";
  request.filters = {{"Registry Files", {"*.reg"}}, {"All Files", {"*"}}};
  request.defaultExtension = "reg";
  return request;
}

// The window's own icon (drawn in icons/ostrel-admin.svg), at the sizes the desktop asks for.
// Naming the image format spares Qt loading every image plugin to guess it.
QIcon WindowIcon() {
  QIcon icon;
  for (const char* size : {"16", "32", "48"}) {
    QImageReader reader(QStringLiteral(":/icons/ostrel-admin-%1.png").arg(QLatin1String(size)),
                        "PNG");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace

TMainForm::TMainForm(const MainFormServices& services, QWidget* parent)
    : QMainWindow(parent), services_(services), ui_(std::make_unique<Ui::TMainForm>()) {
  LoadWindowResources();
  ui_->setupUi(this);
  SetUpLook();
  model_ = new ShownListModel(shown_, this);
  ui_->ListBox->setModel(model_);
  ConnectHandlers();
  FormCreate();
}

// The data sets' Lines go with the window.
TMainForm::~TMainForm() {
  ui_->ListBox->setModel(nullptr);
  delete model_;
}

void TMainForm::SetUpLook() {
  // A fixed window: title, system menu, minimise and close box, no maximise box, no resizing.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(WindowIcon());
  QFont controlsFont = ui_->ClientArea->font();
  controlsFont.setPixelSize(kFontPixelHeight);
  ui_->ClientArea->setFont(controlsFont);
  ui_->ClientArea->setBackgroundRole(QPalette::Button);
  ui_->ClientArea->setAutoFillBackground(true);

  // The tabs are named in the form's description; the tab bar lights a tab up under the mouse.
  for (const QString& text : ui_->TabControl->property("tabTexts").toStringList())
    ui_->TabControl->addTab(text);
  ui_->TabControl->setCurrentIndex(kApplicationsIndex);
  ui_->TabControl->setAttribute(Qt::WA_Hover);
  ui_->TabControl->installEventFilter(this);

  // A menu's hint belongs to its entry in the menu bar.
  for (QMenu* menu : {ui_->MenuProgram, ui_->MenuData, ui_->MenuTools})
    menu->menuAction()->setStatusTip(menu->statusTip());

  // The client area below the menu bar keeps its size; the window grows by the menu bar.
  const QSize client = ui_->ClientArea->minimumSize();
  setFixedSize(client.width(), client.height() + ui_->MainMenu->sizeHint().height());
  move(kFirstLeft, kFirstTop);

  // A double click anywhere in the list takes the selected line, also below the last line.
  ui_->ListBox->viewport()->installEventFilter(this);

  // Ctrl+X is Exit, also where the edit fields would cut text with it.
  ui_->NameEdit->installEventFilter(this);
  ui_->ValueEdit->installEventFilter(this);
}

template <typename Sender, typename Signal>
void TMainForm::Handle(Sender* sender, Signal signal, void (TMainForm::*handler)()) {
  connect(sender, signal, this, [this, handler] {
    CatchAtBoundary(services_.errors, [this, handler] { (this->*handler)(); });
  });
}

void TMainForm::ConnectHandlers() {
  Handle(ui_->AddButton, &QPushButton::clicked, &TMainForm::AddButtonClick);
  Handle(ui_->DelButton, &QPushButton::clicked, &TMainForm::DelButtonClick);
  Handle(ui_->BrowseButton, &QPushButton::clicked, &TMainForm::BrowseButtonClick);
  Handle(ui_->LoadFromRegButton, &QPushButton::clicked, &TMainForm::LoadFromRegButtonClick);
  Handle(ui_->SaveRegButton, &QPushButton::clicked, &TMainForm::SaveRegButtonClick);

  Handle(ui_->MenuProgramHelp, &QAction::triggered, &TMainForm::MenuProgramHelpClick);
  Handle(ui_->MenuProgramAbout, &QAction::triggered, &TMainForm::MenuProgramAboutClick);
  Handle(ui_->MenuProgramExit, &QAction::triggered, &TMainForm::MenuProgramExitClick);
  Handle(ui_->MenuDataClear, &QAction::triggered, &TMainForm::MenuDataClearClick);
  Handle(ui_->MenuDataLoad, &QAction::triggered, &TMainForm::MenuDataLoadClick);
  Handle(ui_->MenuDataSaveAs, &QAction::triggered, &TMainForm::MenuDataSaveAsClick);
  Handle(ui_->MenuToolsCopyApplicationsRestrictions, &QAction::triggered,
         &TMainForm::MenuToolsCopyApplicationsRestrictionsClick);
  Handle(ui_->MenuToolsRemoveRestrictions1, &QAction::triggered,
         &TMainForm::MenuToolsRemoveRestrictions1Click);
  Handle(ui_->MenuToolsSetProxyServer, &QAction::triggered,
         &TMainForm::MenuToolsSetProxyServerClick);

  // The tab bar tells of a change once it has happened: first keep the old tab's lines, then
  // show the new tab's.
  connect(ui_->TabControl, &QTabBar::currentChanged, this, [this](int index) {
    if (index < 0 || index == currentTab_) return;
    CatchAtBoundary(services_.errors, [this] { TabControlChanging(); });
    currentTab_ = index;
    CatchAtBoundary(services_.errors, [this] { TabControlChange(); });
  });
}

void TMainForm::SetProxyForm(TProxyForm* form) { proxyForm_ = form; }

// ---------------------------------------------------------------------------------------------
// Start, tabs and closing

void TMainForm::FormCreate() {
  dataSets_[kApplicationsIndex].KeyPath = kApplicationsKeyPath;
  dataSets_[kRestrictionsIndex].KeyPath = kRestrictionsKeyPath;
  for (DataRec& dataSet : dataSets_) {
    dataSet.Lines.clear();
    dataSet.RootKey = RegistryRoot::LocalMachine;
    CatchAtBoundary(services_.errors, [&] {
      ReadRegistryList(services_.store, services_.messages, dataSet.RootKey, dataSet.KeyPath,
                       dataSet.Lines);
    });
    dataSet.Modified = false;
  }
  shown_.Assign(dataSets_[kApplicationsIndex].Lines);
}

void TMainForm::TabControlChanging() { Current().Lines = shown_.Lines(); }

void TMainForm::TabControlChange() { shown_.Assign(Current().Lines); }

bool TMainForm::FormClose() {
  if (!dataSets_[kApplicationsIndex].Modified && !dataSets_[kRestrictionsIndex].Modified)
    return true;
  return services_.messages.Show(MsgType::Confirm, "Not all data has been saved. Exit anyway ?",
                                 MsgButtons::YesNoCancel) == MsgAnswer::Yes;
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Should asking fail, the window stays open: nothing is lost that way.
  bool mayClose = false;
  CatchAtBoundary(services_.errors, [&] { mayClose = FormClose(); });
  if (mayClose)
    event->accept();
  else
    event->ignore();
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  // "Add to List" is the default button: Enter in a control that does not use it adds the pair.
  // A focused button takes Enter itself.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (ui_->AddButton->isEnabled()) ui_->AddButton->click();
    event->accept();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // The tab control is a tab bar over a framed page that holds the controls: the tab bar draws
  // the tabs, the frame of the page is drawn here first.
  if (event->type() == QEvent::Paint && watched == ui_->TabControl) {
    QTabBar& tabs = *ui_->TabControl;
    QStyleOptionTabWidgetFrame page;
    page.initFrom(&tabs);
    const int overlap = tabs.style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, &tabs);
    const int top = tabs.count() > 0 ? tabs.tabRect(0).bottom() + 1 - overlap : 0;
    page.rect = QRect(0, top, tabs.width(), tabs.height() - top);
    page.shape = tabs.shape();
    page.tabBarSize = tabs.sizeHint();
    page.tabBarRect = QRect(0, 0, page.tabBarSize.width(), top + overlap);
    QStylePainter painter(&tabs);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, page);
    return false;
  }
  if (event->type() == QEvent::MouseButtonDblClick && watched == ui_->ListBox->viewport() &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    CatchAtBoundary(services_.errors, [this] { ListBoxDblClick(); });
    return false;
  }
  // An edit field claims Ctrl+X for cutting before the menu sees it; refusing that claim lets
  // the shortcut reach Exit, and the key never gets to the field.
  if (event->type() == QEvent::ShortcutOverride &&
      (watched == ui_->NameEdit || watched == ui_->ValueEdit)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (QKeySequence(key->keyCombination()) == ui_->MenuProgramExit->shortcut()) {
      event->ignore();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Pair editing and the registry buttons

int TMainForm::SelectedRow() const {
  const QItemSelectionModel* selection = ui_->ListBox->selectionModel();
  if (selection == nullptr) return -1;
  int first = -1;
  for (const QModelIndex& index : selection->selectedIndexes())
    if (first == -1 || index.row() < first) first = index.row();
  return first < shown_.Count() ? first : -1;
}

void TMainForm::AddButtonClick() {
  const QString nameText = ui_->NameEdit->text();
  if (nameText.isEmpty()) {
    services_.messages.Show(MsgType::Warning, "Cannot add value without name.",
                            MsgButtons::OkCancel);
    return;
  }
  const std::string name = UpperCaseAscii(FromQt(nameText));
  const std::string value = UpperCaseAscii(FromQt(ui_->ValueEdit->text()));
  SetPairValue(shown_, name, value);
  Current().Modified = true;
  ui_->NameEdit->clear();
  ui_->ValueEdit->clear();
  ui_->NameEdit->setFocus(Qt::OtherFocusReason);
}

void TMainForm::DelButtonClick() {
  const int row = SelectedRow();
  if (row < 0) return;
  ListBoxDblClick();
  shown_.Remove(row);
  Current().Modified = true;
}

void TMainForm::ListBoxDblClick() {
  const int row = SelectedRow();
  if (row < 0) return;
  const std::string name = PairName(shown_.Line(row));
  ui_->NameEdit->setText(ToQt(name));
  ui_->ValueEdit->setText(ToQt(PairValue(shown_, name)));
}

void TMainForm::BrowseButtonClick() {
  const std::optional<std::string> chosen =
      services_.files.Choose(BrowseRequest(FromQt(ui_->ValueEdit->text())));
  if (chosen) ui_->ValueEdit->setText(ToQt(*chosen));
}

void TMainForm::LoadFromRegButtonClick() {
  DataRec& dataSet = Current();
  if (dataSet.Modified &&
      services_.messages.Show(MsgType::Confirm, "Your changes will be lost. Continue ?",
                              MsgButtons::OkCancel) != MsgAnswer::Ok)
    return;
  ReadRegistryList(services_.store, services_.messages, dataSet.RootKey, dataSet.KeyPath, dataSet.Lines);
  shown_.Assign(dataSet.Lines);
  dataSet.Modified = false;
}

void TMainForm::SaveRegButtonClick() {
  DataRec& dataSet = Current();
  dataSet.Lines = shown_.Lines();
  bool written = false;
  {
    BusyButton busy(*ui_->SaveRegButton);
    // Until the write reports success the registry may hold anything: count a failure that
    // escapes it as a failed save.
    dataSet.Modified = true;
    written = WriteRegistryList(services_.store, services_.messages, dataSet.RootKey, dataSet.KeyPath,
                                dataSet.Lines, services_.saveWait);
  }
  dataSet.Modified = !written;
}

// ---------------------------------------------------------------------------------------------
// Data menu

void TMainForm::MenuDataClearClick() {
  if (services_.messages.Show(MsgType::Confirm, "Are you sure you want to clear the current data ?",
                              MsgButtons::YesNoCancel) != MsgAnswer::Yes)
    return;
  DataRec& dataSet = Current();
  if (!dataSet.Lines.empty()) dataSet.Modified = true;
  dataSet.Lines.clear();
  shown_.Clear();
}

void TMainForm::MenuDataLoadClick() {
  DataRec& dataSet = Current();
  if (dataSet.Modified &&
      services_.messages.Show(MsgType::Confirm, "Current data not saved. Continue loading ?",
                              MsgButtons::YesNoCancel) != MsgAnswer::Yes)
    return;
  const std::optional<std::string> file =
      services_.files.Choose(RegFileRequest(FileDialogRequest::Kind::Open));
  if (!file) return;
  MergeRegFile(*file, dataSet.KeyPath, shown_);
  dataSet.Modified = false;
  dataSet.Lines = shown_.Lines();
}

void TMainForm::MenuDataSaveAsClick() {
  DataRec& dataSet = Current();
  try {
    const std::optional<std::string> file =
        services_.files.Choose(RegFileRequest(FileDialogRequest::Kind::Save));
    if (file) {
      WriteRegFile(*file, BuildRegFile(dataSet.KeyPath, shown_, services_.messages));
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

void TMainForm::MenuProgramHelpClick() {
  ShowHelpFile(services_.programFolder, services_.documents, services_.messages);
}

void TMainForm::MenuProgramAboutClick() {
  services_.about.Show(kAboutCaption, std::string("OstrelAdmin\rVersion ") + OSTREL_VERSION);
}

void TMainForm::MenuProgramExitClick() { close(); }

// ---------------------------------------------------------------------------------------------
// Tools menu

void TMainForm::MenuToolsCopyApplicationsRestrictionsClick() {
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

void TMainForm::MenuToolsRemoveRestrictions1Click() {
  try {
    RemoveRegistryKey(services_.store, kRestrictionsKeyPath);
  } catch (const ConfigError& failure) {
    services_.messages.Show(MsgType::Error,
                            std::string("Error writing to registry:\r") + failure.what(),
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

void TMainForm::MenuRestrictionsClearClick() {
  DataRec& restrictions = dataSets_[kRestrictionsIndex];
  if (!restrictions.Lines.empty()) restrictions.Modified = true;
  restrictions.Lines.clear();
  if (currentTab_ == kRestrictionsIndex) shown_.Clear();
}

void TMainForm::MenuToolsSetProxyServerClick() {
  if (TProxyForm* form = proxyForm_.data(); form != nullptr) form->exec();
}

}  // namespace ostrel
