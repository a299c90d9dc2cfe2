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
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QStringList>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>
#include <QVariant>

#include <algorithm>

#include "core/editor/ErrorHandler.h"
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

TMainForm::TMainForm(const MainEditorServices& services, QWidget* parent)
    : QMainWindow(parent),
      errors_(services.errors),
      ui_(std::make_unique<Ui::TMainForm>()),
      editor_(services, *this) {
  LoadWindowResources();
  ui_->setupUi(this);
  SetUpLook();
  model_ = new ShownListModel(editor_.Shown(), this);
  ui_->ListBox->setModel(model_);
  ConnectHandlers();
  editor_.FormCreate();
}

// The data sets' Lines go with the editor.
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
  // It lies over the top of the page that holds the controls, as high as its tabs, and the page
  // draws the frame below them.
  QTabBar& tabs = *ui_->TabControl;
  for (const QString& text : tabs.property("tabTexts").toStringList()) tabs.addTab(text);
  tabs.setCurrentIndex(kApplicationsIndex);
  tabs.setAttribute(Qt::WA_Hover);
  // The selected tab reaches over the page's frame by the base's overlap, and its shade below;
  // the list below stays free for the mouse.
  const int overlap = tabs.style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, &tabs);
  tabs.resize(tabs.width(), std::min(tabs.sizeHint().height() + 2 * overlap, ui_->ListBox->y()));
  ui_->TabPage->installEventFilter(this);
  NameAfterTab();

  // A menu's hint belongs to its entry in the menu bar.
  for (QMenu* menu : {ui_->MenuProgram, ui_->MenuData, ui_->MenuTools})
    menu->menuAction()->setStatusTip(menu->statusTip());

  // The client area below the menu bar keeps its size; the window grows by the menu bar.
  const QSize client = ui_->ClientArea->minimumSize();
  setFixedSize(client.width(), client.height() + ui_->MainMenu->sizeHint().height());
  move(kFirstLeft, kFirstTop);

  // A double click anywhere in the list takes the selected line, also below the last line.
  ui_->ListBox->viewport()->installEventFilter(this);

  // A key in the list does what a double click does.
  ui_->ListBox->installEventFilter(this);

  // Ctrl+X is Exit, also where the edit fields would cut text with it.
  ui_->NameEdit->installEventFilter(this);
  ui_->ValueEdit->installEventFilter(this);

  SetUpKeys();
}

void TMainForm::SetUpKeys() {
  // F10 opens the menu bar's first menu, from where the arrows reach every command.
  auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(menuKey, &QShortcut::activated, this,
          [this] { ui_->MainMenu->setActiveAction(ui_->MenuProgram->menuAction()); });
  // Ctrl+Tab and Ctrl+PgDn go to the next tab, Ctrl+Shift+Tab and Ctrl+PgUp to the one before,
  // round the ends, through the same change as a click on the tab.
  const struct {
    QKeyCombination key;
    int step;
  } tabKeys[] = {{Qt::CTRL | Qt::Key_Tab, 1},
                 {Qt::CTRL | Qt::Key_PageDown, 1},
                 {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
                 {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
                 {Qt::CTRL | Qt::Key_PageUp, -1}};
  for (const auto& tabKey : tabKeys) {
    auto* shortcut = new QShortcut(QKeySequence(tabKey.key), this);
    const int step = tabKey.step;
    connect(shortcut, &QShortcut::activated, this, [this, step] {
      QTabBar& tabs = *ui_->TabControl;
      tabs.setCurrentIndex((tabs.currentIndex() + step + tabs.count()) % tabs.count());
    });
  }
}

void TMainForm::NameAfterTab() {
  // The page and the list are named after the data set they show.
  const QTabBar& tabs = *ui_->TabControl;
  QString name = tabs.tabText(tabs.currentIndex());
  name.remove(QLatin1Char('&'));
  ui_->TabPage->setAccessibleName(name);
  ui_->ListBox->setAccessibleName(name);
}

template <typename Sender, typename Signal, typename Work>
void TMainForm::Handle(Sender* sender, Signal signal, Work work) {
  connect(sender, signal, this, [this, work] { CatchAtBoundary(errors_, work); });
}

void TMainForm::ConnectHandlers() {
  // The handlers that read or fill the fields and the selection.
  Handle(ui_->AddButton, &QPushButton::clicked, [this] { AddButtonClick(); });
  Handle(ui_->DelButton, &QPushButton::clicked, [this] { DelButtonClick(); });
  Handle(ui_->BrowseButton, &QPushButton::clicked, [this] { BrowseButtonClick(); });

  // The handlers that need nothing of the window go to the rules directly.
  Handle(ui_->LoadFromRegButton, &QPushButton::clicked,
         [this] { editor_.LoadFromRegButtonClick(); });
  Handle(ui_->SaveRegButton, &QPushButton::clicked, [this] { editor_.SaveRegButtonClick(); });
  Handle(ui_->MenuProgramHelp, &QAction::triggered, [this] { editor_.MenuProgramHelpClick(); });
  Handle(ui_->MenuProgramAbout, &QAction::triggered, [this] { editor_.MenuProgramAboutClick(); });
  Handle(ui_->MenuProgramExit, &QAction::triggered, [this] { editor_.MenuProgramExitClick(); });
  Handle(ui_->MenuDataClear, &QAction::triggered, [this] { editor_.MenuDataClearClick(); });
  Handle(ui_->MenuDataLoad, &QAction::triggered, [this] { editor_.MenuDataLoadClick(); });
  Handle(ui_->MenuDataSaveAs, &QAction::triggered, [this] { editor_.MenuDataSaveAsClick(); });
  Handle(ui_->MenuToolsCopyApplicationsRestrictions, &QAction::triggered,
         [this] { editor_.MenuToolsCopyApplicationsRestrictionsClick(); });
  Handle(ui_->MenuToolsRemoveRestrictions1, &QAction::triggered,
         [this] { editor_.MenuToolsRemoveRestrictions1Click(); });
  Handle(ui_->MenuToolsSetProxyServer, &QAction::triggered,
         [this] { editor_.MenuToolsSetProxyServerClick(); });

  // The tab bar tells of a change once it has happened: first keep the old tab's lines, then
  // show the new tab's.
  connect(ui_->TabControl, &QTabBar::currentChanged, this, [this](int index) {
    if (index < 0 || index == editor_.CurrentTab()) return;
    CatchAtBoundary(errors_, [this] { editor_.TabControlChanging(); });
    CatchAtBoundary(errors_, [this, index] { editor_.TabControlChange(index); });
    NameAfterTab();
  });
}

void TMainForm::SetProxyForm(TProxyForm* form) { proxyForm_ = form; }

// ---------------------------------------------------------------------------------------------
// Closing and keys

void TMainForm::closeEvent(QCloseEvent* event) {
  // Should asking fail, the window stays open: nothing is lost that way.
  bool mayClose = false;
  CatchAtBoundary(errors_, [&] { mayClose = editor_.FormClose(); });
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
  // the tabs, the page its frame below them.
  if (event->type() == QEvent::Paint && watched == ui_->TabPage) {
    const QTabBar& tabs = *ui_->TabControl;
    QWidget& pageWidget = *ui_->TabPage;
    QStyleOptionTabWidgetFrame page;
    page.initFrom(&pageWidget);
    const int overlap = tabs.style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, &tabs);
    const int top = tabs.count() > 0 ? tabs.tabRect(0).bottom() + 1 - overlap : 0;
    page.rect = QRect(0, top, pageWidget.width(), pageWidget.height() - top);
    page.shape = tabs.shape();
    page.tabBarSize = tabs.sizeHint();
    page.tabBarRect = QRect(0, 0, page.tabBarSize.width(), top + overlap);
    QStylePainter painter(&pageWidget);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, page);
    // The base line of the tabs runs along the page's foot.
    QStyleOptionTabBarBase base;
    base.initFrom(&tabs);
    base.shape = tabs.shape();
    base.rect = QRect(0, pageWidget.height() - overlap, pageWidget.width(), overlap);
    for (int tab = 0; tab < tabs.count(); ++tab) base.tabBarRect |= tabs.tabRect(tab);
    base.selectedTabRect = tabs.tabRect(tabs.currentIndex());
    painter.drawPrimitive(QStyle::PE_FrameTabBarBase, base);
    return false;
  }
  if (event->type() == QEvent::KeyPress && watched == ui_->ListBox &&
      QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()) == QKeySequence(Qt::Key_F2)) {
    CatchAtBoundary(errors_, [this] { ListBoxDblClick(); });
    return true;
  }
  if (event->type() == QEvent::MouseButtonDblClick && watched == ui_->ListBox->viewport() &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    CatchAtBoundary(errors_, [this] { ListBoxDblClick(); });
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
// What the rules ask of the window

void TMainForm::CloseWindow() { close(); }

void TMainForm::ShowProxyDialog() {
  if (TProxyForm* form = proxyForm_.data(); form != nullptr) form->exec();
}

void TMainForm::SaveStarted() {
  QPushButton& button = *ui_->SaveRegButton;
  saveCaption_ = button.text();
  button.setText(QString::fromLatin1(kSavingCaption));
  button.setEnabled(false);
  // The save blocks the event loop: paint the new caption now, or it is never seen.
  button.repaint();
}

void TMainForm::SaveEnded() noexcept {
  ui_->SaveRegButton->setText(saveCaption_);
  ui_->SaveRegButton->setEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Handlers: the fields' text and the selection in, the fields' new text and the focus out

int TMainForm::SelectedRow() const {
  const QItemSelectionModel* selection = ui_->ListBox->selectionModel();
  if (selection == nullptr) return -1;
  int first = -1;
  for (const QModelIndex& index : selection->selectedIndexes())
    if (first == -1 || index.row() < first) first = index.row();
  return first;
}

void TMainForm::Apply(const FieldUpdate& update) {
  if (update.name) ui_->NameEdit->setText(ToQt(*update.name));
  if (update.value) ui_->ValueEdit->setText(ToQt(*update.value));
  if (update.focusName) ui_->NameEdit->setFocus(Qt::OtherFocusReason);
}

void TMainForm::AddButtonClick() {
  Apply(editor_.AddButtonClick(FromQt(ui_->NameEdit->text()), FromQt(ui_->ValueEdit->text())));
}

void TMainForm::DelButtonClick() { Apply(editor_.DelButtonClick(SelectedRow())); }

void TMainForm::ListBoxDblClick() { Apply(editor_.ListBoxDblClick(SelectedRow())); }

void TMainForm::BrowseButtonClick() {
  Apply(editor_.BrowseButtonClick(FromQt(ui_->ValueEdit->text())));
}

}  // namespace ostrel
