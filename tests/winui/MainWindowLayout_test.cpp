// The main window and the proxy dialog as they stand on the screen: every control's class,
// rectangle, text and style, the windows' frames, fonts, tabs, tooltips and default buttons.
#include <windows.h>

#include <commctrl.h>

#include "tests/winui/MainFormFixture.h"
#include "winui/ResourceString.h"

namespace ostrel::testing {
namespace {

// One row of the tables below. ExpectControlsOf finds the control by its id and compares the rest;
// the name only labels a failure. The style fields are minimums: a control may have further bits,
// and those are not reported.
struct ControlCase {
  int id;
  const char* name;
  const char* className;
  RECT rect;  // left, top, right, bottom in the client area
  const char* text;
  DWORD style;  // bits that must be set
  DWORD exStyle;
};

// Lets the tables give sizes while RECT holds edges: At(7, 26, 540, 264) has its right edge at 547
// and its bottom at 290.
constexpr RECT At(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

// The list is 264 pixels high so that its sunken edge, 2 pixels at the top and 2 at the bottom,
// leaves 260 inside: 20 whole lines of 13. LVS_OWNERDATA means that the list holds no lines of its
// own and asks for them by row. The order of the rows here is not checked.
const ControlCase kMainControls[] = {
    {IDC_LISTBOX, "ListBox", "SysListView32", At(7, 26, 540, 264), "",
     LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA |
         LVS_OWNERDRAWFIXED | WS_TABSTOP,
     WS_EX_CLIENTEDGE},
    {IDC_STATICTEXT1, "StaticText1", "Static", At(7, 327, 32, 17), "&Name", SS_LEFT, 0},
    {IDC_NAMEEDIT, "NameEdit", "Edit", At(46, 325, 85, 21), "", ES_AUTOHSCROLL | WS_TABSTOP,
     WS_EX_CLIENTEDGE},
    {IDC_STATICTEXT2, "StaticText2", "Static", At(7, 353, 31, 17), "&Value", SS_LEFT, 0},
    {IDC_VALUEEDIT, "ValueEdit", "Edit", At(46, 351, 442, 21), "", ES_AUTOHSCROLL | WS_TABSTOP,
     WS_EX_CLIENTEDGE},
    {IDC_ADDBUTTON, "AddButton", "Button", At(137, 325, 85, 20), "&Add to List",
     BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
    {IDC_DELBUTTON, "DelButton", "Button", At(228, 325, 85, 20), "De&lete from List", WS_TABSTOP,
     0},
    {IDC_LOADFROMREGBUTTON, "LoadFromRegButton", "Button", At(332, 325, 104, 20),
     "L&oad from Registry", WS_TABSTOP, 0},
    {IDC_SAVEREGBUTTON, "SaveRegButton", "Button", At(442, 325, 106, 20), "&Save to Registry",
     WS_TABSTOP, 0},
    {IDC_BROWSEBUTTON, "BrowseButton", "Button", At(494, 351, 54, 20), "&Browse", WS_TABSTOP, 0},
    {IDC_TABCONTROL, "TabControl", "SysTabControl32", At(0, 0, 554, 379), "",
     TCS_HOTTRACK | TCS_MULTILINE | WS_TABSTOP | WS_CLIPSIBLINGS, 0},
};

// A doubled ampersand is shown as one, but the window's text keeps both, so "&Save && Close"
// stands here as the control returns it.
const ControlCase kProxyControls[] = {
    {IDC_PROXY_STATICTEXT1, "StaticText1", "Static", At(7, 7, 30, 17), "&Proxy", SS_LEFT, 0},
    {IDC_PROXY_PROXYEDIT, "ProxyEdit", "Edit", At(46, 5, 306, 21), "", ES_AUTOHSCROLL | WS_TABSTOP,
     WS_EX_CLIENTEDGE},
    {IDC_PROXY_EXPLANATION, "Explanation", "Static", At(7, 33, 345, 59),
     "Enter proxy (example: proxy.example.com:8080).\rLeave blank to cause ostrel to try to "
     "automatically determine it's proxy settings from the Windows Internet Settings.",
     SS_LEFT, 0},
    {IDC_PROXY_NOPROXYBUTTON, "NoProxyButton", "Button", At(7, 104, 60, 20), "&No Proxy",
     WS_TABSTOP, 0},
    {IDC_PROXY_HELPBUTTON, "HelpButton", "Button", At(78, 104, 61, 20), "&Help", WS_TABSTOP, 0},
    {IDC_PROXY_SAVECLOSEBUTTON, "SaveCLoseButton", "Button", At(195, 104, 85, 20), "&Save && Close",
     BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
    {IDC_PROXY_CANCEL, "Cancel", "Button", At(293, 104, 60, 20), "&Cancel", WS_TABSTOP, 0},
};

// The table is taken by reference so that its length is deduced. A missing control ends this
// function at once, leaving the rows after it unchecked, but the calling test goes on.
template <std::size_t N>
void ExpectControlsOf(HWND window, const ControlCase (&cases)[N]) {
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.name);
    HWND control = ::GetDlgItem(window, c.id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(WindowClass(control), c.className);
    const RECT rect = RectIn(window, control);
    EXPECT_EQ(rect.left, c.rect.left);
    EXPECT_EQ(rect.top, c.rect.top);
    // Width and height are compared instead of the right and bottom edges, so a control that is
    // merely moved does not fail for its size as well.
    EXPECT_EQ(rect.right - rect.left, c.rect.right - c.rect.left) << "width";
    EXPECT_EQ(rect.bottom - rect.top, c.rect.bottom - c.rect.top) << "height";
    EXPECT_EQ(WindowText(control), c.text);
    const auto style = static_cast<DWORD>(::GetWindowLongPtrA(control, GWL_STYLE));
    EXPECT_EQ(style & c.style, c.style) << std::hex << style;
    // The control's own bit is read because IsWindowVisible also asks the parents, and the proxy
    // dialog is hidden while its controls are checked.
    EXPECT_TRUE(style & WS_VISIBLE);
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrA(control, GWL_EXSTYLE));
    EXPECT_EQ(exStyle & c.exStyle, c.exStyle) << std::hex << exStyle;
    // Every control has the form's font: "MS Sans Serif", 10 pixels high.
    auto font = reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0));
    LOGFONTA face{};
    // GetObject returns 0 for a null font, so a control without one of its own stops here and not
    // at an empty face name.
    ASSERT_NE(::GetObjectA(font, sizeof face, &face), 0);
    EXPECT_STREQ(face.lfFaceName, "MS Sans Serif");
    // A negative height asks for the height of the characters without the internal leading, so -10
    // means 10 pixels.
    EXPECT_EQ(face.lfHeight, -10);
  }
}

TEST_F(MainFormTest, TheFormsFontIsTheRealMsSansSerif) {
  MakeWindows();
  auto font = reinterpret_cast<HFONT>(::SendMessageA(Item(IDC_NAMEEDIT), WM_GETFONT, 0, 0));
  HDC dc = ::GetDC(Main());
  // A LOGFONT holds only what was asked for. Windows picks the real font when it is selected into
  // a device context, so the face and the metrics are read from there.
  HGDIOBJ old = ::SelectObject(dc, font);
  char face[LF_FACESIZE] = {};
  ::GetTextFaceA(dc, sizeof face, face);
  TEXTMETRICA metrics{};
  ::GetTextMetricsA(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(Main(), dc);
  EXPECT_STREQ(face, "MS Sans Serif") << "not a substitute";
  // A raster font: its smallest size stands in for 10 pixels, as on Windows.
  EXPECT_LE(metrics.tmHeight - metrics.tmInternalLeading, 11);
}

// The controls of a window other than those of the table.
template <std::size_t N>
int ControlsBeyond(HWND window, const ControlCase (&cases)[N]) {
  // Counts what ExpectControlsOf cannot see: that one finds controls missing from the window, this
  // one finds controls missing from the table. Together they make the table complete.
  int beyond = 0;
  // Walks the direct children of the window in window order; children of a control are not
  // visited.
  for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    bool listed = false;
    for (const ControlCase& c : cases) listed = listed || ::GetDlgCtrlID(child) == c.id;
    if (!listed) ++beyond;
  }
  return beyond;
}

TEST_F(MainFormTest, EveryControlOfTheMainWindowStandsAsTheTableSays) {
  MakeWindows();
  ExpectControlsOf(Main(), kMainControls);
  EXPECT_EQ(ControlsBeyond(Main(), kMainControls), 0);
}

TEST_F(MainFormTest, EveryControlOfTheProxyDialogStandsAsTheTableSays) {
  MakeWindows();
  // The dialog is checked without being shown, since its controls exist from the moment it is
  // made.
  ExpectControlsOf(proxy->Handle(), kProxyControls);
  EXPECT_EQ(ControlsBeyond(proxy->Handle(), kProxyControls), 0);
}

TEST_F(MainFormTest, MainWindowIsAFixedWindowAtItsPlaceWithItsClientArea) {
  MakeWindows();
  EXPECT_EQ(WindowText(Main()), "Ostrel Configuration");
  RECT client{};
  ::GetClientRect(Main(), &client);
  // A client rectangle starts at 0, 0, so right and bottom are the width and the height. They
  // equal the tab control's size in the table, which therefore fills the window.
  EXPECT_EQ(client.right, 554);
  EXPECT_EQ(client.bottom, 379);
  RECT frame{};
  ::GetWindowRect(Main(), &frame);
  // The frame is in screen coordinates and includes the caption and the border, unlike the client
  // area above.
  EXPECT_EQ(frame.left, 232);
  EXPECT_EQ(frame.top, 276);
  const auto style = static_cast<DWORD>(::GetWindowLongPtrA(Main(), GWL_STYLE));
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME) << "the border cannot be resized";
  EXPECT_FALSE(style & WS_CHILD);
  EXPECT_NE(::GetMenu(Main()), nullptr);
  EXPECT_NE(::SendMessageA(Main(), WM_GETICON, ICON_BIG, 0), 0) << "the window has its own icon";
  EXPECT_NE(::SendMessageA(Main(), WM_GETICON, ICON_SMALL, 0), 0);
  // A dialog's background is the button face.
  EXPECT_EQ(::GetClassLongPtrA(Main(), GCLP_HBRBACKGROUND), 0);
  // The class name Windows gives to dialogs: the main window is a dialog too, which is why
  // DM_GETDEFID can be asked of it below.
  EXPECT_EQ(WindowClass(Main()), "#32770");
}

TEST_F(MainFormTest, ProxyDialogHasADialogBorderWithoutIconsAndItsClientArea) {
  MakeWindows();
  HWND dialog = proxy->Handle();
  EXPECT_EQ(WindowText(dialog), "Proxy Configuration");
  RECT client{};
  ::GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, 358);
  EXPECT_EQ(client.bottom, 130);
  const auto style = static_cast<DWORD>(::GetWindowLongPtrA(dialog, GWL_STYLE));
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_FALSE(style & WS_SYSMENU) << "no system menu and no close box";
  // The three bits are tested together, so a single one of them is enough to fail.
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_TRUE(::GetWindowLongPtrA(dialog, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  EXPECT_EQ(::GetWindow(dialog, GW_OWNER), Main()) << "made after the main window, over it";
  EXPECT_FALSE(::IsWindowVisible(dialog)) << "shown only by Set Proxy Server";
  // The low word is the button's id; the high word only tells whether there is a default button.
  EXPECT_EQ(LOWORD(::SendMessageA(dialog, DM_GETDEFID, 0, 0)), IDC_PROXY_SAVECLOSEBUTTON);
}

TEST_F(MainFormTest, TabsAreApplicationsAndRestrictionsWithApplicationsCurrent) {
  MakeWindows();
  HWND tabs = Item(IDC_TABCONTROL);
  ASSERT_EQ(::SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
  const char* expected[] = {"Appl&ications", "&Restrictions"};
  for (int i = 0; i < 2; ++i) {
    char text[64] = {};
    TCITEMA item{};
    // The mask names the fields wanted. Without TCIF_TEXT the buffer would stay empty.
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(tabs, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, expected[i]);
  }
  EXPECT_EQ(::SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 0);
  // The tab control lies below the controls on it.
  EXPECT_EQ(::GetWindow(tabs, GW_HWNDNEXT), nullptr);
}

TEST_F(MainFormTest, ListShowsWholeLinesOfThirteenPixels) {
  MakeWindows();
  HWND list = Item(IDC_LISTBOX);
  // Lines the list view sorts or edits itself, or several selected, would not be the program's.
  EXPECT_FALSE(::GetWindowLongPtrA(list, GWL_STYLE) &
               (LVS_SORTASCENDING | LVS_SORTDESCENDING | LVS_EDITLABELS));
  // The view type is a value within the mask and not a single bit, so it is masked out and
  // compared as a whole.
  EXPECT_EQ(::GetWindowLongPtrW(list, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
  RECT inside{};
  ::GetClientRect(list, &inside);
  // At 260 pixels this is 20 lines with nothing left over; any remainder would show part of a line
  // at the bottom.
  EXPECT_EQ(inside.bottom % 13, 0) << "only whole lines: " << inside.bottom;
  // Lines of 13 pixels, one below the other from the top, across the whole inside: one screen
  // of lines, and then more than a screen, with the scroll bar beside them.
  for (int lines : {3, 40}) {
    SCOPED_TRACE(lines);
    StringList shown;
    // Counting from 100 keeps the numbers at three digits, LINE100 to LINE139, so sorting by text
    // and by number agree.
    for (int i = 0; i < lines; ++i) shown.push_back("LINE" + std::to_string(100 + i) + "=X");
    form->Editor().Shown().Assign(shown);
    Pump();
    // Three rows, because the shorter of the two lists has no more.
    for (int row : {0, 1, 2}) {
      RECT line{};
      line.left = LVIR_BOUNDS;
      ASSERT_TRUE(::SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                                 reinterpret_cast<LPARAM>(&line)));
      EXPECT_EQ(line.bottom - line.top, 13);
      // Row 0 begins at 0, so no header takes room above the lines; row 2 begins at 26.
      EXPECT_EQ(line.top, 13 * row);
      EXPECT_EQ(line.left, 0);
    }
    ::GetClientRect(list, &inside);
    EXPECT_EQ(inside.bottom, 260) << "no horizontal scroll bar";
    RECT line{};
    line.left = LVIR_BOUNDS;
    ::SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&line));
    // With 40 lines the scroll bar narrows the inside, so the line's width has to follow it. A
    // line left wider would bring up the horizontal scroll bar and cost a line of height.
    EXPECT_EQ(line.right, inside.right) << "the line is as wide as the inside";
    // 20 lines fit, so 3 need no scroll bar and 40 do.
    EXPECT_EQ((::GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL) != 0, lines > 20);
  }
}

TEST_F(MainFormTest, AddButtonIsTheDefaultButton) {
  MakeWindows();
  // This is the button the dialog itself remembers for the Enter key. The button's
  // BS_DEFPUSHBUTTON style in the table is a separate setting, and the two have to agree.
  const LRESULT defId = ::SendMessageA(Main(), DM_GETDEFID, 0, 0);
  EXPECT_EQ(HIWORD(defId), DC_HASDEFID);
  EXPECT_EQ(LOWORD(defId), IDC_ADDBUTTON);
}

TEST_F(MainFormTest, ButtonsWithATooltipShowIt) {
  MakeWindows();
  struct Tip {
    int id;
    const char* text;
  };
  const Tip tips[] = {
      {IDC_ADDBUTTON, "Add this Name-Value pair to the list"},
      {IDC_DELBUTTON,
       "Delete selected Name-Value pair from the list and put it into the editing mask."},
      {IDC_BROWSEBUTTON, "Browse for Program to enter in Value field"},
  };
  // A tooltip control is a top-level window and not a child of the form, so the search runs over
  // the desktop's windows of that class and keeps the one whose owner is the main window.
  HWND tooltips = nullptr;
  for (HWND w = ::FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASSA, nullptr); w != nullptr;
       w = ::FindWindowExA(nullptr, w, TOOLTIPS_CLASSA, nullptr))
    if (::GetWindow(w, GW_OWNER) == Main()) tooltips = w;
  ASSERT_NE(tooltips, nullptr);
  // Three tools for the three buttons below, so a tooltip on any further control fails here.
  EXPECT_EQ(::SendMessageA(tooltips, TTM_GETTOOLCOUNT, 0, 0), 3);
  for (const Tip& tip : tips) {
    SCOPED_TRACE(tip.id);
    char text[256] = {};
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = Main();
    // A tool is known by its window and its id together. The id here is the button's handle, so
    // both must be just what the form registered; otherwise the text stays empty.
    tool.uId = reinterpret_cast<UINT_PTR>(Item(tip.id));
    tool.lpszText = text;
    ::SendMessageA(tooltips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, tip.text);
  }
}

}  // namespace
}  // namespace ostrel::testing
