// The menu bar, its hints and its shortcuts, as the resources give them to the window.
#include <iterator>
#include <vector>

#include "tests/winui/MainFormFixture.h"
#include "winui/ResourceString.h"

namespace ostrel::testing {
namespace {

// What one menu or item is expected to be. The id serves twice: it is the id in the menu and the
// number of the string resource that holds the hint.
struct MenuEntry {
  int id;
  const char* text;  // as the menu shows it, the shortcut after a tab
  const char* hint;
};

// One menu of the bar with its items. The order of the items is the order of their positions,
// since the test compares index by index.
struct MenuCase {
  MenuEntry menu;
  std::vector<MenuEntry> items;
};

// Built on the first call and handed out by reference, so the calls in the test's loops do not
// copy it. An item added, moved or reworded in the resources needs the same change here.
const std::vector<MenuCase>& MenuBar() {
  static const std::vector<MenuCase> bar = {
      {{IDM_PROGRAM, "&Program", "Here you can do things with this program"},
       {{IDM_PROGRAM_HELP, "&Help\tF1", "This will bring you closer to understanding the program|"},
        {IDM_PROGRAM_ABOUT, "&About", "About me you want to know everything ..."},
        {IDM_PROGRAM_EXIT, "E&xit\tCtrl+X", "Quit Ostrel Configuration"}}},
      {{IDM_DATA, "&Data", "This menu applies to the currently visible data set"},
       {{IDM_DATA_CLEAR, "&Clear",
         "Clear the data set (= your working area). The data in the registry is NOT cleared by "
         "this !"},
        {IDM_DATA_LOAD, "&Load From",
         "Load data from a registry file into the editor. The file must contain the appropriate "
         "section. "
         "The new items are added to the existing list."},
        {IDM_DATA_SAVEAS, "&Save As",
         "Save editor content as registry file (including appropriate section) ready for import at "
         "another machine to configure ostrel."}}},
      {{IDM_TOOLS, "&Tools", "Some general tools."},
       {{IDM_TOOLS_COPYAPPLICATIONSRESTRICTIONS, "&Copy Applications -> Restrictions",
         "Clones the application list in the restrictions. Not too useful :-)"},
        {IDM_TOOLS_REMOVERESTRICTIONS1, "&Remove Restrictions",
         "Removes restrictions by removing the restrictions registry key (see Help)"},
        {IDM_TOOLS_SETPROXYSERVER, "Set &Proxy Server",
         "Set the proxy server ostrel should use to download files."}}},
  };
  return bar;
}

// What Windows reports for one position. The submenu is null for an item that opens no menu.
struct ItemSeen {
  UINT id;
  std::string text;
  HMENU submenu;
};

ItemSeen MenuItemAt(HMENU menu, int position) {
  char text[256] = {};
  MENUITEMINFOA info{};
  // Windows checks the size to know which form of the structure it was given, so it must be set
  // before the call.
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
  info.dwTypeData = text;
  // On the way in this is the room in the buffer, its terminator included; the call replaces it
  // with the length of the text.
  info.cch = sizeof text;
  // TRUE makes the number a position and not a command id. After a failure the zeroed buffer and
  // structure give an empty item, which then fails the caller's comparisons too.
  EXPECT_TRUE(::GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info));
  return {info.wID, text, info.hSubMenu};
}

TEST_F(MainFormTest, MenuBarHasItsMenusAndItemsInOrderEachWithItsHint) {
  MakeWindows();
  HMENU bar = ::GetMenu(Main());
  // The counts are asserted before the loops, here and for each submenu, so an extra entry fails
  // as surely as a missing one.
  ASSERT_EQ(::GetMenuItemCount(bar), static_cast<int>(MenuBar().size()));
  HINSTANCE module = ::GetModuleHandleA(nullptr);
  for (std::size_t m = 0; m < MenuBar().size(); ++m) {
    const MenuCase& expected = MenuBar()[m];
    SCOPED_TRACE(expected.menu.text);
    const ItemSeen menu = MenuItemAt(bar, static_cast<int>(m));
    EXPECT_EQ(menu.text, expected.menu.text);
    EXPECT_EQ(menu.id, static_cast<UINT>(expected.menu.id));
    // The hint is looked up by the id read from the menu, not by the expected one, so this checks
    // the pair the window really has.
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

// F1 for Help and Ctrl+X for Exit; Alt with a tab's letter for that tab (a tab control has no
// access keys of its own); Ctrl+Tab and Ctrl+PgDn for the next tab, Ctrl+Shift+Tab and
// Ctrl+PgUp for the one before.
TEST_F(MainFormTest, ShortcutsAreF1ForHelpAndCtrlXForExitAndTheTabKeys) {
  MakeWindows();
  // The order counts, because the copied table is compared entry by entry. FVIRTKEY marks the key
  // as a virtual key, so 'X' stands for the key and not for a typed character.
  const ACCEL expected[] = {
      {FVIRTKEY, VK_F1, IDM_PROGRAM_HELP},
      {FVIRTKEY | FCONTROL, 'X', IDM_PROGRAM_EXIT},
      {FVIRTKEY | FALT, 'I', IDM_TAB_APPLICATIONS},
      {FVIRTKEY | FALT, 'R', IDM_TAB_RESTRICTIONS},
      {FVIRTKEY | FCONTROL, VK_TAB, IDM_TAB_NEXT},
      {FVIRTKEY | FCONTROL, VK_NEXT, IDM_TAB_NEXT},
      {FVIRTKEY | FCONTROL | FSHIFT, VK_TAB, IDM_TAB_PREVIOUS},
      {FVIRTKEY | FCONTROL, VK_PRIOR, IDM_TAB_PREVIOUS},
  };
  // Without a buffer the call returns the number of entries, which sizes the table for the second
  // call.
  const int count = ::CopyAcceleratorTableA(form->Shortcuts(), nullptr, 0);
  ASSERT_EQ(count, static_cast<int>(std::size(expected)));
  std::vector<ACCEL> table(static_cast<std::size_t>(count));
  ::CopyAcceleratorTableA(form->Shortcuts(), table.data(), count);
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(table[i].key, expected[i].key);
    // The mask keeps the four flags that decide which keys match. Other bits, such as FNOINVERT,
    // may differ.
    EXPECT_EQ(table[i].fVirt & (FVIRTKEY | FCONTROL | FSHIFT | FALT), expected[i].fVirt);
    EXPECT_EQ(table[i].cmd, expected[i].cmd);
  }
}

}  // namespace
}  // namespace ostrel::testing
