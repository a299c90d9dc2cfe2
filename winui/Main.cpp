/*
 * Turns the main dialog's messages into calls on MainEditor and writes the FieldUpdate answers
 * back into the two edit fields. Creating the window runs SetUp through WM_INITDIALOG, and
 * FormCreate follows only once window and list exist. After that Handle passes WM_COMMAND to
 * Command and WM_NOTIFY to Notify. Two members track the window's life: list_ is null until SetUp
 * makes it and again before the window is destroyed, and window_ is cleared by WM_DESTROY.
 */
#include "winui/Main.h"

#include <commctrl.h>

#include <stdexcept>
#include <tuple>
#include <vector>

#include "core/editor/ErrorHandler.h"
#include "winui/FormProcedure.h"
#include "winui/PixelLayout.h"
#include "winui/ProxyFormUnit.h"
#include "winui/ResourceIds.h"
#include "winui/ResourceString.h"
#include "winui/Tooltips.h"
#include "winui/WindowText.h"

namespace ostrel::winui {

TMainForm::TMainForm(HINSTANCE module, const MainEditorServices& services)
    : module_(module), errors_(services.errors), editor_(services, *this) {
  shortcuts_ = ::LoadAcceleratorsW(module_, MAKEINTRESOURCEW(IDR_ACCELERATORS));
  // FormProcedure catches an exception from SetUp, so a window can come back without its list;
  // testing list_ as well turns that into a failed construction.
  if (::CreateDialogParamW(module_, MAKEINTRESOURCEW(IDD_MAINFORM), nullptr,
                           &FormProcedure<TMainForm>, reinterpret_cast<LPARAM>(this)) == nullptr ||
      list_ == nullptr) {
    // The destructor does not run when a constructor throws, so the window and shortcuts are freed
    // here.
    Release();
    throw std::runtime_error("Cannot create the main window");
  }
  // A failure here goes to the error handler and leaves the window usable, unlike the failure to
  // create it above.
  CatchAtBoundary(errors_, [this] { editor_.FormCreate(); });
}

TMainForm::~TMainForm() { Release(); }

// DestroyWindow sends WM_DESTROY, whose case in Handle sets window_ to null, so a second call, or
// one after the user has closed the window, destroys nothing twice.
void TMainForm::Release() noexcept {
  list_.reset();
  if (window_ != nullptr) ::DestroyWindow(window_);
  if (shortcuts_ != nullptr) ::DestroyAcceleratorTable(shortcuts_);
  shortcuts_ = nullptr;
}

// FALSE leaves a message to the dialog manager's default handling, TRUE says it is dealt with.
// Messages whose answer is a value put it in DWLP_MSGRESULT first.
INT_PTR TMainForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: SetUp(); return TRUE;
    case WM_COMMAND: Command(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_NOTIFY: return Notify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_MEASUREITEM:
      // The list view asks for its line height when it is made and whenever its size changes.
      if (wParam != IDC_LISTBOX) return FALSE;
      // LineHeight is called on the class because this message can arrive while list_ is still
      // null.
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight =
          static_cast<UINT>(ShownListBox::LineHeight());
      return TRUE;
    case WM_DRAWITEM:
      if (wParam != IDC_LISTBOX || list_ == nullptr) return FALSE;
      list_->Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_NOTIFYFORMAT:
      // The list view's notifications come in UTF-16.
      if (reinterpret_cast<HWND>(wParam) != Item(IDC_LISTBOX)) return FALSE;
      ::SetWindowLongPtrW(window_, DWLP_MSGRESULT, NFR_UNICODE);
      return TRUE;
    case WM_CLOSE:
      // Every way of closing comes here: Exit, the close box, the system menu, Alt+F4.
      if (editor_.FormClose()) {
        // The list object goes while its control still exists; destroying the window then makes
        // Closed() true. When FormClose says no, nothing changes and the window stays.
        list_.reset();
        ::DestroyWindow(window_);
      }
      return TRUE;
    case WM_DESTROY: window_ = nullptr; return TRUE;
    default: return FALSE;
  }
}

void TMainForm::SetUp() {
  // The list's line height first, so that the layout gives the list its whole lines.
  list_ = std::make_unique<ShownListBox>(Item(IDC_LISTBOX), editor_.Shown());
  const PixelLayout layout = LoadPixelLayout(module_, IDD_MAINFORM);
  font_ = std::make_unique<GdiFont>(layout.fontFace, layout.fontHeight);
  ApplyPixelLayout(window_, layout, font_->Get(), true);

  // The window's icon, at the sizes of the caption and of the task switcher.
  for (auto [which, width, height] : {std::tuple{ICON_SMALL, SM_CXSMICON, SM_CYSMICON},
                                      std::tuple{ICON_BIG, SM_CXICON, SM_CYICON}}) {
    // LR_SHARED leaves the icon to the system, so nothing here destroys it.
    HANDLE icon = ::LoadImageW(module_, MAKEINTRESOURCEW(IDI_OSTRELADMIN), IMAGE_ICON,
                               ::GetSystemMetrics(width), ::GetSystemMetrics(height), LR_SHARED);
    if (icon != nullptr) ::SendMessageW(window_, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
  }

  HWND tabs = Item(IDC_TABCONTROL);
  int index = 0;
  // The order gives Applications position 0 and Restrictions position 1; kApplicationsIndex and
  // kRestrictionsIndex are used as these positions.
  for (UINT id : {IDS_TAB_APPLICATIONS, IDS_TAB_RESTRICTIONS}) {
    std::wstring text = win::WideFromUtf8(ResourceString(module_, id));
    TCITEMW tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = text.data();
    ::SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(index++),
                   reinterpret_cast<LPARAM>(&tab));
  }
  ::SendMessageW(tabs, TCM_SETCURSEL, kApplicationsIndex, 0);

  std::vector<int> ids;
  for (const PixelLayout::Control& control : layout.controls) ids.push_back(control.id);
  AddTooltips(module_, window_, ids);

  // "Add to List" answers Enter wherever the focused control does not take it itself.
  ::SendMessageW(window_, DM_SETDEFID, IDC_ADDBUTTON, 0);
}

std::string TMainForm::Text(int id) const { return WindowText(Item(id)); }

// An unset name or value leaves its field as the user typed it, while an empty one clears it. The
// focus moves last, after both texts are in place.
void TMainForm::Apply(const FieldUpdate& update) {
  if (update.name) SetWindowTextOf(Item(IDC_NAMEEDIT), *update.name);
  if (update.value) SetWindowTextOf(Item(IDC_VALUEEDIT), *update.value);
  if (update.focusName)
    ::SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_NAMEEDIT)), TRUE);
}

// Other codes, such as an edit field's EN_CHANGE, are dropped here, so typing in a field runs no
// command.
void TMainForm::Command(int id, int code) {
  // Buttons report BN_CLICKED (0), menu items 0 and shortcuts 1.
  if (code != BN_CLICKED && code != 1) return;
  switch (id) {
    case IDC_ADDBUTTON:
      Apply(editor_.AddButtonClick(Text(IDC_NAMEEDIT), Text(IDC_VALUEEDIT)));
      break;
    case IDC_DELBUTTON: Apply(editor_.DelButtonClick(list_->SelectedRow())); break;
    case IDC_BROWSEBUTTON: Apply(editor_.BrowseButtonClick(Text(IDC_VALUEEDIT))); break;
    case IDC_LOADFROMREGBUTTON: editor_.LoadFromRegButtonClick(); break;
    case IDC_SAVEREGBUTTON: editor_.SaveRegButtonClick(); break;
    case IDM_PROGRAM_HELP: editor_.MenuProgramHelpClick(); break;
    case IDM_PROGRAM_ABOUT: editor_.MenuProgramAboutClick(); break;
    case IDM_PROGRAM_EXIT: editor_.MenuProgramExitClick(); break;
    case IDM_DATA_CLEAR: editor_.MenuDataClearClick(); break;
    case IDM_DATA_LOAD: editor_.MenuDataLoadClick(); break;
    case IDM_DATA_SAVEAS: editor_.MenuDataSaveAsClick(); break;
    case IDM_TOOLS_COPYAPPLICATIONSRESTRICTIONS:
      editor_.MenuToolsCopyApplicationsRestrictionsClick();
      break;
    case IDM_TOOLS_REMOVERESTRICTIONS1: editor_.MenuToolsRemoveRestrictions1Click(); break;
    case IDM_TOOLS_SETPROXYSERVER: editor_.MenuToolsSetProxyServerClick(); break;
    case IDM_TAB_APPLICATIONS: ShowTab(kApplicationsIndex); break;
    case IDM_TAB_RESTRICTIONS: ShowTab(kRestrictionsIndex); break;
    case IDM_TAB_NEXT:
    case IDM_TAB_PREVIOUS: {
      const auto count =
          static_cast<int>(::SendMessageW(Item(IDC_TABCONTROL), TCM_GETITEMCOUNT, 0, 0));
      // Going back is a step of count - 1, because in C++ (0 - 1) % 2 is -1. With two tabs,
      // previous from tab 0 gives (0 + 1) % 2 = 1.
      const int step = id == IDM_TAB_NEXT ? 1 : count - 1;
      ShowTab((editor_.CurrentTab() + step) % count);
      break;
    }
    default: break;  // IDCANCEL from Esc: the main window ignores it
  }
}

INT_PTR TMainForm::Notify(const NMHDR& header) {
  if (header.idFrom == IDC_LISTBOX && list_ != nullptr) {
    // A double click anywhere in the list takes the selected line.
    // So does F2.
    if (header.code == NM_DBLCLK || (header.code == LVN_KEYDOWN &&
                                     reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_F2)) {
      Apply(editor_.ListBoxDblClick(list_->SelectedRow()));
      return TRUE;
    }
    LRESULT result = 0;
    // The list's own handler fills result only for the dialog to pass on; a FALSE from it leaves
    // the notification to the default.
    if (!list_->Notify(header, result)) return FALSE;
    ::SetWindowLongPtrW(window_, DWLP_MSGRESULT, result);
    return TRUE;
  }
  if (header.idFrom != IDC_TABCONTROL) return FALSE;
  if (header.code == TCN_SELCHANGING) {
    // The tab control reads TRUE as a refusal to leave the current tab, hence the inversion.
    const bool allowed = editor_.TabControlChanging();
    ::SetWindowLongPtrW(window_, DWLP_MSGRESULT, allowed ? FALSE : TRUE);
    return TRUE;
  }
  if (header.code == TCN_SELCHANGE) {
    editor_.TabControlChange(
        static_cast<int>(::SendMessageW(header.hwndFrom, TCM_GETCURSEL, 0, 0)));
    return TRUE;
  }
  return FALSE;
}

// TCM_SETCURSEL sends neither TCN_SELCHANGING nor TCN_SELCHANGE, so both editor calls are made
// here, in the order a click causes them. A refusal from the first leaves the selection alone.
void TMainForm::ShowTab(int index) {
  HWND tabs = Item(IDC_TABCONTROL);
  if (index == static_cast<int>(::SendMessageW(tabs, TCM_GETCURSEL, 0, 0))) return;
  if (!editor_.TabControlChanging()) return;
  ::SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  editor_.TabControlChange(index);
}

// Goes through WM_CLOSE so that FormClose is still asked. SendMessageW returns after the handling,
// so the window may be gone by then.
void TMainForm::CloseWindow() {
  if (window_ != nullptr) ::SendMessageW(window_, WM_CLOSE, 0, 0);
}

void TMainForm::ShowProxyDialog() {
  if (proxyForm_ != nullptr) proxyForm_->ShowModal();
}

// Caption and focus must be recorded before the button is changed and disabled, since SaveEnded
// restores both from them.
void TMainForm::SaveStarted() {
  HWND button = Item(IDC_SAVEREGBUTTON);
  saveCaption_ = Text(IDC_SAVEREGBUTTON);
  saveHadFocus_ = ::GetFocus() == button;
  SetWindowTextOf(button, ResourceString(module_, IDS_SAVING));
  ::EnableWindow(button, FALSE);
  // The save blocks the message loop: paint the new caption now, or it is never seen.
  ::UpdateWindow(button);
}

// Relies on SaveStarted having run. The button is enabled before the focus returns, because a
// disabled control cannot take it.
void TMainForm::SaveEnded() noexcept {
  HWND button = Item(IDC_SAVEREGBUTTON);
  SetWindowTextOf(button, saveCaption_);
  ::EnableWindow(button, TRUE);
  // Disabling the focused button took the focus away; give it back.
  if (saveHadFocus_) ::SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(button), TRUE);
}

}  // namespace ostrel::winui
