// The menu bar, its hints and its shortcuts, as the resources give them to the window.
#include <vector>

#include "tests/winui/MainFormFixture.h"
#include "winui/ResourceString.h"

namespace ostrel::testing {
namespace {

struct MenuEntry {
  int id;
  const char* text;  // as the menu shows it, the shortcut after a tab
  const char* hint;
};

struct MenuCase {
  MenuEntry menu;
  std::vector<MenuEntry> items;
};

const std::vector<MenuCase>& MenuBar() {
  static const std::vector<MenuCase> bar = {
      {{IDM_PROGRAM, "Program", "Here you can do things with this program"},
       {{IDM_PROGRAM_HELP, "Help\tF1", "This will bring you closer to understanding the program|"},
        {IDM_PROGRAM_ABOUT, "About", "About me you want to know everything ..."},
        {IDM_PROGRAM_EXIT, "Exit\tCtrl+X", "Quit Ostrel Configuration"}}},
      {{IDM_DATA, "Data", "This menu applies to the currently visible data set"},
       {{IDM_DATA_CLEAR, "Clear",
         "Clear the data set (= your working area). The data in the registry is NOT cleared by this !"},
        {IDM_DATA_LOAD, "Load From",
         "Load data from a registry file into the editor. The file must contain the appropriate section. "
         "The new items are added to the existing list."},
        {IDM_DATA_SAVEAS, "Save As",
         "Save editor content as registry file (including appropriate section) ready for import at "
         "another machine to configure ostrel."}}},
      {{IDM_TOOLS, "Tools", "Some general tools."},
       {{IDM_TOOLS_COPYAPPLICATIONSRESTRICTIONS, "Copy Applications -> Restrictions",
         "Clones the application list in the restrictions. Not too useful :-)"},
        {IDM_TOOLS_REMOVERESTRICTIONS1, "Remove Restrictions",
         "Removes restrictions by removing the restrictions registry key (see Help)"},
        {IDM_TOOLS_SETPROXYSERVER, "Set Proxy Server", "Set the proxy server ostrel should use to download files."}}},
  };
  return bar;
}

struct ItemSeen {
  UINT id;
  std::string text;
  HMENU submenu;
};

ItemSeen MenuItemAt(HMENU menu, int position) {
  char text[256] = {};
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
  info.dwTypeData = text;
  info.cch = sizeof text;
  EXPECT_TRUE(::GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info));
  return {info.wID, text, info.hSubMenu};
}

TEST_F(MainFormTest, MenuBarHasItsMenusAndItemsInOrderEachWithItsHint) {
  MakeWindows();
  HMENU bar = ::GetMenu(Main());
  ASSERT_EQ(::GetMenuItemCount(bar), static_cast<int>(MenuBar().size()));
  HINSTANCE module = ::GetModuleHandleA(nullptr);
  for (std::size_t m = 0; m < MenuBar().size(); ++m) {
    const MenuCase& expected = MenuBar()[m];
    SCOPED_TRACE(expected.menu.text);
    const ItemSeen menu = MenuItemAt(bar, static_cast<int>(m));
    EXPECT_EQ(menu.text, expected.menu.text);
    EXPECT_EQ(menu.id, static_cast<UINT>(expected.menu.id));
    EXPECT_EQ(winui::ResourceString(module, menu.id), expected.menu.hint);
    ASSERT_NE(menu.submenu, nullptr);
    ASSERT_EQ(::GetMenuItemCount(menu.submenu), static_cast<int>(expected.items.size()));
    for (std::size_t i = 0; i < expected.items.size(); ++i) {
      const ItemSeen item = MenuItemAt(menu.submenu, static_cast<int>(i));
      EXPECT_EQ(item.text, expected.items[i].text);
      EXPECT_EQ(item.id, static_cast<UINT>(expected.items[i].id));
      EXPECT_EQ(winui::ResourceString(module, item.id), expected.items[i].hint) << item.text;
    }
  }
}

TEST_F(MainFormTest, ShortcutsAreF1ForHelpAndCtrlXForExit) {
  MakeWindows();
  const int count = ::CopyAcceleratorTableA(form->Shortcuts(), nullptr, 0);
  ASSERT_EQ(count, 2);
  ACCEL table[2];
  ::CopyAcceleratorTableA(form->Shortcuts(), table, count);
  EXPECT_EQ(table[0].key, VK_F1);
  EXPECT_EQ(table[0].fVirt & (FVIRTKEY | FCONTROL | FSHIFT | FALT), FVIRTKEY);
  EXPECT_EQ(table[0].cmd, IDM_PROGRAM_HELP);
  EXPECT_EQ(table[1].key, 'X');
  EXPECT_EQ(table[1].fVirt & (FVIRTKEY | FCONTROL | FSHIFT | FALT), FVIRTKEY | FCONTROL);
  EXPECT_EQ(table[1].cmd, IDM_PROGRAM_EXIT);
}

}  // namespace
}  // namespace ostrel::testing
