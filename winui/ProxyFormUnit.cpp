/*
 * Keeps one hidden dialog window for the life of the object and runs it modally on demand with a
 * message loop of its own. Creating the window lays it out in WM_INITDIALOG, after which
 * FormCreate fills in the texts. ShowModal then disables the owner and pumps messages until
 * modalRunning_ turns false, which a closing button or the window's destruction brings about.
 * Closing just hides the window, so it can be shown again.
 */
#include "winui/ProxyFormUnit.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "winui/FormProcedure.h"
#include "winui/PixelLayout.h"
#include "winui/ResourceIds.h"
#include "winui/ResourceString.h"
#include "winui/WindowText.h"

namespace ostrel::winui {
namespace {

// Measures the whole primary screen, taskbar included: a 400 pixel wide dialog on a 1920 pixel
// wide screen gets its left edge at 760.
void CentreOnScreen(HWND window) {
  RECT frame{};
  ::GetWindowRect(window, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  ::SetWindowPos(window, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

TProxyForm::TProxyForm(HINSTANCE module, HWND owner, RegistryStore& store, MessageDialog& messages,
                       ErrorHandler& errors, std::function<void()> showHelp)
    : module_(module), editor_(store, messages), errors_(errors), showHelp_(std::move(showHelp)) {
  // WM_INITDIALOG is handled before this call returns, so the controls have their font and places
  // by the time FormCreate fills them.
  if (::CreateDialogParamW(module_, MAKEINTRESOURCEW(IDD_PROXYFORM), owner,
                           &FormProcedure<TProxyForm>, reinterpret_cast<LPARAM>(this)) == nullptr)
    throw std::runtime_error("Cannot create the proxy dialog");
  // A failure to read the proxy value goes to the error handler, and the dialog stays usable.
  CatchAtBoundary(errors_, [this] { FormCreate(); });
}

TProxyForm::~TProxyForm() {
  // The window may be gone already, since Windows destroys owned windows along with their owner;
  // WM_DESTROY has then cleared window_. Otherwise it is destroyed here, while font_ and
  // fieldName_ still exist.
  if (window_ != nullptr) ::DestroyWindow(window_);
}

INT_PTR TProxyForm::Handle(UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      const PixelLayout layout = LoadPixelLayout(module_, IDD_PROXYFORM);
      // Held as a member because the controls go on using the font without owning it.
      font_ = std::make_unique<GdiFont>(layout.fontFace, layout.fontHeight);
      // The template's position is not used, as ShowModal centres the dialog each time it opens.
      ApplyPixelLayout(window_, layout, font_->Get(), false);
      fieldName_ = std::make_unique<AccessibleName>(
          ::GetDlgItem(window_, IDC_PROXY_PROXYEDIT),
          TextWithoutAccessKey(WindowText(::GetDlgItem(window_, IDC_PROXY_STATICTEXT1))));
      return TRUE;
    }
    case WM_COMMAND:
      // Enter and Esc arrive here too: the dialog manager sends them as IDOK and IDCANCEL with a
      // high word of 0, which equals BN_CLICKED. Edit field notifications have other codes and are
      // dropped.
      if (HIWORD(wParam) == BN_CLICKED) Command(LOWORD(wParam));
      return TRUE;
    case WM_DESTROY:
      fieldName_.reset();  // while the field is still there
      // From here on ShowModal returns at once and the destructor leaves the window alone.
      // Clearing the flag below ends a loop that is still running.
      window_ = nullptr;
      modalRunning_ = false;
      return TRUE;
    default: return FALSE;
  }
}

void TProxyForm::FormCreate() {
  SetWindowTextOf(::GetDlgItem(window_, IDC_PROXY_EXPLANATION),
                  ResourceString(module_, IDS_PROXY_EXPLANATION));
  // Emptied first, so that the field is blank if reading the value throws.
  SetWindowTextOf(::GetDlgItem(window_, IDC_PROXY_PROXYEDIT), "");
  SetWindowTextOf(::GetDlgItem(window_, IDC_PROXY_PROXYEDIT), editor_.FormCreate());
}

void TProxyForm::Command(int id) {
  switch (id) {
    case IDC_PROXY_NOPROXYBUTTON:
      SetWindowTextOf(::GetDlgItem(window_, IDC_PROXY_PROXYEDIT),
                      ProxyEditor::NoProxyButtonClick());
      break;
    case IDC_PROXY_HELPBUTTON:
      // Calling an empty std::function would throw.
      if (showHelp_) showHelp_();
      break;
    case IDC_PROXY_CANCEL:  // also Esc
      Close();
      break;
    case IDC_PROXY_SAVECLOSEBUTTON: {  // also Enter
      HWND field = ::GetDlgItem(window_, IDC_PROXY_PROXYEDIT);
      // The dialog closes after a failed write as well.
      Close();
      // The field can still be read because Close merely clears the flag; the window is hidden
      // later, when ShowModal's loop ends.
      editor_.SaveCLoseButtonClick(WindowText(field));
      break;
    }
    default: break;
  }
}

bool TProxyForm::LabelKey(const MSG& message) {
  // The field comes last in the tab order, so the dialog manager would take the label's access
  // key to the button after the label; it goes to the field the label names.
  if (message.message != WM_SYSCHAR) return false;
  const std::string label = WindowText(::GetDlgItem(window_, IDC_PROXY_STATICTEXT1));
  // For a label "&Proxy" the key is the "P" after the ampersand, and Alt+P matches with or without
  // Shift. A label with no ampersand, or with one at its very end, has no key.
  const std::size_t amp = label.find('&');
  auto upper = [](unsigned c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
  if (amp == std::string::npos || amp + 1 == label.size() ||
      upper(static_cast<unsigned char>(label[amp + 1])) !=
          upper(static_cast<unsigned>(message.wParam)))
    return false;
  ::SendMessageW(window_, WM_NEXTDLGCTL,
                 reinterpret_cast<WPARAM>(::GetDlgItem(window_, IDC_PROXY_PROXYEDIT)), TRUE);
  // Tells ShowModal that the message is used up and must not be delivered.
  return true;
}

void TProxyForm::ShowModal() {
  // A nested call would share modalRunning_ with the outer loop, so it is turned away.
  if (window_ == nullptr || modalRunning_) return;
  HWND owner = ::GetWindow(window_, GW_OWNER);
  CentreOnScreen(window_);
  if (owner != nullptr) ::EnableWindow(owner, FALSE);
  ::ShowWindow(window_, SW_SHOW);
  ::SendMessageW(window_, WM_NEXTDLGCTL,
                 reinterpret_cast<WPARAM>(::GetNextDlgTabItem(window_, nullptr, FALSE)), TRUE);
  modalRunning_ = true;
  MSG message{};
  while (modalRunning_) {
    // No window filter: the main window's messages pass through this loop as well, so it keeps
    // repainting while disabled.
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // The program is ending: leave the quit message for the main loop.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    // On an error `message` holds nothing that could be delivered.
    if (got == -1) break;
    // Has to come before IsDialogMessageW, which would move the focus to the wrong control.
    if (LabelKey(message)) continue;
    if (!::IsDialogMessageW(window_, &message)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }
  // The loop can also end by a break with the flag still set, and the next ShowModal would then
  // refuse to open.
  modalRunning_ = false;
  // The owner first, so that it becomes the active window again when the dialog goes.
  if (owner != nullptr) ::EnableWindow(owner, TRUE);
  // The dialog may have been destroyed while the loop ran.
  if (window_ != nullptr) ::ShowWindow(window_, SW_HIDE);
}

}  // namespace ostrel::winui
