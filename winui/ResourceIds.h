// Identifiers shared by the resource scripts and the C++ of the Windows front-end. Plain
// #defines: windres reads this file too.
#pragma once

// Forms, menus, accelerators, icon.
#define IDD_MAINFORM 100
#define IDD_PROXYFORM 101
#define IDR_MAINMENU 110
#define IDR_ACCELERATORS 111
#define IDI_OSTRELADMIN 120

// Controls of the main window, numbered after their place in the tab order.
#define IDC_NAMEEDIT 1001
#define IDC_VALUEEDIT 1002
#define IDC_STATICTEXT1 1003
#define IDC_STATICTEXT2 1004
#define IDC_ADDBUTTON 1005
#define IDC_BROWSEBUTTON 1006
#define IDC_LISTBOX 1007
#define IDC_DELBUTTON 1008
#define IDC_SAVEREGBUTTON 1009
#define IDC_LOADFROMREGBUTTON 1010
#define IDC_TABCONTROL 1011

// Controls of the proxy dialog. "Save && Close" is the dialog's OK and "Cancel" its Cancel, so
// that Enter and Esc reach them.
#define IDC_PROXY_STATICTEXT1 1101
#define IDC_PROXY_EXPLANATION 1102
#define IDC_PROXY_NOPROXYBUTTON 1103
#define IDC_PROXY_SAVECLOSEBUTTON 1 /* IDOK */
#define IDC_PROXY_CANCEL 2          /* IDCANCEL */
#define IDC_PROXY_HELPBUTTON 1104
#define IDC_PROXY_PROXYEDIT 1105

// Menus and their items.
#define IDM_PROGRAM 2000
#define IDM_PROGRAM_HELP 2001
#define IDM_PROGRAM_ABOUT 2002
#define IDM_PROGRAM_EXIT 2003
#define IDM_DATA 2100
#define IDM_DATA_CLEAR 2101
#define IDM_DATA_LOAD 2102
#define IDM_DATA_SAVEAS 2103
#define IDM_TOOLS 2200
#define IDM_TOOLS_COPYAPPLICATIONSRESTRICTIONS 2201
#define IDM_TOOLS_REMOVERESTRICTIONS1 2202
#define IDM_TOOLS_SETPROXYSERVER 2203
// Keys without a menu item: a tab by its access key, the next or the previous tab.
#define IDM_TAB_APPLICATIONS 2300
#define IDM_TAB_RESTRICTIONS 2301
#define IDM_TAB_NEXT 2302
#define IDM_TAB_PREVIOUS 2303

// Strings. The hint of a menu entry and the tooltip of a control are the strings with the
// entry's or control's own identifier; these are the others.
#define IDS_TAB_APPLICATIONS 3000
#define IDS_TAB_RESTRICTIONS 3001
#define IDS_SAVING 3002
#define IDS_PROXY_EXPLANATION 3003
