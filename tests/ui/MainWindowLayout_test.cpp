// The main window as the user sees it: size, place, controls, tab order and menus.
#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/MainFormTest.h"

namespace ostrel::testing {
namespace {

using MainWindowLayout = MainFormTest;

TEST_F(MainWindowLayout, IsAFixedWindowWithItsClientAreaBelowTheMenuBar) {
  TMainForm& window = Open();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Ostrel Configuration"));
  EXPECT_EQ(window.pos(), QPoint(232, 276));
  // Equal minimum and maximum sizes are what fixes the window's size, since Qt lets a user resize
  // only between the two.
  EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the window must not be resizable";
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window.windowIcon().isNull());

  auto& client = Find<QWidget>("ClientArea");
  const QMenuBar* menu = window.menuBar();
  EXPECT_EQ(client.size(), QSize(554, 379));
  EXPECT_EQ(client.y(), menu->height()) << "the client area starts right below the menu bar";
  // The height of the menu bar depends on the style and font, so it is measured and added to the
  // client area's 379 pixels instead of being written as a number.
  EXPECT_EQ(window.height(), menu->height() + 379);

  // The tab control is its tab bar over the page that holds the controls: both fill the client
  // area's width, the page all of it, the tab bar the height of its tabs.
  QTabBar& tabs = TabControl();
  auto& page = Find<QWidget>("TabPage");
  EXPECT_EQ(page.geometry(), QRect(0, 0, 554, 379)) << "the tab control fills the client area";
  // The tab bar and the page are siblings that share one origin. The bar therefore covers the top
  // of the page, and positions inside the page can be compared directly with the bar's height.
  EXPECT_EQ(tabs.parentWidget(), page.parentWidget());
  EXPECT_EQ(tabs.pos(), QPoint(0, 0));
  EXPECT_EQ(tabs.width(), 554);
  // This guards against a collapsed tab bar, which would pass the height check on the next line
  // without showing any tab.
  EXPECT_GT(tabs.tabRect(0).bottom(), 10);
  // The list starts at y = 26 on the page, so the tab bar may be at most 26 pixels high; a taller
  // one would cover the first lines.
  EXPECT_LE(tabs.height(), Find<QWidget>("ListBox").y()) << "the tab bar leaves the list free";
  ASSERT_EQ(tabs.count(), 2);
  EXPECT_EQ(tabs.tabText(0), QStringLiteral("Appl&ications"));
  EXPECT_EQ(tabs.tabText(1), QStringLiteral("&Restrictions"));
  EXPECT_EQ(tabs.currentIndex(), 0);
  // pixelSize() returns -1 for a font set in points, so this also checks that the size is given in
  // pixels. The fixed geometry relies on that: a size in points would change with the screen's
  // resolution.
  EXPECT_EQ(client.font().pixelSize(), 10);
}

TEST_F(MainWindowLayout, PlacesEveryControlWithItsTextAndTooltip) {
  Open();
  // Each geometry is x, y, width and height, measured from the corner of the page. The text column
  // counts only for labels, edit fields and buttons; for the list none of the casts below match,
  // and its empty text is not compared.
  const struct {
    const char* name;
    const char* kind;
    QRect geometry;
    QString text;
    QString toolTip;
  } controls[] = {
      {"ListBox", "ostrel::ShownListView", {7, 26, 540, 264}, {}, {}},  // an item view of its own
      {"StaticText1", "QLabel", {7, 327, 32, 17}, "&Name", {}},
      {"NameEdit", "QLineEdit", {46, 325, 85, 21}, "", {}},
      {"StaticText2", "QLabel", {7, 353, 31, 17}, "&Value", {}},
      {"ValueEdit", "QLineEdit", {46, 351, 442, 21}, "", {}},
      {"AddButton",
       "QPushButton",
       {137, 325, 85, 20},
       "&Add to List",
       "Add this Name-Value pair to the list"},
      {"DelButton",
       "QPushButton",
       {228, 325, 85, 20},
       "De&lete from List",
       "Delete selected Name-Value pair from the list and put it into the editing mask."},
      {"LoadFromRegButton", "QPushButton", {332, 325, 104, 20}, "L&oad from Registry", {}},
      {"SaveRegButton", "QPushButton", {442, 325, 106, 20}, "&Save to Registry", {}},
      {"BrowseButton",
       "QPushButton",
       {494, 351, 54, 20},
       "&Browse",
       "Browse for Program to enter in Value field"},
  };
  auto& page = Find<QWidget>("TabPage");
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    auto& widget = Find<QWidget>(c.name);
    // The class name comes from the meta-object and includes the namespace. It names the widget's
    // own class, so a subclass with its own meta-object would not pass for its base. The two names
    // are compared as text, not as pointers.
    EXPECT_STREQ(widget.metaObject()->className(), c.kind);
    // geometry() is relative to the parent, so the numbers in the table mean something only if the
    // parent is the page.
    EXPECT_EQ(widget.parentWidget(), &page) << "the controls lie on the tab control's page";
    EXPECT_EQ(widget.geometry(), c.geometry);
    EXPECT_EQ(widget.toolTip(), c.toolTip);
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
      EXPECT_EQ(label->text(), c.text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
      EXPECT_EQ(edit->text(), c.text);
    } else if (auto* button = qobject_cast<QPushButton*>(&widget)) {
      EXPECT_EQ(button->text(), c.text);
    }
  }
  EXPECT_TRUE(Button("AddButton").isDefault());
}

TEST_F(MainWindowLayout, ListShowsWholeUniformLinesOneSelectable) {
  // The values are stored out of order and with a small "a", so the expected A=1, B=2, C=3 shows
  // both the sorting and the change to upper case.
  PutValues(registry.Store(), kApplicationsKeyPath,
            {StringValue("B", "2"), StringValue("a", "1"), StringValue("C", "3")});
  Open();
  QAbstractItemView& list = ListBox();
  EXPECT_EQ(list.selectionMode(), QAbstractItemView::SingleSelection);
  // Scrolling by item keeps a whole line at the top; scrolling by pixel could stop in the middle
  // of one.
  EXPECT_EQ(list.verticalScrollMode(), QAbstractItemView::ScrollPerItem);
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(list.visualRect(list.model()->index(row, 0)).height(), 13) << row;
  // The viewport must be a multiple of the line height or the last line would be cut off. For
  // example, 260 pixels hold 20 lines of 13, while 264 would leave a strip of 4.
  EXPECT_EQ(list.viewport()->height() % 13, 0) << "the list shows only whole lines";
  EXPECT_EQ(ListedLines(), (std::vector<std::string>{"A=1", "B=2", "C=3"}));
}

// Static texts take no focus, so Tab goes from field to button in the given order.
TEST_F(MainWindowLayout, TabKeyVisitsTheControlsInOrder) {
  Open();
  // Nine controls and then the first again: the last entry shows that Tab wraps around from the
  // tab bar to the Name field. A control that is added to the window and takes focus by Tab must
  // be entered here as well.
  const std::vector<std::string> expected = {
      "NameEdit",  "ValueEdit",     "AddButton",         "BrowseButton", "ListBox",
      "DelButton", "SaveRegButton", "LoadFromRegButton", "TabControl",   "NameEdit"};
  NameEdit().setFocus(Qt::TabFocusReason);
  std::vector<std::string> visited;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    QWidget* focused = QApplication::focusWidget();
    // Asserted because the name is read through this pointer on the next line.
    ASSERT_NE(focused, nullptr);
    visited.push_back(focused->objectName().toStdString());
    // The key is sent to the widget that has the focus now, and the next round reads where it
    // went. One more Tab follows the last recorded name and its effect is not checked.
    QTest::keyClick(focused, Qt::Key_Tab);
  }
  EXPECT_EQ(visited, expected);
}

TEST_F(MainWindowLayout, MenusHoldTheirItemsInOrderWithHintsAndShortcuts) {
  TMainForm& window = Open();
  const struct {
    const char* menu;
    QString title;
    QString hint;
    // The inner strings are read by position, 0 to 3, in the checks at the end, so each item needs
    // all four, even when it has no shortcut. Captions are compared with their '&', which marks
    // the access key.
    std::vector<std::vector<QString>> items;  // name, caption, hint, shortcut
  } menus[] = {
      {"MenuProgram",
       "&Program",
       "Here you can do things with this program",
       {{"MenuProgramHelp", "&Help", "This will bring you closer to understanding the program|",
         "F1"},
        {"MenuProgramAbout", "&About", "About me you want to know everything ...", ""},
        {"MenuProgramExit", "E&xit", "Quit Ostrel Configuration", "Ctrl+X"}}},
      {"MenuData",
       "&Data",
       "This menu applies to the currently visible data set",
       {{"MenuDataClear", "&Clear",
         "Clear the data set (= your working area). The data in the registry is NOT cleared by "
         "this !",
         ""},
        {"MenuDataLoad", "&Load From",
         "Load data from a registry file into the editor. The file must contain the appropriate "
         "section. The new items are added to the existing list.",
         ""},
        {"MenuDataSaveAs", "&Save As",
         "Save editor content as registry file (including appropriate section) ready for import "
         "at another machine to configure ostrel.",
         ""}}},
      {"MenuTools",
       "&Tools",
       "Some general tools.",
       {{"MenuToolsCopyApplicationsRestrictions", "&Copy Applications -> Restrictions",
         "Clones the application list in the restrictions. Not too useful :-)", ""},
        {"MenuToolsRemoveRestrictions1", "&Remove Restrictions",
         "Removes restrictions by removing the restrictions registry key (see Help)", ""},
        {"MenuToolsSetProxyServer", "Set &Proxy Server",
         "Set the proxy server ostrel should use to download files.", ""}}},
  };
  const QList<QAction*> bar = window.menuBar()->actions();
  // Asserted before the loop because the menus are taken from the bar by index.
  ASSERT_EQ(bar.size(), 3);
  for (std::size_t m = 0; m < std::size(menus); ++m) {
    const auto& expected = menus[m];
    SCOPED_TRACE(expected.menu);
    QMenu* menu = bar[static_cast<qsizetype>(m)]->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QString::fromLatin1(expected.menu));
    EXPECT_EQ(menu->title(), expected.title);
    // The hint of a menu sits on the action that stands for it in the menu bar, not on the menu
    // widget.
    EXPECT_EQ(menu->menuAction()->statusTip(), expected.hint);
    const QList<QAction*> items = menu->actions();
    // An extra or missing item stops the test here, before the loop could index past the end of
    // the shorter list.
    ASSERT_EQ(items.size(), static_cast<qsizetype>(expected.items.size()));
    for (std::size_t i = 0; i < expected.items.size(); ++i) {
      const QAction* item = items[static_cast<qsizetype>(i)];
      EXPECT_EQ(item->objectName(), expected.items[i][0]);
      EXPECT_EQ(item->text(), expected.items[i][1]);
      EXPECT_EQ(item->statusTip(), expected.items[i][2]);
      // Comparing as key sequences checks the keys themselves, so the way a shortcut is spelled
      // does not matter.
      EXPECT_EQ(item->shortcut(), QKeySequence(expected.items[i][3]));
    }
  }
}

}  // namespace
}  // namespace ostrel::testing
